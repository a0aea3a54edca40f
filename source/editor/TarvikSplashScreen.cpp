// The about panel.
#include "TarvikSplashScreen.h"

#include "OverlayModality.h"
#include "PanelLayout.h"

namespace osk
{
TarvikSplashScreen::TarvikSplashScreen (const juce::String& name) : juce::Component (name)
{
    background = artworkImage ("about.png");
    setSize (panel::aboutBounds.width, panel::aboutBounds.height);

    const auto& area = panel::aboutVersionLabel;
    versionLabel_.setBounds (area.x, area.y, area.width, area.height);
    versionLabel_.setJustificationType (juce::Justification::bottomLeft);
    versionLabel_.setColour (juce::Label::textColourId, juce::Colour (0xff323232));
    // Clicks go through to the panel, so a click on the version closes it too.
    versionLabel_.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (versionLabel_);

    setVisible (false);
}

void TarvikSplashScreen::setVersionText (const juce::String& text)
{
    versionLabel_.setText (text, juce::dontSendNotification);
}

void TarvikSplashScreen::show()
{
    overlay::enterModalFromParent (*this, false);
}

void TarvikSplashScreen::hide()
{
    overlay::returnModalToParent (*this, false);
    setVisible (false);
}

void TarvikSplashScreen::mouseDown (const juce::MouseEvent&)
{
    hide();
}

void TarvikSplashScreen::paint (juce::Graphics& g)
{
    drawArtwork (g, background, getLocalBounds());
}
} // namespace osk
