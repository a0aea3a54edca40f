// The plug-in's window: an 800 x 450 bitmap panel whose controls are bound to the processor's
// parameters. It follows host automation, program changes and slot switches by polling the
// processor's change flags every 50 ms, and holds no plug-in state of its own, so a host may
// destroy and re-create it at any time. Whatever size or scale the host gives the window, the panel
// is drawn into it by one transform, centred on its enamel; the user's zoom (a right-click on the
// panel) sets the size the window asks for. Every edit is one host gesture. Message thread only.
#pragma once

#include "DesktopOpener.h"
#include "panel/PanelLayout.h"
#include "PanelSurface.h"
#include "Tarvik2StateButton.h"
#include "TarvikAlertComponent.h"
#include "TarvikKnob.h"
#include "ResponseView.h"
#include "TarvikLookAndFeel.h"
#include "TarvikOskKnob.h"
#include "TarvikOskQX3OverwriteComponent.h"
#include "TarvikOskQX3PresetBrowser.h"
#include "TarvikOskQX3PresetMenu.h"
#include "TarvikSplashScreen.h"
#include "UserSettings.h"
#include "ValueReadout.h"
#include "core/OSK_QX3AudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <vector>

namespace osk
{
class OSK_QX3AudioProcessorEditor : public juce::AudioProcessorEditor,
                                    public juce::Timer,
                                    public juce::Button::Listener,
                                    public juce::Slider::Listener,
                                    public juce::Label::Listener
{
public:
    static constexpr int timerIntervalMs = 50;
    static constexpr int presetLabelRefreshTicks = 3;

    // The option menu behind the File button, by item number.
    enum OptionItem
    {
        savePresetItem = 1,
        savePresetAsItem = 2,
        userManualItem = 3,
        websiteItem = 4
    };

    explicit OSK_QX3AudioProcessorEditor (OSK_QX3AudioProcessor& owner);
    ~OSK_QX3AudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;
    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;
    void labelTextChanged (juce::Label* label) override;

    // The panel's mouse events, nested ones included: the knob readout and the zoom menu.
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    // The zoom in per cent (one of UserSettings::zoomSteps): the window asks the host for the
    // panel's size at that zoom, and the choice is kept for every new editor.
    int getZoom() const noexcept { return zoom; }
    void setZoom (int percent);

    // The panel's right-click menu: the zoom steps, then the processing plan ("Standard", "High")
    // and "High when the host renders offline", which the processor's state keeps. An item's ID
    // chosen from it goes to choosePanelMenuItem.
    juce::PopupMenu createPanelMenu() const;
    void choosePanelMenuItem (int itemId);

    // The response view below the panel: the window grows by its height at the zoom. `remember`
    // keeps the choice for every new editor, as the menu does.
    bool isShowingResponse() const noexcept { return showResponse; }
    void setShowResponse (bool show, bool remember);
    const ResponseView& getResponseView() const noexcept { return responseView; }
    ResponseView& getResponseView() noexcept { return responseView; }

    // Writes the current slot into a preset file; a failure is shown in the editor's message dialog
    // and leaves any existing file as it was. The path is relative to the preset folder.
    bool savePreset (const juce::String& presetPath);

    // The preset-load sequence after a choice in the preset menu or previous/next.
    void loadChosenPreset();

    // The option menu as the File button shows it, and what a choice from it does (0: dismissed).
    juce::PopupMenu createOptionMenu() const;
    void optionAction (int item);

    // The about panel with the version, as the logo's hot spot shows it.
    void showAbout();

    // A message for the user in the editor's own dialog, with one button.
    void showMessage (const juce::String& text, int iconKind);

    // The component of a layout row, for tests and the snapshot command.
    juce::Component* findControl (panel::ControlId id) const;
    PanelSurface& getPanel() noexcept { return panel; }
    const ValueReadout& getValueReadout() const noexcept { return readout; }
    TarvikAlertComponent& getAlert() noexcept { return *alert_; }
    TarvikOskQX3PresetMenu& getPresetMenu() noexcept { return presetMenu(); }
    TarvikOskQX3PresetBrowser& getSavePresetBrowser() noexcept { return *savePresetBrowser_; }
    TarvikOskQX3OverwriteComponent& getOverwriteComponent() noexcept { return *overwritePresetComponent_; }
    TarvikSplashScreen& getAboutPanel() noexcept { return *aboutContainer_; }

    static juce::File presetFolder();
    // The documents folder, then "Tarvik", "User Manuals", "OSK-QX3 Manual.pdf".
    static juce::File userManual();
    // The product's version as the about panel shows it.
    static juce::String versionText();

private:
    struct BoundKnob
    {
        TarvikKnob* knob;
        int parameter;
    };

    struct BoundSwitch
    {
        Tarvik2StateButton* button;
        int parameter;
    };

    // The control of a layout row, made, set up and bound to its parameter.
    std::unique_ptr<juce::Component> makeControl (const panel::Control& row);
    juce::Component& controlOf (panel::ControlId id) const { return *controls[static_cast<std::size_t> (id)]; }
    TarvikOskQX3PresetMenu& presetMenu() const { return static_cast<TarvikOskQX3PresetMenu&> (controlOf (panel::ControlId::presetMenu)); }
    Tarvik2StateButton& abButton() const { return static_cast<Tarvik2StateButton&> (controlOf (panel::ControlId::abButton)); }

    // Host gestures, counted per parameter so nested starts (a wheel movement still open when A/B
    // re-sends its values, a screen reader's change inside a drag) make one.
    void beginEdit (int parameter);
    void endEdit (int parameter);
    int parameterOf (const juce::Slider* slider) const;
    void showPanelMenu();
    juce::Rectangle<int> zoomedSize() const;
    int unitsHigh() const noexcept;
    void followResponse();

    void setUpButton (TwoFrameButton& button, const panel::Control& control);
    void setUpKnob (TarvikKnob& knob, const panel::Control& control);
    void setUpSelector (TarvikOskKnob& selector, const panel::Control& control);
    void setUpPresetMenu (TarvikOskQX3PresetMenu& menu, const panel::Control& control);
    void setUpOverlays();

    void showCopyDirection (bool slotBActive);
    void updateControlsFromProcessor();
    void refreshPresetLabel();
    void switchSlot (bool toSlotB);
    void copySlot();
    void showNewerVersionMessage();
    void showOptionMenu();
    void savePresetOverCurrent();
    void showSaveBrowser();
    bool makePresetFolder();
    void openUserManual();
    float displayedValue (int parameter) const;

    OSK_QX3AudioProcessor& processor;
    TarvikLookAndFeel lookAndFeel;
    ResponseView responseView { lookAndFeel };
    bool showResponse = false;
    PanelSurface panel;
    ValueReadout readout;
    UserSettings settings;
    int zoom = UserSettings::defaultZoom;
    std::array<int, numParameters> editDepth {};
    bool presetLabelRefreshPending = false;
    int presetLabelRefreshCount = 0;

    // Every control of the layout, in its rows' order (later ones lie above earlier ones).
    std::array<std::unique_ptr<juce::Component>, panel::controls.size()> controls;
    std::unique_ptr<TarvikOskQX3PresetBrowser> savePresetBrowser_;
    std::unique_ptr<TarvikOskQX3OverwriteComponent> overwritePresetComponent_;
    std::unique_ptr<TarvikAlertComponent> alert_;
    std::unique_ptr<TarvikSplashScreen> aboutContainer_;

    ArtworkImage copyAToB, copyBToA;
    std::vector<BoundKnob> knobs;     // knobs and selectors, in the layout's order
    std::vector<BoundSwitch> switches; // the toggles bound to a parameter, likewise
    DesktopOpener desktop;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OSK_QX3AudioProcessorEditor)
};
} // namespace osk
