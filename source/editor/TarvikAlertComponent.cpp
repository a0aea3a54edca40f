// The message dialog.
#include "TarvikAlertComponent.h"

#include "OverlayModality.h"
#include "panel/PanelLayout.h"

namespace osk
{
namespace
{
constexpr int buttonY = 154, buttonWidth = 108, buttonHeight = 30;
// A pair spans 129 to 356 with a gap of 11 between the buttons. A single button at 189 has its
// middle at 243, within a unit of the pair's.
constexpr int leftButtonX = 129, rightButtonX = 248, centredButtonX = 189;
constexpr int iconTop = 12;
} // namespace

TarvikAlertComponent::TarvikAlertComponent (const juce::String& name) : juce::Component (name)
{
    background = artworkImage (panel::BitmapId::dialog);
    setSize (panel::dialogBounds.width, panel::dialogBounds.height);
    icon = iconImage (iconKind);

    titleText_.setColour (juce::Label::textColourId, juce::Colours::black);
    titleText_.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (titleText_);

    for (auto* button : { &okButton, &cancelButton })
    {
        addAndMakeVisible (*button);
        button->addListener (this);
    }

    // These are the codes as the members are initialised. A derived class that picks other codes
    // in its own constructor must set the images again, since this constructor has already run by
    // then.
    const auto ok = buttonImage (okButtonImageCode);
    const auto cancel = buttonImage (cancelButtonImageCode);
    okButton.setImage (ok);
    cancelButton.setImage (cancel);
    okButton.setBounds (leftButtonX, buttonY, buttonWidth, buttonHeight);
    cancelButton.setBounds (rightButtonX, buttonY, buttonWidth, buttonHeight);
}

TarvikAlertComponent::~TarvikAlertComponent()
{
    okButton.removeListener (this);
    cancelButton.removeListener (this);
}

ArtworkImage TarvikAlertComponent::buttonImage (int code)
{
    // A code not listed falls back to the OK caption, so callers need not check theirs first.
    // TarvikFileBrowser takes its captions from here too.
    switch (code)
    {
        case cancelImage: return artworkImage (panel::BitmapId::buttonCancel);
        case saveImage: return artworkImage (panel::BitmapId::buttonSave);
        case newFolderImage: return artworkImage (panel::BitmapId::buttonNewFolder);
        default: return artworkImage (panel::BitmapId::buttonOk);
    }
}

ArtworkImage TarvikAlertComponent::iconImage (int kind)
{
    switch (kind)
    {
        case smileIcon: return artworkImage (panel::BitmapId::iconSmile);
        case sadIcon: return artworkImage (panel::BitmapId::iconSad);
        default: return artworkImage (panel::BitmapId::iconWarning);
    }
}

void TarvikAlertComponent::paint (juce::Graphics& g)
{
    drawArtwork (g, background, getLocalBounds());

    if (icon.isValid())
    {
        const int iconWidth = icon.getWidth();
        drawArtwork (g, icon, { getWidth() / 2 - iconWidth / 2, iconTop, iconWidth, icon.getHeight() });
    }
}

void TarvikAlertComponent::buttonClicked (juce::Button* button)
{
    // Buttons are told apart by address, and the click goes to a virtual method, so a derived
    // dialog can do its work there before or instead of hiding.
    if (button == &okButton)
        okClicked();
    else if (button == &cancelButton)
        cancelClicked();
}

void TarvikAlertComponent::setMessage (const juce::String& text)
{
    titleText_.setText (text, juce::dontSendNotification);
}

void TarvikAlertComponent::show (int buttonCount, int kind)
{
    // Checked before anything else changes: a refused call leaves the modal state, the icon and
    // the buttons as they were.
    if (buttonCount != 1 && buttonCount != 2)
        return;

    enterModalFromParent();

    // The icon is fetched only when the kind differs from the last one shown. The constructor has
    // already loaded the one for the initial kind.
    if (kind != iconKind)
    {
        iconKind = kind;
        icon = iconImage (kind);
    }

    titleText_.setBoundsRelative (0.1f, 0.3f, 0.8f, 0.4f);

    if (buttonCount == 2)
    {
        // Both places are set again on each showing because an earlier one with a single button
        // left OK in the centre and Cancel hidden.
        okButton.setBounds (leftButtonX, buttonY, buttonWidth, buttonHeight);
        cancelButton.setBounds (rightButtonX, buttonY, buttonWidth, buttonHeight);
        cancelButton.setVisible (true);
    }
    else
    {
        okButton.setBounds (centredButtonX, buttonY, buttonWidth, buttonHeight);
        cancelButton.setVisible (false);
    }

    setVisible (true);
    repaint();
}

void TarvikAlertComponent::hide()
{
    // The dialog's own modal state ends first, and only then does a parent it borrowed from become
    // modal again, so the two are not modal together.
    returnModalToParent();
    setVisible (false);
}

void TarvikAlertComponent::okClicked()
{
    hide();
}

void TarvikAlertComponent::cancelClicked()
{
    hide();
}

void TarvikAlertComponent::setParentModal (bool shouldBorrowFromParent)
{
    // Read both on showing and on hiding, so set it while the dialog is closed. Switched off in
    // between, the parent would have lost its modal state without getting it back.
    parentModal = shouldBorrowFromParent;
}

void TarvikAlertComponent::enterModalFromParent()
{
    // The qualifier is needed: inside the class, the member of the same name hides the free
    // function.
    overlay::enterModalFromParent (*this, parentModal);
}

void TarvikAlertComponent::returnModalToParent()
{
    overlay::returnModalToParent (*this, parentModal);
}
} // namespace osk
