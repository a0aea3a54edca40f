// One or two channels times a gain built from smoothing ramps: per sample while any ramp moves,
// one gain for the whole block once every ramp rests (a resting ramp holds its value).
#pragma once

#include "LinearRamp.h"

#include <initializer_list>

namespace osk
{
// gainOf() forms the gain from the ramps' current values; it is called once per sample, after
// every ramp has advanced in the order given, or once for the block when all rest. `second` may be null.
template <typename GainOf>
void applyRampedGain (float* first, float* second, int numSamples, std::initializer_list<LinearRamp*> ramps,
                      GainOf&& gainOf) noexcept
{
    bool resting = true;

    for (const auto* ramp : ramps)
        resting = resting && ramp->isFinished();

    if (resting)
    {
        const float gain = gainOf();

        for (float* samples : { first, second })
            if (samples != nullptr)
                for (int i = 0; i < numSamples; ++i)
                    samples[i] *= gain;

        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        for (auto* ramp : ramps)
            ramp->advance();

        const float gain = gainOf();
        first[i] *= gain;

        if (second != nullptr)
            second[i] *= gain;
    }
}
} // namespace osk
