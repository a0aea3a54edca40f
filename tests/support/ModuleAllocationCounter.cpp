// Replaces the program's allocation functions with ones that forward to glibc's and count the calls
// a watched shared object makes while a scope is open on the calling thread.
#include "ModuleAllocationCounter.h"

#include <link.h>
#include <unwind.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

// glibc's own allocator, under the names it exports for replacements like this one.
extern "C" void* __libc_malloc (std::size_t size);
extern "C" void* __libc_calloc (std::size_t count, std::size_t size);
extern "C" void* __libc_realloc (void* memory, std::size_t size);
extern "C" void* __libc_memalign (std::size_t alignment, std::size_t size);

namespace
{
struct AddressRange
{
    std::uintptr_t begin = 0, end = 0;
};

// A fixed set of code ranges: filled before counting starts, read by the hooks.
template <std::size_t capacity>
struct CodeRanges
{
    std::array<AddressRange, capacity> ranges {};
    std::size_t size = 0;

    void add (AddressRange range) noexcept
    {
        if (size < capacity)
            ranges[size++] = range;
    }

    bool contains (std::uintptr_t address) const noexcept
    {
        for (std::size_t i = 0; i < size; ++i)
            if (address >= ranges[i].begin && address < ranges[i].end)
                return true;

        return false;
    }
};

CodeRanges<16> watchedCode;
// The C and C++ runtime, which allocates on its callers' behalf (std::string growing, say).
CodeRanges<64> runtimeCode;
std::atomic<std::size_t> counted { 0 };

thread_local bool counting = false;
thread_local bool attributing = false; // the unwinder may allocate once: that call is not ours

bool endsWith (const char* text, const char* ending) noexcept
{
    const auto textLength = std::strlen (text), endingLength = std::strlen (ending);
    return textLength >= endingLength && std::strcmp (text + textLength - endingLength, ending) == 0;
}

bool isRuntimeLibrary (const char* path) noexcept
{
    for (const char* name : { "/libc.so", "/libstdc++.so", "/libgcc_s.so", "/libm.so" })
        if (std::strstr (path, name) != nullptr)
            return true;

    return false;
}

int collectCodeRanges (dl_phdr_info* info, std::size_t, void* pathEnding)
{
    const char* path = info->dlpi_name != nullptr ? info->dlpi_name : "";
    const bool watched = endsWith (path, static_cast<const char*> (pathEnding));
    const bool runtime = isRuntimeLibrary (path);

    for (int i = 0; i < info->dlpi_phnum && (watched || runtime); ++i)
    {
        const auto& segment = info->dlpi_phdr[i];

        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_X) == 0)
            continue;

        const AddressRange range { info->dlpi_addr + segment.p_vaddr, info->dlpi_addr + segment.p_vaddr + segment.p_memsz };
        if (watched)
            watchedCode.add (range);
        else
            runtimeCode.add (range);
    }

    return 0;
}

// Walks out of the allocation: past the hook, then past the runtime frames; the first frame after
// them made the call.
struct Walk
{
    bool inRuntime = false;
    bool watched = false;
};

_Unwind_Reason_Code step (_Unwind_Context* context, void* argument)
{
    auto& walk = *static_cast<Walk*> (argument);
    const auto returnAddress = static_cast<std::uintptr_t> (_Unwind_GetIP (context));

    if (returnAddress == 0)
        return _URC_END_OF_STACK;

    const bool runtime = runtimeCode.contains (returnAddress - 1);

    if (! walk.inRuntime || runtime)
    {
        walk.inRuntime = walk.inRuntime || runtime;
        return _URC_NO_REASON;
    }

    walk.watched = watchedCode.contains (returnAddress - 1);
    return _URC_END_OF_STACK;
}

bool madeByWatchedCode (std::uintptr_t returnAddress) noexcept
{
    if (watchedCode.contains (returnAddress - 1))
        return true;

    if (! runtimeCode.contains (returnAddress - 1))
        return false;

    Walk walk;
    _Unwind_Backtrace (step, &walk);
    return walk.watched;
}

