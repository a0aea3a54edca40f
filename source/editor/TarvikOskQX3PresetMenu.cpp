// The preset menu's preset operations.
#include "TarvikOskQX3PresetMenu.h"

#include "core/FactoryPresets.h"

namespace osk
{
namespace
{
// Goes into the label text only. getCurrentName() stays without it, so checkModified can still
// look the preset up by that name.
constexpr const char* modifiedMark = "*";
} // namespace

TarvikOskQX3PresetMenu::TarvikOskQX3PresetMenu (const juce::String& menuName) : TarvikOptionMenuTree (menuName)
{
    // The order given here fixes the item numbers, since fixed items are numbered as they come,
    // after the folder tree's files.
    std::vector<FixedItem> factory;
    for (const auto& preset : FactoryPresets::all())
        factory.push_back ({ preset.presetPath, preset.folder, preset.name });
    setFixedItems (FactoryPresets::title, FactoryPresets::pathPrefix, std::move (factory));
}

// Factory paths are settled first and never reach the disk: an unknown one gives null instead of
// being tried as a file.
std::unique_ptr<juce::XmlElement> TarvikOskQX3PresetMenu::documentOf (const juce::String& name) const
{
    if (FactoryPresets::isFactoryPath (name))
    {
        const auto* preset = FactoryPresets::find (name);
        return preset != nullptr ? FactoryPresets::document (*preset) : nullptr;
    }

    const auto file = getLibrary().fileFor (name);

    if (! file || ! file->existsAsFile())
        return nullptr;

    return getLibrary().read (*file);
}

bool TarvikOskQX3PresetMenu::setCurrentName (const juce::String& name)
{
    // The tree has just replaced the label text, so any earlier mark is gone. The mark is
    // therefore appended directly below: markModified would skip it if the previous name was
    // already marked.
    const auto found = TarvikOptionMenuTree::setCurrentName (name);

    // A name without its file (a fresh slot's "Init.to3p", a deleted preset) cannot match the sound.
    if (! found)
        setText (getText() + modifiedMark, juce::dontSendNotification);

    modified = ! found;
    return found;
}

bool TarvikOskQX3PresetMenu::selectItem (int itemId)
{
    if (! TarvikOptionMenuTree::selectItem (itemId))
        return false;

    modified = false;
    return true;
}

// A dismissed menu or unknown number returns early, so the mark and the flag stay as they were.
bool TarvikOskQX3PresetMenu::chooseItem (int itemId)
{
    if (! TarvikOptionMenuTree::chooseItem (itemId))
        return false;

    modified = false;
    return true;
}

void TarvikOskQX3PresetMenu::markModified()
{
    // Keeps repeated changes from stacking marks: "Warm" becomes "Warm*", never "Warm**".
    if (modified)
        return;

    setText (getText() + modifiedMark, juce::dontSendNotification);
    modified = true;
}

// Only ever sets the mark. Values that return to the preset's leave it standing until a preset is
// named, selected or chosen.
void TarvikOskQX3PresetMenu::checkModified (OSK_QX3AudioProcessor& processor)
{
    // A preset that cannot be read (gone, or broken) is not compared: its name was marked when it
    // was not listed.
    if (auto document = documentOf (getCurrentName()); document != nullptr && processor.differsFromPatch (std::move (document)))
        markModified();
}

int TarvikOskQX3PresetMenu::loadPreset (OSK_QX3AudioProcessor& processor, const juce::String& name)
{
    auto document = documentOf (name);

    // No document (no such preset, or an unreadable file) is notAPatch, as the processor answers.
    return document != nullptr ? processor.loadPatch (std::move (document), true) : patch::notAPatch;
}

juce::Result TarvikOskQX3PresetMenu::savePreset (OSK_QX3AudioProcessor& processor, const juce::String& name)
{
    if (FactoryPresets::isFactoryPath (name))
        return juce::Result::fail ("\"" + name.fromLastOccurrenceOf ("\\", false, false) + "\"\nis a factory preset, which cannot be changed. "
                                   "Save it under a name of your own.");

    const auto file = getLibrary().fileFor (name);

    if (! file)
        return juce::Result::fail ("\"" + name + "\"\nis not inside the preset folder, so the preset was not saved.");

    // An absolute path is reduced to its stored form, which the failure message and the current
    // name both use.
    const auto presetPath = getLibrary().presetPathFor (*file);
    const auto document = processor.createPatch (true);

    // The null test comes first, so without a document nothing is written.
    if (document == nullptr || ! getLibrary().write (*file, *document))
        return juce::Result::fail ("\"" + presetPath + "\"\ncould not be saved. The preset folder may be read-only, "
                                   "or a file or folder of that name may be in the way.");

    // Must follow the write: the rebuild inside it lists the new file, and being listed is what
    // clears the mark.
    setCurrentName (presetPath);
    return juce::Result::ok();
}
} // namespace osk
