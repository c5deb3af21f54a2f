#include "LightMarker.h"

#include "base/ProgramError.h"
#include "scene/Scene.h"

#include <GL/glu.h>

namespace model {

LightMarker::~LightMarker()
{
    if (m_quadric)
        gluDeleteQuadric(m_quadric);
}

GLUquadric *LightMarker::Quadric()
{
    if (!m_quadric) {
        m_quadric = gluNewQuadric();
        // The pointer stays null after a failure, so the next call tries again.
        if (!m_quadric)
            throw ProgramError(ErrorKind::NoQuadric);
        gluQuadricDrawStyle(m_quadric, GLU_FILL);
        gluQuadricNormals(m_quadric, GLU_SMOOTH);
    }
    return m_quadric;
}

void LightMarker::DrawLightMarker(double radius, ErrorSink &errors)
{
    try {
        gluSphere(Quadric(), radius, MarkerSlices, MarkerStacks);
    } catch (const ProgramError &error) {
        errors.Report(error.record(), Phase::Marker);
    }
}

} // namespace model
