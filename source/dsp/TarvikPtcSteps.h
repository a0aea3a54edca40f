// The per-frame steps both of the chain's paths take: a section's wet signal, and its blend with
// the dry signal while it fades.
#pragma once

#include "TarvikPtc.h"
#include "ValveCurve.h"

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

// Zero-stuffing, interpolation, emphasis, curve, de-emphasis, high-pass (saturateSubSamples),
// decimation; the output is the first sub-sample, the others only move the filters on. Each filter takes all sub-samples
// in turn before the next one (the same result as sub-sample by sub-sample), so the processor can
// overlap the filters' recursions.
template <typename Value, std::size_t Factor, typename Interpolator, typename Decimator>
Value TarvikPtc::saturate (Value dry, Interpolator& up, Decimator& down) noexcept
{
    std::array<Value, Factor> s;
    up.run (static_cast<double> (Factor) * dry, s);
    saturateSubSamples (s);
    return down.run (s);
}

template <typename Value, std::size_t Factor>
void TarvikPtc::saturateSubSamples (std::array<Value, Factor>& s) noexcept
{
    lowEmphasis.emphasis (s);
    highEmphasis.emphasis (s);

    for (auto& v : s)
        v = valveCurve (v);

    lowEmphasis.deEmphasis (s);
    highEmphasis.deEmphasis (s);
    highPass.process (s);
}
} // namespace osk
