// Continuous knobs: a black knob with a fluted skirt and a cream pointer line. Only the pointer
// and the flutes turn; the light stays where it is, above the panel.
#include "Dials.h"
#include "Painters.h"
#include "Canvas.h"
#include "Style.h"

namespace osk::artwork
{
namespace
{
void drawSkirt (juce::Graphics& g, juce::Point<float> c, float radius, double angle)
{
    const auto outer = juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (c);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3a3d42), c.x, outer.getY(), juce::Colour (0xff0b0c0d),
                                             c.x, outer.getBottom(), false));
    g.fillEllipse (outer);

    // Flutes round the rim, turning with the knob.
    constexpr int flutes = 28;
    for (int i = 0; i < flutes; ++i)
    {
        const double a = angle + 2.0 * pi * i / flutes;
        const float lightness = 0.5f + 0.5f * static_cast<float> (-std::cos (a)); // lit from above
        g.setColour (juce::Colours::white.withAlpha (0.05f + 0.13f * lightness));
        g.drawLine (juce::Line<float> (dials::polarPoint (c, radius * 0.86f, a), dials::polarPoint (c, radius * 0.99f, a)),
                    radius * 0.05f);
    }
    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.drawEllipse (outer.reduced (0.25f), 0.5f);
}

void drawTop (juce::Graphics& g, juce::Point<float> c, float radius)
{
    const auto top = juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (c);
    // A bevel: lighter above, darker below, then the glossy face.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff6a6e75), c.x, top.getY(), juce::Colour (0xff050506), c.x,
                                             top.getBottom(), false));
    g.fillEllipse (top);
    const auto face = top.reduced (radius * 0.07f);
    juce::ColourGradient gloss (juce::Colour (0xff3c3f45), c.x - radius * 0.3f, c.y - radius * 0.45f, juce::Colour (0xff101113),
                                c.x + radius * 0.6f, c.y + radius * 0.9f, true);
    g.setGradientFill (gloss);
    g.fillEllipse (face);
}

void drawPointer (juce::Graphics& g, juce::Point<float> c, float from, float to, float width, double angle)
{
    const juce::Line<float> line (dials::polarPoint (c, from, angle), dials::polarPoint (c, to, angle));
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.drawLine (line, width + 1.0f);
    g.setColour (colours::engraving);
    g.drawLine (line, width);
}
} // namespace

juce::Image paintKnob (const panel::Control& knob, int scale)
{
    const int frameHeight = knob.imageHeight / knob.frames;
    // The bitmap is drawn stretched to the bounds, so it is drawn in its own size here.
    const juce::Point<float> c { static_cast<float> (knob.imageWidth) * 0.5f, static_cast<float> (frameHeight) * 0.5f };
    const float radius = dials::knobRadius (knob);

    return paintFilmstrip (knob.imageWidth, frameHeight, knob.frames, scale, [&] (juce::Graphics& g, int frame)
    {
        const double angle = knobAngle (knobFrameValue (frame, knob.frames));
        dropShadow (g, c.translated (0.0f, 1.6f), radius, 2.6f, 0.55f); // stays inside the bounds
        drawSkirt (g, c, radius, angle);
        drawTop (g, c, radius * 0.74f);
        drawPointer (g, c, radius * 0.22f, radius * 0.97f, juce::jmax (1.8f, radius * 0.085f), angle);
    });
}
} // namespace osk::artwork
