// Counts the heap allocations that one loaded shared object (a plug-in the test hosts) makes on the
// calling thread, so a test can show that the plug-in's audio callback allocates nothing while the
// host around it may.
//
// The program that links ModuleAllocationCounter.cpp has its malloc, calloc, realloc, the aligned
// forms and operator new replaced by ones that forward to glibc's and, only while a Scope is open on
// the calling thread, attribute the call to the code that made it: the caller's address, or, when
// that lies in the C or C++ runtime (std::string growing, say), the first frame outside it.
// Nothing here allocates; a program whose allocations are all uncounted pays one thread-local test
// per call. Not for sanitizer builds, whose runtime owns malloc.
#pragma once

#include <cstddef>

namespace osk::test
{
class ModuleAllocationCounter
{
public:
    // The loaded shared object whose path ends in `pathEnding`: allocations by its code are counted.
    // Load it first; one counter at a time.
    explicit ModuleAllocationCounter (const char* pathEnding) noexcept;
    ~ModuleAllocationCounter();

    bool isWatching() const noexcept { return watching; }

    // Counts the module's allocations on this thread while it lives.
    class Scope
    {
    public:
        Scope() noexcept;
        ~Scope();
        Scope (const Scope&) = delete;
        Scope& operator= (const Scope&) = delete;
    };

    // Allocations counted since the counter was made.
    std::size_t count() const noexcept;

    // Allocations the module made on this thread during `call`.
    template <typename Call>
    std::size_t during (Call&& call)
    {
        const auto before = count();
        {
            const Scope scope;
            call();
        }
        return count() - before;
    }

    ModuleAllocationCounter (const ModuleAllocationCounter&) = delete;
    ModuleAllocationCounter& operator= (const ModuleAllocationCounter&) = delete;

private:
    bool watching = false;
};
} // namespace osk::test
