// The analog networks' response for a setting.
#include "cli/AnalogReference.h"

#include "dsp/PultecEqp1a.h"
#include "dsp/PultecMeq5High.h"
#include "dsp/PultecMeq5Low.h"
#include "dsp/PultecMeq5Mid.h"
#include "dsp/TarvikPtc.h"

#include <algorithm>

namespace osk::cli
{
namespace
{
// Works out the complex gain of the analog networks at a frequency, for one set of parameter
// values. The constructor does all the reading: it keeps the switches, one combined level gain and
// the transfer functions of four sections. at() then only evaluates these and multiplies them, so
// later changes to the values need a new object.
constexpr double pi = 3.14159265358979323846;

// A rate above every rate band's bound: the tables' last rows.
constexpr float highestRateBand = 1.0e7f;

float control (const std::array<float, numParameters>& values, int index)
{
    return std::clamp (values[static_cast<std::size_t> (index)], 0.0f, 1.0f);
}

template <int Order>
std::complex<double> evaluate (const AnalogTransfer<Order>& transfer, std::complex<double> s)
{
    std::complex<double> numerator = 0.0, denominator = 0.0;

    // Horner's scheme from the highest power down, with the coefficient of s^n at index n. For
    // order 2 it builds (c2 * s + c1) * s + c0.
    for (int power = Order; power >= 0; --power)
    {
        numerator = numerator * s + transfer.numerator[power];
        denominator = denominator * s + transfer.denominator[power];
    }

    return numerator / denominator;
}

template <typename Band>
AnalogTransfer<2> bandTransfer (float frequencyControl, float amountControl)
{
    // A throwaway section, used only to turn its rate and controls into coefficients, so all of
    // them are set before analogTransfer is called.
    Band band;
    band.setSampleRate (highestRateBand);
    band.frequencyControl = frequencyControl;
    band.amountControl = amountControl;
    return band.analogTransfer();
}
} // namespace

AnalogReference::AnalogReference (const std::array<float, numParameters>& values)
{
    // Despite the index's name, on means the equaliser is working; off makes at() return 1.
    powerOn = isSwitchOn (values[bypassIndex]);
    midrangeOn = isSwitchOn (values[meqOnIndex]);
    programOn = isSwitchOn (values[eqpOnIndex]);
    // The auto level compensation takes the input level back out, with or without the saturation stage.
    const auto inputGain = isSwitchOn (values[saturationAutoLevelOnIndex]) ? 1.0 : static_cast<double> (osk::levelGain (values[inputVolIndex]));
    // The osk:: prefix is needed, since a bare levelGain in this class is the member being set.
    levelGain = inputGain * static_cast<double> (osk::levelGain (values[outputVolIndex]));

    bands[0] = bandTransfer<PultecMeq5Low> (control (values, meqLowFreqIndex), control (values, meqLowPeakIndex));
    bands[1] = bandTransfer<PultecMeq5Mid> (control (values, meqMidFreqIndex), control (values, meqMidDipIndex));
    bands[2] = bandTransfer<PultecMeq5High> (control (values, meqHighFreqIndex), control (values, meqHighPeakIndex));

    PultecEqp1a eqp;
    eqp.setSampleRate (highestRateBand);
    eqp.lowFrequencyControl = control (values, eqpLowFreqIndex);
    eqp.lowBoostControl = control (values, eqpLowBoostIndex);
    eqp.lowAttenControl = control (values, eqpLowAttenIndex);
    eqp.highBoostFrequencyControl = control (values, eqpHighBoostFreqIndex);
    eqp.bandwidthControl = control (values, eqpHighBoostBandwidthIndex);
    eqp.highBoostControl = control (values, eqpHighBoostIndex);
    eqp.highAttenFrequencyControl = control (values, eqpHighAttenFreqIndex);
    eqp.highAttenControl = control (values, eqpHighAttenIndex);
    program = eqp.analogTransfer();
}

std::complex<double> AnalogReference::at (double frequency) const
{
    // Power off skips the levels as well as the sections, so the response is exactly 1.
    if (! powerOn)
        return 1.0;

    const std::complex<double> s (0.0, 2.0 * pi * frequency);
    std::complex<double> response = levelGain;

    // A section that is switched off drops its input factor together with its filters.
    if (midrangeOn)
    {
        response *= TarvikPtc::midrangeInputFactor;
        for (const auto& band : bands)
            response *= evaluate (band, s);
    }

    if (programOn)
        response *= TarvikPtc::programInputFactor * evaluate (program, s);

    return response;
}
} // namespace osk::cli
