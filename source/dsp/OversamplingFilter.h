// Fixed elliptic low-pass filters of the saturation stage's oversampling, in double-precision
// direct form for two channels. The numerator is symmetric, b(N-k) = b(k): the two inputs that share
// a coefficient are added before the multiply, so only b0..b7 are kept. These are the tables and
// their plain per-sample form; the chain runs the same responses as modes (OversamplingModes.h).
#pragma once

#include "AntiDenormal.h"
#include "StereoLanes.h"

#include <array>
#include <cstddef>
#include <utility>

namespace osk
{
template <int Order>
class OversamplingFilter
{
public:
    static constexpr std::size_t order = Order;
    static constexpr std::size_t numSharedCoefficients = 8; // b0..b7
    static constexpr std::size_t historyLength = order + 1;

    using Numerator = std::array<double, numSharedCoefficients>; // b0..b7
    using Denominator = std::array<double, order + 1>;           // a0 = 1, a1..aN

    OversamplingFilter (const Numerator& b, const Denominator& a) noexcept : numerator (b), denominator (a)
    {
        for (std::size_t k = 0; k < b.size(); ++k)
            pairedNumerator[k] = { b[k], b[k] };

        for (std::size_t k = 0; k < a.size(); ++k)
            pairedDenominator[k] = { a[k], a[k] };
    }

    void clearState() noexcept
    {
        inputs = {};
        outputs = {};
        newest = 0;
    }

    void tickStereo (double* left, double* right) noexcept
    {
        inPlace (left, right, [this] (Lanes frame) { return tick (frame); });
    }

    // Uses the first channel's history.
    void tickMono (double* sample) noexcept { *sample = tick (*sample); }

    // One sample through the filter: a double for channel 0 alone, Lanes for both channels.
    template <typename Value>
    Value tick (Value input) noexcept
    {
        const Value previous = newestOutput<Value>();
        push (input);
        return finishTick (numeratorSum (input), previous);
    }

    // A run of samples in place. The newest output stays in a register from one tick to the next.
    template <typename Value, std::size_t Length>
    void run (std::array<Value, Length>& samples) noexcept
    {
        Value previous = newestOutput<Value>();

        for (auto& sample : samples)
        {
            push (sample);
            sample = previous = finishTick (numeratorSum (sample), previous);
        }
    }

    // A zero-stuffed frame: `input` at phase 0, then Factor - 1 zeros whose products are left out.
    template <std::size_t Factor, typename Value>
    void runStuffed (Value input, std::array<Value, Factor>& subSamples) noexcept
    {
        Value previous = newestOutput<Value>();
        runStuffedPhases (input, subSamples, previous, std::make_index_sequence<Factor> {});
    }

    // x[n-k] and y[n-k] of channel 0 or 1, k = 0..N (for inspection).
    double input (std::size_t channel, std::size_t k) const noexcept { return part (inputs[newest + k], channel); }
    double output (std::size_t channel, std::size_t k) const noexcept { return part (outputs[newest + k], channel); }

    const Numerator numerator;
    const Denominator denominator;

private:
    // The coefficients once more, each in both lanes, so the stereo path multiplies straight from memory.
    template <typename Value>
    Value b (std::size_t k) const noexcept { return loadAs<Value> (pairedNumerator[k]); }

    template <typename Value>
    Value a (std::size_t k) const noexcept { return loadAs<Value> (pairedDenominator[k]); }

    static double part (const ChannelPair& pair, std::size_t channel) noexcept { return channel == 0 ? pair.left : pair.right; }

    // Mirrored rings: entry newest + k is x[n-k] (or y[n-k]) for k = 0..N, with no shifting per tick.
    template <typename Value>
    void push (Value input) noexcept
    {
        newest = newest == 0 ? historyLength - 1 : newest - 1;
        store (inputs[newest], input);
        store (inputs[newest + historyLength], input);
    }

    template <typename Value>
    Value x (std::size_t k) const noexcept { return loadAs<Value> (inputs[newest + k]); }

