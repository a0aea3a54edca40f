// The per-frame steps both of the chain's paths take: a section's wet signal, and its blend with
// the dry signal while it fades.
#pragma once

#include "TarvikPtc.h"

namespace osk
{
template <typename Value>
Value TarvikPtc::midrangeWet (Value dry) noexcept
{
    return meqHigh.process (meqMid.process (meqLow.process (midrangeInputFactor * dry)));
}

template <typename Value>
Value TarvikPtc::programWet (Value dry) noexcept
{
    return eqp.process (programInputFactor * dry);
}

template <typename Value>
Value TarvikPtc::sectionStep (SectionFade& fade, bool& active, Value dry, Value wet, bool lastSample) noexcept
{
    if (! fade.ramping)
        return wet;

    fade.advance (lastSample, active);
    return fade.blend (dry, wet);
}
} // namespace osk
