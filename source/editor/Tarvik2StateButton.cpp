// The latching switch and the momentary push button.
#include "Tarvik2StateButton.h"

namespace osk
{
void TwoFrameButton::setImage (const ArtworkImage& image)
{
    strip = Filmstrip (image, 2);
    repaint();
}

void TwoFrameButton::paintButton (juce::Graphics& g, bool, bool)
{
    strip.drawFrame (g, currentFrame(), getLocalBounds());
}

void TwoFrameButton::mouseDown (const juce::MouseEvent& event)
{
    if (! event.mods.isPopupMenu())
        juce::Button::mouseDown (event);
}

void TwoFrameButton::mouseUp (const juce::MouseEvent& event)
{
    if (! event.mods.isPopupMenu())
        juce::Button::mouseUp (event);
}

Tarvik2StateButton::Tarvik2StateButton (const juce::String& name) : TwoFrameButton (name)
{
    setClickingTogglesState (true);
}

int Tarvik2StateButton::currentFrame() const
{
    // Were clicks not to toggle, the frame would follow the press instead.
    return (getClickingTogglesState() ? getToggleState() : isDown()) ? 1 : 0;
}

Tarvik2StateKickButton::Tarvik2StateKickButton (const juce::String& name) : TwoFrameButton (name)
{
    setClickingTogglesState (false);
}

int Tarvik2StateKickButton::currentFrame() const
{
    return isDown() ? 1 : 0;
}
} // namespace osk
