// The preset name in the editor's top bar: the folder-tree menu of the preset folder with the factory
// library on top, plus reading a preset into the processor, writing the processor's current slot
// into a file, and the "*" mark shown while the sound differs from the preset. Every file goes
// through the preset library, so nothing outside the preset folder tree is read or written; the
// factory presets are never written. Message thread only.
#pragma once

#include "TarvikOptionMenuTree.h"

#include "core/OSK_QX3AudioProcessor.h"

namespace osk
{
class TarvikOskQX3PresetMenu : public TarvikOptionMenuTree
{
public:
    explicit TarvikOskQX3PresetMenu (const juce::String& menuName);

    // As the tree's; a name that is not listed shows with the "*" mark.
    bool setCurrentName (const juce::String& name) override;
    bool selectItem (int itemId) override;
    bool chooseItem (int itemId) override;

    // Appends "*" to the shown name once, until a preset is named, selected or chosen again.
    void markModified();

    // Marks the name when the processor's values differ from those in the current preset file.
    void checkModified (OSK_QX3AudioProcessor& processor);

    // Reads the named preset (a factory preset's path, or a file relative to the preset folder or an
    // absolute path inside it) into the processor: a patch::LoadResult, notAPatch when there is no
    // such preset.
    // The shown and current names stay as they are.
    int loadPreset (OSK_QX3AudioProcessor& processor, const juce::String& name);

    // Writes the processor's current slot as the named preset, creating missing folders, and makes
    // it the current, unmarked name. A failure leaves any previous file and the current name as they
    // were, and its message is for the user.
    juce::Result savePreset (OSK_QX3AudioProcessor& processor, const juce::String& name);

    void setModified (bool isModified) noexcept { modified = isModified; }
    bool isModified() const noexcept { return modified; }

private:
    // The document of a stored preset name: a factory preset's, or the file's inside the folder;
    // null when there is none or it cannot be read.
    std::unique_ptr<juce::XmlElement> documentOf (const juce::String& name) const;

    bool modified = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarvikOskQX3PresetMenu)
};
} // namespace osk
