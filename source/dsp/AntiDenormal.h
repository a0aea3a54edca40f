// The anti-denormal step shared by every recursive filter: a decaying tail is returned as exact 0
// long before it could reach subnormal numbers.
#pragma once

namespace osk
{
constexpr double antiDenormalOffset = 1.0e-20;

// Subtracting and adding back 1e-20 rounds any magnitude below about 1e-36 to exactly 0.
// Written out of line of the arithmetic on purpose: the compiler must keep both steps,
// which it does as long as no fast-math option is set.
// Value is a double, or both channels of a frame (StereoLanes.h) with the same arithmetic per lane.
template <typename Value>
Value withoutDenormals (Value sumOfProducts) noexcept
{
    const Value lowered = sumOfProducts - antiDenormalOffset;
    return lowered + antiDenormalOffset;
}
} // namespace osk
