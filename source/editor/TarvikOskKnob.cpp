// The stepped selector knob.
#include "TarvikOskKnob.h"

#include <cmath>

namespace osk
{
TarvikOskKnob::TarvikOskKnob (const juce::String& name) : TarvikKnob (name) {}

void TarvikOskKnob::setImage (const ArtworkImage& image, int frames, int x, int y, int width, int height)
{
    strip = Filmstrip (image, frames);
    frameCount = strip.isValid() ? frames : 0;

    if (strip.isValid())
        drawArea = { x, y, width, height };

    repaint();
}

void TarvikOskKnob::setStepArea (int x, int y, int width, int height, int step)
{
    if (step < 0 || step > frameCount)
        return;

    const juce::Rectangle<int> area { x, y, width, height };

    if (static_cast<std::size_t> (step) < stepAreas.size())
        stepAreas[static_cast<std::size_t> (step)] = area;
    else
        stepAreas.push_back (area);
}

int TarvikOskKnob::currentFrame() const
{
    if (frameCount < 1)
        return 0;

    // A value on step k times (steps - 1) can land a hair below k (1/6 x 5 x 6): it is still step k.
    constexpr double onItsStep = 1.0e-6;
    return static_cast<int> (std::floor (normalisedValue() * (frameCount - 1) + onItsStep));
}

int TarvikOskKnob::stepAt (juce::Point<int> position) const
{
    int found = -1;

    for (int step = 0; step < frameCount && static_cast<std::size_t> (step) < stepAreas.size(); ++step)
        if (stepAreas[static_cast<std::size_t> (step)].contains (position))
            found = step;

    return found;
}

void TarvikOskKnob::paint (juce::Graphics& g)
{
    strip.drawFrame (g, currentFrame(), drawArea);
}

void TarvikOskKnob::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isPopupMenu())
        return; // the panel's menu

    const auto position = event.position.roundToInt();
    const int step = stepAt (position);

    if (step >= 0 && frameCount > 1)
    {
        // One gesture around the step: it ends once the asynchronous change has been heard.
        holdGesture();
        setValue ((getMaximum() - getMinimum()) * step / (frameCount - 1), juce::sendNotificationAsync);
        releaseGestureLater();
        repaint();
    }

    if (drawArea.contains (position))
        TarvikKnob::mouseDown (event);
}
} // namespace osk
