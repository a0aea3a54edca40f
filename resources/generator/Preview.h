// Composited panels for review: the background with every control's frame at its bounds.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <string>

namespace osk::artwork
{
// A drawn bitmap by its 1x name and a scale.
using ImageLookup = std::function<juce::Image (const std::string& name, int scale)>;

// Writes preview-0, preview-50 and preview-100 (knobs at that percentage, selectors at the step
// it selects, switches off at 0 and on otherwise, buttons pressed at 100) and sheets of every
// selector step and of knob frames, each at 1x and 2x, into the folder.
void writePreviews (const ImageLookup& lookup, const juce::File& folder);
} // namespace osk::artwork
