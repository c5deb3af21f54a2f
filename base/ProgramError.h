#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

// The kinds of failure that the program's own code raises.
enum class ErrorKind {
    IndexOutOfRange,
    IntegerOverflow,
    FloatingPointFailure,
    PropertyFailure,
    PlatformCallFailure,
    OutOfMemory,
    DrawingBufferFailure,
    NoQuadric, // GLU's own failure, in GLU's name
};

// What a report shows of a failure.
struct ErrorRecord {
    std::int32_t number = 0;
    // None for the program's own errors: the app names the program.
    std::optional<std::string> source;
    std::string description;
};

// The record of one of the program's own error kinds.
ErrorRecord ErrorRecordFor(ErrorKind kind);

// Final, so that no copy slices it; copyable, as anything thrown must be.
class ProgramError final : public std::exception { // clazy:exclude=copyable-polymorphic
public:
    explicit ProgramError(ErrorKind kind);
    explicit ProgramError(ErrorRecord record);

    const ErrorRecord &record() const { return m_record; }
    const char *what() const noexcept override { return m_record.description.c_str(); }

private:
    ErrorRecord m_record;
};

// The four routines that report their own failures, each with its phase.
enum class Phase {
    Initialization,
    Resizing,
    Rendering,
    Marker,
};

// Where a routine with its own error handler hands a failure to be shown.
class ErrorSink {
public:
    ErrorSink(const ErrorSink &) = delete;
    ErrorSink &operator=(const ErrorSink &) = delete;
    virtual void Report(const ErrorRecord &error, Phase phase) = 0;

protected:
    ErrorSink() = default;
    ~ErrorSink() = default;
};
