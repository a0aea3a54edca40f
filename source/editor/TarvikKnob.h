// A continuous rotary knob drawn from a 101-frame filmstrip; dragging, double-click return, wheel
// and keys are the slider's. Screen readers hear the parameter's name and its value text.
#pragma once

#include "Filmstrip.h"
#include "core/Parameters.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace osk
{
class TarvikKnob : public juce::Slider
{
public:
    static constexpr int knobFrames = 101;

    explicit TarvikKnob (const juce::String& name);

    // The 101-frame filmstrip (and its 2x companion); an invalid image draws nothing.
    void setImage (const juce::Image& image, const juce::Image& image2x = {});

    // The parameter whose value texts the knob reports to accessibility clients.
    void setParameter (int parameterIndex);

    // Frame shown for the current value: ceil(normalised x (frames - 1)).
    int currentFrame() const;

    void paint (juce::Graphics& g) override;
    juce::String getTextFromValue (double value) override;
    double getValueFromText (const juce::String& text) override;

protected:
    double normalisedValue() const;

    int parameter = -1;

private:
    Filmstrip strip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarvikKnob)
};
} // namespace osk
