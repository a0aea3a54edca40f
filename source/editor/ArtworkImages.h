// The panel's bitmaps by file name, each with its twice-sized companion for high-density screens.
// A bitmap of the artwork is drawn at a scale only when first asked for at that scale (a screen
// wants one of the two), then shared through JUCE's image cache.
#pragma once

#include "panel/PanelLayout.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <string>
#include <string_view>

namespace osk
{
class ArtworkImage
{
public:
    ArtworkImage() = default;

    // Images at hand, held as given; without a 2x image the 1x one serves every screen.
    ArtworkImage (juce::Image oneX, juce::Image twoX = {});

    // A bitmap of the artwork; invalid when the panel has none of that name.
    static ArtworkImage ofBitmap (std::string_view fileName);

    bool isValid() const noexcept { return width > 0 && height > 0; }

    // The size at 1x, known before anything is drawn.
    int getWidth() const noexcept { return width; }
    int getHeight() const noexcept { return height; }

    // The bitmap at scale 1 or 2 (a null image when there is none at that scale).
    const juce::Image& at (int scale) const;

    // The 2x bitmap when the context's physical scale is above 1 and there is one, else the 1x.
    const juce::Image& forContext (juce::Graphics& g) const;

    bool operator== (const ArtworkImage& other) const noexcept;
    bool operator!= (const ArtworkImage& other) const noexcept { return ! operator== (other); }

private:
    std::string name; // empty for images at hand
    int width = 0, height = 0;
    mutable std::array<juce::Image, 2> images; // by scale - 1; a named bitmap's drawn when first asked for
};

// Invalid images when no bitmap of that name exists: the widgets then draw nothing.
ArtworkImage artworkImage (const char* fileName);

// A bitmap of the panel's table that is not a control's own.
ArtworkImage artworkImage (panel::BitmapId id);

// Draws the image stretched into `area`, from the 2x bitmap on a high-density screen; nothing for
// an invalid image.
void drawArtwork (juce::Graphics& g, const ArtworkImage& image, juce::Rectangle<int> area);
} // namespace osk
