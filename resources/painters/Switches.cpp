// Latching switches are keys with a lamp that lights when on; the A/B switch lights the active
// slot's letter. Momentary buttons are keys whose pressed frame sits lower and darker.
#include "Canvas.h"
#include "Painters.h"
#include "Style.h"

#include <string>

namespace osk::artwork
{
namespace
{
// Paints two-frame filmstrips for the panel's buttons: frame 0 is off or released, frame 1 on or
// pressed. paintToggle picks the two-letter slot switch or a key with a lamp, and paintKick draws
// a key with a text or chevron legend. Both hand paintFilmstrip a callback that draws one frame in
// 1x units, and lamp keys and momentary keys share drawKey for their body. Within a frame the
// order matters: well, key, then lamp or legend on top.
constexpr float keyCorner = 3.0f;

juce::Colour lampColour (panel::Lamp lamp)
{
    switch (lamp)
    {
        case panel::Lamp::red: return colours::lampRedOn;
        case panel::Lamp::green: return colours::lampGreenOn;
        case panel::Lamp::amber:
        case panel::Lamp::none: break;
    }
    return colours::lampAmberOn;
}

// Two letters in a bezel; the lit one is the active slot.
void drawSlotSwitch (juce::Graphics& g, juce::Rectangle<float> area, bool slotB)
{
    auto bezel = area.reduced (1.0f, 1.5f);
    g.setColour (juce::Colour (0xff0b0d10));
    g.fillRoundedRectangle (bezel, keyCorner + 1.0f);
    auto inner = bezel.reduced (1.5f);
    // removeFromLeft also cuts the taken part off inner, so halfB must come after it and gets the
    // rest. A 40-unit area leaves 35 inside the bezel: two halves of 17.5, each trimmed to 16.5,
    // with a 1-unit gap between them.
    const auto halfA = inner.removeFromLeft (inner.getWidth() * 0.5f).reduced (0.5f, 0.0f);
    const auto halfB = inner.reduced (0.5f, 0.0f);

    const auto segment = [&g] (juce::Rectangle<float> r, const juce::String& letter, bool lit)
    {
        if (lit)
        {
            g.setGradientFill (juce::ColourGradient (colours::lampAmberOn.brighter (0.3f), r.getCentreX(), r.getY(),
                                                     colours::lampAmberOn.darker (0.25f), r.getCentreX(), r.getBottom(), false));
            g.fillRoundedRectangle (r, keyCorner - 1.0f);
            drawCaps (g, letter, 8.0f, r.getCentreX(), r.getCentreY(), Align::centre, juce::Colour (0xff2a1a05));
        }
        else
        {
            g.setColour (juce::Colour (0xff23272d));
            g.fillRoundedRectangle (r, keyCorner - 1.0f);
            drawCaps (g, letter, 8.0f, r.getCentreX(), r.getCentreY(), Align::centre, colours::engravingDim.withAlpha (0.7f));
        }
    };
    segment (halfA, "A", ! slotB);
    segment (halfB, "B", slotB);
}

void drawLampKey (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour lit, bool on, const juce::String& caption)
{
    const auto key = area.reduced (1.0f);
    drawKey (g, key, on);
    const auto face = key.reduced (2.0f).translated (0.0f, on ? 0.5f : 0.0f);
    // 30% of the face's shorter side, held between 2.5 and 5: a side of 12 gives 3.6, while 20
    // would give 6 and is cut to 5.
    const float lampRadius = juce::jlimit (2.5f, 5.0f, juce::jmin (face.getWidth(), face.getHeight()) * 0.3f);
    if (caption.isEmpty())
    {
        drawLamp (g, face.getCentre(), lampRadius, lit, on);
        return;
    }
    // Lamp on the left, the caption beside it.
    const auto lampCentre = juce::Point<float> (face.getX() + lampRadius + 3.0f, face.getCentreY());
    drawLamp (g, lampCentre, lampRadius, lit, on);
    const float textLeft = lampCentre.x + lampRadius + 3.0f;
    // Centred in the room between the lamp and the face's right edge. squeezeToFit needs the same
    // cap height as drawCaps, or the text would be measured at another size than it is drawn.
    drawCaps (g, caption, 7.0f, (textLeft + face.getRight()) * 0.5f, face.getCentreY(), Align::centre,
              on ? colours::engraving : colours::engravingDim, squeezeToFit (caption, 7.0f, face.getRight() - textLeft - 1.0f));
}

void drawChevron (juce::Graphics& g, juce::Point<float> centre, float size, bool pointsLeft)
{
    // The open ends sit at +dx and the tip at -dx, so a positive dx points left. size is half the
    // height: 4.5 gives a chevron 9 units tall and 4.5 wide.
    const float dx = pointsLeft ? size * 0.5f : -size * 0.5f;
    juce::Path chevron;
    chevron.startNewSubPath (centre.x + dx, centre.y - size);
    chevron.lineTo (centre.x - dx, centre.y);
    chevron.lineTo (centre.x + dx, centre.y + size);
    g.strokePath (chevron, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
}
} // namespace

void drawKey (juce::Graphics& g, juce::Rectangle<float> area, bool pressed)
{
    // The well the key sits in.
    g.setColour (juce::Colour (0xff07080a));
    g.fillRoundedRectangle (area, keyCorner + 0.5f);

    auto key = area.reduced (1.0f);
    // One unit comes off the top or the bottom, so the key keeps its height and only moves: in a
    // 20-unit area the raised key spans 1 to 18, the pressed one 2 to 19.
    if (pressed)
        key = key.withTrimmedTop (1.0f);
    else
        key = key.withTrimmedBottom (1.0f);
    const auto top = pressed ? juce::Colour (0xff15181c) : juce::Colour (0xff4d5561);
    const auto bottom = pressed ? juce::Colour (0xff23272e) : juce::Colour (0xff232830);
    g.setGradientFill (juce::ColourGradient (top, key.getX(), key.getY(), bottom, key.getX(), key.getBottom(), false));
    g.fillRoundedRectangle (key, keyCorner);

    // Raised keys catch the light on their upper edge; pressed ones sit in the well's shadow.
    if (pressed)
    {
        // Past its end at 4 units the gradient stays transparent, so filling the whole key darkens
        // only its upper part and still follows the rounded corners.
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.6f), key.getX(), key.getY(),
                                                 juce::Colours::transparentBlack, key.getX(), key.getY() + 4.0f, false));
        g.fillRoundedRectangle (key, keyCorner);
    }
    else
    {
        g.setColour (juce::Colours::white.withAlpha (0.22f));
        g.drawLine (key.getX() + keyCorner, key.getY() + 0.5f, key.getRight() - keyCorner, key.getY() + 0.5f, 1.0f);
    }
}

