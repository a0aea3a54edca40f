// Counts heap allocations made by this process, so tests can show that a real-time path makes none.
#pragma once

#include <cstddef>

namespace osk::test
{
std::size_t allocationCount() noexcept;

// Allocations made while an instance lives.
class AllocationsDuring
{
public:
    AllocationsDuring() noexcept : start (allocationCount()) {}
    std::size_t count() const noexcept { return allocationCount() - start; }

private:
    std::size_t start;
};
} // namespace osk::test
