// Two-branch polyphase allpass half-band low-pass, run at the doubled rate ahead of the EQ sections:
// flat to 0.245 of its rate, -3.01 dB at 0.25, at least 104 dB down from 0.255. No 1e-20 step.
// It holds both channels: channel 0 (also mono) and channel 1.
#pragma once

#include "StereoLanes.h"

#include <array>
#include <cstddef>

namespace osk
{
class HalfBandInterpolator
{
public:
    static constexpr std::size_t stagesPerBranch = 6;

    // One second-order allpass in z^-2: y[n] = c (x[n] - y[n-2]) + x[n-2]. Calls alternate between
    // two slots: the slot of this call's parity holds x[n-2] and y[n-2] until they are replaced.
    struct AllpassStage
    {
        std::array<ChannelPair, 2> inputs {};
        std::array<ChannelPair, 2> outputs {};

        template <typename Value>
        Value process (Value input, double c, std::size_t slot) noexcept
        {
            const Value output = c * (input - loadAs<Value> (outputs[slot])) + loadAs<Value> (inputs[slot]);
            store (inputs[slot], input);
            store (outputs[slot], output);
            return output;
        }
    };

    static const std::array<double, stagesPerBranch> branchACoefficients;
    static const std::array<double, stagesPerBranch> branchBCoefficients;

    void clearState() noexcept { *this = HalfBandInterpolator(); }

    // One sample in, one sample out at the doubled rate: half of branch A now plus branch B one
    // call ago. A double runs channel 0, Lanes both channels.
    template <typename Value>
    Value process (Value input) noexcept
    {
        const Value a = runBranch (branchA, branchACoefficients, input, parity);
        const Value output = 0.5 * (a + loadAs<Value> (previousB));
        store (previousB, runBranch (branchB, branchBCoefficients, input, parity));
        parity ^= 1u;
        return output;
    }

    std::array<AllpassStage, stagesPerBranch> branchA {};
    std::array<AllpassStage, stagesPerBranch> branchB {};
    ChannelPair previousB {};
    std::size_t parity = 0;

private:
    template <typename Value>
    static Value runBranch (std::array<AllpassStage, stagesPerBranch>& branch,
                            const std::array<double, stagesPerBranch>& coefficients, Value input, std::size_t parity) noexcept
    {
        for (std::size_t stage = 0; stage < stagesPerBranch; ++stage)
            input = branch[stage].process (input, coefficients[stage], parity);

        return input;
    }
};
} // namespace osk
