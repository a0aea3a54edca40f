// Proportions the knob bitmaps and the printed scales round them share.
#pragma once

#include "ArtworkGeometry.h"

#include <juce_graphics/juce_graphics.h>

#include <algorithm>

namespace osk::artwork::dials
{
// A continuous knob's body fills its bounds less a margin for its shadow.
inline float knobRadius (const panel::Control& knob)
{
    return static_cast<float> (std::min (knob.bounds.width, knob.bounds.height)) * 0.5f - 4.5f;
}

inline juce::Point<float> knobCentre (const panel::Control& knob)
{
    return { static_cast<float> (knob.bounds.width) * 0.5f, static_cast<float> (knob.bounds.height) * 0.5f };
}

// Every selector gets the same knob, sized to the tightest gap between a dial and its legends,
// so no pointer reaches into a legend.
inline float selectorReach()
{
    double nearest = 1e9;
    for (const auto& control : panel::controls)
        if (control.widget == panel::Widget::selector)
            nearest = std::min (nearest, selectorClearRadius (control));
    return static_cast<float> (nearest) - 5.0f;
}

inline float selectorSkirtRadius() { return selectorReach() * 0.72f; }

// Where a selector's step dot is printed: just beyond the pointer's tip.
inline float selectorDotRadius() { return selectorReach() + 2.5f; }

inline juce::Point<float> toJuce (Point p) { return { static_cast<float> (p.x), static_cast<float> (p.y) }; }

inline juce::Point<float> polarPoint (juce::Point<float> centre, float radius, double angle)
{
    return toJuce (polar ({ static_cast<double> (centre.x), static_cast<double> (centre.y) }, static_cast<double> (radius), angle));
}
} // namespace osk::artwork::dials
