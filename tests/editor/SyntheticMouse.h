// A left-button press at a point of a component, for driving widgets without a window.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace osk::test
{
inline juce::MouseEvent pressAt (juce::Component& component, juce::Point<float> position)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    return { source, position, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, &component, now, position, now, 1, false };
}
} // namespace osk::test
