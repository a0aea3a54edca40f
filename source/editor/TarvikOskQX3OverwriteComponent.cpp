// The overwrite confirmation.
#include "TarvikOskQX3OverwriteComponent.h"

namespace osk
{
TarvikOskQX3OverwriteComponent::TarvikOskQX3OverwriteComponent (const juce::String& name, OSK_QX3AudioProcessor& owner,
                                                                TarvikOskQX3PresetMenu& menu)
    : TarvikAlertComponent (name), processor (owner), presetMenu (menu)
{
    setMessage ({});
}

// The dialog closes whether or not the write worked, so the result is kept in a local until it can
// be reported.
void TarvikOskQX3OverwriteComponent::okClicked()
{
    const auto result = writeTarget();
    // Closed first: a message shown now must be the foremost modal overlay.
    hide();
    reportFailure (result);
}

juce::Result TarvikOskQX3OverwriteComponent::writeTarget()
{
    const auto result = presetMenu.savePreset (processor, targetPath);

    // The name is taken from the menu because targetPath may be absolute. After a failed write the
    // processor keeps its previous preset name.
    if (result.wasOk())
        processor.setCurrentPresetName (presetMenu.getCurrentName());

    processor.updateHostDisplay();
    return result;
}

void TarvikOskQX3OverwriteComponent::reportFailure (const juce::Result& result) const
{
    // The report is optional, and calling an empty std::function would throw.
    if (result.failed() && failureReport)
        failureReport (result.getErrorMessage());
}
} // namespace osk
