#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// In a sanitizer build, checks for leaks now, while the GL driver is still
// loaded: once the display closes Mesa unloads it, and leaks inside it could
// then no longer be told from ours. The check at exit is then skipped.
inline void CheckLeaksWhileLoaded()
{
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
}
