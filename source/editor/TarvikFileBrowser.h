// A bitmap panel around JUCE's file browser: the listing with its folder box and file-name field,
// a title, and the buttons of its mode. In save mode it also offers NEW FOLDER, which opens a
// dialog above it. Modal while shown; nested in another overlay it borrows that overlay's modal
// state. Message thread only.
#pragma once

#include "ArtworkImages.h"
#include "Tarvik2StateButton.h"
#include "TarvikNewFolderComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace osk
{
class TarvikFileBrowser : public juce::Component,
                          public juce::Button::Listener,
                          public juce::FileBrowserListener,
                          public juce::Timer
{
public:
    static constexpr int saveMode = 5;
    static constexpr int saveAsTitle = 1;
    static constexpr int timerIntervalMs = 200;

    // wildcard: the files listed ("*" when empty or blank). In save mode the browser can name a new
    // file and make folders; other modes open an existing file.
    TarvikFileBrowser (const juce::String& name, const juce::File& initialFolder, const juce::String& wildcard, int mode,
                       int titleKind, int okButtonImageCode);
    ~TarvikFileBrowser() override;

    void paint (juce::Graphics& g) override;
    void buttonClicked (juce::Button* button) override;
    void timerCallback() override;

    void selectionChanged() override {}
    void fileClicked (const juce::File&, const juce::MouseEvent&) override {}
    void fileDoubleClicked (const juce::File& file) override;
    void browserRootChanged (const juce::File&) override {}

    virtual void show();
    virtual void hide();
    virtual void okClicked();
    virtual void cancelClicked();
    virtual void newFolderClicked();
    virtual void setParentModal (bool shouldBorrowFromParent);

    bool isSaveMode() const noexcept { return mode == saveMode; }
    juce::FileBrowserComponent& getBrowser() noexcept { return *browser; }
    const juce::FileBrowserComponent& getBrowser() const noexcept { return *browser; }
    juce::Button& getOkButton() noexcept { return okButton; }
    juce::Button& getCancelButton() noexcept { return cancelButton; }
    juce::Button* getNewFolderButton() noexcept { return newFolderButton.get(); }         // save mode only
    TarvikNewFolderComponent* getNewFolderComponent() noexcept { return newFolderComponent_.get(); } // likewise

protected:
    void build (int browserFlags);

private:
    juce::String wildcard;
    juce::File initialFolder;
    int mode;
    int titleKind;
    int okButtonImageCode;
    int cancelButtonImageCode = TarvikAlertComponent::cancelImage;
    int newFolderButtonImageCode = TarvikAlertComponent::newFolderImage;
    bool parentModal = false;
    bool shownBefore = false;
    ArtworkImage background;
    ArtworkImage titleImage;
    std::unique_ptr<juce::WildcardFileFilter> fileFilter;
    std::unique_ptr<juce::FileBrowserComponent> browser;
    Tarvik2StateKickButton okButton { "OK" };
    Tarvik2StateKickButton cancelButton { "CANCEL" };
    std::unique_ptr<Tarvik2StateKickButton> newFolderButton;
    std::unique_ptr<TarvikNewFolderComponent> newFolderComponent_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarvikFileBrowser)
};
} // namespace osk
