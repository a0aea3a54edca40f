// Replaces the global allocation functions of the test program with counting ones.
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
// Each replaced operator new adds one to a single process-wide counter before it asks malloc for
// memory, and the deletes only free, so callers measure by subtracting two readings.
std::atomic<std::size_t> allocations { 0 };

void* countedAllocation (std::size_t size)
{
    allocations.fetch_add (1, std::memory_order_relaxed);

    // malloc (0) may return null, which would look like exhausted memory here; asking for one byte
    // yields the non-null pointer operator new owes.
    if (void* memory = std::malloc (size == 0 ? 1 : size))
        return memory;

    throw std::bad_alloc();
}
} // namespace

namespace osk::test
{
std::size_t allocationCount() noexcept
{
    return allocations.load (std::memory_order_relaxed);
}
} // namespace osk::test

void* operator new (std::size_t size)
{
    return countedAllocation (size);
}

void* operator new[] (std::size_t size)
{
    return countedAllocation (size);
}

void operator delete (void* memory) noexcept
{
    std::free (memory);
}

void operator delete[] (void* memory) noexcept
{
    std::free (memory);
}

void operator delete (void* memory, std::size_t) noexcept
{
    std::free (memory);
}

void operator delete[] (void* memory, std::size_t) noexcept
{
    std::free (memory);
}
