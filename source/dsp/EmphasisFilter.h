// Cookbook shelving filter that carries its exact inverse: the saturation stage boosts a band
// ahead of the valve curve (emphasis) and takes the boost back after it (de-emphasis).
#pragma once

#include "AntiDenormal.h"
#include "ModuleBase.h"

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

    // Per channel: y[n-1], y[n-2], x[n-1], x[n-2].
    using History = std::array<double, 4>;
    // b0, b1, b2, a1, a2 (feed-forward first, then feedback), normalised.
    using Coefficients = std::array<double, 5>;

    bool highShelf = false;
    float frequency = 100.0f; // Hz
    float q = 0.4f;
    float gainDb = 12.0f;

    std::array<History, 2> emphasisHistory {};
    Coefficients emphasisCoefficients {};
    std::array<History, 2> deEmphasisHistory {};
    Coefficients deEmphasisCoefficients {};

    // Direct form I with the 1e-20 step.
    static double tick (double input, History& history, const Coefficients& c) noexcept
    {
        const double output = withoutDenormals (c[0] * input + c[1] * history[2] + c[2] * history[3]
                                                - c[3] * history[0] - c[4] * history[1]);
        history[3] = history[2];
        history[2] = input;
        history[1] = history[0];
        history[0] = output;
        return output;
    }
};
} // namespace osk
