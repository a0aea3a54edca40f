// The panel's surface and the transform that fits it.
#include "PanelSurface.h"

#include "panel/PanelLayout.h"

#include <cmath>

namespace osk
{
juce::AffineTransform panelFit (juce::Rectangle<int> area, int unitsHigh) noexcept
{
    if (area.isEmpty() || unitsHigh <= 0)
        return juce::AffineTransform::scale (0.0f);

    const auto width = static_cast<float> (area.getWidth());
    const auto height = static_cast<float> (area.getHeight());
    const auto high = static_cast<float> (unitsHigh);
    const float scale = juce::jmin (width / panel::width, height / high);
    const float spareWidth = width - scale * panel::width;
    const float spareHeight = height - scale * high;

    // A window within a pixel of the panel's shape (a zoom rounded to whole pixels) is filled
    // exactly: a stretch of a tenth of a per cent shows nowhere, a seam of enamel along an edge would.
    if (spareWidth < 1.0f && spareHeight < 1.0f)
        return juce::AffineTransform::scale (width / panel::width, height / high)
            .translated (static_cast<float> (area.getX()), static_cast<float> (area.getY()));

    // Otherwise centred on whole pixels, so the panel's edges stay sharp.
    return juce::AffineTransform::scale (scale).translated (static_cast<float> (area.getX()) + std::round (spareWidth * 0.5f),
                                                            static_cast<float> (area.getY()) + std::round (spareHeight * 0.5f));
}

PanelSurface::PanelSurface() : juce::Component ("panel")
{
    background = artworkImage (panel::BitmapId::background);
    setSize (panel::width, panel::height);
    setOpaque (true);
}

void PanelSurface::paint (juce::Graphics& g)
{
    if (background.isValid())
        drawArtwork (g, background, getLocalBounds());
    else
        g.fillAll (juce::Colour (panel::enamelArgb));
}
} // namespace osk
