// The panel's surface and the transform that fits it.
#include "PanelSurface.h"

#include "PanelLayout.h"

namespace osk
{
juce::AffineTransform panelFit (juce::Rectangle<int> area) noexcept
{
    if (area.isEmpty())
        return juce::AffineTransform::scale (0.0f);

    const float scale = juce::jmin (static_cast<float> (area.getWidth()) / static_cast<float> (panel::width),
                                    static_cast<float> (area.getHeight()) / static_cast<float> (panel::height));
    const float left = static_cast<float> (area.getX()) + (static_cast<float> (area.getWidth()) - scale * panel::width) * 0.5f;
    const float top = static_cast<float> (area.getY()) + (static_cast<float> (area.getHeight()) - scale * panel::height) * 0.5f;
    return juce::AffineTransform::scale (scale).translated (left, top);
}

PanelSurface::PanelSurface() : juce::Component ("panel")
{
    background = artworkImage ("background.png");
    setSize (panel::width, panel::height);
    setOpaque (true);
}

void PanelSurface::paint (juce::Graphics& g)
{
    if (background.oneX.isValid())
        drawArtwork (g, background, getLocalBounds());
    else
        g.fillAll (juce::Colour (panel::enamelArgb));
}
} // namespace osk
