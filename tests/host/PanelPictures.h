// The panel as pictures, for the tests that read it back from a screen: the screen's pixels as an
// image, how two pictures differ, the panel as osk-qx3 snapshot draws it, and pictures kept for a
// person to look at when a comparison fails.
#pragma once

#include "VirtualDisplay.h"

#include <juce_graphics/juce_graphics.h>

#include <utility>
#include <vector>

namespace osk::window_test
{
juce::Image imageOf (const Pixels& pixels);

// How two pictures differ inside one area of each, the same size.
struct Difference
{
    int pixels = 0;  // that differ at all
    int largest = 0; // the largest difference of one channel
};

Difference compare (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area);
// No channel differs by more than two levels (the renderer's rounding).
bool same (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area);

// The panel as the plug-in draws it, from the command-line program (`scale` as its --scale takes it),
// with these parameter settings (identifier, normalised value) over a preset (its --preset, none when
// empty); an invalid image when it failed.
juce::Image panelSnapshot (const juce::File& cli, const juce::String& scale, const std::vector<std::pair<juce::String, float>>& settings,
                           const juce::File& folder, bool response = false, const juce::String& preset = {});

// Writes the picture as <folder>/<name>.png and says where, for a failure's message.
juce::String savePng (const juce::Image& image, const juce::File& folder, const juce::String& name);
} // namespace osk::window_test
