#include "HeapSettings.h"

#include <malloc.h>

void HoldHeapForWindows()
{
    // A large window's buffers (Mesa's and the frames', megabytes each) go
    // back to the system once it is small again. Left to itself, glibc
    // raises its mmap threshold past their size at the first shrink and
    // keeps the next ones in its heap: back at 474 x 468 after a second
    // 3840 x 2160, 327 MiB resident against 121 MiB with the threshold held.
    // It is held above the 143 KiB blocks that the driver allocates and
    // frees over a hundred times while the window opens: at 128 KiB each
    // was a mapping of its own, 10 ms of the start-up.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // The arenas that the driver's and Qt's own threads would keep hold
    // freed memory of their own, which is what the resident size kept
    // growing by after large windows (98 KiB over 99,000 frames, flat with
    // one heap).
    HoldOneHeap();
}

void HoldOneHeap()
{
    // One heap for every thread. Each arena of its own reserves 64 MiB of
    // address space (128 while it is made): with a rasteriser thread a CPU,
    // a picture took 2.3 GiB of it on 15 CPUs against 0.5 GiB with one heap,
    // in the same time.
    mallopt(M_ARENA_MAX, 1);
}
