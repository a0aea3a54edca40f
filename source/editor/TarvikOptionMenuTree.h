// A label that shows one file of a folder tree and, when clicked, pops up every file below the folder
// that matches a wildcard, with one submenu per subfolder at any depth. Files are named as the
// processor stores them: relative to the folder, backslashes between folder names. Nothing outside
// the folder tree is listed. Message thread only.
#pragma once

#include "core/PresetLibrary.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace osk
{
class TarvikOptionMenuTree : public juce::Label
{
public:
    explicit TarvikOptionMenuTree (const juce::String& menuName);

    // These take effect at the next rebuild.
    void setRootFolder (const juce::File& folder);
    void setWildcard (const juce::String& pattern);
    void setShowSubfolders (bool show);

    // A library of items that are not files below the root (presets compiled in): listed in a
    // submenu of its own at the top of the popup, one submenu per folder, numbered after the
    // folder tree's files. Each is named by its stored path, which starts with `prefix` (no folder
    // of that name below the root is listed, so the paths never meet).
    struct FixedItem
    {
        juce::String presetPath; // starts with the prefix
        juce::String folder;     // its submenu in the library's; empty for the library's own menu
        juce::String name;       // as the label shows it
    };
    void setFixedItems (const juce::String& title, const juce::String& prefix, std::vector<FixedItem> fixed);

    // Names the current file (relative to the root folder, or an absolute path inside it), rebuilds
    // the tree and shows the file's name, without notifying listeners. True when the file is listed;
    // otherwise the label shows the name's last part and the selected item stays as it was.
    virtual bool setCurrentName (const juce::String& name);

    // Makes item `itemId` (1 to getNextItemId() - 1) current and shows it, without rebuilding and
    // without notifying listeners. False when there is no such item.
    virtual bool selectItem (int itemId);

    // Step through the items of the last rebuild, wrapping around at either end: the folder tree's
    // files, or the fixed library's when one of those is selected (or the tree has no file).
    bool selectNext();
    bool selectPrevious();

    // Acts on item `itemId` as chosen from the popup. Listeners hear of it when it differs from the
    // previous choice, or when the label showed something else (so choosing the shown file again
    // reloads nothing, unless it was marked). 0 or less (a dismissed menu) and unknown numbers change
    // nothing and give false.
    virtual bool chooseItem (int itemId);

    // Re-reads the tree from disk: items, numbers and menus. True when the current file (or fixed
    // item) is listed. Items are numbered depth-first: a folder's subfolders (sorted by name,
    // ignoring case) before its own files (sorted the same way), so the root folder's files come
    // last; then the fixed items in their given order.
    bool rebuild();

    const juce::File& getRootFolder() const noexcept { return library.getRootFolder(); }
    const juce::String& getCurrentName() const noexcept { return currentName; }
    int getSelectedItemId() const noexcept { return selectedItemId; }
    int getNextItemId() const noexcept { return numItems() + 1; }

    // Of the item numbered index + 1 in the last rebuild; empty for an index out of range.
    juce::String getItemPath (int index) const;     // the full path (a fixed item's stored path)
    juce::String getItemName (int index) const;     // the file name without extension, as the label shows it

    // The popup as the last rebuild made it: the fixed library's submenu and a separator when there
    // is one, then the root folder's submenus, then its files by full name.
    const juce::PopupMenu& getRootMenu() const noexcept { return rootMenu; }

    // Rebuilds and pops up the menu; the choice arrives later, through chooseItem.
    void mouseDown (const juce::MouseEvent& event) override;

protected:
    // The folder tree's paths, confined to it.
    const PresetLibrary& getLibrary() const noexcept { return library; }

private:
    struct Item
    {
        juce::File file;         // none for a fixed item
        juce::String name;       // without extension
        juce::String presetPath; // relative, with backslashes
        bool fixed = false;
    };

    int numItems() const noexcept { return static_cast<int> (items.size()); }
    int numFileItems() const noexcept { return numItems() - static_cast<int> (fixedItems.size()); }
    bool isFixedPath (const juce::String& presetPath) const { return fixedPrefix.isNotEmpty() && presetPath.startsWith (fixedPrefix); }
    juce::PopupMenu buildFixedItems (const juce::String& current, bool& found);
    bool selectStep (int step);
    const Item* findItem (int itemId) const noexcept;
    juce::String currentPresetPath() const;
    juce::PopupMenu buildFolder (const juce::File& folder, const juce::String& presetFolder, const juce::String& current, bool& found);
    juce::Array<juce::File> listedChildren (const juce::File& folder, int whatToFind, const juce::String& pattern) const;
    bool isListed (const juce::File& child) const;
    void chooseShownItem (const std::vector<Item>& shown, int itemId);

    PresetLibrary library;
    juce::String wildcard { "*" };
    bool showSubfolders = true;

    std::vector<Item> items; // item n at n - 1
    juce::PopupMenu rootMenu;

    juce::String fixedTitle, fixedPrefix;
    std::vector<FixedItem> fixedItems;

    juce::String currentName;
    juce::String lastChosenName;
    int selectedItemId = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarvikOptionMenuTree)
};
} // namespace osk
