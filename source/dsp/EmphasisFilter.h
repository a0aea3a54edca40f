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

    // Samples in place through either direction: doubles run channel 0, Lanes both channels.
    template <typename Value, std::size_t Length>
    void emphasis (std::array<Value, Length>& samples) noexcept { run (samples, emphasisHistory, emphasisCoefficients); }

    template <typename Value, std::size_t Length>
    void deEmphasis (std::array<Value, Length>& samples) noexcept { run (samples, deEmphasisHistory, deEmphasisCoefficients); }

private:
    template <typename Value>
    static Value runOne (Value sample, History& history, const Coefficients& c) noexcept
    {
        std::array<Value, 1> frame { sample };
        run (frame, history, c);
        return frame[0];
    }

    // Direct form I with the 1e-20 step; the history stays in registers for the whole run.
    template <typename Value, std::size_t Length>
    static void run (std::array<Value, Length>& samples, History& history, const Coefficients& c) noexcept
    {
        Value y1 = loadAs<Value> (history[0]), y2 = loadAs<Value> (history[1]);
        Value x1 = loadAs<Value> (history[2]), x2 = loadAs<Value> (history[3]);

        for (auto& x : samples)
        {
            const Value y = withoutDenormals (c[0] * x + c[1] * x1 + c[2] * x2 - c[3] * y1 - c[4] * y2);
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            x = y;
        }

        store (history[0], y1);
        store (history[1], y2);
        store (history[2], x1);
        store (history[3], x2);
    }
};
} // namespace osk
