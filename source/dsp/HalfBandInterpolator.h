// Two-branch polyphase allpass half-band low-pass, run at the doubled rate ahead of the EQ sections:
// flat to 0.245 of its rate, -3.01 dB at 0.25, at least 104 dB down from 0.255. No 1e-20 step.
#pragma once

#include <array>
#include <cstddef>

namespace osk
{
class HalfBandInterpolator
{
public:
    static constexpr std::size_t stagesPerBranch = 6;

    // One second-order allpass in z^-2: y[n] = c (x[n] - y[n-2]) + x[n-2].
    struct AllpassStage
    {
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

        double process (double input, double c) noexcept
        {
            const double output = c * (input - y2) + x2;
            x2 = x1;
            x1 = input;
            y2 = y1;
            y1 = output;
            return output;
        }
    };

    static const std::array<double, stagesPerBranch> branchACoefficients;
    static const std::array<double, stagesPerBranch> branchBCoefficients;

    void clearState() noexcept { *this = HalfBandInterpolator(); }

    // One sample in, one sample out at the doubled rate: half of branch A now plus branch B one call ago.
    double process (double input) noexcept
    {
        const double a = runBranch (branchA, branchACoefficients, input);
        const double output = 0.5 * (a + previousB);
        previousB = runBranch (branchB, branchBCoefficients, input);
        return output;
    }

    std::array<AllpassStage, stagesPerBranch> branchA {};
    std::array<AllpassStage, stagesPerBranch> branchB {};
    double previousB = 0.0;

private:
    static double runBranch (std::array<AllpassStage, stagesPerBranch>& branch,
                             const std::array<double, stagesPerBranch>& coefficients, double input) noexcept
    {
        for (std::size_t stage = 0; stage < stagesPerBranch; ++stage)
            input = branch[stage].process (input, coefficients[stage]);

        return input;
    }
};
} // namespace osk
