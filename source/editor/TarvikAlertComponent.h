// The editor's own message dialog: a bitmap panel with an icon, a centred message and one or two
// buttons, modal while shown. Nested in another overlay it borrows that overlay's modal state and
// gives it back when it closes.
#pragma once

#include "ArtworkImages.h"
#include "Tarvik2StateButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace osk
{
class TarvikAlertComponent : public juce::Component, public juce::Button::Listener
{
public:
    enum IconKind
    {
        warningIcon = 1,
        smileIcon = 3,
        sadIcon = 4
    };

    // Bitmap codes of the overlay buttons' captions.
    enum ButtonImage
    {
        okImage = 1,
        cancelImage = 3,
        saveImage = 5,
        newFolderImage = 8
    };

    explicit TarvikAlertComponent (const juce::String& name);
    ~TarvikAlertComponent() override;

    void paint (juce::Graphics& g) override;
    void buttonClicked (juce::Button* button) override;

    virtual void setMessage (const juce::String& text);
    // Ignored unless buttonCount is 1 or 2.
    virtual void show (int buttonCount, int kind);
    virtual void hide();
    virtual void okClicked();
    virtual void cancelClicked();
    virtual void setParentModal (bool shouldBorrowFromParent);

    juce::String getMessage() const { return titleText_.getText(); }
    int getIconKind() const noexcept { return iconKind; }
    juce::Button& getOkButton() noexcept { return okButton; }
    juce::Button& getCancelButton() noexcept { return cancelButton; }

    static ArtworkImage buttonImage (int code);
    static ArtworkImage iconImage (int kind);

protected:
    // The modal hand-over shared by every overlay.
    void enterModalFromParent();
    void returnModalToParent();

    ArtworkImage background;
    ArtworkImage icon;
    bool parentModal = false;
    int iconKind = warningIcon;
    int okButtonImageCode = okImage;
    int cancelButtonImageCode = cancelImage;
    juce::Label titleText_ { "titleText_" };
    Tarvik2StateKickButton okButton { "OK" };
    Tarvik2StateKickButton cancelButton { "CANCEL" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarvikAlertComponent)
};
} // namespace osk
