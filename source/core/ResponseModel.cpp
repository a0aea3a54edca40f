// The processor's response from its filters' coefficients.
#include "ResponseModel.h"

namespace osk
{
void ResponseModel::prepare (double sampleRate, Quality quality)
{
    chain.setQuality (quality);
    chain.setSampleRate (static_cast<float> (sampleRate));
}

// Each call starts the model's own chain afresh and feeds it all the values, so no earlier call's
// settings carry over. The curves hold one entry per frequency, in the given order; an empty list
// gives empty curves.
ResponseModel::Curves ResponseModel::compute (const ParameterValues& values, const std::vector<double>& frequencies)
{
    Curves curves;
    const auto value = [&values] (ParameterIndex index) { return values[static_cast<std::size_t> (index)].load (std::memory_order_relaxed); };

    // The power switch off passes the input unprocessed.
    if (! isSwitchOn (value (bypassIndex)))
    {
        // levelGain keeps its default of 1.0, matching the flat curves.
        curves.midrange.assign (frequencies.size(), 1.0);
        curves.program.assign (frequencies.size(), 1.0);
        curves.total.assign (frequencies.size(), 1.0);
        return curves;
    }

    chain.reset();
    feed.prepare();
    feed.applyAll (chain, values);
    const auto parts = chainResponseOf (chain, frequencies);

    const auto input = static_cast<double> (levelGain (value (inputVolIndex)));
    // Compensation cancels the input gain: with input 2.0 and output 0.5, levelGain is 0.5 when it
    // is on and 1.0 when off.
    const double compensation = isSwitchOn (value (saturationAutoLevelOnIndex)) ? 1.0 / input : 1.0;
    const double polarity = isSwitchOn (value (phaseOnIndex)) ? -1.0 : 1.0;
    curves.levelGain = input * compensation * static_cast<double> (levelGain (value (outputVolIndex)));
    curves.midrange = parts.midrange;
    curves.program = parts.program;
    curves.total = parts.total;

    // Only total takes the gains and the polarity; levelGain itself leaves the sign out.
    for (auto& h : curves.total)
        h *= polarity * curves.levelGain;

    return curves;
}
} // namespace osk