void note (void* returnAddress) noexcept
{
    if (! counting || attributing)
        return;

    attributing = true;

    if (madeByWatchedCode (reinterpret_cast<std::uintptr_t> (returnAddress)))
        counted.fetch_add (1, std::memory_order_relaxed);

    attributing = false;
}

void* newOrThrow (void* memory)
{
    if (memory == nullptr)
        throw std::bad_alloc();

    return memory;
}
} // namespace

namespace osk::test
{
ModuleAllocationCounter::ModuleAllocationCounter (const char* pathEnding) noexcept
{
    watchedCode.size = 0;
    runtimeCode.size = 0;
    dl_iterate_phdr (collectCodeRanges, const_cast<char*> (pathEnding));
    watching = watchedCode.size > 0;

    // The first unwind loads what the unwinder needs: done here, not in a counted call.
    Walk walk;
    _Unwind_Backtrace (step, &walk);
}

ModuleAllocationCounter::~ModuleAllocationCounter()
{
    watchedCode.size = 0;
}

ModuleAllocationCounter::Scope::Scope() noexcept
{
    counting = true;
}

ModuleAllocationCounter::Scope::~Scope()
{
    counting = false;
}

std::size_t ModuleAllocationCounter::count() const noexcept
{
    return counted.load (std::memory_order_relaxed);
}
} // namespace osk::test

//==============================================================================
// The replacements. A shared object's calls reach these before glibc's and libstdc++'s, since the
// program's own definitions come first in symbol lookup.
extern "C" void* malloc (std::size_t size) noexcept
{
    note (__builtin_return_address (0));
    return __libc_malloc (size);
}

extern "C" void* calloc (std::size_t count, std::size_t size) noexcept
{
    note (__builtin_return_address (0));
    return __libc_calloc (count, size);
}

extern "C" void* realloc (void* memory, std::size_t size) noexcept
{
    note (__builtin_return_address (0));
    return __libc_realloc (memory, size);
}

extern "C" void* memalign (std::size_t alignment, std::size_t size) noexcept
{
    note (__builtin_return_address (0));
    return __libc_memalign (alignment, size);
}

extern "C" void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
{
    note (__builtin_return_address (0));
    return __libc_memalign (alignment, size);
}

extern "C" int posix_memalign (void** memory, std::size_t alignment, std::size_t size) noexcept
{
    note (__builtin_return_address (0));
    *memory = __libc_memalign (alignment, size);
    return *memory != nullptr ? 0 : ENOMEM;
}

void* operator new (std::size_t size)
{
    note (__builtin_return_address (0));
    return newOrThrow (__libc_malloc (size == 0 ? 1 : size));
}

void* operator new[] (std::size_t size)
{
    note (__builtin_return_address (0));
    return newOrThrow (__libc_malloc (size == 0 ? 1 : size));
}

void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    note (__builtin_return_address (0));
    return __libc_malloc (size == 0 ? 1 : size);
}

void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    note (__builtin_return_address (0));
    return __libc_malloc (size == 0 ? 1 : size);
}

void* operator new (std::size_t size, std::align_val_t alignment)
{
    note (__builtin_return_address (0));
    return newOrThrow (__libc_memalign (static_cast<std::size_t> (alignment), size == 0 ? 1 : size));
}

void* operator new[] (std::size_t size, std::align_val_t alignment)
{
    note (__builtin_return_address (0));
    return newOrThrow (__libc_memalign (static_cast<std::size_t> (alignment), size == 0 ? 1 : size));
}

void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    note (__builtin_return_address (0));
    return __libc_memalign (static_cast<std::size_t> (alignment), size == 0 ? 1 : size);
}

void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    note (__builtin_return_address (0));
    return __libc_memalign (static_cast<std::size_t> (alignment), size == 0 ? 1 : size);
}
