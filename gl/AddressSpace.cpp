#include "AddressSpace.h"

#include "base/Texts.h"

#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace gl {

namespace {

constexpr long long MiB = 1 << 20;

// The address space measured from outside (ulimit -v, the smallest limit
// at which three runs in three draw), with Mesa's llvmpipe: what the
// program takes with no rasteriser thread, by drawer; each device pixel's
// buffers (colour, depth, the frame read back); each sample's; and what is
// kept in hand, as a run may take a little more than another.
constexpr long long PictureBase = 248 * MiB;
constexpr long long WindowBase = 360 * MiB;
constexpr double PixelBytes = 10.5;
constexpr double SampleBytes = 6.5;
constexpr long long Margin = 16 * MiB;

// llvmpipe's threads, as it counts them: LP_NUM_THREADS, else one a CPU
// the process may run on (none for one alone), at most 32.
long long RasteriserThreads()
{
    long long threads = 0;
    if (const char *asked = std::getenv("LP_NUM_THREADS"))
        threads = std::atoll(asked);
    else if (cpu_set_t cpus; sched_getaffinity(0, sizeof cpus, &cpus) == 0 && CPU_COUNT(&cpus) > 1)
        threads = CPU_COUNT(&cpus);
    return std::clamp(threads, 0LL, 32LL);
}

// Each rasteriser thread has a twin for compute, and each takes a stack
// of the size the stack's limit gives (glibc's 2 MiB without one).
long long ThreadBytes()
{
    rlimit stack{};
    if (getrlimit(RLIMIT_STACK, &stack) != 0 || stack.rlim_cur == RLIM_INFINITY)
        return 2 * 2 * MiB;
    return 2 * (long long)stack.rlim_cur;
}

long long Need(Drawer drawer, int width, int height, int samples)
{
    const double pixels = double(width) * double(height);
    return (drawer == Drawer::Window ? WindowBase : PictureBase) + RasteriserThreads() * ThreadBytes()
        + (long long)(pixels * (PixelBytes + SampleBytes * samples)) + Margin;
}

} // namespace

Failure AddressSpaceRefusal(Drawer drawer, int width, int height, int samples)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    const long long need = Need(drawer, width, height, samples);
    if ((long long)limit.rlim_cur >= need)
        return std::nullopt;
    char text[200];
    std::snprintf(text, sizeof text, Text::AddressSpaceTooSmall, (long long)limit.rlim_cur / MiB,
                  drawer == Drawer::Window ? "the window" : "a picture", width, height, (need + MiB - 1) / MiB);
    return std::string(text);
}

} // namespace gl
