// The value of the knob under the mouse or being turned, in a small plate just above it: the text
// the host shows for that parameter, in the panel's typeface. It never takes a click.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace osk
{
class TarvikKnob;

class ValueReadout : public juce::Component
{
public:
    ValueReadout();

    // Shows the knob's value text above it (below, where the panel's top edge is too near), kept
    // inside the parent.
    void showFor (TarvikKnob& knob);
    void hide();

    // The shown knob's value again, after a change that did not come through the mouse.
    void refresh();

    bool isShowingFor (const TarvikKnob& knob) const noexcept { return isVisible() && shown == &knob; }
    const juce::String& getText() const noexcept { return text; }

    void paint (juce::Graphics& g) override;

private:
    void place();

    juce::Component::SafePointer<TarvikKnob> shown;
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueReadout)
};
} // namespace osk
