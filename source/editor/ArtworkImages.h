// The panel's bitmaps by file name, from the artwork compiled into the plug-in and decoded once
// through JUCE's image cache; each with its twice-sized companion for high-density screens.
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace osk
{
struct ArtworkImage
{
    juce::Image oneX;
    juce::Image twoX;
};

// Invalid images when no bitmap of that name exists: the widgets then draw nothing.
ArtworkImage artworkImage (const char* fileName);
} // namespace osk
