// The valve-style transfer curve of the saturation stage: a tanh-like soft clip (a [7/6] Pade
// approximant, held at +-1) shaped by second and third Chebyshev terms, so it is asymmetric and
// makes even as well as odd harmonics. valveCurve(0) is exactly 0.
#pragma once

#include "StereoLanes.h"

namespace osk
{
// Value is a double, or both channels of a frame with the same arithmetic per lane.
template <typename Value>
Value valveCurve (Value input) noexcept
{
    const Value a = 0.3 * input;
    const Value b = a * a;
    Value t = a * (((b + 378.0) * b + 17325.0) * b + 135135.0) / (((28.0 * b + 3150.0) * b + 62370.0) * b + 135135.0);

    // Held at +-1 (the rational step slightly exceeds 1 beyond its peak).
    t = lanesMax (lanesMin (t, Value {} + 1.0), Value {} - 1.0);

    constexpr double minus20dB = 0.1;
    constexpr double minus25dB = 0.05623413251903491;
    const Value secondChebyshev = 2.0 * t * t - 1.0;
    const Value thirdChebyshev = 4.0 * t * t * t - 3.0 * t;

    // The trailing -0.1 cancels the constant part of the second term.
    return 2.7 * (t - minus20dB * secondChebyshev - minus25dB * thirdChebyshev - minus20dB);
}
} // namespace osk
