// The about panel: a cream plate with the logo, the product's and maker's names, the credits and
// the "Version:" caption the editor's version label continues.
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

    drawLogo (g, juce::Rectangle<float> (w * 0.5f - 22.0f, 42.0f, 44.0f, 44.0f), colours::ink);
    drawCaps (g, identity::productName, 22.0f, w * 0.5f, 108.0f, Align::centre, colours::ink);
    drawCaps (g, juce::String (identity::manufacturer).toUpperCase(), 9.0f, w * 0.5f, 130.0f, Align::centre,
              colours::accent.darker (0.35f));
    drawCaps (g, "Mid-range and program equalizers with valve saturation", 8.0f, w * 0.5f, 149.0f, Align::centre, colours::ink);

    // Credits, quieter than the product's own lines.
    const auto credits = colours::ink.withAlpha (0.75f);
    drawCaps (g, "Circuit models, signal processing and panel by " + juce::String (identity::manufacturer), 7.0f, w * 0.5f, 165.0f,
              Align::centre, credits);
    drawCaps (g, "Built with JUCE  -  Typeface Roboto Condensed by Christian Robertson", 7.0f, w * 0.5f, 177.0f, Align::centre, credits);
    drawCaps (g, juce::String (identity::manufacturerWebsite).fromFirstOccurrenceOf ("://", false, false), 8.0f, w * 0.5f, 192.0f,
              Align::centre, colours::ink);

    g.setColour (colours::ink.withAlpha (0.35f));
    g.fillRect (w * 0.5f - 120.0f, h - 36.0f, 240.0f, 0.8f);
    drawCaps (g, juce::String (identity::productName) + " and " + identity::manufacturer + " are trademarks of "
                     + identity::manufacturer + ". All rights reserved.",
              7.0f, w * 0.5f, h - 24.0f, Align::centre, colours::ink.withAlpha (0.8f));
    drawCaps (g, "Click anywhere to close", 7.0f, w * 0.5f, h - 12.0f, Align::centre, colours::ink.withAlpha (0.55f));
    return image;
}
} // namespace osk::artwork
