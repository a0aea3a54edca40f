// Two-branch polyphase allpass half-band low-pass, run at the doubled rate ahead of the EQ sections:
// flat to 0.245 of its rate, -3.01 dB at 0.25, at least 104 dB down from 0.255. No 1e-20 step.
// It holds both channels: channel 0 (also mono) and channel 1.
#pragma once

#include "StereoLanes.h"
#include "VectorKernels.h"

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

    // A run of frames in place: each frame's input (already doubled) becomes the output of its call,
    // and `second` receives the output of the zero call that follows it. The zero calls' slots only
    // ever hold zeros, so only the other slots run, held in registers: the same result to the bit as
    // process (x) and process (0) in turn. State left by single calls takes that path instead.
    template <typename Value>
    void processFrames (Value* frames, Value* second, int numFrames) noexcept
    {
        if (! zeroCallsAreSilent())
        {
            for (int n = 0; n < numFrames; ++n)
            {
                frames[n] = process (frames[n]);
                second[n] = process (Value {});
            }

            return;
        }

        // Each stage's previous input is the previous stage's previous output.
        Value a[stagesPerBranch + 1], b[stagesPerBranch + 1];
        loadSlotZero (branchA, a);
        loadSlotZero (branchB, b);

        for (int n = 0; n < numFrames; ++n)
        {
            const Value input = frames[n];
            const Value outA = runSlotZero (a, branchACoefficients, input);
            const Value outB = runSlotZero (b, branchBCoefficients, input);
            frames[n] = 0.5 * (outA + Value {}); // plus the zero call's branch B output
            second[n] = 0.5 * (Value {} + outB); // the zero call's branch A output plus branch B
        }

        storeSlotZero (branchA, a);
        storeSlotZero (branchB, b);
    }

    // The same through a vector kernel: both branches of both channels side by side, each stage's
    // multiply-add fused (within rounding of the above).
    void processFrames (Lanes* frames, Lanes* second, int numFrames, const vector::Kernels& kernels) noexcept;
    void processFrames (double* frames, double* second, int numFrames, const vector::Kernels& kernels) noexcept;

    // When nothing follows: the float buffers in place, each sample doubled in single precision and
    // replaced by the first output, as the chain's frame conversions do. `right` null is mono.
    void processAlone (float* left, float* right, int numFrames, const vector::Kernels& kernels) noexcept;

    std::array<AllpassStage, stagesPerBranch> branchA {};
    std::array<AllpassStage, stagesPerBranch> branchB {};
    ChannelPair previousB {};
    std::size_t parity = 0;

private:
    bool zeroCallsAreSilent() const noexcept
    {
        const ChannelPair zero {};

        for (const auto* branch : { &branchA, &branchB })
            for (const auto& stage : *branch)
                if (! (stage.inputs[1] == zero && stage.outputs[1] == zero))
                    return false;

        return parity == 0 && previousB == zero;
    }

    // x[n-2] of the first stage, then y[n-2] of every stage, of the slot that takes the inputs.
    template <typename Value>
    static void loadSlotZero (const std::array<AllpassStage, stagesPerBranch>& branch, Value (&state)[stagesPerBranch + 1]) noexcept
    {
        state[0] = loadAs<Value> (branch[0].inputs[0]);

        for (std::size_t stage = 0; stage < stagesPerBranch; ++stage)
            state[stage + 1] = loadAs<Value> (branch[stage].outputs[0]);
    }

    template <typename Value>
    static void storeSlotZero (std::array<AllpassStage, stagesPerBranch>& branch, const Value (&state)[stagesPerBranch + 1]) noexcept
    {
        for (std::size_t stage = 0; stage < stagesPerBranch; ++stage)
        {
            store (branch[stage].inputs[0], state[stage]);
            store (branch[stage].outputs[0], state[stage + 1]);
        }
    }

    template <typename Value>
    static Value runSlotZero (Value (&state)[stagesPerBranch + 1], const std::array<double, stagesPerBranch>& coefficients, Value input) noexcept
    {
        for (std::size_t stage = 0; stage < stagesPerBranch; ++stage)
        {
            const Value output = coefficients[stage] * (input - state[stage + 1]) + state[stage];
            state[stage] = input;
            input = output;
        }

        state[stagesPerBranch] = input;
        return input;
    }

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
