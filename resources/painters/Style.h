// The look every bitmap shares: colours, the engraving typeface, text and surface helpers.
// All drawing is in 1x units; a bitmap's scale is applied as a transform, so 2x is drawn, not enlarged.
#pragma once

#include "panel/PanelLayout.h"

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace osk::artwork
{
namespace colours
{
    // Faceplate: dark grey-blue enamel with cream engraving.
    inline const juce::Colour enamel { panel::enamelArgb };
    inline const juce::Colour enamelDark { 0xff1f2731 };
    inline const juce::Colour header { 0xff161c24 };
    inline const juce::Colour engraving { panel::engravingArgb };
    inline const juce::Colour engravingDim { 0xffb9b3a2 };
    inline const juce::Colour accent { 0xffd9a441 };   // amber lamp and rules
    inline const juce::Colour lampRedOn { 0xffff5a3c };
    inline const juce::Colour lampAmberOn { 0xffffb43a };
    inline const juce::Colour lampGreenOn { 0xff8be36a };
    inline const juce::Colour lampOff { 0xff3a2a26 };
    inline const juce::Colour display { 0xffd6dcc4 }; // backlit preset window, black text on it
    inline const juce::Colour cream { 0xffe9e3d2 };    // dialogs and about panel
    inline const juce::Colour creamDark { 0xffc9c1ab };
    inline const juce::Colour ink { 0xff24272b };
    inline const juce::Colour bakelite { 0xff141517 };
    inline const juce::Colour metal { 0xffb8bcc2 };
} // namespace colours

// The engraving typeface every painter draws with: set once, before the first bitmap is drawn
// (EngravingOutlines.h makes it).
void useEngravingTypeface (juce::Typeface::Ptr face);
juce::Typeface::Ptr engravingTypeface();

// A font whose capital letters are capHeight units tall.
juce::Font fontWithCapHeight (float capHeight);

// The width of a text in a font, in the same units.
float textWidth (const juce::Font& font, const juce::String& text);

enum class Align
{
    left,
    centre,
    right
};

// Draws text with its capitals vertically centred on centreY, optionally squeezed sideways
// (horizontalScale below 1) so it fits a narrow place without getting shorter.
void drawCaps (juce::Graphics& g, const juce::String& text, float capHeight, float x, float centreY, Align align,
               juce::Colour colour, float horizontalScale = 1.0f);

// Cream engraving with a faint shadow, as cut into the enamel.
void engrave (juce::Graphics& g, const juce::String& text, float capHeight, float x, float centreY, Align align,
              float horizontalScale = 1.0f);

// Text that fits a rectangle: capitals of capHeight, squeezed sideways to the width when needed.
void engraveInto (juce::Graphics& g, const juce::String& text, float capHeight, juce::Rectangle<float> area);

// How much a text must be squeezed sideways to fit a width (1 when it fits).
float squeezeToFit (const juce::String& text, float capHeight, float width);

// A legend as printed: "200 Hz" -> "200", "1000 Hz" -> "1k", "1.5 kHz" -> "1.5k".
juce::String shortFrequency (const std::string& label);

// Per-pixel surface grain at the image's own resolution: horizontal brushing plus fine noise,
// from a fixed seed, so every machine draws the same pixels.
void brushTexture (juce::Image& image, juce::Rectangle<int> area, float strength, juce::int64 seed);

// A small slotted screw head of the given radius.
void drawScrew (juce::Graphics& g, juce::Point<float> centre, float radius, float slotAngle);

// A soft round shadow under raised parts.
void dropShadow (juce::Graphics& g, juce::Point<float> centre, float radius, float spread, float opacity);

// A round lamp lens; lit lamps glow beyond the lens.
void drawLamp (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour lit, bool on);
} // namespace osk::artwork

namespace osk::artwork
{
// The maker's mark: three rising bars in an amber ring, drawn to fill a square area.
void drawLogo (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour ink);
} // namespace osk::artwork
