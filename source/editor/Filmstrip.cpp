// Frame drawing shared by the knob, selector and switch widgets.
#include "Filmstrip.h"

namespace osk
{
// Cuts a vertical strip into equal frames and draws one at a time; an invalid strip or a frame
// count below one leaves nothing to draw.
Filmstrip::Filmstrip (ArtworkImage strip, int frames)
    : image (std::move (strip))
{
    if (image.isValid() && frames > 0)
    {
        frameCount = frames;
        frameWidth = image.getWidth();
        frameHeight = image.getHeight() / frames;
    }
}

void Filmstrip::drawFrame (juce::Graphics& g, int frame, juce::Rectangle<int> area) const
{
    if (! isValid() || area.isEmpty())
        return;

    frame = juce::jlimit (0, frameCount - 1, frame);
    const auto& source = image.forContext (g);
    if (! source.isValid())
        return;
    // Frame sizes are kept at 1x, so the source's width gives the factor: with 40-row frames,
    // frame 3 starts at row 240 of a 2x strip.
    const int scale = source.getWidth() / frameWidth;

    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImage (source, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                 0, frame * frameHeight * scale, frameWidth * scale, frameHeight * scale);
}
} // namespace osk
