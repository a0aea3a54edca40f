// The about panel.
#include "TarvikSplashScreen.h"

#include "ArtworkData.h"
#include "OverlayModality.h"
#include "panel/PanelLayout.h"

namespace osk
{
namespace
{
constexpr float printedCaptionCapHeight = 9.0f; // of "Version:" on the about bitmap

// The panel's typeface sized by the height of its capitals, as the bitmap's captions are.
juce::Font panelFontWithCapHeight (float capHeight)
{
    constexpr float probeHeight = 100.0f;
    const auto probe = juce::Font (artwork::typeface()).withHeight (probeHeight);
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (probe, "H", 0.0f, 0.0f);
    const auto capitals = glyphs.getBoundingBox (0, -1, true).getHeight();
    return capitals > 0.0f ? probe.withHeight (probeHeight * capHeight / capitals) : juce::Font (15.0f);
}
} // namespace

TarvikSplashScreen::TarvikSplashScreen (const juce::String& name) : juce::Component (name)
{
    background = artworkImage (panel::BitmapId::about);
    setSize (panel::aboutBounds.width, panel::aboutBounds.height);

    const auto& area = panel::aboutVersionLabel;
    versionLabel_.setBounds (area.x, area.y, area.width, area.height);
    versionLabel_.setJustificationType (juce::Justification::bottomLeft);
    versionLabel_.setColour (juce::Label::textColourId, juce::Colour (0xff323232));
    // The version continues the printed caption: the same typeface and capital height, on the same
    // baseline (the label prints on its last line), one space after "Version:".
    const auto font = panelFontWithCapHeight (printedCaptionCapHeight);
    constexpr float captionBaselineAboveBottom = 4.0f;
    versionLabel_.setFont (font);
    versionLabel_.setBorderSize ({ 1, 0, juce::jmax (0, juce::roundToInt (captionBaselineAboveBottom - font.getDescent())), 5 });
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
