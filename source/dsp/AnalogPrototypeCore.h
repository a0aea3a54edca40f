// What the second- and fifth-order cores share: the bilinear image of two polynomials in s,
// a linear glide of every coefficient towards it, and a direct-form-I filter per channel.
#pragma once

#include "AntiDenormal.h"
#include "BilinearTransform.h"
#include "GlideLengths.h"
#include "SZBase.h"

#include <array>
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
    // x[n-1]..x[n-N], then y[n-1]..y[n-N].
    using History = std::array<double, static_cast<std::size_t> (2 * Order)>;

    AnalogPrototypeCore() noexcept
    {
        AnalogPrototypeCore::clearState();
        AnalogPrototypeCore::resetCoefficients();
    }

    void setSampleRate (float rate) override
    {
        DspBase::setSampleRate (rate);
        setRampLength (glideLengthBandFor (rate).coreLength);
    }

    void clearState() override
    {
        leftHistory.fill (0.0);
        rightHistory.fill (0.0);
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
        if (takeGlideStep())
            finishGlide();

        *left = filter (*left, leftHistory);
        *right = filter (*right, rightHistory);
    }

    void processMonoSample (double* sample) override
    {
        if (takeGlideStep())
            finishGlide();

        *sample = filter (*sample, leftHistory);
    }

    static double& a (Coefficients& c, int k) noexcept { return c[static_cast<std::size_t> (k - 1)]; }
    static double& b (Coefficients& c, int k) noexcept { return c[static_cast<std::size_t> (Order + k)]; }
    static double a (const Coefficients& c, int k) noexcept { return c[static_cast<std::size_t> (k - 1)]; }
    static double b (const Coefficients& c, int k) noexcept { return c[static_cast<std::size_t> (Order + k)]; }

    Coefficients targetCoefficients {};
    Coefficients currentCoefficients {};
    Coefficients coefficientIncrements {};
    History leftHistory {};
    History rightHistory {};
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
    double filter (double input, History& history) const noexcept
    {
        const auto& c = currentCoefficients;
        const auto x = [&history] (int k) { return history[static_cast<std::size_t> (k - 1)]; };
        const auto y = [&history] (int k) { return history[static_cast<std::size_t> (Order + k - 1)]; };

        double sum = b (c, Order) * x (Order);

        for (int k = Order - 1; k >= 1; --k)
            sum += b (c, k) * x (k);

        sum += b (c, 0) * input;

        for (int k = Order; k >= 1; --k)
            sum -= a (c, k) * y (k);

        const double output = withoutDenormals (sum);
        shiftIn (history, input, output);
        return output;
    }

    static void shiftIn (History& history, double input, double output) noexcept
    {
        for (std::size_t k = Order - 1; k > 0; --k)
        {
            history[k] = history[k - 1];
            history[Order + k] = history[Order + k - 1];
        }

        history[0] = input;
        history[Order] = output;
    }
};
} // namespace osk
