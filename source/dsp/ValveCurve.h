// The valve-style transfer curve of the saturation stage: a tanh-like soft clip (a [7/6] Pade
// approximant, held at +-1) shaped by second and third Chebyshev terms, so it is asymmetric and
// makes even as well as odd harmonics. valveCurve(0) is exactly 0.
#pragma once

#include "StereoLanes.h"

namespace osk
{
namespace valve
{
constexpr double drive = 0.3;     // input scale into the soft clip
constexpr double makeUp = 2.7;    // output scale after the shaping

// tanh(a) ~ a (a^6 + n4 a^4 + n2 a^2 + n0) / (d6 a^6 + d4 a^4 + d2 a^2 + d0), evaluated in b = a^2.
constexpr double padeN4 = 378.0, padeN2 = 17325.0, padeN0 = 135135.0;
constexpr double padeD6 = 28.0, padeD4 = 3150.0, padeD2 = 62370.0, padeD0 = 135135.0;

constexpr double secondHarmonicWeight = 0.1;               // -20 dB
constexpr double thirdHarmonicWeight = 0.05623413251903491; // -25 dB
} // namespace valve

// Value is a double, or both channels of a frame with the same arithmetic per lane. Always inlined:
// it sits inside the saturation stage's loops, whose vectors should not pass through memory.
template <typename Value>
[[gnu::always_inline]] inline Value valveCurve (Value input) noexcept
{
    using namespace valve;
    const Value a = drive * input;
    const Value b = a * a;
    Value t = a * (((b + padeN4) * b + padeN2) * b + padeN0) / (((padeD6 * b + padeD4) * b + padeD2) * b + padeD0);

    // Held at +-1 (the rational step slightly exceeds 1 beyond its peak).
    t = lanesMax (lanesMin (t, Value {} + 1.0), Value {} - 1.0);

    const Value secondChebyshev = 2.0 * t * t - 1.0;
    const Value thirdChebyshev = 4.0 * t * t * t - 3.0 * t;

    // The trailing weight cancels the constant part of the second term, so silence stays silent.
    return makeUp * (t - secondHarmonicWeight * secondChebyshev - thirdHarmonicWeight * thirdChebyshev - secondHarmonicWeight);
}
} // namespace osk
