// The mid-range bands' shared frame: glide lengths, update and the end-of-glide rule.
#include "PultecMeq5Band.h"

#include "RateLengths.h"

#include <cmath>

namespace osk
{
void PultecMeq5Band::setSampleRate (float rate)
{
    DspBase::setSampleRate (rate);
    setRampLength (lengthsForRate (rate).sectionGlide);
}

void PultecMeq5Band::updateCoefficients()
{
    prepareUpdate();
    const auto pair = resonator();
    prewarpHz = 1.0 / (2.0 * 3.141592653589793 * std::sqrt (pair.inductance * pair.capacitance));
    const auto transfer = analogTransfer();
    setAnalogCoefficients (transfer.denominator.data(), transfer.numerator.data());
}

// At amount 0 the network is flat (for the peak bands through an undamped pole pair on the unit
// circle): once the glide is over, run the equivalent gain instead.
void PultecMeq5Band::finishGlide() noexcept
{
    landOnTargets();

    if (amountControl <= plainGainAmount)
    {
        a (currentCoefficients, 1) = 0.0;
        a (currentCoefficients, 2) = 0.0;
        b (currentCoefficients, 1) = 0.0;
        b (currentCoefficients, 2) = 0.0;
    }
}

AnalogTransfer<2> bridgedPeakTransfer (double loadResistance, float potResistance, float amount,
                                       SeriesResonator resonator) noexcept
{
    const auto r = loadResistance;
    const auto o = static_cast<double> (amount * potResistance);
    const auto rest = static_cast<double> ((1.0f - amount) * potResistance);
    const auto c = resonator.capacitance;
    const auto l = resonator.inductance;

    AnalogTransfer<2> transfer;
    transfer.denominator = { { r + o + rest, c * o * (r + rest), c * l * (r + o + rest) } };
    transfer.numerator = { { r, c * o * r, c * l * r } };
    return transfer;
}
} // namespace osk
