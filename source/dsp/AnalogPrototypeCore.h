// What the second- and fifth-order cores share: the bilinear image of two polynomials in s,
// a linear glide of every coefficient towards it, and a direct-form-I filter per channel.
#pragma once

#include "AntiDenormal.h"
#include "BilinearTransform.h"
#include "RateLengths.h"
#include "SZBase.h"
#include "SectionTables.h"
#include "StereoLanes.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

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
        const auto rate = bilinearRate();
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

    // One sample of the direct form I, summed from the oldest input to the newest, then from the
    // oldest output to the newest, with the 1e-20 step; x and y hold x[n-1]..x[n-N] and
    // y[n-1]..y[n-N] and move on by one. c holds the coefficients in the order of Coefficients, each
    // as a value of the lanes it serves (lanes may serve different filters of this order).
    template <typename Value>
    static Value directFormStep (const Value* c, Value (&x)[static_cast<std::size_t> (Order)], Value (&y)[static_cast<std::size_t> (Order)],
                                 Value input) noexcept
    {
        const auto aOf = [c] (int k) { return c[static_cast<std::size_t> (k - 1)]; };
        const auto bOf = [c] (int k) { return c[static_cast<std::size_t> (Order + k)]; };
        const auto at = [] (int k) { return static_cast<std::size_t> (k - 1); };
        Value sum = bOf (Order) * x[at (Order)];

        for (int k = Order - 1; k >= 1; --k)
            sum = sum + bOf (k) * x[at (k)];

        sum = sum + bOf (0) * input;

        for (int k = Order; k >= 1; --k)
            sum = sum - aOf (k) * y[at (k)];

        const Value output = withoutDenormals (sum);

        for (std::size_t k = Order - 1; k > 0; --k)
        {
            x[k] = x[k - 1];
            y[k] = y[k - 1];
        }

        x[0] = input;
        y[0] = output;
        return output;
    }

    // The High quality plan: the networks as drawn (each table's highest rate band, which the
    // sections read through componentRate), mapped by a bilinear transform prewarped so that
    // `prewarpHz` (the section's resonance, set by its update) lands exactly on itself.
    bool exactNetwork = false;
    double prewarpHz = 0.0;

    float componentRate() const noexcept { return exactNetwork ? andAbove : sampleRate; }

    // The rate whose K = 2 x rate the transform uses: the sample rate itself unless prewarped.
    double bilinearRate() const noexcept
    {
        const auto rate = static_cast<double> (sampleRate);

        if (! exactNetwork || ! (prewarpHz > 0.0) || prewarpHz >= 0.45 * rate)
            return rate;

        constexpr double pi = 3.141592653589793;
        return pi * prewarpHz / std::tan (pi * prewarpHz / rate);
    }

    // True while a glide moves the coefficients.
    bool isGliding() const noexcept { return rampCounter < rampLength; }

    // The filter with its history held in locals over a run of samples, while no glide moves the
    // coefficients: the same arithmetic as `process`, without a load and store of the history per
    // sample. A double runs channel 0, whose history alone it writes back; Lanes both channels.
    template <typename Value>
    class Run
    {
    public:
        explicit Run (AnalogPrototypeCore& filterCore) noexcept : core (filterCore)
        {
            for (std::size_t i = 0; i < c.size(); ++i)
                c[i] = inEveryLane (core.currentCoefficients[i], Value {});

            for (std::size_t k = 0; k < order; ++k)
            {
                x[k] = loadAs<Value> (core.history[k]);
                y[k] = loadAs<Value> (core.history[order + k]);
            }
        }

        Value operator() (Value input) noexcept { return directFormStep (c.data(), x, y, input); }

        void storeBack() noexcept
        {
            for (std::size_t k = 0; k < order; ++k)
            {
                store (core.history[k], x[k]);
                store (core.history[order + k], y[k]);
            }
        }

    private:
        static constexpr std::size_t order = static_cast<std::size_t> (Order);
        AnalogPrototypeCore& core;
        std::array<Value, 2 * order + 1> c; // the coefficients in the order of Coefficients, in every lane
        Value x[order], y[order];           // x[n-1]..x[n-N], y[n-1]..y[n-N]
    };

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

    template <typename Value>
    Value filter (Value input) noexcept
    {
        Run<Value> run (*this);
        const Value output = run (input);
        run.storeBack();
        return output;
    }
};
} // namespace osk
