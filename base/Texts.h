#pragma once

#include <string_view>

// The texts that the lower layers show or print themselves: the parts of a
// report, the program's error kinds, and the ends that GL meets. Each app
// library keeps its own texts beside it; the names chosen at build time
// (caption, title, internal name) are added by the app.
namespace Text {

// A report: "Error #<number> has occured in <source><phase>", an empty
// line, then "Description: <description>". The spelling is the program's own.
inline constexpr std::string_view ReportNumber = "Error #";
inline constexpr std::string_view ReportSource = " has occured in ";
inline constexpr std::string_view ReportBreak = "\r\n\r\n";
inline constexpr std::string_view ReportDescription = "Description: ";

// The phase a report names, after the source.
inline constexpr std::string_view PhaseInitialization = " during initialization.";
inline constexpr std::string_view PhaseResizing = " during resizing.";
inline constexpr std::string_view PhaseRendering = " during rendering.";
inline constexpr std::string_view PhaseMarker = " during auxSolidSphere creation.";

// The program's own error kinds.
inline constexpr std::string_view UnknownError = "Unknown error";
inline constexpr std::string_view IndexOutOfRange = "Index out of range";
inline constexpr std::string_view IntegerOverflow = "Integer overflow";
inline constexpr std::string_view FloatingPointFailure = "Floating-point failure";
inline constexpr std::string_view PropertyFailure = "A property could not be read or written";
inline constexpr std::string_view PlatformCallFailure = "A platform function could not be reached";
inline constexpr std::string_view OutOfMemory = "Not enough memory for the drawing";
inline constexpr std::string_view NoDrawingBuffer = "The buffer for the drawing could not be made";

// GLU's failure to make the marker's quadric, in GLU's name.
inline constexpr std::string_view GluSource = "GLU";
inline constexpr std::string_view NoQuadric = "Could not create a quadric object";

// Every one-line message starts with it.
inline constexpr const char *ProgramName = "handview";

// The ends of the program that GL meets.
inline constexpr std::string_view NoPixelFormat = "Could not retrieve pixel format!";
inline constexpr std::string_view NoRenderContext = "Could not create rendering context!";

// Why the GL found here cannot draw the picture asked for.
inline constexpr const char *TooManySamples = "the OpenGL found smooths with at most %d samples a pixel";
inline constexpr const char *NoFramebufferObjects = "the OpenGL found has no framebuffer objects to draw into";
inline constexpr const char *PictureTooLarge = "a picture of %d x %d is larger than OpenGL draws here (%d x %d)";
// The limit, the drawer (a picture, the window), its size and what it needs.
inline constexpr const char *AddressSpaceTooSmall = "the address space limit (ulimit -v) of %lld MiB is too small: "
                                                    "%s of %d x %d needs %lld MiB here";

} // namespace Text
