// The overlays: cream enamel plates (their messages are printed in black on them), dark keys with
// cream captions as on the panel, and round-cornered icons.
#include "Canvas.h"
#include "Painters.h"
#include "Style.h"

namespace osk::artwork
{
namespace
{
// A cream plate with a dark frame and a lit inner edge.
void paintPlate (juce::Image& image, int width, int height, int scale, juce::int64 seed)
{
    const auto area = juce::Rectangle<float> (static_cast<float> (width), static_cast<float> (height));
    {
        // The scope closes this canvas before brushTexture opens the image's pixels directly. A
        // second canvas then draws the edges over the finished grain, so they stay unbroken.
        Canvas canvas (image, scale);
        auto& g = canvas.g;
        g.setColour (colours::header);
        g.fillRoundedRectangle (area, 5.0f);
        const auto plate = area.reduced (3.0f);
        g.setGradientFill (juce::ColourGradient (colours::cream, 0.0f, plate.getY(), colours::creamDark, 0.0f, plate.getBottom(), false));
        g.fillRoundedRectangle (plate, 3.0f);
    }
    // The texture works in image pixels, not canvas units, so the 3-unit frame is multiplied by
    // the scale: at scale 2 it leaves 6 pixels untouched on each side.
    brushTexture (image, image.getBounds().reduced (3 * scale), 0.02f, seed);

    Canvas canvas (image, scale);
    auto& g = canvas.g;
    const auto plate = area.reduced (3.0f);
    g.setColour (juce::Colours::white.withAlpha (0.5f));
    // A 1-unit line centred half a unit inside the plate fills exactly its first row, from y 3 to
    // 4. The 3-unit inset at both ends keeps it clear of the rounded corners.
    g.drawLine (plate.getX() + 3.0f, plate.getY() + 0.5f, plate.getRight() - 3.0f, plate.getY() + 0.5f, 1.0f);
    g.setColour (juce::Colours::black.withAlpha (0.25f));
    g.drawLine (plate.getX() + 3.0f, plate.getBottom() - 0.5f, plate.getRight() - 3.0f, plate.getBottom() - 0.5f, 1.0f);
}

// Features are placed and sized by the face's width, even vertically, while the outline also
// follows the area's height, so the area should be about square.
void drawFace (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour skin, bool smiling)
{
    const auto face = area.reduced (area.getWidth() * 0.08f);
    const float size = face.getWidth();
    g.setColour (juce::Colours::black.withAlpha (0.3f));
    g.fillEllipse (face.translated (0.0f, size * 0.03f));
    g.setGradientFill (juce::ColourGradient (skin.brighter (0.35f), face.getCentreX(), face.getY(), skin.darker (0.2f), face.getCentreX(),
                                             face.getBottom(), false));
    g.fillEllipse (face);
    g.setColour (colours::ink);
    g.drawEllipse (face, size * 0.045f);

    const float eye = size * 0.11f;
    // The x offset centres each eye on its mark, while y is the eye's top. At a size of 100 the
    // eyes span 24.5 to 35.5 and 64.5 to 75.5, even about the middle.
    g.fillEllipse (face.getX() + size * 0.3f - eye * 0.5f, face.getY() + size * 0.33f, eye, eye * 1.35f);
    g.fillEllipse (face.getX() + size * 0.7f - eye * 0.5f, face.getY() + size * 0.33f, eye, eye * 1.35f);

    // A smile curves down through its middle, a frown up.
    juce::Path mouth;
    // A quadratic curve passes halfway between its chord and its control point, so doubling the
    // bend there puts the middle of the mouth at y plus bend. At a size of 100 a smile runs from
    // 62 down to 78, a frown from 74 up to 62.
    const float y = face.getY() + size * (smiling ? 0.62f : 0.74f);
    const float bend = size * (smiling ? 0.16f : -0.12f);
    mouth.startNewSubPath (face.getX() + size * 0.28f, y);
    mouth.quadraticTo (face.getCentreX(), y + bend * 2.0f, face.getX() + size * 0.72f, y);
    g.strokePath (mouth, juce::PathStrokeType (size * 0.07f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void drawWarning (juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto r = area.reduced (area.getWidth() * 0.06f);
    juce::Path triangle;
    triangle.addTriangle (r.getCentreX(), r.getY() + r.getHeight() * 0.04f, r.getRight(), r.getBottom() - r.getHeight() * 0.08f,
                          r.getX(), r.getBottom() - r.getHeight() * 0.08f);
    const auto rounded = triangle.createPathWithRoundedCorners (r.getWidth() * 0.08f);
    g.setColour (juce::Colours::black.withAlpha (0.3f));
    g.fillPath (rounded, juce::AffineTransform::translation (0.0f, r.getHeight() * 0.03f));
    g.setGradientFill (juce::ColourGradient (colours::lampAmberOn.brighter (0.3f), r.getCentreX(), r.getY(), colours::accent.darker (0.15f),
                                             r.getCentreX(), r.getBottom(), false));
    g.fillPath (rounded);
    g.setColour (colours::ink);
    g.strokePath (rounded, juce::PathStrokeType (r.getWidth() * 0.05f));

    // The exclamation mark, drawn rather than set, so it sits exactly in the triangle's middle.
    const float w = r.getWidth() * 0.1f;
    // Still in the outline's ink. In a 100 by 100 area the bar runs from 32 to 65 and the dot from
    // 70 to 82, above the triangle's base at 92.
    g.fillRoundedRectangle (r.getCentreX() - w * 0.5f, r.getY() + r.getHeight() * 0.32f, w, r.getHeight() * 0.33f, w * 0.4f);
    g.fillEllipse (r.getCentreX() - w * 0.6f, r.getY() + r.getHeight() * 0.7f, w * 1.2f, w * 1.2f);
}
} // namespace

juce::Image paintDialogBackground (int width, int height, int scale)
{
    auto image = blankImage (width, height, scale);
    // The fixed seed repeats the same grain on every run; the browser's plate passes another, so
    // the two patterns differ.
    paintPlate (image, width, height, scale, 11);
    return image;
}

juce::Image paintBrowserBackground (int width, int height, int scale)
{
    // Drawn stretched over the whole editor, so it carries nothing that would distort: a plate only.
    auto image = blankImage (width, height, scale);
    paintPlate (image, width, height, scale, 13);
    return image;
}

juce::Image paintBrowserTitle (int width, int height, const juce::String& caption, int scale)
{
    auto image = blankImage (width, height, scale);
    Canvas canvas (image, scale);
    const auto area = juce::Rectangle<float> (static_cast<float> (width), static_cast<float> (height));
    // Raised 1.5 units to leave room for the rule. At a height of 20 the baseline rounds to 14 and
    // the rule starts at 17.
    drawCaps (canvas.g, caption, 10.0f, area.getCentreX(), area.getCentreY() - 1.5f, Align::centre, colours::ink);
    canvas.g.setColour (colours::accent.darker (0.2f));
    canvas.g.fillRect (area.getCentreX() - 30.0f, area.getBottom() - 3.0f, 60.0f, 1.2f);
    return image;
}

juce::Image paintDialogButton (int width, int frameHeight, const juce::String& caption, int scale)
{
    const auto area = juce::Rectangle<float> (static_cast<float> (width), static_cast<float> (frameHeight)).reduced (1.0f);
    return paintFilmstrip (width, frameHeight, 2, scale, [&] (juce::Graphics& g, int frame)
    {
        const bool pressed = frame == 1;
        drawKey (g, area, pressed);
        // The caption sinks with the key. drawCaps rounds the baseline, so it moves by whole
        // units: at a frame height of 24 the baseline goes from 16 to 17.
        const auto centre = area.getCentre().translated (0.0f, pressed ? 1.0f : -0.5f);
        drawCaps (g, caption, 8.0f, centre.x, centre.y, Align::centre, pressed ? colours::engravingDim : colours::engraving);
    });
}

juce::Image paintIcon (Icon icon, int width, int height, int scale)
{
    auto image = blankImage (width, height, scale);
    Canvas canvas (image, scale);
    const auto area = juce::Rectangle<float> (static_cast<float> (width), static_cast<float> (height));
    // There is no default: an icon added to the enum without a case here comes back as the blank
    // image.
    switch (icon)
    {
        case Icon::warning: drawWarning (canvas.g, area); break;
        case Icon::smile: drawFace (canvas.g, area, colours::lampAmberOn, true); break;
        case Icon::sad: drawFace (canvas.g, area, juce::Colour (0xff8fa3b8), false); break;
    }
    return image;
}
} // namespace osk::artwork
