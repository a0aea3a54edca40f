// Mouse events at a point of a component, for driving widgets without a window.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace osk::test
{
// With the given buttons and keys held, `clicks` the click count, the press at `down`.
inline juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position,
                                 juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                                 int clicks = 1, std::optional<juce::Point<float>> down = std::nullopt)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    return { source, position, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, &component, now, down.value_or (position), now, clicks, false };
}

// A left-button press.
inline juce::MouseEvent pressAt (juce::Component& component, juce::Point<float> position)
{
    return mouseAt (component, position);
}
} // namespace osk::test
