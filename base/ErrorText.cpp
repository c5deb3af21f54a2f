/*
 * Puts a failure's record and phase into the words of a report; the phase text brings its own
 * leading space, so nothing is added between it and the source.
 */
#include "ErrorText.h"

#include "BuildSettings.h"
#include "Texts.h"

#include <string_view>

namespace {

std::string_view PhaseText(Phase phase)
{
    switch (phase) {
    case Phase::Initialization:
        return Text::PhaseInitialization;
    case Phase::Resizing:
        return Text::PhaseResizing;
    case Phase::Rendering:
        return Text::PhaseRendering;
    case Phase::Marker:
        return Text::PhaseMarker;
    }
    // Every enumerator returns above; another value adds no phase words.
    return {};
}

} // namespace

std::string ErrorSource(const ErrorRecord &error)
{
    // An error without a source takes the program's internal name.
    return error.source.value_or(HANDVIEW_INTERNAL_NAME);
}

std::string ErrorReportText(const ErrorRecord &error, Phase phase)
{
    std::string text(Text::ReportNumber);
    text += std::to_string(error.number);
    text += Text::ReportSource;
    text += ErrorSource(error);
    text += PhaseText(phase);
    text += Text::ReportBreak;
    text += Text::ReportDescription;
    text += error.description;
    return text;
}
