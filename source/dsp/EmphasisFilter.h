// Cookbook shelving filter that carries its exact inverse: the saturation stage boosts a band
// ahead of the valve curve (emphasis) and takes the boost back after it (de-emphasis).
#pragma once

#include "AntiDenormal.h"
#include "ModuleBase.h"
#include "StereoLanes.h"

#include <array>

namespace osk
{
class EmphasisFilter : public ModuleBase
{
public:
    EmphasisFilter() noexcept;

    void clearState() override;
    // Both directions become pass-through.
    void resetCoefficients() override;
    // Both coefficient sets, in single precision.
    void updateCoefficients() override;

    // Emphasis.
    void processStereoSample (double* left, double* right) override;
    void processMonoSample (double* sample) override;

    // The inverse filter, with its own history.
    void deEmphasisStereo (double* left, double* right) noexcept;
    void deEmphasisMono (double* sample) noexcept;

    // y[n-1], y[n-2], x[n-1], x[n-2], each for channel 0 (also mono) and channel 1.
    using History = std::array<ChannelPair, 4>;
    // b0, b1, b2, a1, a2 (feed-forward first, then feedback), normalised.
    using Coefficients = std::array<double, 5>;

    bool highShelf = false;
    float frequency = 100.0f; // Hz
    float q = 0.4f;
    float gainDb = 12.0f;

    History emphasisHistory {};
    Coefficients emphasisCoefficients {};
    History deEmphasisHistory {};
    Coefficients deEmphasisCoefficients {};

    // One sample (a double for channel 0, Lanes for both) through either direction.
    template <typename Value>
    Value emphasis (Value input) noexcept { return tick (input, emphasisHistory, emphasisCoefficients); }

    template <typename Value>
    Value deEmphasis (Value input) noexcept { return tick (input, deEmphasisHistory, deEmphasisCoefficients); }

private:
    // Direct form I with the 1e-20 step.
    template <typename Value>
    static Value tick (Value input, History& history, const Coefficients& c) noexcept
    {
        const Value output = withoutDenormals (c[0] * input + c[1] * loadAs<Value> (history[2]) + c[2] * loadAs<Value> (history[3])
                                               - c[3] * loadAs<Value> (history[0]) - c[4] * loadAs<Value> (history[1]));
        history[3] = history[2];
        store (history[2], input);
        history[1] = history[0];
        store (history[0], output);
        return output;
    }
};
} // namespace osk
