/*
 * Sets the engraved lettering and draws the grain, shadows, screws, lamps and logo. Text narrows
 * from engraveInto, which works out a squeeze, through engrave, which draws a dark copy under a
 * cream one, to drawCaps, which places the glyphs. The typeface and the ratio measured from it are
 * the state shared between calls, so useEngravingTypeface has to run before any text is measured
 * or drawn. The grain is written straight into the image's pixels, while the rest draws through a
 * Graphics context in that context's units.
 */
#include "Style.h"

#include <cmath>

namespace osk::artwork
{
namespace
{
// Held in a function-local static, so it exists from the first call whatever the start-up order,
// and is null until useEngravingTypeface fills it. The reference lets that function replace it.
juce::Typeface::Ptr& loadedTypeface()
{
    static juce::Typeface::Ptr face;
    return face;
}

// Capital height over font height, measured on the typeface's own "H".
float capRatio()
{
    // Worked out once, on the first call, and kept for the rest of the run. A typeface installed
    // later would still be sized with the first one's ratio.
    static const float ratio = []
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (juce::Font (engravingTypeface()).withHeight (100.0f), "H", 0.0f, 0.0f);
        return glyphs.getBoundingBox (0, -1, true).getHeight() / 100.0f;
    }();
    return ratio;
}

// A small deterministic generator: the same grain on every machine and every run.
class Grain
{
public:
    // The multiplication spreads small seeds over all 64 bits. The added 1 keeps seed 0 from
    // giving a zero state, which the shifts in next() could never leave.
    explicit Grain (juce::int64 seed) : state (static_cast<juce::uint64> (seed) * 0x9E3779B97F4A7C15ull + 1u) {}

    // Uniform in -1 .. 1.
    float next() noexcept
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // The top 24 bits, 0 to 16777215, fit a float exactly. Divided by 8388608 they run from 0
        // to just under 2, so the result includes -1 but stops just short of 1.
        return static_cast<float> (state >> 40) / static_cast<float> (1u << 23) - 1.0f;
    }

private:
    juce::uint64 state;
};
} // namespace

void useEngravingTypeface (juce::Typeface::Ptr face)
{
    loadedTypeface() = std::move (face);
}

juce::Typeface::Ptr engravingTypeface()
{
    return loadedTypeface();
}

juce::Font fontWithCapHeight (float capHeight)
{
    return juce::Font (engravingTypeface()).withHeight (capHeight / capRatio());
}

float textWidth (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    // Whitespace glyphs are left out, so spaces at either end add nothing to the width.
    return glyphs.getBoundingBox (0, -1, false).getWidth();
}

void drawCaps (juce::Graphics& g, const juce::String& text, float capHeight, float x, float centreY, Align align,
               juce::Colour colour, float horizontalScale)
{
    const auto font = fontWithCapHeight (capHeight);
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    const float width = glyphs.getBoundingBox (0, -1, false).getWidth() * horizontalScale;
    // x is the text's left edge, middle or right edge according to the alignment: with x at 100
    // and a width of 40 the text starts at 100, 80 or 60.
    const float left = align == Align::left ? x : (align == Align::centre ? x - width * 0.5f : x - width);
    // A whole-pixel baseline keeps the capitals' flat tops and feet crisp at 1x.
    const float baseline = std::round (centreY + capHeight * 0.5f);
    g.setColour (colour);
    // The glyphs were laid out from the origin, so they are scaled there first and moved
    // afterwards; the other order would scale the left offset too.
    glyphs.draw (g, juce::AffineTransform::scale (horizontalScale, 1.0f).translated (left, baseline));
}

void engrave (juce::Graphics& g, const juce::String& text, float capHeight, float x, float centreY, Align align,
              float horizontalScale)
{
    // The cut's lower lip catches no light: a faint dark edge one pixel below the cream fill.
    const float snapped = std::round (centreY + capHeight * 0.5f) - capHeight * 0.5f;
    // The dark copy goes first so the cream covers all but its lower lip. With a cap height of 7
    // and a centre of 20.2, the cream's baseline is 24 and the dark one's 25.
    drawCaps (g, text, capHeight, x, snapped + 1.0f, align, juce::Colours::black.withAlpha (0.4f), horizontalScale);
    drawCaps (g, text, capHeight, x, snapped, align, colours::engraving, horizontalScale);
}

