#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

// The kinds of failure that the program's own code raises.
enum class ErrorKind {
    IndexOutOfRange,
    IntegerOverflow,
    FloatingPointFailure,
    PropertyFailure,
    PlatformCallFailure,
    OutOfMemory,
};

// What a report shows of a failure.
struct ErrorRecord {
    std::int32_t number = 0;
    std::string source;
    std::string description;
};

// The record of one of the program's own error kinds, with the program's
// internal name as its source.
ErrorRecord ErrorRecordFor(ErrorKind kind);

class ProgramError : public std::exception {
public:
    explicit ProgramError(ErrorKind kind);
    explicit ProgramError(ErrorRecord record);

    const ErrorRecord &record() const { return m_record; }
    const char *what() const noexcept override { return m_record.description.c_str(); }

private:
    ErrorRecord m_record;
};

// The phase texts of the four routines that report their own failures.
inline constexpr std::string_view PhaseInitialization = " during initialization.";
inline constexpr std::string_view PhaseResizing = " during resizing.";
inline constexpr std::string_view PhaseRendering = " during rendering.";
inline constexpr std::string_view PhaseMarker = " during auxSolidSphere creation.";

// Where a routine with its own error handler hands a failure to be shown.
class ErrorSink {
public:
    virtual void Report(const ErrorRecord &error, std::string_view phase) = 0;

protected:
    ~ErrorSink() = default;
};
