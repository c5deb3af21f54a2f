// Loaded before GLU into a real run of the program: GLU as it is when it
// cannot make a quadric (out of memory), which nothing else provokes.
struct GLUquadric;

extern "C" GLUquadric *gluNewQuadric()
{
    return nullptr;
}
