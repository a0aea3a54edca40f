// What the second- and fifth-order cores share: the bilinear image of two polynomials in s,
// a linear glide of every coefficient towards it, and a direct-form-I filter per channel.
#pragma once

#include "AntiDenormal.h"
#include "BilinearTransform.h"
#include "RateLengths.h"
#include "SZBase.h"
#include "StereoLanes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace osk
{
template <int Order>
class AnalogPrototypeCore : public SZBase
{
public:
    static constexpr int order = Order;

    // a1..aN, then b0..bN of y[n] = b0 x[n] + ... + bN x[n-N] - a1 y[n-1] - ... - aN y[n-N].
    using Coefficients = std::array<double, static_cast<std::size_t> (2 * Order + 1)>;
    // x[n-1]..x[n-N], then y[n-1]..y[n-N], each for channel 0 (also mono) and channel 1.
    using History = std::array<ChannelPair, static_cast<std::size_t> (2 * Order)>;

    AnalogPrototypeCore() noexcept
    {
        AnalogPrototypeCore::clearState();
        AnalogPrototypeCore::resetCoefficients();
    }

    void setSampleRate (float rate) override
    {
        DspBase::setSampleRate (rate);
        setRampLength (lengthsForRate (rate).coreGlide);
    }

    void clearState() override
    {
        history = {};
    }

    // Silence until the next setAnalogCoefficients, which then jumps straight to its targets.
    void resetCoefficients() override
    {
        targetCoefficients.fill (0.0);
        currentCoefficients.fill (0.0);
        coefficientIncrements.fill (0.0);
        rampCounter = 0;
        firstUpdate = true;
    }

    void prepareUpdate() override {}

    void setAnalogCoefficients (const double* denominator, const double* numerator) override
    {
        const auto rate = static_cast<double> (sampleRate);
        const double a0 = bilinearCoefficient (denominator, Order, 0, rate);

        for (int k = 1; k <= Order; ++k)
            a (targetCoefficients, k) = bilinearCoefficient (denominator, Order, k, rate) / a0;

        for (int k = 0; k <= Order; ++k)
            b (targetCoefficients, k) = bilinearCoefficient (numerator, Order, k, rate) / a0;

        if (firstUpdate)
        {
            currentCoefficients = targetCoefficients;
            firstUpdate = false;
        }

        // A call during a glide starts a new one of full length from where the coefficients are.
        rampCounter = 0;
        const double perStep = 1.0 / rampLengthReal;

        for (std::size_t i = 0; i < currentCoefficients.size(); ++i)
            coefficientIncrements[i] = (targetCoefficients[i] - currentCoefficients[i]) * perStep;
    }

    void processStereoSample (double* left, double* right) override
    {
        inPlace (left, right, [this] (Lanes frame) { return process (frame); });
    }

    void processMonoSample (double* sample) override
    {
        *sample = process (*sample);
    }

    // One glide step, then the sample through the filter: a double for channel 0, Lanes for both.
    template <typename Value>
    Value process (Value input) noexcept
    {
        if (takeGlideStep())
            finishGlide();

        return filter (input);
    }

    // The history of one channel, in the order of History (for inspection).
    std::array<double, static_cast<std::size_t> (2 * Order)> channelHistory (int channel) const noexcept
    {
        std::array<double, static_cast<std::size_t> (2 * Order)> values {};

        for (std::size_t k = 0; k < values.size(); ++k)
            values[k] = channel == 0 ? history[k].left : history[k].right;

        return values;
    }

    static double& a (Coefficients& c, int k) noexcept { return c[static_cast<std::size_t> (k - 1)]; }
    static double& b (Coefficients& c, int k) noexcept { return c[static_cast<std::size_t> (Order + k)]; }
    static double a (const Coefficients& c, int k) noexcept { return c[static_cast<std::size_t> (k - 1)]; }
    static double b (const Coefficients& c, int k) noexcept { return c[static_cast<std::size_t> (Order + k)]; }

    Coefficients targetCoefficients {};
    Coefficients currentCoefficients {};
    Coefficients coefficientIncrements {};
    History history {};
    std::int16_t rampCounter = 0;
    bool firstUpdate = true;
    std::int32_t rampLength = 2048;
    double rampLengthReal = 2048.0;

protected:
    void setRampLength (int length) noexcept
    {
        rampLength = length;
        rampLengthReal = length;
    }

    // Called by the glide step that completes a glide, before that sample is filtered.
    virtual void finishGlide() noexcept {}

    void landOnTargets() noexcept { currentCoefficients = targetCoefficients; }

private:
    // One glide step; true when this step completed the glide.
    bool takeGlideStep() noexcept
    {
        if (rampCounter >= rampLength)
            return false;

        ++rampCounter;

        for (std::size_t i = 0; i < currentCoefficients.size(); ++i)
            currentCoefficients[i] += coefficientIncrements[i];

        return rampCounter == rampLength;
    }

    // Direct form I, summed from the oldest input to the newest, then from the oldest output to the newest.
    template <typename Value>
    Value filter (Value input) noexcept
    {
        const auto& c = currentCoefficients;
        const auto x = [this] (int k) { return loadAs<Value> (history[static_cast<std::size_t> (k - 1)]); };
        const auto y = [this] (int k) { return loadAs<Value> (history[static_cast<std::size_t> (Order + k - 1)]); };

        Value sum = b (c, Order) * x (Order);

        for (int k = Order - 1; k >= 1; --k)
            sum = sum + b (c, k) * x (k);

        sum = sum + b (c, 0) * input;

        for (int k = Order; k >= 1; --k)
            sum = sum - a (c, k) * y (k);

        const Value output = withoutDenormals (sum);
        shiftIn (input, output);
        return output;
    }

    // Mono moves channel 0 alone: channel 1's history stays as it was.
    template <typename Value>
    void shiftIn (Value input, Value output) noexcept
    {
        for (std::size_t k = Order - 1; k > 0; --k)
        {
            if constexpr (std::is_same_v<Value, double>)
            {
                history[k].left = history[k - 1].left;
                history[Order + k].left = history[Order + k - 1].left;
            }
            else
            {
                history[k] = history[k - 1];
                history[Order + k] = history[Order + k - 1];
            }
        }

        store (history[0], input);
        store (history[Order], output);
    }
};
} // namespace osk
