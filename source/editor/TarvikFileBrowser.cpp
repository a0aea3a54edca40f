// The file browser panel.
#include "TarvikFileBrowser.h"

#include "OverlayModality.h"
#include "panel/PanelLayout.h"
#include "PanelBounds.h"

namespace osk
{
namespace
{
constexpr int buttonX = 639, buttonWidth = 108, buttonHeight = 30;
// The three buttons stand 38 apart; at a height of 30 that leaves gaps of 8.
constexpr int newFolderButtonY = 328, okButtonY = 366, cancelButtonY = 404;
constexpr int titleCentreX = 686, titleTop = 17;
const juce::Rectangle<int> listingBounds { 13, 7, 560, 433 };
const juce::Rectangle<int> newFolderDialogBounds = boundsOf (panel::browserNewFolderBounds);

void setButtonImage (Tarvik2StateKickButton& button, int code)
{
    const auto image = TarvikAlertComponent::buttonImage (code);
    button.setImage (image);
}

// Any mode other than saveMode is treated as opening. Neither set of flags lets folders be
// selected, which decides the filter's patterns in build.
int flagsForMode (int mode)
{
    using Browser = juce::FileBrowserComponent;

    if (mode == TarvikFileBrowser::saveMode)
        return Browser::saveMode | Browser::canSelectFiles | Browser::warnAboutOverwriting;

    return Browser::openMode | Browser::canSelectFiles;
}

ArtworkImage titleFor (int)
{
    return artworkImage (panel::BitmapId::browserTitleSaveAs); // the only title this product shows
}
} // namespace

// A blank pattern, even one of spaces only, becomes "*" and so matches every file; any other is
// kept exactly as given. The members are initialised before build runs because build reads them.
TarvikFileBrowser::TarvikFileBrowser (const juce::String& name, const juce::File& folder, const juce::String& pattern, int browserMode,
                                      int title, int okImageCode)
    : juce::Component (name),
      wildcard (pattern.trim().isEmpty() ? juce::String ("*") : pattern),
      initialFolder (folder),
      mode (browserMode),
      titleKind (title),
      okButtonImageCode (okImageCode)
{
    build (flagsForMode (mode));
}

TarvikFileBrowser::~TarvikFileBrowser()
{
    // Stopped first, so that no tick reaches the browser while it is being taken down.
    stopTimer();
    browser->removeListener (this);
}

void TarvikFileBrowser::build (int browserFlags)
{
    using Browser = juce::FileBrowserComponent;
    const bool selectsFiles = (browserFlags & Browser::canSelectFiles) != 0;
    const bool selectsFolders = (browserFlags & Browser::canSelectDirectories) != 0;
    // With the flags from flagsForMode, files are matched against the wildcard and the folder
    // pattern is empty.
    fileFilter = std::make_unique<juce::WildcardFileFilter> (selectsFiles ? wildcard : juce::String(),
                                                             selectsFolders ? juce::String ("*") : juce::String(), "Presets");

    background = artworkImage (panel::BitmapId::browser);
    titleImage = titleFor (titleKind);
    setSize (panel::browserBounds.width, panel::browserBounds.height);

    // JUCE's browser keeps a plain pointer to the filter without owning it, so the filter is made
    // first and has to stay alive as long as the browser does.
    browser = std::make_unique<Browser> (browserFlags, initialFolder, fileFilter.get(), nullptr);
    addAndMakeVisible (*browser);
    browser->setBounds (listingBounds);
    browser->addListener (this);

    setButtonImage (okButton, okButtonImageCode);
    setButtonImage (cancelButton, cancelButtonImageCode);
    okButton.setBounds (buttonX, okButtonY, buttonWidth, buttonHeight);
    cancelButton.setBounds (buttonX, cancelButtonY, buttonWidth, buttonHeight);

    for (auto* button : { &okButton, &cancelButton })
    {
        addAndMakeVisible (*button);
        button->addListener (this);
    }

    // When opening, the build ends here and both the New Folder button and its dialog stay null.
    // That is why show and newFolderClicked test the dialog before using it.
    if ((browserFlags & Browser::saveMode) == 0)
        return;

    newFolderButton = std::make_unique<Tarvik2StateKickButton> ("New Folder");
    setButtonImage (*newFolderButton, newFolderButtonImageCode);
    newFolderButton->setBounds (buttonX, newFolderButtonY, buttonWidth, buttonHeight);
    addAndMakeVisible (*newFolderButton);
    newFolderButton->addListener (this);

    // The dialog is given the browser by reference, so it can be made only after the browser
    // exists, and the browser must not be replaced while the dialog lives.
    newFolderComponent_ = std::make_unique<TarvikNewFolderComponent> ("newFolderComponent_", *browser,
                                                                      "Please enter the name of the new folder:");
    // Added without being made visible; it appears when newFolderClicked shows it. Borrowing the
    // modal state lets it take clicks while this panel, its parent, is modal.
    addChildComponent (*newFolderComponent_);
    newFolderComponent_->setParentModal (true);
}

void TarvikFileBrowser::paint (juce::Graphics& g)
{
    drawArtwork (g, background, getLocalBounds());

    if (titleImage.isValid())
    {
        const int width = titleImage.getWidth();
        drawArtwork (g, titleImage, { titleCentreX - width / 2, titleTop, width, titleImage.getHeight() });
    }
}

void TarvikFileBrowser::show()
{
    overlay::enterModalFromParent (*this, parentModal);

    // The first showing starts in the initial folder, which may only have been made since the
    // browser was built; a folder deleted in the meantime sends it back there too.
    if ((! shownBefore || ! browser->getRoot().isDirectory()) && initialFolder.isDirectory())
        browser->setRoot (initialFolder);

    shownBefore = true;
    // Clears the name left from the last showing; the refresh then picks up files added or removed
    // while the panel was hidden.
    browser->setFileName ({});
    browser->refresh();

    if (newFolderComponent_ != nullptr)
        newFolderComponent_->setBounds (newFolderDialogBounds);

    // Called once by hand so that the OK button is right from the start, not only after the first
    // interval.
    timerCallback();
    startTimer (timerIntervalMs);
}

void TarvikFileBrowser::hide()
{
    // The timer runs only between show and hide, so a hidden panel does not keep checking the
    // browser's file.
    stopTimer();
    overlay::returnModalToParent (*this, parentModal);
    setVisible (false);
}

void TarvikFileBrowser::okClicked()
{
    // Closes the panel and nothing more: the chosen file is neither read nor written here.
    hide();
}

void TarvikFileBrowser::cancelClicked()
{
    hide();
}

void TarvikFileBrowser::newFolderClicked()
{
    // Without a New Folder dialog, or when the folder being shown no longer exists, the click does
    // nothing.
    if (newFolderComponent_ != nullptr && browser->getRoot().isDirectory())
        newFolderComponent_->show();
}

void TarvikFileBrowser::setParentModal (bool shouldBorrowFromParent)
{
    // Used by both show and hide, so it must keep its value while the panel is open; otherwise the
    // parent's modal state would not be handed back as it was taken.
    parentModal = shouldBorrowFromParent;
}

void TarvikFileBrowser::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
        okClicked();
    else if (button == &cancelButton)
        cancelClicked();
    else if (button == newFolderButton.get())
        newFolderClicked();
}

void TarvikFileBrowser::fileDoubleClicked (const juce::File&)
{
    // JUCE reports Return in its file-name field the same way: both act as the first button. Its
    // state is brought up to date first: a name typed just before Return, within one tick of the
    // timer, would otherwise meet the button still refused and the Return would be lost.
    timerCallback();
    // JUCE delivers this click later, as a message, and drops it if the button is disabled by
    // then. It arrives through buttonClicked like a mouse click, so the panel does not close
    // inside the browser's own callback.
    okButton.triggerClick();
}

void TarvikFileBrowser::timerCallback()
{
    // In save mode the button follows the browser's current file, enabled and solid when it is
    // valid, disabled and half transparent when not. In any other mode it is left alone and stays
    // usable.
    if (isSaveMode())
        overlay::setUsable (okButton, browser->currentFileIsValid());
}
} // namespace osk
