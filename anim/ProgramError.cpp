/*
 * Turns an ErrorKind into the number and description that a report shows, and builds ProgramError
 * either from a kind or from a record already filled in. Both constructors end in m_record, whose
 * description what() hands out, so that pointer lives no longer than the exception.
 */
#include "ProgramError.h"

#include "BuildSettings.h"

#include <utility>

namespace {

struct KindText {
    std::int32_t number;
    const char *description;
};

constexpr KindText TextOf(ErrorKind kind)
{
    switch (kind) {
    case ErrorKind::IndexOutOfRange:
        return {1001, "Index out of range"};
    case ErrorKind::IntegerOverflow:
        return {1002, "Integer overflow"};
    case ErrorKind::FloatingPointFailure:
        return {1003, "Floating-point failure"};
    case ErrorKind::PropertyFailure:
        return {1004, "A property could not be read or written"};
    case ErrorKind::PlatformCallFailure:
        return {1005, "A platform function could not be reached"};
    case ErrorKind::OutOfMemory:
        return {1007, "Not enough memory for the drawing"};
    }
    // Reached by a value outside the cases above; a new kind added without a case would also be
    // reported as 1000.
    return {1000, "Unknown error"};
}

} // namespace

ErrorRecord ErrorRecordFor(ErrorKind kind)
{
    const KindText text = TextOf(kind);
    return {text.number, HANDVIEW_INTERNAL_NAME, text.description};
}

ProgramError::ProgramError(ErrorKind kind) : m_record(ErrorRecordFor(kind)) {}

ProgramError::ProgramError(ErrorRecord record) : m_record(std::move(record)) {}
