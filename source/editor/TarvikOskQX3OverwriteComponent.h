// The confirmation before a preset file is written over: confirmed, it saves the processor's
// current slot into the target file and makes it the current preset. A failed write leaves the old
// file whole and is told to the user through the failure report. Message thread only.
#pragma once

#include "TarvikAlertComponent.h"
#include "TarvikOskQX3PresetMenu.h"

#include "core/OSK_QX3AudioProcessor.h"

#include <functional>

namespace osk
{
class TarvikOskQX3OverwriteComponent : public TarvikAlertComponent
{
public:
    // Shows a message for the user; the editor hands in its message dialog.
    using FailureReport = std::function<void (const juce::String& message)>;

    TarvikOskQX3OverwriteComponent (const juce::String& name, OSK_QX3AudioProcessor& processor, TarvikOskQX3PresetMenu& presetMenu);

    // The file to be written: a preset path, or an absolute path inside the preset folder.
    void setTargetPath (const juce::String& path) { targetPath = path; }
    const juce::String& getTargetPath() const noexcept { return targetPath; }

    void setFailureReport (FailureReport report) { failureReport = std::move (report); }

    void okClicked() override;

protected:
    // Writes the target and, when that worked, names it as the processor's current preset.
    juce::Result writeTarget();
    void reportFailure (const juce::Result& result) const;

private:
    juce::String targetPath;
    OSK_QX3AudioProcessor& processor;
    TarvikOskQX3PresetMenu& presetMenu;
    FailureReport failureReport;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarvikOskQX3OverwriteComponent)
};
} // namespace osk
