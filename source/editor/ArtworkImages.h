// The panel's bitmaps by file name, from the artwork compiled into the plug-in and decoded once
// through JUCE's image cache; each with its twice-sized companion for high-density screens.
#pragma once

#include "panel/PanelLayout.h"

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

// A bitmap of the panel's table that is not a control's own.
ArtworkImage artworkImage (panel::BitmapId id);

// Draws the image stretched into `area`, from the 2x bitmap when the context's physical scale is
// above 1 and one exists; nothing for an invalid image.
void drawArtwork (juce::Graphics& g, const ArtworkImage& image, juce::Rectangle<int> area);
} // namespace osk
