// One-pole high-pass in trapezoidal (topology-preserving) form: the saturation stage's DC remover.
// Exactly -3 dB at the cutoff. It has no 1e-20 step of its own.
#pragma once

#include "ModuleBase.h"

#include <array>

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
    std::array<double, 2> state {}; // integrator state per channel; mono uses channel 0

private:
    double tick (double input, double& integrator) const noexcept
    {
        const double lowPass = (g * input + integrator) * G;
        integrator = (input - lowPass) * g + lowPass;
        return input - lowPass;
    }
};
} // namespace osk
