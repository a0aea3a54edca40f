// The faceplate: enamel with brushed grain, header strip, rack screws, the preset window, the
// logo and names, section rules and captions, every knob's scale and every selector's legends.
// Scales and legends come from the parameter table's own laws and labels.
#include "Canvas.h"
#include "Dials.h"
#include "Painters.h"
#include "Style.h"

#include "ProductIdentity.h"
#include "core/Parameters.h"

#include <cmath>

namespace osk::artwork
{
namespace
{
constexpr float headerHeight = 34.0f;
constexpr float scaleCap = 7.0f;
constexpr float legendCap = 7.0f;
constexpr float captionCap = 7.0f;
constexpr float sectionCap = 9.0f;

juce::Rectangle<float> toFloat (const panel::Rect& r)
{
    return { static_cast<float> (r.x), static_cast<float> (r.y), static_cast<float> (r.width), static_cast<float> (r.height) };
}

// The centre in panel coordinates, for what is printed on the faceplate; dials::knobCentre
// measures from the control's own corner instead.
juce::Point<float> panelCentre (const panel::Control& control)
{
    return toFloat (control.bounds).getCentre();
}

// Works in three passes: the fills, then the grain straight on the pixels, then the seams and
// edges. The first canvas is closed before the pixels are opened, and the fine lines come last so
// the grain does not mottle them.
void paintEnamel (juce::Image& image, int scale)
{
    {
        Canvas canvas (image, scale);
        auto& g = canvas.g;
        const float w = static_cast<float> (panel::width), h = static_cast<float> (panel::height);
        g.setGradientFill (juce::ColourGradient (colours::enamel.brighter (0.08f), 0.0f, headerHeight, colours::enamel.darker (0.12f),
                                                 0.0f, h, false));
        g.fillRect (0.0f, headerHeight, w, h - headerHeight);
        g.setGradientFill (juce::ColourGradient (colours::header.brighter (0.12f), 0.0f, 0.0f, colours::header, 0.0f, headerHeight, false));
        g.fillRect (0.0f, 0.0f, w, headerHeight);
    }
    brushTexture (image, image.getBounds(), 0.05f, 7);

    Canvas canvas (image, scale);
    auto& g = canvas.g;
    const float w = static_cast<float> (panel::width);
    // The header's lower edge: a dark seam, then the faceplate's lit edge.
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    // The dark seam fills the header's last row, 33 to 34, and the lit edge the faceplate's first,
    // 34 to 35, so the two touch without overlapping.
    g.fillRect (0.0f, headerHeight - 1.0f, w, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.10f));
    g.fillRect (0.0f, headerHeight, w, 1.0f);
    // The plate's own edges.
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, static_cast<float> (panel::height)), 1.0f);
}

void paintScrews (juce::Graphics& g)
{
    const float w = static_cast<float> (panel::width);
    const juce::Point<float> screws[] = { { 8.5f, 48.0f }, { w - 8.5f, 48.0f }, { 8.5f, 437.0f }, { w - 8.5f, 437.0f } };
    // In radians. Adding 0.9 for each screw gives 0.5, 1.4, 2.3 and 3.2, so no two slots lie
    // parallel.
    float slot = 0.5f;
    for (const auto& at : screws)
    {
        drawScrew (g, at, 4.0f, slot);
        slot += 0.9f;
    }
}

void paintPresetWindow (juce::Graphics& g)
{
    const auto window = toFloat (panel::control (panel::ControlId::presetMenu).bounds);
    // A recessed bezel round a backlit window; the editor prints the preset name in black on it.
    g.setColour (juce::Colour (0xff050607));
    // Drawn from the outside in: the window's own fill comes later and covers the middle of the
    // bezel, leaving a 2.5-unit dark border.
    g.fillRoundedRectangle (window.expanded (2.5f), 3.0f);
    g.setColour (juce::Colours::white.withAlpha (0.12f));
    g.drawRoundedRectangle (window.expanded (3.0f), 3.5f, 0.6f);
    g.setGradientFill (juce::ColourGradient (colours::display.brighter (0.08f), window.getX(), window.getY(), colours::display.darker (0.08f),
                                             window.getX(), window.getBottom(), false));
    g.fillRect (window);
    g.setColour (juce::Colours::black.withAlpha (0.25f));
    g.fillRect (window.withHeight (1.0f));
}