    template <typename Value>
    Value y (std::size_t k) const noexcept { return loadAs<Value> (outputs[newest + k]); }

    // Four partial sums, so that the products do not wait on each other; the feedback of the newest
    // output comes last.
    template <typename Value>
    Value numeratorSum (Value) const noexcept
    {
        std::array<Value, 4> partial {};

        for (std::size_t k = 0; k < order - k; ++k)
            partial[k % 4] = partial[k % 4] + b<Value> (k) * (x<Value> (k) + x<Value> (order - k));

        if constexpr (order % 2 == 0)
            partial[3] = partial[3] + b<Value> (order / 2) * x<Value> (order / 2);

        return feedbackSum (partial);
    }

    // Only taps k = Phase, Phase + Factor, ... hold a non-zero input; for an odd order each pair
    // (k, N - k) holds at most one, and for an even order the middle tap only at its phase.
    template <std::size_t Phase, std::size_t Factor, typename Value>
    Value stuffedNumeratorSum() const noexcept
    {
        std::array<Value, 4> partial {};
        addStuffedTaps<Phase, Factor> (partial, std::make_index_sequence<(order + 1) / 2> {});

        if constexpr (order % 2 == 0 && (order / 2) % Factor == Phase)
            partial[3] = partial[3] + b<Value> (order / 2) * x<Value> (order / 2);

        return feedbackSum (partial);
    }

    template <std::size_t Phase, std::size_t Factor, typename Value, std::size_t... K>
    void addStuffedTaps (std::array<Value, 4>& partial, std::index_sequence<K...>) const noexcept
    {
        (addStuffedTap<Phase, Factor, K> (partial), ...);
    }

    template <std::size_t Phase, std::size_t Factor, std::size_t K, typename Value>
    void addStuffedTap (std::array<Value, 4>& partial) const noexcept
    {
        constexpr bool early = K % Factor == Phase;
        constexpr bool late = (order - K) % Factor == Phase;

        if constexpr (early && late)
            partial[K % 4] = partial[K % 4] + b<Value> (K) * (x<Value> (K) + x<Value> (order - K));
        else if constexpr (early)
            partial[K % 4] = partial[K % 4] + b<Value> (K) * x<Value> (K);
        else if constexpr (late)
            partial[K % 4] = partial[K % 4] + b<Value> (K) * x<Value> (order - K);
    }

    template <typename Value>
    Value feedbackSum (std::array<Value, 4>& partial) const noexcept
    {
        // Entry newest + k of the output ring holds y[n-k] for k >= 1; y[n] is written after the sum.
        for (std::size_t k = order; k >= 2; --k)
            partial[k % 4] = partial[k % 4] - a<Value> (k) * y<Value> (k);

        return (partial[0] + partial[1]) + (partial[2] + partial[3]);
    }

    // y[n-1], read before the next push moves the ring on.
    template <typename Value>
    Value newestOutput() const noexcept
    {
        return loadAs<Value> (outputs[newest]);
    }

    template <typename Value, std::size_t Factor, std::size_t... Phase>
    void runStuffedPhases (Value input, std::array<Value, Factor>& subSamples, Value& previous, std::index_sequence<Phase...>) noexcept
    {
        ((push (Phase == 0 ? input : Value {}),
          subSamples[Phase] = previous = finishTick (stuffedNumeratorSum<Phase, Factor, Value>(), previous)), ...);
    }

    // The newest feedback term comes last, from the register that holds y[n-1].
    template <typename Value>
    Value finishTick (Value sum, Value previousOutput) noexcept
    {
        const Value output = withoutDenormals (sum - a<Value> (1) * previousOutput);
        store (outputs[newest], output);
        store (outputs[newest + historyLength], output);
        return output;
    }

    std::array<ChannelPair, numSharedCoefficients> pairedNumerator {};
    std::array<ChannelPair, order + 1> pairedDenominator {};
    std::array<ChannelPair, 2 * historyLength> inputs {};
    std::array<ChannelPair, 2 * historyLength> outputs {};
    std::size_t newest = 0;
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
