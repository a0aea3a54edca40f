// The saturation stage's shelves and DC high-pass in block form: the outputs of a whole frame of
// sub-samples as fixed combinations of the frame's inputs and the filter's history, so no
// sub-sample waits on the one before it. The same responses as the per-sample forms
// (EmphasisFilter, TarvikHighPass); the combinations are worked out in extended precision.
// Plain data only: the vector kernels read these rows.
#pragma once

#include <cstddef>

namespace osk::blockform
{
constexpr std::size_t maxFactor = 4;

// One coefficient per lane: sub-sample k of channel 0 at 2k, of channel 1 at 2k + 1.
struct alignas (64) Row
{
    double value[2 * maxFactor] {};
};

// Direct form I biquad y = b0 x + b1 x[n-1] + b2 x[n-2] - a1 y[n-1] - a2 y[n-2] over one frame:
// y(k) = sum input[j] x(j) + previousInput[0] x[-1] + previousInput[1] x[-2]
//        + previousOutput[0] y[-1] + previousOutput[1] y[-2], then the 1e-20 step.
struct Biquad
{
    Row input[maxFactor];
    Row previousInput[2];
    Row previousOutput[2];
    double coefficients[5] {}; // b0, b1, b2, a1, a2 these rows were made from
    std::size_t factor = 0;
};

// Trapezoidal one-pole high-pass with integrator state s over one frame:
// out(k) = sum input[j] x(j) + state s; the next frame's s = sum nextFromInput[j] x(j) + nextFromState s
// (the same value in every lane).
struct OnePole
{
    Row input[maxFactor];
    Row state;
    Row nextFromInput[maxFactor];
    Row nextFromState;
    double g = 0.0, G = 0.0; // the coefficients these rows were made from
    std::size_t factor = 0;
};

// b0, b1, b2, a1, a2 as the per-sample biquad holds them.
Biquad biquadOf (const double* coefficients, std::size_t factor) noexcept;
OnePole highPassOf (double g, double G, std::size_t factor) noexcept;

// True when the rows were made from these coefficients and frame length.
bool madeFrom (const Biquad& rows, const double* coefficients, std::size_t factor) noexcept;
bool madeFrom (const OnePole& rows, double g, double G, std::size_t factor) noexcept;
} // namespace osk::blockform
