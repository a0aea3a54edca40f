// Stepped selectors: a round skirt under a tapered bar knob whose cream line points straight at
// the printed legend of its step. Every selector has the same knob; only its centre and angles
// differ, both taken from where the legends are printed.
#include "Canvas.h"
#include "Dials.h"
#include "Painters.h"
#include "Style.h"

namespace osk::artwork
{
namespace
{
void drawSkirt (juce::Graphics& g, juce::Point<float> c, float radius)
{
    const auto disc = juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (c);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff4a4e55), c.x, disc.getY(), juce::Colour (0xff0c0d0f), c.x,
                                             disc.getBottom(), false));
    g.fillEllipse (disc);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2a2d32), c.x, disc.getY(), juce::Colour (0xff17181b), c.x,
                                             disc.getBottom(), false));
    g.fillEllipse (disc.reduced (radius * 0.08f));
    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.drawEllipse (disc.reduced (0.25f), 0.5f);
}

// The bar: wide at the hub, tapering to a rounded point at the tip.
juce::Path barOutline (float reach, float tail, float hubHalfWidth)
{
    juce::Path bar;
    bar.startNewSubPath (-hubHalfWidth * 0.35f, -reach);
    bar.quadraticTo (0.0f, -reach - hubHalfWidth * 0.25f, hubHalfWidth * 0.35f, -reach);
    bar.lineTo (hubHalfWidth, -hubHalfWidth * 0.2f);
    bar.quadraticTo (hubHalfWidth * 1.05f, tail * 0.75f, hubHalfWidth * 0.6f, tail);
    bar.quadraticTo (0.0f, tail * 1.12f, -hubHalfWidth * 0.6f, tail);
    bar.quadraticTo (-hubHalfWidth * 1.05f, tail * 0.75f, -hubHalfWidth, -hubHalfWidth * 0.2f);
    bar.closeSubPath();
    return bar;
}

void drawBar (juce::Graphics& g, juce::Point<float> c, double angle)
{
    const float reach = dials::selectorReach();
    const float skirt = dials::selectorSkirtRadius();
    const auto turn = juce::AffineTransform::rotation (static_cast<float> (angle)).translated (c);
    const auto outline = barOutline (reach, skirt * 0.8f, skirt * 0.42f);

    // Its shadow falls down the panel whatever way it points.
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.fillPath (outline, turn.translated (0.0f, 1.6f));

    const auto bounds = outline.getBoundsTransformed (turn);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff5a5f67), c.x, bounds.getY(), juce::Colour (0xff0a0b0c), c.x,
                                             bounds.getBottom(), false));
    g.fillPath (outline, turn);
    g.setColour (juce::Colours::black);
    g.strokePath (outline, juce::PathStrokeType (0.6f), turn);

    // A ridge along the bar, lit from above.
    juce::Path ridge;
    ridge.addRoundedRectangle (-skirt * 0.16f, -reach * 0.86f, skirt * 0.32f, reach * 0.86f + skirt * 0.6f, skirt * 0.15f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff33363c), c.x, bounds.getY(), juce::Colour (0xff141518), c.x,
                                             bounds.getBottom(), false));
    g.fillPath (ridge, turn);

    const juce::Line<float> line (dials::polarPoint (c, skirt * 0.05f, angle), dials::polarPoint (c, reach * 0.93f, angle));
    g.setColour (colours::engraving);
    g.drawLine (line, juce::jmax (1.7f, skirt * 0.1f));
}
} // namespace

juce::Image paintSelector (const panel::Control& selector, int scale)
{
    const int frameHeight = selector.imageHeight / selector.frames;
    const auto c = dials::toJuce (selectorDialCentreInFrame (selector));
    const float skirt = dials::selectorSkirtRadius();

    return paintFilmstrip (selector.imageWidth, frameHeight, selector.frames, scale, [&] (juce::Graphics& g, int frame)
    {
        dropShadow (g, c.translated (0.0f, 1.8f), skirt, 3.0f, 0.55f);
        drawSkirt (g, c, skirt);
        drawBar (g, c, selectorStepAngle (selector, frame));
    });
}
} // namespace osk::artwork
