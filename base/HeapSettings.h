#pragma once

// How the process holds its heap. For the window: large buffers go back to the
// system once the window is small again, and every thread shares one heap.
// Call before the first thread starts.
void HoldHeapForWindows();
// Every thread shares one heap, as in the window; for a picture. Call
// before the first thread starts.
void HoldOneHeap();