void paintIdentity (juce::Graphics& g)
{
    drawLogo (g, toFloat (panel::control (panel::ControlId::aboutShowButton).bounds).reduced (1.0f), colours::engraving);

    const auto name = toFloat (panel::productNameArea);
    engrave (g, identity::productName, name.getHeight() * 0.8f, name.getX(), name.getCentreY(), Align::left);
    const auto maker = toFloat (panel::makerNameArea);
    // Uses drawCaps because engrave takes no colour. Neither name is squeezed, so a text wider
    // than its area runs on past the right edge.
    drawCaps (g, juce::String (identity::manufacturer).toUpperCase(), maker.getHeight() * 0.78f, maker.getX(), maker.getCentreY(),
              Align::left, colours::accent);
}

void paintCaptions (juce::Graphics& g)
{
    for (const auto& caption : panel::captions)
    {
        const auto area = toFloat (caption.area);
        if (caption.style == panel::CaptionStyle::control)
        {
            // A control's caption is narrowed to fit its area; a section's name below keeps its
            // natural width.
            engraveInto (g, caption.text, captionCap, area);
            continue;
        }

        // A section's name interrupts its rule.
        engrave (g, caption.text, sectionCap, area.getCentreX(), area.getCentreY(), Align::centre);
        // Half the name's width plus a 6-unit gap. A name 60 wide centred at 100 gives 36, so the
        // left rule stops at 64 and the right one starts at 136. The area must be wider than the
        // name and both gaps for any rule to remain.
        const float half = textWidth (fontWithCapHeight (sectionCap), caption.text) * 0.5f + 6.0f;
        const float y = std::floor (area.getCentreY()); // one whole pixel row
        g.setColour (colours::engraving.withAlpha (0.55f));
        g.fillRect (juce::Rectangle<float>::leftTopRightBottom (area.getX(), y, area.getCentreX() - half, y + 1.0f));
        g.fillRect (juce::Rectangle<float>::leftTopRightBottom (area.getCentreX() + half, y, area.getRight(), y + 1.0f));
    }
}

// The rule between the mid-range section and everything below it.
void paintDividers (juce::Graphics& g)
{
    // A fixed position, not taken from the layout, so it has to be moved by hand if the sections
    // around it move.
    const float y = 202.0f;
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillRect (juce::Rectangle<float>::leftTopRightBottom (18.0f, y, static_cast<float> (panel::width) - 18.0f, y + 1.0f));
    g.setColour (juce::Colours::white.withAlpha (0.08f));
    g.fillRect (juce::Rectangle<float>::leftTopRightBottom (18.0f, y + 1.0f, static_cast<float> (panel::width) - 18.0f, y + 2.0f));
}

// The number printed for a scale mark: the host's value text, as a whole number, signed for levels.
juce::String scaleNumber (int index, float value)
{
    // getDoubleValue reads the leading number and ignores a unit after it. Rounding then absorbs
    // small errors from the trip through the parameter's law: 4.98 prints as 5.
    const double number = juce::String (parameterValueText (index, value)).getDoubleValue();
    const int whole = juce::roundToInt (number);
    const bool signedScale = parameterTable[static_cast<std::size_t> (index)].kind == ParameterKind::level;
    // Negative numbers bring their own sign and zero gets none, so a level scale reads -10, 0,
    // +10.
    return (signedScale && whole > 0 ? "+" : "") + juce::String (whole);
}

struct Mark
{
    float value;
    bool numbered;
};

