// The valve-style transfer curve of the saturation stage: a tanh-like soft clip (a [7/6] Pade
// approximant, held at +-1) shaped by second and third Chebyshev terms, so it is asymmetric and
// makes even as well as odd harmonics. valveCurve(0) is exactly 0.
#pragma once

namespace osk
{
inline double valveCurve (double input) noexcept
{
    const double a = 0.3 * input;
    const double b = a * a;
    double t = a * (((b + 378.0) * b + 17325.0) * b + 135135.0) / (((28.0 * b + 3150.0) * b + 62370.0) * b + 135135.0);

    if (t > 1.0)
        t = 1.0;

    if (t < -1.0)
        t = -1.0;

    constexpr double minus20dB = 0.1;
    constexpr double minus25dB = 0.05623413251903491;
    const double secondChebyshev = 2.0 * t * t - 1.0;
    const double thirdChebyshev = 4.0 * t * t * t - 3.0 * t;

    // The trailing -0.1 cancels the constant part of the second term.
    return 2.7 * (t - minus20dB * secondChebyshev - minus25dB * thirdChebyshev - minus20dB);
}
} // namespace osk
