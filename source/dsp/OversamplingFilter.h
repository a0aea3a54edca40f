// Fixed elliptic low-pass filters of the saturation stage's oversampling, in double-precision
// direct form for two channels. The numerator is symmetric, b(N-k) = b(k): the two inputs that share
// a coefficient are added before the multiply, so only b0..b7 are kept.
#pragma once

#include "AntiDenormal.h"

#include <array>
#include <cstddef>

namespace osk
{
template <int Order>
class OversamplingFilter
{
public:
    static constexpr std::size_t order = Order;
    static constexpr std::size_t numSharedCoefficients = 8; // b0..b7

    using Numerator = std::array<double, numSharedCoefficients>; // b0..b7
    using Denominator = std::array<double, order + 1>;           // a0 = 1, a1..aN

    // Per channel: x[n], x[n-1], .. x[n-N] and y[n], y[n-1], .. y[n-N].
    struct History
    {
        std::array<double, order + 1> inputs {};
        std::array<double, order + 1> outputs {};
    };

    OversamplingFilter (const Numerator& b, const Denominator& a) noexcept : numerator (b), denominator (a) {}

    void clearState() noexcept { history = {}; }

    void tickStereo (double* left, double* right) noexcept
    {
        *left = tick (*left, history[0]);
        *right = tick (*right, history[1]);
    }

    // Uses the first channel's history.
    void tickMono (double* sample) noexcept { *sample = tick (*sample, history[0]); }

    const Numerator numerator;
    const Denominator denominator;
    std::array<History, 2> history {};

private:
    double tick (double input, History& h) const noexcept
    {
        shiftIn (h.inputs, input);
        auto& x = h.inputs;
        double sum = 0.0;

        for (std::size_t k = 0; k < order - k; ++k)
            sum += numerator[k] * (x[k] + x[order - k]);

        if constexpr (order % 2 == 0)
            sum += numerator[order / 2] * x[order / 2];

        // Oldest output first, so the newest feedback term comes last.
        for (std::size_t k = order; k >= 1; --k)
            sum -= denominator[k] * h.outputs[k - 1];

        const double output = withoutDenormals (sum);
        shiftIn (h.outputs, output);
        return output;
    }

    static void shiftIn (std::array<double, order + 1>& values, double newest) noexcept
    {
        for (std::size_t k = order; k > 0; --k)
            values[k] = values[k - 1];

        values[0] = newest;
    }
};

// 4x interpolation and decimation: pass band to 0.1148 of its rate, at least 96 dB down from 0.1247.
class OversamplingFilter4x : public OversamplingFilter<15>
{
public:
    OversamplingFilter4x() noexcept;
};

// 2x interpolation and decimation: pass band to 0.2294 of its rate, at least 96 dB down from 0.249.
class OversamplingFilter2x : public OversamplingFilter<14>
{
public:
    OversamplingFilter2x() noexcept;
};
} // namespace osk