std::vector<Mark> scaleMarks (int index)
{
    std::vector<Mark> marks;
    // Turns a printed number into the parameter's value through the same parser as typed text, so
    // marks land where the pointer stands for that number even when the law is not linear.
    const auto at = [index] (int number) { return parameterValueFromText (index, std::to_string (number)); };
    if (parameterTable[static_cast<std::size_t> (index)].kind == ParameterKind::level)
    {
        // Nine marks, of which -20, -10, 0, 10 and 20 are numbered. The remainder of a negative
        // number is negative, not wrong, for this test: -15 % 10 is -5, so it stays a plain tick.
        for (int db = -20; db <= 20; db += 5)
            marks.push_back ({ at (db), db % 10 == 0 });
    }
    else
    {
        for (int n = 0; n <= 10; ++n)
            marks.push_back ({ at (n), true });
    }
    return marks;
}

void paintKnobScale (juce::Graphics& g, const panel::Control& knob)
{
    const auto centre = panelCentre (knob);
    // The same radius the knob's bitmap is drawn with, so the ticks start 2.5 units outside its
    // edge.
    const float radius = dials::knobRadius (knob);
    for (const auto& mark : scaleMarks (knob.parameter))
    {
        const double angle = knobAngle (static_cast<double> (mark.value));
        const float outer = radius + (mark.numbered ? 6.0f : 5.0f);
        g.setColour (colours::engraving.withAlpha (mark.numbered ? 0.95f : 0.7f));
        g.drawLine (juce::Line<float> (dials::polarPoint (centre, radius + 2.5f, angle), dials::polarPoint (centre, outer, angle)),
                    mark.numbered ? 1.1f : 0.8f);
        if (mark.numbered)
        {
            const auto label = scaleNumber (knob.parameter, mark.value);
            // Numbers sit so their nearest edge keeps the same gap from the ticks whatever the angle.
            const float halfWidth = textWidth (fontWithCapHeight (scaleCap), label) * 0.5f;
            // Half the label's extent along the line from the centre. For a label 12 wide and 7
            // high it is 3.5 straight above the knob, where the height counts, and 6 straight
            // beside it, where the width counts.
            const float reach = std::abs (static_cast<float> (std::sin (angle))) * halfWidth
                                + std::abs (static_cast<float> (std::cos (angle))) * scaleCap * 0.5f;
            const auto at = dials::polarPoint (centre, outer + 2.0f + reach, angle);
            engrave (g, label, scaleCap, at.x, at.y, Align::centre);
        }
    }
}

void paintSelectorLegends (juce::Graphics& g, const panel::Control& selector)
{
    // The selector's legend circle and step areas are measured from its own corner, so both need
    // this offset to reach panel coordinates.
    const auto origin = juce::Point<float> (static_cast<float> (selector.bounds.x), static_cast<float> (selector.bounds.y));
    const auto centre = dials::toJuce (legendCircle (selector).centre) + origin;
    for (int step = 0; step < stepCount (selector); ++step)
    {
        const auto area = toFloat (selector.stepAreas[static_cast<std::size_t> (step)]) + origin;
        engraveInto (g, shortFrequency (selectorLabel (selector.parameter, step)), legendCap, area);

        // Uses the same step angle as the selector's bitmap, so the dot lies in line with the
        // pointer. Its centre is 2.5 units beyond the pointer's reach and its own radius is 1.1,
        // which leaves a 1.4-unit gap.
        const auto dot = dials::polarPoint (centre, dials::selectorDotRadius(), selectorStepAngle (selector, step));
        g.setColour (colours::engraving);
        g.fillEllipse (juce::Rectangle<float> (2.2f, 2.2f).withCentre (dot));
    }
}
} // namespace

juce::Image paintBackground (int scale)
{
    auto image = blankImage (panel::width, panel::height, scale);
    // Must come before the other painters: it fills the whole plate and would cover them. It also
    // opens canvases and pixel access of its own, so it finishes before the shared canvas is made.
    paintEnamel (image, scale);

    Canvas canvas (image, scale);
    auto& g = canvas.g;
    paintScrews (g);
    paintDividers (g);
    paintPresetWindow (g);
    paintIdentity (g);
    paintCaptions (g);
    for (const auto& control : panel::controls)
    {
        if (control.widget == panel::Widget::knob)
            paintKnobScale (g, control);
        else if (control.widget == panel::Widget::selector)
            paintSelectorLegends (g, control);
    }
    return image;
}
} // namespace osk::artwork
