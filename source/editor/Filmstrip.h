// A vertical filmstrip drawn one frame at a time, with its twice-sized companion for high-density
// screens: the 2x frames are used whenever one logical pixel covers more than one physical pixel.
#pragma once

#include "ArtworkImages.h"

#include <juce_graphics/juce_graphics.h>

namespace osk
{
class Filmstrip
{
public:
    Filmstrip() = default;
    Filmstrip (ArtworkImage strip, int frames);

    bool isValid() const noexcept { return image.isValid() && frameCount > 0; }
    int getFrameCount() const noexcept { return frameCount; }
    int getFrameWidth() const noexcept { return frameWidth; }
    int getFrameHeight() const noexcept { return frameHeight; }

    // Draws frame `frame` (clamped) stretched into `area`, from the 2x strip when the context's
    // physical scale is above 1 and one exists.
    void drawFrame (juce::Graphics& g, int frame, juce::Rectangle<int> area) const;

    bool operator== (const Filmstrip& other) const noexcept { return image == other.image && frameCount == other.frameCount; }
    bool operator!= (const Filmstrip& other) const noexcept { return ! operator== (other); }

private:
    ArtworkImage image;
    int frameCount = 0;
    int frameWidth = 0;
    int frameHeight = 0; // height / frames: rows left over at the bottom are never shown
};
} // namespace osk