float squeezeToFit (const juce::String& text, float capHeight, float width)
{
    const float natural = textWidth (fontWithCapHeight (capHeight), text);
    // Only ever narrows: a text 50 wide in a space of 40 gives 0.8, and a shorter one keeps 1
    // instead of being stretched.
    return natural <= width ? 1.0f : width / natural;
}

void engraveInto (juce::Graphics& g, const juce::String& text, float capHeight, juce::Rectangle<float> area)
{
    engrave (g, text, capHeight, area.getCentreX(), area.getCentreY(), Align::centre,
             squeezeToFit (text, capHeight, area.getWidth()));
}

juce::String shortFrequency (const std::string& label)
{
    const juce::String text (label);
    // Takes the number before the first space. "350 Hz" gives 350, "4.7 kHz" becomes 4700 and
    // prints as 4.7k, and a label without a leading number gives 0.
    const double number = text.upToFirstOccurrenceOf (" ", false, false).getDoubleValue();
    const bool kilo = text.containsIgnoreCase ("khz");
    const double hertz = kilo ? number * 1000.0 : number;
    if (hertz < 1000.0)
        return juce::String (juce::roundToInt (hertz));

    // Kilohertz with at most one decimal, and none when it is whole.
    const double k = hertz / 1000.0;
    // Rounding to tenths before testing for a whole number makes 9.96 print as 10k, not 10.0k.
    const int tenths = juce::roundToInt (k * 10.0);
    return (tenths % 10 == 0 ? juce::String (tenths / 10) : juce::String (k, 1)) + "k";
}

void brushTexture (juce::Image& image, juce::Rectangle<int> area, float strength, juce::int64 seed)
{
    Grain grain (seed);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    // The area is in image pixels. Clipping it matters because the pixel calls below do no range
    // check of their own in release builds.
    const auto clipped = area.getIntersection (image.getBounds());
    for (int y = clipped.getY(); y < clipped.getBottom(); ++y)
    {
        // Brushing: each row has its own slowly wandering brightness; a little fine noise on top.
        const float row = grain.next() * 0.6f;
        float streak = 0.0f;
        for (int x = clipped.getX(); x < clipped.getRight(); ++x)
        {
            // A running average: the weights add up to 1, so the streak stays within -1 to 1 and
            // drifts over roughly a dozen pixels instead of flickering.
            streak = streak * 0.92f + grain.next() * 0.08f;
            const float delta = (row + streak * 3.0f + grain.next() * 0.35f) * strength;
            const auto c = pixels.getPixelColour (x, y);
            const auto shifted = delta >= 0.0f ? c.brighter (delta) : c.darker (-delta);
            // Keeps each pixel's own alpha, so soft and transparent edges are not altered.
            pixels.setPixelColour (x, y, shifted.withAlpha (c.getAlpha()));
        }
    }
}

void drawScrew (juce::Graphics& g, juce::Point<float> centre, float radius, float slotAngle)
{
    dropShadow (g, centre.translated (0.0f, 0.6f), radius, radius * 0.5f, 0.6f);
    const auto head = juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffd7dadd), head.getX(), head.getY(),
                                             juce::Colour (0xff5c6166), head.getRight(), head.getBottom(), false));
    g.fillEllipse (head);
    g.setColour (juce::Colour (0xff2a2d30));
    g.drawEllipse (head, 0.5f);

    const auto slot = juce::Line<float> (centre.translated (-radius * 0.8f, 0.0f), centre.translated (radius * 0.8f, 0.0f));
    // The slot is built level and then turned about the screw's centre, so the angle is in radians
    // from horizontal.
    const auto turn = juce::AffineTransform::rotation (slotAngle, centre.x, centre.y);
    juce::Path slotPath;
    slotPath.addLineSegment (slot, radius * 0.32f);
    g.setColour (juce::Colour (0xff1c1e20));
    g.fillPath (slotPath, turn);
}

