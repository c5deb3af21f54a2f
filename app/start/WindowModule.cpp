#include "WindowModule.h"

#include "BuildSettings.h"
#include "ScaleFactors.h"
#include "StartTexts.h"
#include "WindowStart.h"
#include "base/ProgramLine.h"
#include "gl/AddressSpace.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

// The folder the program itself was started from, with its final slash.
std::string ProgramFolder()
{
    std::string path(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    // readlink cuts a long path without reporting an error, so a length that fills the buffer
    // counts as a failure.
    if (length <= 0 || std::size_t(length) >= path.size())
        return {};
    path.resize(std::size_t(length));
    // Keeps the slash: "/usr/bin/x" gives "/usr/bin/".
    return path.substr(0, path.rfind('/') + 1);
}

// Never closed: the window's code runs until the program ends.
void *OpenModule()
{
    const std::string folder = ProgramFolder();
    for (const char *within : {HANDVIEW_MODULE_FROM_PROGRAM "/", ""}) {
        const std::string path = folder + within + HANDVIEW_WINDOW_MODULE;
        // The first file that exists decides, even when dlopen fails on it, so that dlerror then
        // explains that very file.
        if (::access(path.c_str(), F_OK) == 0)
            return ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    return nullptr;
}

// Why the window cannot start, asked before Qt and the GL driver are
// loaded: a scale factor it cannot be drawn at, or an address space limit
// too small for the driver, which would crash in it.
Failure StartRefusal(const StartState &start)
{
    if (Failure refusal = ScaleFactorRefusal())
        return refusal;
    const double factor = GlobalScaleFactor();
    return gl::AddressSpaceRefusal(gl::Drawer::Window, int(start.width * factor), int(start.height * factor), 0);
}

} // namespace

int RunWindowModule(int argc, char *argv[], const RunWindow &window)
{
    if (const Failure refusal = StartRefusal(window.start)) {
        PrintProgramLine({*refusal});
        return EXIT_FAILURE;
    }
    void *module = OpenModule();
    const auto run = module ? reinterpret_cast<RunWindowFunction>(::dlsym(module, RunWindowSymbol)) : nullptr;
    if (!run) {
        const char *why = ::dlerror();
        PrintProgramLine({Text::NoWindowLibrary, why ? why : Text::WindowLibraryNotInstalled});
        return EXIT_FAILURE;
    }
    return run(argc, argv, window.start, window.named, window.bends);
}
