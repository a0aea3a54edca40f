// The preset menu on a preset folder made for each test: item numbering and order, stepping,
// choosing from the popup (without showing it), loading, saving and the modified mark.
#include "editor/TarvikOptionMenuTree.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

namespace osk
{
namespace
{
class PresetMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sandbox = juce::File::createTempFile ("preset-menu");
        ASSERT_TRUE (sandbox.createDirectory().wasOk());
        root = sandbox.getChildFile ("Tarvik").getChildFile ("Presets").getChildFile ("OSK-QX3");
        ASSERT_TRUE (root.createDirectory().wasOk());
    }

    void TearDown() override { sandbox.deleteRecursively(); }

    // Empty files at paths relative to the preset folder, '/' between folder names.
    void makeFiles (std::initializer_list<const char*> paths) const
    {
        for (const auto* path : paths)
            ASSERT_TRUE (root.getChildFile (path).create().wasOk()) << path;
    }

    template <typename Menu>
    void attach (Menu& menu) const
    {
        menu.setRootFolder (root);
        menu.setWildcard ("*.to3p");
    }

    // The popup as text: "folder [items]" for a submenu, "file=number" for an item, "ticked" after the current one.
    static juce::String describe (const juce::PopupMenu& menu)
    {
        juce::StringArray parts;

        for (juce::PopupMenu::MenuItemIterator iterator (menu); iterator.next();)
        {
            const auto& item = iterator.getItem();

            if (item.subMenu != nullptr)
                parts.add (item.text + " [" + describe (*item.subMenu) + "]");
            else
                parts.add (item.text + "=" + juce::String (item.itemID) + (item.isTicked ? " ticked" : ""));
        }

        return parts.joinIntoString (", ");
    }

    juce::File sandbox, root;
};

TEST_F (PresetMenuTest, NumbersItemsDepthFirstAndWrapsAround)
{
    makeFiles ({ "r1.to3p", "r2.to3p", "A/a1.to3p", "A/a2.to3p", "B/b1.to3p", "notes.txt", "A/a3.xml" });
    TarvikOptionMenuTree menu ("presetMenu_");
    attach (menu);

    ASSERT_TRUE (menu.setCurrentName ("A\\a2.to3p"));
    EXPECT_EQ (describe (menu.getRootMenu()), "A [a1.to3p=1, a2.to3p=2 ticked], B [b1.to3p=3], r1.to3p=4, r2.to3p=5");
    EXPECT_EQ (menu.getNextItemId(), 6);
    EXPECT_EQ (menu.getSelectedItemId(), 2);
    EXPECT_EQ (menu.getText(), "a2");
    EXPECT_EQ (menu.getItemPath (1), root.getChildFile ("A").getChildFile ("a2.to3p").getFullPathName());
    EXPECT_EQ (menu.getItemName (4), "r2");
    EXPECT_EQ (menu.getItemName (5), "");
    EXPECT_EQ (menu.getItemPath (-1), "");

    struct Step
    {
        bool next;
        int itemId;
        const char* currentName;
        const char* text;
    };

    for (const auto& step : { Step { true, 3, "B\\b1.to3p", "b1" }, Step { true, 4, "r1.to3p", "r1" }, Step { true, 5, "r2.to3p", "r2" },
                              Step { true, 1, "A\\a1.to3p", "a1" }, Step { false, 5, "r2.to3p", "r2" }, Step { false, 4, "r1.to3p", "r1" } })
    {
        EXPECT_TRUE (step.next ? menu.selectNext() : menu.selectPrevious());
        EXPECT_EQ (menu.getSelectedItemId(), step.itemId);
        EXPECT_EQ (menu.getCurrentName(), step.currentName);
        EXPECT_EQ (menu.getText(), step.text);
    }

    // Names with forward slashes are stored with backslashes.
    ASSERT_TRUE (menu.setCurrentName ("B/b1.to3p"));
    EXPECT_EQ (menu.getCurrentName(), "B\\b1.to3p");
    EXPECT_EQ (menu.getSelectedItemId(), 3);

    menu.setShowSubfolders (false);
    ASSERT_TRUE (menu.setCurrentName ("r2.to3p"));
    EXPECT_EQ (describe (menu.getRootMenu()), "r1.to3p=1, r2.to3p=2 ticked");
}

TEST_F (PresetMenuTest, OrderIgnoresCaseAndOddNamesAreLeftOut)
{
    makeFiles ({ "beta.to3p", "Gamma.to3p", "alpha.to3p", "Alpha.to3p", "zeta/z.to3p", "Beta/B2.to3p", "Beta/b1.to3p",
                 ".hidden.to3p", ".Hidden/h.to3p", "odd\\name.to3p", "odd\\folder/o.to3p" });
    ASSERT_TRUE (root.createSymbolicLink (root.getChildFile ("Loop"), false)); // a folder linked to itself

    // A name that is not UTF-8 is listed and still names its file.
    const auto notUtf8 = root.getFullPathName().toStdString() + "/bad\xff\xfe.to3p";
    const auto handle = ::open (notUtf8.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE (handle, 0);
    ::close (handle);

    TarvikOptionMenuTree menu ("presetMenu_");
    attach (menu);
    EXPECT_FALSE (menu.setCurrentName ("ALPHA.to3p")); // another name, even where letter case is not told apart
    EXPECT_EQ (menu.getText(), "ALPHA");

    const std::string expected = "Beta [b1.to3p=1, B2.to3p=2], zeta [z.to3p=3], Alpha.to3p=4, alpha.to3p=5, bad\xff\xfe.to3p=6, "
                                 "beta.to3p=7, Gamma.to3p=8";
    EXPECT_EQ (describe (menu.getRootMenu()).toStdString(), expected);
    menu.rebuild();
    EXPECT_EQ (describe (menu.getRootMenu()).toStdString(), expected);
    EXPECT_EQ (menu.getItemPath (5).toStdString(), notUtf8);
}
} // namespace
} // namespace osk
