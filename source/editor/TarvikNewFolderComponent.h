// The dialog that makes a new folder in a file browser's current folder: a prompt, a text field and
// OK / CANCEL. OK is offered only while a name is typed; a name that exists or cannot be made is
// answered with a warning above the dialog, which stays open behind it. Message thread only.
#pragma once

#include "ArtworkImages.h"
#include "Tarvik2StateButton.h"
#include "TarvikAlertComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace osk
{
class TarvikNewFolderComponent : public juce::Component,
                                 public juce::Button::Listener,
                                 public juce::TextEditor::Listener,
                                 public juce::Timer
{
public:
    static constexpr int timerIntervalMs = 200;

    // Whether a folder may be made at a place; the browser's owner narrows it (every place by default).
    using FolderRule = std::function<bool (const juce::File& folder)>;

    TarvikNewFolderComponent (const juce::String& name, juce::FileBrowserComponent& browser, const juce::String& prompt);
    ~TarvikNewFolderComponent() override;

    void paint (juce::Graphics& g) override;
    void buttonClicked (juce::Button* button) override;
    void timerCallback() override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;

    virtual void setParentModal (bool shouldBorrowFromParent);
    virtual void show();
    virtual void hide();

    void setFolderRule (FolderRule rule) { folderRule = std::move (rule); }

    juce::TextEditor& getTextEditor() noexcept { return textEditor_; }
    juce::Button& getOkButton() noexcept { return okButton; }
    juce::Button& getCancelButton() noexcept { return cancelButton; }
    TarvikAlertComponent& getAlert() noexcept { return alertComponent_; }
    juce::String getPrompt() const { return titleText_.getText(); }

private:
    void okClicked();
    void refuse (const juce::String& message);

    ArtworkImage background;
    bool parentModal = false;
    juce::Label titleText_ { "titleText_" };
    juce::TextEditor textEditor_ { "textEditor_" };
    Tarvik2StateKickButton okButton { "OK" };
    Tarvik2StateKickButton cancelButton { "CANCEL" };
    TarvikAlertComponent alertComponent_ { "alertComponent_" };
    juce::FileBrowserComponent& browser;
    FolderRule folderRule;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarvikNewFolderComponent)
};
} // namespace osk
