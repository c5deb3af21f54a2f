#include "ViewSetup.h"

#include "base/Camera.h"
#include "base/ProgramError.h"
#include "base/StartState.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace gl {

namespace {

constexpr GLfloat AmbientLight[4] = {0.8f, 0.8f, 0.8f, 1.0f};

GLint ViewportExtent(float pixels)
{
    // In the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes
    // 4.
    const float rounded = std::nearbyint(pixels);
    // The test is negated so that a NaN, which fails both comparisons, throws as well. The upper
    // bound is strict because the largest 32-bit integer becomes 2147483648 as a float, one more
    // than the cast can hold.
    if (!(rounded >= static_cast<float>(std::numeric_limits<std::int32_t>::min())
          && rounded < static_cast<float>(std::numeric_limits<std::int32_t>::max())))
        throw ProgramError(ErrorKind::IntegerOverflow);
    return static_cast<GLint>(rounded);
}

Viewport SetViewportOf(ClientSize size)
{
    const Viewport viewport{0, 0, ViewportExtent(size.ScaleWidth), ViewportExtent(size.ScaleHeight)};
    SetViewport(viewport);
    return viewport;
}

} // namespace

Viewport InitViewState(ClientSize size)
{
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_DITHER);
    glDepthFunc(GL_LESS);
    glClearDepth(1.0);
    glClearColor(Start.background[0], Start.background[1], Start.background[2], Start.background[3]);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const float aspect = size.ScaleHeight > 0.0f ? size.ScaleWidth / size.ScaleHeight : 0.0f;
    gluPerspective(60.0, static_cast<double>(aspect), 1.0, 2000.0);
    const Viewport viewport = SetViewportOf(size);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glShadeModel(GL_SMOOTH);
    glFrontFace(GL_CCW);
    glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, 1.0f);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, AmbientLight);
    glMateriali(GL_FRONT, GL_SHININESS, 50);
    return viewport;
}

Viewport ResizeView(ClientSize size, const Eye &eye)
{
    const Viewport viewport = SetViewportOf(size);
    // A zero height has no aspect: the last projection stays until the
    // window is given height again.
    if (size.ScaleHeight > 0.0f) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(FrameView.fieldOfView,
                       static_cast<double>(size.ScaleWidth) / static_cast<double>(size.ScaleHeight),
                       FrameView.nearPlane, eye.farPlane);
        // The eye moved is the scene moved the other way, before the model-view
        // matrix: the light and its marker move with the hand.
        if (!(eye == Eye{}))
            glTranslated(-eye.x, -eye.y, -eye.z);
    }
    glMatrixMode(GL_MODELVIEW);
    return viewport;
}

void SetViewport(const Viewport &viewport)
{
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
}

void SetBackground(float red, float green, float blue, float alpha)
{
    glClearColor(red, green, blue, alpha);
}

} // namespace gl
