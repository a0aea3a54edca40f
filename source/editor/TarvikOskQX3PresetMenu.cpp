// The preset menu's preset operations.
#include "TarvikOskQX3PresetMenu.h"

namespace osk
{
namespace
{
constexpr const char* modifiedMark = "*";
} // namespace

TarvikOskQX3PresetMenu::TarvikOskQX3PresetMenu (const juce::String& menuName) : TarvikOptionMenuTree (menuName) {}

bool TarvikOskQX3PresetMenu::setCurrentName (const juce::String& name)
{
    // The tree's version has to run first, because the mark is appended to whatever text it leaves
    // in the menu.
    const auto found = TarvikOptionMenuTree::setCurrentName (name);

    // A name without its file (a fresh slot's "Init.to3p", a deleted preset) cannot match the sound.
    if (! found)
        setText (getText() + modifiedMark, juce::dontSendNotification);

    modified = ! found;
    return found;
}

bool TarvikOskQX3PresetMenu::selectItem (int itemId)
{
    // When the tree refuses the item the flag keeps its value, so a name that was marked still
    // counts as modified.
    if (! TarvikOptionMenuTree::selectItem (itemId))
        return false;

    modified = false;
    return true;
}

bool TarvikOskQX3PresetMenu::chooseItem (int itemId)
{
    if (! TarvikOptionMenuTree::chooseItem (itemId))
        return false;

    modified = false;
    return true;
}

void TarvikOskQX3PresetMenu::markModified()
{
    // The flag decides, not the text. A failed setCurrentName has already appended the mark and
    // set the flag, so a call after it adds no second one.
    if (modified)
        return;

    setText (getText() + modifiedMark, juce::dontSendNotification);
    modified = true;
}

// This can only add the mark: a sound that matches the file again leaves an earlier mark in place,
// and a name without a file changes nothing.
void TarvikOskQX3PresetMenu::checkModified (OSK_QX3AudioProcessor& processor)
{
    const auto file = getLibrary().fileFor (getCurrentName());

    if (! file || ! file->existsAsFile())
        return;

    if (processor.differsFromPatch (getLibrary().read (*file)))
        markModified();
}

int TarvikOskQX3PresetMenu::loadPreset (OSK_QX3AudioProcessor& processor, const juce::String& name)
{
    const auto file = getLibrary().fileFor (name);

    if (! file || ! file->existsAsFile())
        return patch::notAPatch;

    // An unreadable file gives no document, which the processor answers with notAPatch.
    return processor.loadPatch (getLibrary().read (*file), true);
}

juce::Result TarvikOskQX3PresetMenu::savePreset (OSK_QX3AudioProcessor& processor, const juce::String& name)
{
    const auto file = getLibrary().fileFor (name);

    // Unlike loading, saving asks only that the name resolves to a file inside the folder; the
    // file need not exist yet.
    if (! file)
        return juce::Result::fail ("\"" + name + "\"\nis not inside the preset folder, so the preset was not saved.");

    // Taken from the resolved file rather than the given name, so the message and the current name
    // both use the library's form of the path.
    const auto presetPath = getLibrary().presetPathFor (*file);
    const auto document = processor.createPatch (true);

    // The null test must stand first, since the document is dereferenced for the write.
    if (document == nullptr || ! getLibrary().write (*file, *document))
        return juce::Result::fail ("\"" + presetPath + "\"\ncould not be saved. The preset folder may be read-only, "
                                   "or a file or folder of that name may be in the way.");

    setCurrentName (presetPath);
    return juce::Result::ok();
}
} // namespace osk
