/*
 * Turns an error kind into the record that a thrown ProgramError carries. One constructor looks
 * the record up by kind, the other takes one ready-made. The table holds views of constant texts,
 * which ErrorRecordFor copies into strings, so a record owns its words.
 */
#include "ProgramError.h"

#include "Texts.h"

#include <utility>

namespace {

struct KindText {
    std::int32_t number;
    std::string_view description;
    std::optional<std::string_view> source = std::nullopt; // none: the program's own
};

constexpr KindText TextOf(ErrorKind kind)
{
    switch (kind) {
    case ErrorKind::IndexOutOfRange:
        return {1001, Text::IndexOutOfRange};
    case ErrorKind::IntegerOverflow:
        return {1002, Text::IntegerOverflow};
    case ErrorKind::FloatingPointFailure:
        return {1003, Text::FloatingPointFailure};
    case ErrorKind::PropertyFailure:
        return {1004, Text::PropertyFailure};
    case ErrorKind::PlatformCallFailure:
        return {1005, Text::PlatformCallFailure};
    case ErrorKind::OutOfMemory:
        return {1007, Text::OutOfMemory};
    case ErrorKind::DrawingBufferFailure:
        return {1008, Text::NoDrawingBuffer};
    // The one kind that names a source, so its report blames GLU instead of the program.
    case ErrorKind::NoQuadric:
        return {1006, Text::NoQuadric, Text::GluSource};
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return {1000, Text::UnknownError};
}

} // namespace

ErrorRecord ErrorRecordFor(ErrorKind kind)
{
    const KindText text = TextOf(kind);
    std::optional<std::string> source;
    // No source stays empty here; ErrorSource fills in the program's name when the report is
    // worded.
    if (text.source)
        source = std::string(*text.source);
    return {text.number, source, std::string(text.description)};
}

ProgramError::ProgramError(ErrorKind kind) : m_record(ErrorRecordFor(kind)) {}

ProgramError::ProgramError(ErrorRecord record) : m_record(std::move(record)) {}
