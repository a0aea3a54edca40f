// The plug-in's window: a fixed 800 x 450 bitmap panel whose controls are bound to the processor's
// parameters. It follows host automation, program changes and slot switches by polling the
// processor's change flags every 50 ms, and holds no plug-in state of its own, so a host may
// destroy and re-create it at any time. Message thread only.
#pragma once

#include "PanelLayout.h"
#include "Tarvik2StateButton.h"
#include "TarvikAlertComponent.h"
#include "TarvikKnob.h"
#include "TarvikOskKnob.h"
#include "TarvikOskQX3PresetMenu.h"
#include "core/OSK_QX3AudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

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

    explicit OSK_QX3AudioProcessorEditor (OSK_QX3AudioProcessor& owner);
    ~OSK_QX3AudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void timerCallback() override;
    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void labelTextChanged (juce::Label* label) override;

    // Writes the current slot into a preset file; a failure is shown in the editor's message dialog
    // and leaves any existing file as it was. The path is relative to the preset folder.
    bool savePreset (const juce::String& presetPath);

    // The preset-load sequence after a choice in the preset menu or previous/next.
    void loadChosenPreset();

    // The component a layout row names, for tests and the snapshot command.
    juce::Component* findControl (const juce::String& member) const;
    TarvikAlertComponent& getAlert() noexcept { return *alert_; }
    TarvikOskQX3PresetMenu& getPresetMenu() noexcept { return *presetMenu_; }

    static juce::File presetFolder();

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

    template <typename Widget>
    std::unique_ptr<Widget> create (const char* member);

    void setUpButton (TwoFrameButton& button, const panel::Control& control);
    void setUpKnob (TarvikKnob& knob, const panel::Control& control);
    void setUpSelector (TarvikOskKnob& selector, const panel::Control& control);
    void setUpPresetMenu();

    void showCopyDirection (bool slotBActive);
    void updateControlsFromProcessor();
    void refreshPresetLabel();
    void switchSlot (bool toSlotB);
    void copySlot();
    void showNewerVersionMessage();
    float displayedValue (int parameter) const;

    OSK_QX3AudioProcessor& processor;
    juce::LookAndFeel_V3 lookAndFeel;
    ArtworkImage backgroundImage;
    bool presetLabelRefreshPending = false;
    int presetLabelRefreshCount = 0;

    std::unique_ptr<Tarvik2StateKickButton> fileButton_, presetDecButton_, presetIncButton_;
    std::unique_ptr<TarvikOskQX3PresetMenu> presetMenu_;
    std::unique_ptr<Tarvik2StateButton> abButton_;
    std::unique_ptr<Tarvik2StateKickButton> abCopyButton_;
    std::unique_ptr<Tarvik2StateButton> bypassButton_, saturationOnButton_, saturationAutoLevelOnButton_, meqOnButton_, eqpOnButton_, phaseOnButton_;
    std::unique_ptr<TarvikKnob> inputVolKnob_, meqLowPeakKnob_, meqMidDipKnob_, meqHighPeakKnob_, eqpLowBoostKnob_, eqpLowAttenKnob_,
        eqpHighBoostBandwidthKnob_, eqpHighBoostKnob_, eqpHighAttenKnob_, outputVolKnob_;
    std::unique_ptr<TarvikOskKnob> meqLowFreqKnob_, meqMidFreqKnob_, meqHighFreqKnob_, eqpLowFreqKnob_, eqpHighBoostFreqKnob_, eqpHighAttenFreqKnob_;
    std::unique_ptr<TarvikAlertComponent> alert_;
    std::unique_ptr<Tarvik2StateKickButton> aboutShowButton_;

    ArtworkImage copyAToB, copyBToA;
    std::vector<BoundKnob> knobs;     // in the timer's order
    std::vector<BoundSwitch> switches; // likewise

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OSK_QX3AudioProcessorEditor)
};
} // namespace osk
