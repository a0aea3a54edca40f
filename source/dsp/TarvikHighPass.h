// One-pole high-pass in trapezoidal (topology-preserving) form: the saturation stage's DC remover.
// Exactly -3 dB at the cutoff. It has no 1e-20 step of its own.
#pragma once

#include "ModuleBase.h"
#include "StereoLanes.h"

#include <array>
#include <cstddef>

namespace osk
{
class TarvikHighPass : public ModuleBase
{
public:
    TarvikHighPass() noexcept;

    void clearState() override;
    // Back to pass-through: the low-pass part it subtracts becomes 0.
    void resetCoefficients() override;

    void setCutoff (float hz) noexcept;

    void processStereoSample (double* left, double* right) override;
    void processMonoSample (double* sample) override;

    float cutoff = 0.0f; // Hz
    double g = 0.0;      // tan(pi x cutoff / sampleRate)
    double G = 0.0;      // 1 / (1 + g)
    ChannelPair state {}; // integrator state of channel 0 (also mono) and channel 1

    // Samples in place: doubles run channel 0, Lanes both channels. The integrator state stays in
    // a register for the whole run.
    template <typename Value, std::size_t Length>
    void process (std::array<Value, Length>& samples) noexcept
    {
        Value integrator = loadAs<Value> (state);

        for (auto& input : samples)
        {
            const Value lowPass = (g * input + integrator) * G;
            integrator = (input - lowPass) * g + lowPass;
            input = input - lowPass;
        }

        store (state, integrator);
    }
};
} // namespace osk
