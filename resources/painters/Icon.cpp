// The Standalone's desktop icon: the maker's mark engraved on a tile of the panel's enamel. Each size
// is drawn at its own pixel size, so the small ones stay sharp instead of being shrunk.
#include "Canvas.h"
#include "Painters.h"
#include "Style.h"

namespace osk::artwork
{
juce::Image paintAppIcon (int size)
{
    juce::Image image (juce::Image::ARGB, size, size, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    const float s = static_cast<float> (size);
    const auto tile = juce::Rectangle<float> (s, s).reduced (s * 0.03f);
    const float corner = s * 0.18f;

    g.setGradientFill (juce::ColourGradient (colours::enamel.brighter (0.12f), tile.getTopLeft(), colours::enamelDark,
                                             tile.getBottomLeft(), false));
    g.fillRoundedRectangle (tile, corner);
    g.setColour (colours::header);
    g.drawRoundedRectangle (tile.reduced (0.5f), corner, juce::jmax (1.0f, s * 0.015f));

    // Below 32 pixels the ring would blur into the tile: the bars alone, larger, stay readable.
    drawLogo (g, tile.reduced (s * (size < 32 ? 0.04f : 0.12f)), colours::engraving);
    return image;
}
} // namespace osk::artwork
