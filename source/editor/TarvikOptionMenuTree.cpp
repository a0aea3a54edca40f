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

void TarvikOptionMenuTree::setFixedItems (const juce::String& title, const juce::String& prefix, std::vector<FixedItem> fixed)
{
    fixedTitle = title;
    fixedPrefix = prefix;
    fixedItems = std::move (fixed);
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
    return selectStep (1);
}

bool TarvikOptionMenuTree::selectPrevious()
{
    return selectStep (-1);
}

// Within the files, or within the fixed library when a fixed item is selected or there is no file.
// A selection left over from a larger tree steps to an end rather than to nothing.
bool TarvikOptionMenuTree::selectStep (int step)
{
    const auto* selected = findItem (selectedItemId);
    const bool inFixed = (selected != nullptr && selected->fixed) || numFileItems() == 0;
    const int first = inFixed ? numFileItems() + 1 : 1;
    const int last = inFixed ? numItems() : numFileItems();

    if (last < first)
        return false;

    if (selectedItemId < first || selectedItemId > last)
        return selectItem (step > 0 ? first : last);

    const int next = selectedItemId + step;
    return selectItem (next > last ? first : (next < first ? last : next));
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
    const auto current = currentPresetPath();
    rootMenu = buildFolder (getRootFolder(), {}, current, found);

    if (fixedItems.empty())
        return found;

    // The library on top, then what the folder tree gave.
    const auto folderTree = rootMenu;
    const bool fileFound = found;
    rootMenu = {};
    const auto fixedMenu = buildFixedItems (current, found);
    rootMenu.addSubMenu (fixedTitle, fixedMenu, true, nullptr, found && ! fileFound); // ticked when it holds the current item
    rootMenu.addSeparator();

    for (juce::PopupMenu::MenuItemIterator it (folderTree); it.next();)
        rootMenu.addItem (it.getItem());

    return found;
}

juce::PopupMenu TarvikOptionMenuTree::buildFixedItems (const juce::String& current, bool& found)
{
    juce::PopupMenu menu;

    struct Folder
    {
        juce::String name;
        juce::PopupMenu menu;
        bool holdsCurrent = false;
    };
    std::vector<Folder> folders; // in the order first met

    for (const auto& fixed : fixedItems)
    {
        const auto itemId = getNextItemId();
        const auto isCurrent = fixed.presetPath == current;

        if (isCurrent)
        {
            found = true;
            selectedItemId = itemId;
        }

        items.push_back ({ {}, fixed.name, fixed.presetPath, true });

        if (fixed.folder.isEmpty())
        {
            menu.addItem (itemId, fixed.name, true, isCurrent);
            continue;
        }

        auto folder = std::find_if (folders.begin(), folders.end(), [&] (const Folder& f) { return f.name == fixed.folder; });
        if (folder == folders.end())
            folder = folders.insert (folders.end(), { fixed.folder, {} });
        folder->menu.addItem (itemId, fixed.name, true, isCurrent);
        folder->holdsCurrent = folder->holdsCurrent || isCurrent;
    }

    for (const auto& folder : folders)
        menu.addSubMenu (folder.name, folder.menu, true, nullptr, folder.holdsCurrent); // ticked on the way to the current item

    return menu;
}

juce::String TarvikOptionMenuTree::getItemPath (int index) const
{
    const auto* item = findItem (index + 1);
    return item == nullptr ? juce::String() : (item->fixed ? item->presetPath : item->file.getFullPathName());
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
    if (isFixedPath (currentName))
        return currentName;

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
            if (const auto below = presetFolder + subfolder.getFileName() + "\\"; ! isFixedPath (below))
                menu.addSubMenu (subfolder.getFileName(), buildFolder (subfolder, below, current, found));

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
