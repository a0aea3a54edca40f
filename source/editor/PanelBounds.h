// The layout's rectangles in JUCE's terms.
#pragma once

#include "panel/PanelLayout.h"

#include <juce_graphics/juce_graphics.h>

namespace osk
{
inline juce::Rectangle<int> boundsOf (const panel::Rect& rect) noexcept
{
    return { rect.x, rect.y, rect.width, rect.height };
}
} // namespace osk
