// The new-folder dialog.
#include "TarvikNewFolderComponent.h"

#include "OverlayModality.h"
#include "panel/PanelLayout.h"

namespace osk
{
namespace
{
// Asks for a name and creates that folder under the browser's current root. Showing the dialog
// takes the modal state, empties the field and starts a timer that matches the OK button to the
// text. Return and Escape act through the buttons. A refused name brings up the alert and leaves
// the dialog open, while success refreshes the browser and hides the dialog, which stops the timer
// and hands the modal state back.
constexpr int buttonY = 154, buttonWidth = 108, buttonHeight = 30;
constexpr int leftButtonX = 129, rightButtonX = 248;

void setButtonImage (Tarvik2StateKickButton& button, int code)
{
    const auto image = TarvikAlertComponent::buttonImage (code);
    button.setImage (image);
}
} // namespace

TarvikNewFolderComponent::TarvikNewFolderComponent (const juce::String& name, juce::FileBrowserComponent& browserToUse,
                                                    const juce::String& prompt)
    : juce::Component (name), browser (browserToUse)
{
    background = artworkImage (panel::BitmapId::dialog);
    setSize (panel::dialogBounds.width, panel::dialogBounds.height);

    titleText_.setText (prompt, juce::dontSendNotification);
    titleText_.setJustificationType (juce::Justification::centred);
    titleText_.setColour (juce::Label::textColourId, juce::Colour (0xfa000000));
    addAndMakeVisible (titleText_);
    // Relative to the parent's size, so it has to follow both setSize and adding the label: full
    // width, from 20% to 50% of the height.
    titleText_.setBoundsRelative (0.0f, 0.2f, 1.0f, 0.3f);

    textEditor_.setMultiLine (false);
    textEditor_.setBounds (20, 88, 446, 24);
    textEditor_.addListener (this);
    addAndMakeVisible (textEditor_);

    setButtonImage (okButton, TarvikAlertComponent::okImage);
    setButtonImage (cancelButton, TarvikAlertComponent::cancelImage);
    okButton.setBounds (leftButtonX, buttonY, buttonWidth, buttonHeight);
    cancelButton.setBounds (rightButtonX, buttonY, buttonWidth, buttonHeight);

    for (auto* button : { &okButton, &cancelButton })
    {
        addAndMakeVisible (*button);
        button->addListener (this);
    }

    // Added last and hidden, so that once shown it lies above the other children and covers the
    // whole dialog.
    addChildComponent (alertComponent_);
    alertComponent_.setBounds (0, 0, panel::dialogBounds.width, panel::dialogBounds.height);
    alertComponent_.setParentModal (true);
}

TarvikNewFolderComponent::~TarvikNewFolderComponent()
{
    stopTimer();
    textEditor_.removeListener (this);
    okButton.removeListener (this);
    cancelButton.removeListener (this);
}

void TarvikNewFolderComponent::paint (juce::Graphics& g)
{
    drawArtwork (g, background, getLocalBounds());
}

void TarvikNewFolderComponent::setParentModal (bool shouldBorrowFromParent)
{
    // Only stored here; show and hide both read it, so it should not change between the two.
    parentModal = shouldBorrowFromParent;
}

void TarvikNewFolderComponent::show()
{
    overlay::enterModalFromParent (*this, parentModal);
    textEditor_.clear(); // text, selection and undo history: each folder starts from nothing
    textEditor_.grabKeyboardFocus();
    // Called directly so that OK matches the emptied field at once, not after the first 200 ms.
    timerCallback();
    startTimer (timerIntervalMs);
}

void TarvikNewFolderComponent::hide()
{
    stopTimer();
    overlay::returnModalToParent (*this, parentModal);
    setVisible (false);
}

void TarvikNewFolderComponent::timerCallback()
{
    overlay::setUsable (okButton, textEditor_.getText().isNotEmpty());
}

void TarvikNewFolderComponent::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
        okClicked();
    else if (button == &cancelButton)
        hide(); // the browser behind takes its modal state back
}

void TarvikNewFolderComponent::textEditorReturnKeyPressed (juce::TextEditor&)
{
    // A triggered click arrives later as a message and is ignored by a disabled button, so Return
    // follows the same path as the mouse.
    okButton.triggerClick();
}

void TarvikNewFolderComponent::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    cancelButton.triggerClick();
}

void TarvikNewFolderComponent::okClicked()
{
    // Separators and other characters file names may not hold are dropped, so the folder is always
    // a direct child of the browser's current folder.
    const auto name = juce::File::createLegalFileName (textEditor_.getText());

    if (name.isEmpty())
        return;

    const auto folder = browser.getRoot().getChildFile (name);

    // True for a file of that name as well as for a folder.
    if (folder.exists())
        return refuse ("The folder name already exist! Try different name.");

    // The rule is asked first, so nothing is created where it says no; with no rule set, only
    // createDirectory decides.
    if ((folderRule && ! folderRule (folder)) || ! folder.createDirectory().wasOk())
        return refuse ("Couldn't create the folder! Try different name.");

    // Makes the listing read the folder again so that the new entry appears.
    browser.refresh();
    hide();
}

void TarvikNewFolderComponent::refuse (const juce::String& message)
{
    // The typed text is left alone, so the user can correct it after closing the alert.
    alertComponent_.setMessage (message);
    alertComponent_.show (1, TarvikAlertComponent::warningIcon);
}
} // namespace osk