juce::Image paintToggle (const panel::Control& toggle, int scale)
{
    // imageHeight covers both frames, unlike paintKick's frameHeight.
    const int frameHeight = toggle.imageHeight / 2;
    const auto area = juce::Rectangle<float> (static_cast<float> (toggle.imageWidth), static_cast<float> (frameHeight));

    return paintFilmstrip (toggle.imageWidth, frameHeight, 2, scale, [&] (juce::Graphics& g, int frame)
    {
        const bool on = frame == 1;
        if (toggle.lamp == panel::Lamp::none)
            drawSlotSwitch (g, area, on);
        else if (toggle.caption != nullptr) // the caption takes the key's upper edge
            drawLampKey (g, area.reduced (0.0f, 3.0f), lampColour (toggle.lamp), on, toggle.caption);
        else
            drawLampKey (g, area, lampColour (toggle.lamp), on, {});
    });
}

juce::Image paintKick (int width, int frameHeight, const juce::String& caption, int scale)
{
    const auto area = juce::Rectangle<float> (static_cast<float> (width), static_cast<float> (frameHeight)).reduced (1.0f, 4.0f);
    return paintFilmstrip (width, frameHeight, 2, scale, [&] (juce::Graphics& g, int frame)
    {
        const bool pressed = frame == 1;
        drawKey (g, area, pressed);
        // The released key's body is centred half a unit above the area's centre, so its legend is
        // too.
        const auto centre = area.getCentre().translated (0.0f, pressed ? 1.0f : -0.5f);
        const auto ink = pressed ? colours::engravingDim : colours::engraving;
        // Only these exact captions become chevrons. Other text is drawn without the squeeze
        // drawLampKey applies, so it has to fit the key.
        if (caption == "<" || caption == ">")
        {
            g.setColour (ink);
            drawChevron (g, centre, 4.5f, caption == "<");
        }
        else
        {
            drawCaps (g, caption, 8.0f, centre.x, centre.y, Align::centre, ink);
        }
    });
}
} // namespace osk::artwork