void dropShadow (juce::Graphics& g, juce::Point<float> centre, float radius, float spread, float opacity)
{
    juce::ColourGradient shade (juce::Colours::black.withAlpha (opacity), centre.x, centre.y,
                                juce::Colours::transparentBlack, centre.x + radius + spread, centre.y, true);
    // Puts a stop at the object's own edge. With radius 4, spread 2 and opacity 0.6 it lies two
    // thirds of the way out at 0.48, and the shade fades from there to nothing at 6.
    shade.addColour (static_cast<double> (radius / (radius + spread)), juce::Colours::black.withAlpha (opacity * 0.8f));
    g.setGradientFill (shade);
    g.fillEllipse (juce::Rectangle<float> ((radius + spread) * 2.0f, (radius + spread) * 2.0f).withCentre (centre));
}

void drawLamp (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour lit, bool on)
{
    const auto lens = juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre);
    // The glow goes under the bezel and lens. Growing the lens by 1.4 radii gives a disc of 2.4,
    // just where the gradient reaches zero, so no rim shows.
    if (on)
    {
        // The glow spills over the bezel so the lit state reads from a distance.
        juce::ColourGradient glow (lit.withAlpha (0.55f), centre.x, centre.y, lit.withAlpha (0.0f), centre.x + radius * 2.4f,
                                   centre.y, true);
        g.setGradientFill (glow);
        g.fillEllipse (lens.expanded (radius * 1.4f));
    }

    g.setColour (juce::Colour (0xff0d0f11));
    g.fillEllipse (lens.expanded (radius * 0.28f));

    // An unlit lamp keeps 18% of its lit colour, so its hue can still be told.
    const auto body = on ? lit : lit.interpolatedWith (colours::lampOff, 0.82f);
    juce::ColourGradient glass (on ? juce::Colours::white.interpolatedWith (lit, 0.35f) : body.brighter (0.5f),
                                centre.x - radius * 0.35f, centre.y - radius * 0.45f, on ? lit : body.darker (0.6f),
                                centre.x + radius, centre.y + radius, true);
    g.setGradientFill (glass);
    g.fillEllipse (lens);

    // A specular spot: glass under a room light, lit or not.
    g.setColour (juce::Colours::white.withAlpha (on ? 0.75f : 0.35f));
    g.fillEllipse (juce::Rectangle<float> (radius * 0.7f, radius * 0.45f).withCentre (centre.translated (-radius * 0.3f, -radius * 0.45f)));
}
} // namespace osk::artwork

namespace osk::artwork
{
void drawLogo (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour ink)
{
    const auto square = area.withSizeKeepingCentre (juce::jmin (area.getWidth(), area.getHeight()),
                                                    juce::jmin (area.getWidth(), area.getHeight()));
    const float size = square.getWidth();
    g.setColour (colours::accent);
    // The stroke is centred on the ellipse, so half its 8% width reaches outwards; the 6% inset
    // keeps it inside the square.
    g.drawEllipse (square.reduced (size * 0.06f), size * 0.08f);

    // Three bars rising left to right, like a response lifting into the highs.
    const float barWidth = size * 0.13f;
    const float gap = size * 0.07f;
    const float baseline = square.getY() + size * 0.72f;
    // Centres the group of three bars. At a size of 100 they take 53 units starting at 23.5, stand
    // on 72 and reach up to 50, 36 and 22.
    const float left = square.getCentreX() - (3.0f * barWidth + 2.0f * gap) * 0.5f;
    const float heights[] = { 0.22f, 0.36f, 0.5f };
    g.setColour (ink);
    for (int i = 0; i < 3; ++i)
    {
        const float h = heights[i] * size;
        g.fillRoundedRectangle (left + static_cast<float> (i) * (barWidth + gap), baseline - h, barWidth, h, barWidth * 0.3f);
    }
}
} // namespace osk::artwork
