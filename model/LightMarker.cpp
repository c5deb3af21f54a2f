#include "LightMarker.h"

#include "base/ProgramError.h"
#include "base/Texts.h"

#include <GL/glu.h>

namespace model {

namespace {

// GLU's own failure, so it names GLU as its source.
const ErrorRecord NoQuadric{1006, std::string(Text::GluSource), std::string(Text::NoQuadric)};

GLUquadric *NewQuadric()
{
    return gluNewQuadric();
}

} // namespace

LightMarker::LightMarker(QuadricFactory newQuadric) : m_newQuadric(newQuadric ? newQuadric : NewQuadric) {}

LightMarker::~LightMarker()
{
    if (m_quadric)
        gluDeleteQuadric(m_quadric);
}

GLUquadric *LightMarker::Quadric()
{
    if (!m_quadric) {
        m_quadric = m_newQuadric();
        if (!m_quadric)
            throw ProgramError(NoQuadric);
        gluQuadricDrawStyle(m_quadric, GLU_FILL);
        gluQuadricNormals(m_quadric, GLU_SMOOTH);
    }
    return m_quadric;
}

void LightMarker::DrawLightMarker(double radius, ErrorSink &errors)
{
    try {
        gluSphere(Quadric(), radius, 16, 16);
    } catch (const ProgramError &error) {
        errors.Report(error.record(), Phase::Marker);
    }
}

} // namespace model
