// The about panel: a cream plate with the logo, the product's and maker's names and the
// "Version:" caption the editor's version label continues.
#include "Canvas.h"
#include "Painters.h"
#include "Style.h"

#include "ProductIdentity.h"

namespace osk::artwork
{
juce::Image paintAbout (int width, int height, int scale)
{
    auto image = paintDialogBackground (width, height, scale);
    Canvas canvas (image, scale);
    auto& g = canvas.g;
    const float w = static_cast<float> (width);
    const float h = static_cast<float> (height);

    // The label prints its text on the last line of its area: the caption shares that baseline.
    const auto label = panel::aboutVersionLabel;
    const float baseline = static_cast<float> (label.bottom()) - 4.0f;
    constexpr float cap = 9.0f;
    drawCaps (g, "Version:", cap, static_cast<float> (label.x) - 4.0f, baseline - cap * 0.5f, Align::right, colours::ink);

    drawLogo (g, juce::Rectangle<float> (w * 0.5f - 26.0f, 48.0f, 52.0f, 52.0f), colours::ink);
    drawCaps (g, identity::productName, 22.0f, w * 0.5f, 126.0f, Align::centre, colours::ink);
    drawCaps (g, juce::String (identity::manufacturer).toUpperCase(), 9.0f, w * 0.5f, 151.0f, Align::centre,
              colours::accent.darker (0.35f));
    drawCaps (g, "Mid-range and program equalizers with valve saturation", 8.0f, w * 0.5f, 172.0f, Align::centre, colours::ink);
    drawCaps (g, juce::String (identity::manufacturerWebsite).fromFirstOccurrenceOf ("://", false, false), 8.0f, w * 0.5f, 187.0f,
              Align::centre, colours::ink);

    g.setColour (colours::ink.withAlpha (0.35f));
    g.fillRect (w * 0.5f - 120.0f, h - 36.0f, 240.0f, 0.8f);
    drawCaps (g, juce::String (identity::productName) + " and " + identity::manufacturer + " are trademarks of "
                     + identity::manufacturer + ". All rights reserved.",
              6.5f, w * 0.5f, h - 24.0f, Align::centre, colours::ink.withAlpha (0.8f));
    drawCaps (g, "Click anywhere to close", 6.5f, w * 0.5f, h - 12.0f, Align::centre, colours::ink.withAlpha (0.55f));
    return image;
}
} // namespace osk::artwork
