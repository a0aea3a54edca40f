// One band of the mid-range equaliser: a stepped frequency selector picks a series L-C pair,
// an amount control sets a potentiometer, and the band's passive network becomes a glided biquad.
#pragma once

#include "Polynomial.h"
#include "SZBase2x.h"
#include "SectionTables.h"

#include <array>
#include <cstddef>

namespace osk
{
struct SeriesResonator
{
    double inductance;  // henries
    double capacitance; // farads
};

// One row of a band's frequency selector.
struct ResonatorStep
{
    float upTo; // frequencyControl
    double inductance;
    double capacitance; // times the rate band's factor for this step
};

// Capacitance factors per step that keep each peak or dip on its frequency after the bilinear warping.
template <std::size_t NumSteps>
struct CapacitanceFactors
{
    float upTo; // sampleRate
    std::array<double, NumSteps> factor;
};

template <std::size_t NumSteps, std::size_t NumRateBands>
SeriesResonator pickResonator (const std::array<ResonatorStep, NumSteps>& steps,
                               const std::array<CapacitanceFactors<NumSteps>, NumRateBands>& rateBands,
                               float frequencyControl, float componentRate) noexcept
{
    const auto& step = rowFor (steps, frequencyControl);
    const auto index = static_cast<std::size_t> (&step - steps.data());
    return { step.inductance, rowFor (rateBands, componentRate).factor[index] * step.capacitance };
}

class PultecMeq5Band : public SZBase2x
{
public:
    // The sections glide much faster than the bare core: their controls arrive smoothed.
    void setSampleRate (float rate) override;

    void updateCoefficients() override;

    // The network's transfer function for the current controls and rate.
    virtual AnalogTransfer<2> analogTransfer() const = 0;

    // The L-C pair that the frequency selector picks at the current rate.
    virtual SeriesResonator resonator() const = 0;

    float frequencyControl = 0.0f; // k/4 (or k/10 for the mid dip) selects step k + 1
    float amountControl = 0.0f;    // 0 = no effect, 1 = full

    // At or below this amount a finished glide leaves a plain gain instead of a filter.
    static constexpr float plainGainAmount = 1.0e-7f;

protected:
    void finishGlide() noexcept override;
};

// The peak bands' network: the input part of a potentiometer, bridged by the series L-C pair,
// then the rest of the potentiometer, into a load resistor to ground.
// H(s) = R / (R + r + (o || (sL + 1/(sC)))) with o = amount x pot and r = (1 - amount) x pot.
AnalogTransfer<2> bridgedPeakTransfer (double loadResistance, float potResistance, float amount,
                                       SeriesResonator resonator) noexcept;
} // namespace osk
