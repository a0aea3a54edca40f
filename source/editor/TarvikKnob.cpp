// The continuous knob.
#include "TarvikKnob.h"

#include <cmath>

namespace osk
{
TarvikKnob::TarvikKnob (const juce::String& name) : juce::Slider (name)
{
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setRange (0.0, 1.0);
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
}

void TarvikKnob::setImage (const juce::Image& image, const juce::Image& image2x)
{
    Filmstrip next (image, image2x, knobFrames);

    if (next != strip)
    {
        strip = std::move (next);
        repaint();
    }
}

void TarvikKnob::setParameter (int parameterIndex)
{
    parameter = parameterIndex;
    setTitle (parameterIdentifier (parameterIndex));
}

double TarvikKnob::normalisedValue() const
{
    const auto range = getMaximum() - getMinimum();
    return range > 0.0 ? (getValue() - getMinimum()) / range : 0.0;
}

int TarvikKnob::currentFrame() const
{
    return static_cast<int> (std::ceil (normalisedValue() * (knobFrames - 1)));
}

void TarvikKnob::paint (juce::Graphics& g)
{
    strip.drawFrame (g, currentFrame(), getLocalBounds());
}

juce::String TarvikKnob::getTextFromValue (double value)
{
    if (parameter < 0)
        return juce::Slider::getTextFromValue (value);

    return parameterValueText (parameter, static_cast<float> (value));
}

double TarvikKnob::getValueFromText (const juce::String& text)
{
    if (parameter < 0)
        return juce::Slider::getValueFromText (text);

    return static_cast<double> (parameterValueFromText (parameter, text.toStdString()));
}
} // namespace osk
