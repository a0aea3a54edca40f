// The knob value plate.
#include "ValueReadout.h"

#include "panel/PanelLayout.h"
#include "TarvikKnob.h"
#include "TarvikLookAndFeel.h"

namespace osk
{
namespace
{
constexpr float textHeight = 13.0f;
constexpr int plateHeight = 17;
constexpr int padding = 6;
constexpr int gap = 2; // between the plate and the knob

// Both place and paint take their font from here, so the width measured for the plate fits the
// text drawn in it.
juce::Font readoutFont (const juce::Component& component)
{
    if (auto* look = dynamic_cast<TarvikLookAndFeel*> (&component.getLookAndFeel()))
        return look->fontOfHeight (textHeight);

    return juce::Font (textHeight, juce::Font::bold);
}
} // namespace

ValueReadout::ValueReadout() : juce::Component ("valueReadout")
{
    setInterceptsMouseClicks (false, false);
    setVisible (false);
}

void ValueReadout::showFor (TarvikKnob& knob)
{
    shown = &knob;
    refresh();
    setVisible (true); // below the dialogs, which lie above it among the panel's children
}

void ValueReadout::hide()
{
    shown = nullptr;
    setVisible (false);
}

void ValueReadout::refresh()
{
    // The safe pointer turns null when the knob is deleted, so a late refresh does nothing, as
    // after hide.
    if (shown == nullptr)
        return;

    const auto next = shown->getTextFromValue (shown->getValue());

    if (next != text || ! isVisible())
    {
        // The text must be stored before place, which measures it to find the plate's width.
        text = next;
        place();
        repaint();
    }
}

void ValueReadout::place()
{
    auto* parent = getParentComponent();

    if (shown == nullptr || parent == nullptr)
        return;

    // The knob's area is converted to the parent's coordinates, the ones setBounds uses, so the
    // knob need not be a direct child of that parent.
    const auto knob = parent->getLocalArea (shown.getComponent(), shown->getLocalBounds());
    const int width = juce::roundToInt (readoutFont (*this).getStringWidthFloat (text)) + 2 * padding;
    auto plate = juce::Rectangle<int> (width, plateHeight).withCentre ({ knob.getCentreX(), 0 });
    // A knob whose top is at 96 puts the plate at 96 - 2 - 17 = 77. With its top at 10 the result
    // is -9, so the plate goes below instead.
    plate.setY (knob.getY() - gap - plateHeight);

    if (plate.getY() < 0)
        plate.setY (knob.getBottom() + gap);

    // Near a side edge this shifts the plate inwards, so it may no longer be centred on the knob.
    setBounds (plate.constrainedWithin (parent->getLocalBounds()));
}

void ValueReadout::paint (juce::Graphics& g)
{
    // The half-pixel inset keeps the one-pixel outline, which is centred on the rectangle's edge,
    // inside the component.
    const auto area = getLocalBounds().toFloat().reduced (0.5f);
    g.setColour (juce::Colour (panel::enamelArgb).darker (0.6f).withAlpha (0.92f));
    g.fillRoundedRectangle (area, 3.0f);
    g.setColour (juce::Colour (panel::engravingArgb).withAlpha (0.5f));
    g.drawRoundedRectangle (area, 3.0f, 1.0f);
    g.setColour (juce::Colour (panel::engravingArgb));
    g.setFont (readoutFont (*this));
    g.drawText (text, getLocalBounds(), juce::Justification::centred, false);
}
} // namespace osk
