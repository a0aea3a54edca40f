// The folder-tree menu label.
#include "TarvikOptionMenuTree.h"

#include <algorithm>

namespace osk
{
namespace
{
// Listing order is the file system's own (arbitrary on Linux): sorting keeps the menus and the
// previous/next order the same from one rebuild to the next. Names equal but for case are ordered
// case-sensitively so that they too keep their places.
bool precedes (const juce::File& a, const juce::File& b)
{
    const auto first = a.getFileName();
    const auto second = b.getFileName();
    const auto ignoringCase = first.compareIgnoreCase (second);
    return ignoringCase != 0 ? ignoringCase < 0 : first.compare (second) < 0;
}

// The name's last part without its extension: what the label shows for a file that is not listed.
juce::String shownNameOf (const juce::String& presetPath)
{
    const auto fileName = presetPath.fromLastOccurrenceOf ("\\", false, false);
    return fileName.containsChar ('.') ? fileName.upToLastOccurrenceOf (".", false, false) : fileName;
}
} // namespace

TarvikOptionMenuTree::TarvikOptionMenuTree (const juce::String& menuName) : juce::Label (menuName)
{
    setEditable (false, false, false);
    setJustificationType (juce::Justification::centred);
    setColour (juce::Label::textColourId, juce::Colour (0xffffffff));
}

void TarvikOptionMenuTree::setRootFolder (const juce::File& folder)
{
    library = PresetLibrary (folder);
}

void TarvikOptionMenuTree::setWildcard (const juce::String& pattern)
{
    wildcard = pattern;
}

void TarvikOptionMenuTree::setShowSubfolders (bool show)
{
    showSubfolders = show;
}

bool TarvikOptionMenuTree::setCurrentName (const juce::String& name)
{
    currentName = name.replaceCharacter ('/', '\\');
    const auto found = rebuild();
    const auto* item = found ? findItem (selectedItemId) : nullptr;
    setText (item != nullptr ? item->name : shownNameOf (currentName), juce::dontSendNotification);
    return found;
}

bool TarvikOptionMenuTree::selectItem (int itemId)
{
    const auto* item = findItem (itemId);

    if (item == nullptr)
        return false;

    selectedItemId = itemId;
    currentName = item->presetPath;
    setText (item->name, juce::dontSendNotification);
    return true;
}

bool TarvikOptionMenuTree::selectNext()
{
    return selectItem (selectedItemId < numItems() ? selectedItemId + 1 : 1);
}

bool TarvikOptionMenuTree::selectPrevious()
{
    // A selection left over from a larger tree steps to the last item rather than to nothing.
    return selectItem (selectedItemId > 1 && selectedItemId <= numItems() ? selectedItemId - 1 : numItems());
}

bool TarvikOptionMenuTree::chooseItem (int itemId)
{
    const auto* item = findItem (itemId);

    if (item == nullptr)
        return false;

    // Copies: the listeners may rebuild the tree.
    const auto name = item->name;
    selectedItemId = itemId;
    currentName = item->presetPath;

    if (currentName != lastChosenName)
    {
        // The listeners load the chosen file before the label shows it.
        callChangeListeners();
        lastChosenName = currentName;
        setText (name, juce::dontSendNotification);
    }
    else
    {
        // Label only notifies when its text changes: a reload happens only when it showed something else.
        setText (name, juce::sendNotificationSync);
    }

    return true;
}

bool TarvikOptionMenuTree::rebuild()
{
    items.clear();
    auto found = false;
    rootMenu = buildFolder (getRootFolder(), {}, currentPresetPath(), found);
    return found;
}

juce::String TarvikOptionMenuTree::getItemPath (int index) const
{
    const auto* item = findItem (index + 1);
    return item != nullptr ? item->file.getFullPathName() : juce::String();
}

juce::String TarvikOptionMenuTree::getItemName (int index) const
{
    const auto* item = findItem (index + 1);
    return item != nullptr ? item->name : juce::String();
}

void TarvikOptionMenuTree::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isPopupMenu())
        return; // the panel's zoom menu

    rebuild();

    // Shown asynchronously: the editor may be closed while the menu is open. The items shown go with
    // the menu, so that a rebuild in the meantime cannot turn a choice into another file.
    rootMenu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                            [menu = juce::Component::SafePointer<TarvikOptionMenuTree> (this), shown = items] (int itemId)
                            {
                                if (menu != nullptr)
                                    menu->chooseShownItem (shown, itemId);
                            });
}

void TarvikOptionMenuTree::chooseShownItem (const std::vector<Item>& shown, int itemId)
{
    if (itemId < 1 || itemId > static_cast<int> (shown.size()))
        return;

    const auto& presetPath = shown[static_cast<std::size_t> (itemId - 1)].presetPath;
    const auto listed = std::find_if (items.begin(), items.end(), [&presetPath] (const Item& item) { return item.presetPath == presetPath; });

    if (listed != items.end())
        chooseItem (static_cast<int> (listed - items.begin()) + 1);
}

const TarvikOptionMenuTree::Item* TarvikOptionMenuTree::findItem (int itemId) const noexcept
{
    return itemId >= 1 && itemId <= numItems() ? &items[static_cast<std::size_t> (itemId - 1)] : nullptr;
}

juce::String TarvikOptionMenuTree::currentPresetPath() const
{
    // An absolute name inside the tree, or one with dot steps, is compared in its stored form.
    const auto file = library.fileFor (currentName);
    return file ? library.presetPathFor (*file) : juce::String();
}

juce::PopupMenu TarvikOptionMenuTree::buildFolder (const juce::File& folder, const juce::String& presetFolder,
                                                   const juce::String& current, bool& found)
{
    juce::PopupMenu menu;

    if (showSubfolders)
        for (const auto& subfolder : listedChildren (folder, juce::File::findDirectories, "*"))
            menu.addSubMenu (subfolder.getFileName(),
                             buildFolder (subfolder, presetFolder + subfolder.getFileName() + "\\", current, found));

    for (const auto& file : listedChildren (folder, juce::File::findFiles, wildcard))
    {
        const auto itemId = getNextItemId();
        const auto presetPath = presetFolder + file.getFileName();
        const auto isCurrent = presetPath == current; // exact: a name differing in case is another file

        if (isCurrent)
        {
            found = true;
            selectedItemId = itemId;
        }

        menu.addItem (itemId, file.getFileName(), true, isCurrent);
        items.push_back ({ file, file.getFileNameWithoutExtension(), presetPath });
    }

    return menu;
}

juce::Array<juce::File> TarvikOptionMenuTree::listedChildren (const juce::File& folder, int whatToFind, const juce::String& pattern) const
{
    juce::Array<juce::File> children;

    for (const auto& child : folder.findChildFiles (whatToFind | juce::File::ignoreHiddenFiles, false, pattern))
        if (isListed (child))
            children.add (child);

    std::sort (children.begin(), children.end(), precedes);
    return children;
}

bool TarvikOptionMenuTree::isListed (const juce::File& child) const
{
    // A backslash inside a name would read back as a folder step; a linked folder could lead out of
    // the tree or round in a circle; a linked file outside the tree would not be read anyway.
    if (child.getFileName().containsChar ('\\'))
        return false;

    if (child.isDirectory() && child.isSymbolicLink())
        return false;

    return library.contains (child);
}
} // namespace osk
