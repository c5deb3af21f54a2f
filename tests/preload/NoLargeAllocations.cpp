// Loaded into a real run of the program: its own C++ allocations above a
// bound refused, as they are when memory runs out. Limits on the address
// space would fail Mesa's allocations first, and Mesa does not survive all
// of them; this fails only the program's.
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t Bound = std::size_t(16) << 20;

void *Allocate(std::size_t size)
{
    if (size > Bound)
        throw std::bad_alloc();
    if (void *memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

} // namespace

void *operator new(std::size_t size)
{
    return Allocate(size);
}

void *operator new[](std::size_t size)
{
    return Allocate(size);
}

void operator delete(void *memory) noexcept
{
    std::free(memory);
}

void operator delete[](void *memory) noexcept
{
    std::free(memory);
}

void operator delete(void *memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void *memory, std::size_t) noexcept
{
    std::free(memory);
}
