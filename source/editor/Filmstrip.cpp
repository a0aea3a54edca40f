// Frame drawing shared by the knob, selector and switch widgets.
#include "Filmstrip.h"

namespace osk
{
Filmstrip::Filmstrip (juce::Image oneX, juce::Image twoX, int frames)
    : image (std::move (oneX)), image2x (std::move (twoX))
{
    // Otherwise frameCount stays 0, which makes isValid false and drawFrame draw nothing; the test
    // also keeps zero out of the division.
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
    const bool dense = image2x.isValid() && g.getInternalContext().getPhysicalPixelScaleFactor() > 1.0f;
    const int scale = dense ? 2 : 1;
    const auto& source = dense ? image2x : image;

    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    // Frame sizes are the 1x strip's, so the 2x strip must be exactly double: with 40-pixel
    // frames, frame 3 starts at row 120, or at 240 in the 2x strip.
    g.drawImage (source, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                 0, frame * frameHeight * scale, frameWidth * scale, frameHeight * scale);
}
} // namespace osk
