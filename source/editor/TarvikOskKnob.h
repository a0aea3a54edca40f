// A stepped selector knob: one filmstrip frame per step drawn into its own rectangle, and clickable
// step areas (the printed step legends around it) that jump straight to a step. A drag starts only
// on the knob picture itself.
#pragma once

#include "TarvikKnob.h"

#include <vector>

namespace osk
{
class TarvikOskKnob : public TarvikKnob
{
public:
    explicit TarvikOskKnob (const juce::String& name);

    // The filmstrip of `frames` steps (and its 2x companion), drawn stretched into x, y, width, height.
    void setImage (const ArtworkImage& image, int frames, int x, int y, int width, int height);

    // Step `step`'s clickable area in component pixels: replaces an existing entry, appends otherwise;
    // ignored past the step count.
    void setStepArea (int x, int y, int width, int height, int step);

    // Frame shown for the current value: floor(normalised x (steps - 1)), with the value on its step.
    int currentFrame() const;

    // The step whose area holds a point (the last one listed wins), or -1.
    int stepAt (juce::Point<int> position) const;

    juce::Rectangle<int> getDrawArea() const noexcept { return drawArea; }
    int getStepCount() const noexcept { return frameCount; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;

private:
    Filmstrip strip;
    int frameCount = 0;
    std::vector<juce::Rectangle<int>> stepAreas;
    juce::Rectangle<int> drawArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarvikOskKnob)
};
} // namespace osk
