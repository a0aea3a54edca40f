// The save-preset browser: the file browser in save mode, kept to the preset folder tree. SAVE and
// NEW FOLDER are offered only while the browser's folder and the typed name lie inside the tree,
// with every link and dot step followed, and SAVE only for a name that is not a folder. Saving
// appends ".to3p" unless the name ends with it exactly, asks before writing over a preset, and
// makes the saved file the current preset. Beside the listing, the factory library, read-only: a
// click on one of its presets offers that name for the user's copy. Message thread only.
#pragma once

#include "TarvikFactoryList.h"
#include "TarvikFileBrowser.h"
#include "TarvikOskQX3OverwriteComponent2.h"
#include "TarvikOskQX3PresetMenu.h"

#include "core/OSK_QX3AudioProcessor.h"

#include <optional>

namespace osk
{
class TarvikOskQX3PresetBrowser : public TarvikFileBrowser
{
public:
    TarvikOskQX3PresetBrowser (const juce::String& name, const juce::File& folder, const juce::String& pattern,
                               OSK_QX3AudioProcessor& processor, TarvikOskQX3PresetMenu& presetMenu);

    void okClicked() override;
    void cancelClicked() override;
    void timerCallback() override;

    // Where failed writes are told to the user, here and in the overwrite confirmation.
    void setFailureReport (TarvikOskQX3OverwriteComponent::FailureReport report);

    // The file SAVE would write: inside the preset folder tree, named, with the extension. Empty when
    // SAVE must do nothing.
    std::optional<juce::File> chosenPresetFile() const;

    TarvikOskQX3OverwriteComponent2& getOverwriteComponent() noexcept { return overwriteComponent_; }
    TarvikFactoryList& getFactoryList() noexcept { return factoryList; }

private:
    PresetLibrary library() const;
    bool browsesInsideTree() const;
    void save();
    void askToOverwrite (const juce::File& file);

    TarvikOskQX3PresetMenu& presetMenu;
    OSK_QX3AudioProcessor& processor;
    TarvikOskQX3OverwriteComponent2 overwriteComponent_;
    TarvikOskQX3OverwriteComponent::FailureReport failureReport;
    TarvikFactoryList factoryList;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarvikOskQX3PresetBrowser)
};
} // namespace osk
