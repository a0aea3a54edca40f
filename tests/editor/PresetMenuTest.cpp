// The preset menu on a preset folder made for each test: item numbering and order, stepping,
// choosing from the popup (without showing it), loading, saving and the modified mark.
#include "core/PresetLibrary.h"
#include "editor/TarvikOskQX3PresetMenu.h"

#include <gtest/gtest.h>

#include "UnwritableFolder.h"

#include <functional>
#include <initializer_list>
#include <memory>

namespace osk
{
namespace
{
// The two values differ, so reading inputVolIndex back from a processor tells a preset that was
// applied (0.8) from one that was refused (0.5).
constexpr float presetInputVol = 0.8f; // what the test presets hold
constexpr float defaultInputVol = 0.5f;

// Records what the editor would load: the menu's current name each time it hears of a choice.
struct ChoiceListener : public juce::Label::Listener
{
    // Holds the menu by reference and unregisters in the destructor, so the listener must be
    // declared after its menu to be destroyed before it.
    explicit ChoiceListener (TarvikOptionMenuTree& menuToHear) : menu (menuToHear) { menu.addListener (this); }
    ~ChoiceListener() override { menu.removeListener (this); }

    // The name is read at the moment of the call, so the menu must already have changed its
    // current name when it notifies. Two notifications for one choice would show up as two
    // entries.
    void labelTextChanged (juce::Label*) override { loaded.add (menu.getCurrentName()); }

    TarvikOptionMenuTree& menu;
    juce::StringArray loaded;
};

// GoogleTest builds a new fixture for each test, so each one starts with an empty preset folder of
// its own and no files carry over.
class PresetMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // createTempFile only picks an unused name in the system's temp folder; the directory
        // itself has to be made afterwards.
        sandbox = juce::File::createTempFile ("preset-menu");
        ASSERT_TRUE (sandbox.createDirectory().wasOk());
        // The preset folder lies three levels below the sandbox. Tests rely on that depth:
        // "../../../Elsewhere" from root is the sandbox's own Elsewhere folder, so even paths that
        // climb out stay inside what TearDown deletes.
        root = PresetLibrary::defaultFolderIn (sandbox);
        ASSERT_TRUE (root.createDirectory().wasOk());
    }

    // Symbolic links are not followed by default, so a link is removed as a link and a folder
    // linked to itself cannot trap the deletion.
    void TearDown() override { sandbox.deleteRecursively(); }

    // Empty files at paths relative to the preset folder, '/' between folder names.
    void makeFiles (std::initializer_list<const char*> paths) const
    {
        // create() also makes the missing parent folders. A failed ASSERT returns from this helper
        // alone; the calling test records the failure but runs on.
        for (const auto* path : paths)
            ASSERT_TRUE (root.getChildFile (path).create().wasOk()) << path;
    }

    void attach (TarvikOptionMenuTree& menu) const
    {
        menu.setRootFolder (root);
        menu.setWildcard (PresetLibrary::wildcard);
    }

    // A preset file as the processor writes it, holding presetInputVol, with the given product and version.
    void writePreset (const char* path, const char* productId = "com.tarvik.OSK-QX3", const char* version = "1.0") const
    {
        // A processor of its own keeps the one under test untouched. The parameter has to be set
        // before createPatch, which takes the document from the processor's current state.
        OSK_QX3AudioProcessor source;
        source.setParameterNotifyingHost (inputVolIndex, presetInputVol);
        const auto document = source.createPatch (true);
        auto* properties = document->getChildByName ("Properties");
        // Product and version are overwritten in the finished document, so a foreign or newer
        // preset differs from a normal one in these attributes alone.
        properties->setAttribute ("deviceProductID", productId);
        properties->setAttribute ("presetVersion", version);

        // The path may climb with "..", which getChildFile resolves; that is how tests put valid
        // presets beside the preset folder. Creating the file first makes its parent folders,
        // which must exist before the document is written.
        const auto file = root.getChildFile (path);
        ASSERT_TRUE (file.create().wasOk()) << path;
        ASSERT_TRUE (document->writeTo (file)) << path;
    }

    // A file that cannot be read gives an empty block, so comparing before and after also notices
    // a file that has disappeared.
    static juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return bytes;
    }

    // The popup as text: "folder [items]" for a submenu, "file=number" for an item, "ticked" after the
    // current one, "-" for a separator. The factory library's submenu on top of the preset menu's and
    // the separator below it are left out unless asked for.
    static juce::String describe (const juce::PopupMenu& menu, bool withFactory = false)
    {
        juce::StringArray parts;

        // The iterator stays on one menu level; deeper levels come from the recursive call below.
        // The order of the parts is therefore the order in which the popup shows them.
        for (juce::PopupMenu::MenuItemIterator iterator (menu); iterator.next();)
        {
            const auto& item = iterator.getItem();

            // Nested calls pass true, so leaving out the factory part can happen at the outermost
            // level only. A folder A with two files, the second current, becomes "A [a1.to3p=1,
            // a2.to3p=2 ticked]".
            if (item.subMenu != nullptr)
                parts.add (item.text + (item.isTicked ? " ticked" : "") + " [" + describe (*item.subMenu, true) + "]");
            else if (item.isSeparator)
                parts.add ("-");
            else
                parts.add (item.text + "=" + juce::String (item.itemID) + (item.isTicked ? " ticked" : ""));
        }

        // Both conditions are needed: a user's folder whose name starts with "Factory" is kept
        // unless a separator follows it. startsWith also matches "Factory ticked [...]", the form
        // when a factory preset is current.
        if (! withFactory && parts.size() >= 2 && parts[0].startsWith ("Factory") && parts[1] == "-")
            parts.removeRange (0, 2);

        return parts.joinIntoString (", ");
    }

    juce::File sandbox, root;
};

// Folders come before files on each level, and numbers run from 1 through each folder's contents
// before going on, so A takes 1 and 2, B takes 3 and the root files 4 and 5.
TEST_F (PresetMenuTest, NumbersItemsDepthFirstAndWrapsAround)
{
    // The last two do not match the wildcard and must not use up a number: with a3.xml counted, b1
    // would be 4 instead of 3.
    makeFiles ({ "r1.to3p", "r2.to3p", "A/a1.to3p", "A/a2.to3p", "B/b1.to3p", "notes.txt", "A/a3.xml" });
    TarvikOptionMenuTree menu ("Preset");
    attach (menu);

    ASSERT_TRUE (menu.setCurrentName ("A\\a2.to3p"));
    EXPECT_EQ (describe (menu.getRootMenu()), "A [a1.to3p=1, a2.to3p=2 ticked], B [b1.to3p=3], r1.to3p=4, r2.to3p=5");
    EXPECT_EQ (menu.getNextItemId(), 6);
    EXPECT_EQ (menu.getSelectedItemId(), 2);
    EXPECT_EQ (menu.getText(), "a2");
    // getItemPath and getItemName take an index from 0, while item numbers start at 1: index 1 is
    // item 2, a2. Indexes outside the list, here 5 and -1, give an empty string.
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

    // Each step starts where the one before ended. From item 2 the arrows go 3, 4, 5 and wrap to
    // 1; then back from 1 to 5 and on to 4.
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

    // Without subfolders the numbering starts over with the root files, so r2 goes from 5 to 2.
    menu.setShowSubfolders (false);
    ASSERT_TRUE (menu.setCurrentName ("r2.to3p"));
    EXPECT_EQ (describe (menu.getRootMenu()), "r1.to3p=1, r2.to3p=2 ticked");
}

TEST_F (PresetMenuTest, OrderIgnoresCaseAndOddNamesAreLeftOut)
{
    // Left out are names starting with a dot and names containing a backslash. Current names use
    // the backslash between folders, so "odd\name.to3p" would read as name.to3p in a folder odd.
    makeFiles ({ "beta.to3p", "Gamma.to3p", "alpha.to3p", "Alpha.to3p", "zeta/z.to3p", "Beta/B2.to3p", "Beta/b1.to3p",
                 ".hidden.to3p", ".Hidden/h.to3p", "odd\\name.to3p", "odd\\folder/o.to3p" });
    // Following this link while listing would lead into the same folder again and again. It must
    // not appear in the menu either.
    ASSERT_TRUE (root.createSymbolicLink (root.getChildFile ("Loop"), false)); // a folder linked to itself

    // A name that is not UTF-8 is listed and still names its file.
    const auto notUtf8 = root.getFullPathName().toStdString() + "/bad\xff\xfe.to3p";
    // The plain system call puts the exact bytes on disk. 0xff and 0xfe occur in no valid UTF-8
    // text, so the name tests that listing a file does not alter what it cannot decode.
    const auto handle = ::open (notUtf8.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE (handle, 0);
    ::close (handle);

    TarvikOptionMenuTree menu ("Preset");
    attach (menu);
    // A name that is not listed returns false but is shown all the same, without its extension.
    EXPECT_FALSE (menu.setCurrentName ("ALPHA.to3p")); // another name, even where letter case is not told apart
    EXPECT_EQ (menu.getText(), "ALPHA");

    // Names differing only in case keep a fixed order, Alpha before alpha. The comparison is made
    // on std::string so that the two odd bytes have to match exactly.
    const std::string expected = "Beta [b1.to3p=1, B2.to3p=2], zeta [z.to3p=3], Alpha.to3p=4, alpha.to3p=5, bad\xff\xfe.to3p=6, "
                                 "beta.to3p=7, Gamma.to3p=8";
    EXPECT_EQ (describe (menu.getRootMenu()).toStdString(), expected);
    // Listing the folder a second time must give the same numbers, or an item number would come to
    // mean another file.
    menu.rebuild();
    EXPECT_EQ (describe (menu.getRootMenu()).toStdString(), expected);
    EXPECT_EQ (menu.getItemPath (5).toStdString(), notUtf8);
}
TEST_F (PresetMenuTest, LoadsPresetsThroughTheProcessor)
{
    writePreset ("Loud.to3p");
    writePreset ("Vintage/Warm.to3p");
    writePreset ("Future.to3p", "com.tarvik.OSK-QX3", "1.1");
    writePreset ("Other.to3p", "com.tarvik.osk-qx3"); // another product, if only by letter case
    // Three things that are no patch: XML cut off in the middle, text that is not XML, and a
    // folder bearing a preset's extension.
    ASSERT_TRUE (root.getChildFile ("Broken.to3p").replaceWithText ("<tarvikPatch><Properties"));
    ASSERT_TRUE (root.getChildFile ("Words.to3p").replaceWithText ("just some words"));
    ASSERT_TRUE (root.getChildFile ("Folder.to3p").createDirectory().wasOk());

    struct Case
    {
        juce::String name;
        int result;
    };

    // A preset can be named by its path relative to the folder or by its full path. A newer
    // version is applied but reported with its own result; another product, unreadable content, a
    // missing file, a folder and an empty name are refused.
    for (const auto& test : { Case { "Loud.to3p", patch::presetLoaded }, Case { "Vintage\\Warm.to3p", patch::presetLoaded },
                              Case { root.getChildFile ("Loud.to3p").getFullPathName(), patch::presetLoaded },
                              Case { "Future.to3p", patch::newerPresetLoaded }, Case { "Other.to3p", patch::otherProduct },
                              Case { "Broken.to3p", patch::notAPatch }, Case { "Words.to3p", patch::notAPatch },
                              Case { "Missing.to3p", patch::notAPatch }, Case { "Folder.to3p", patch::notAPatch }, Case { "", patch::notAPatch } })
    {
        // A new processor for each case, so a value applied by an earlier preset cannot pass for
        // the result of this one.
        OSK_QX3AudioProcessor processor;
        TarvikOskQX3PresetMenu menu ("Preset");
        attach (menu);
        menu.setCurrentName ("Init.to3p");

        EXPECT_EQ (menu.loadPreset (processor, test.name), test.result) << test.name;
        const auto applied = test.result == patch::presetLoaded || test.result == patch::newerPresetLoaded;
        EXPECT_EQ (processor.getParameter (inputVolIndex), applied ? presetInputVol : defaultInputVol) << test.name;
        // Loading changes the processor and leaves the menu's name alone: Init.to3p stays current,
        // and shows the mark, whether the preset was applied or refused.
        EXPECT_EQ (menu.getCurrentName(), "Init.to3p") << test.name;
        EXPECT_EQ (menu.getText(), "Init*") << test.name;
    }
}

TEST_F (PresetMenuTest, ModifiedMarkFollowsTheSound)
{
    writePreset ("Loud.to3p");
    writePreset ("Next.to3p");
    OSK_QX3AudioProcessor processor;
    TarvikOskQX3PresetMenu menu ("Preset");
    attach (menu);
    // Loaded before it is named, so the processor holds Loud's sound when the first check compares
    // the two.
    ASSERT_EQ (menu.loadPreset (processor, "Loud.to3p"), patch::presetLoaded);

    struct Step
    {
        const char* what;
        std::function<void()> act;
        const char* text;
    };

    // The steps share one menu and one processor, so their order matters. Marking or checking
    // twice adds a single star. Changing the input volume from 0.8 to 0.7 makes the sound differ
    // from Loud. Stepping to Next shows no star, because stepping does not compare the sound;
    // stepping back and checking brings the star back, as the processor still holds 0.7.
    const Step steps[] = {
        { "named", [&] { menu.setCurrentName ("Loud.to3p"); }, "Loud" },
        { "same sound", [&] { menu.checkModified (processor); }, "Loud" },
        { "marked twice", [&] { menu.markModified(); menu.markModified(); }, "Loud*" },
        { "named again", [&] { menu.setCurrentName ("Loud.to3p"); }, "Loud" },
        { "another sound", [&] { processor.setParameterNotifyingHost (inputVolIndex, 0.7f); menu.checkModified (processor); menu.checkModified (processor); }, "Loud*" },
        { "stepped on", [&] { menu.selectNext(); }, "Next" },
        { "stepped back and checked", [&] { menu.selectPrevious(); menu.checkModified (processor); }, "Loud*" },
        { "a name without its file", [&] { menu.setCurrentName ("Init.to3p"); menu.checkModified (processor); menu.markModified(); }, "Init*" },
    };

    for (const auto& step : steps)
    {
        step.act();
        EXPECT_EQ (menu.getText(), step.text) << step.what;
        // The flag and the star in the text have to agree after each step.
        EXPECT_EQ (menu.isModified(), menu.getText().endsWith ("*")) << step.what;
    }
}

TEST_F (PresetMenuTest, ChoosingReloadsOnlyWhatTheLabelDoesNotShow)
{
    // Empty files are enough here: the listener only records names and no preset is read. They are
    // numbered a1=1, a2=2, r1=3.
    makeFiles ({ "A/a1.to3p", "A/a2.to3p", "r1.to3p" });
    TarvikOskQX3PresetMenu menu ("Preset");
    attach (menu);
    ChoiceListener listener (menu);
    ASSERT_TRUE (menu.setCurrentName ("r1.to3p"));

    struct Step
    {
        const char* what;
        std::function<bool()> act;
        bool chosen;
        const char* loaded; // empty: nothing loaded
        const char* text;
    };

    // Choosing the current file again notifies only when it is marked, which lets the user return
    // to the stored sound. Stepping away moves to r1 without notifying, so choosing item 2
    // afterwards is a change and gives a single entry. Number 0 is what a popup returns when
    // dismissed; it and unknown numbers are refused and leave the label as it was.
    const Step steps[] = {
        { "another file", [&] { return menu.chooseItem (2); }, true, "A\\a2.to3p", "a2" },
        { "the same file", [&] { return menu.chooseItem (2); }, true, "", "a2" },
        { "the same file, marked", [&] { menu.markModified(); return menu.chooseItem (2); }, true, "A\\a2.to3p", "a2" },
        { "the same file after stepping away", [&] { menu.selectNext(); return menu.chooseItem (2); }, true, "A\\a2.to3p", "a2" },
        { "dismissed", [&] { return menu.chooseItem (0); }, false, "", "a2" },
        { "no such item", [&] { return menu.chooseItem (menu.getNextItemId()) || menu.chooseItem (-1); }, false, "", "a2" },
        { "a root file", [&] { return menu.chooseItem (3); }, true, "r1.to3p", "r1" },
    };

    for (const auto& step : steps)
    {
        // Cleared before each step, so the joined names show that step's notifications alone; a
        // duplicate would read "a,a".
        listener.loaded.clear();
        EXPECT_EQ (step.act(), step.chosen) << step.what;
        EXPECT_EQ (listener.loaded.joinIntoString (","), step.loaded) << step.what;
        EXPECT_EQ (menu.getText(), step.text) << step.what;
        EXPECT_FALSE (menu.isModified()) << step.what;
    }
}

TEST_F (PresetMenuTest, SavingCreatesFoldersAndShowsTheNewFile)
{
    OSK_QX3AudioProcessor processor;
    processor.setParameterNotifyingHost (inputVolIndex, presetInputVol);
    TarvikOskQX3PresetMenu menu ("Preset");
    attach (menu);

    struct Case
    {
        juce::String name;
        const char* currentName;
        const char* text;
    };

    // The name may come with backslashes, with forward slashes or as a full path. In each case the
    // current name becomes the path relative to the preset folder, with backslashes.
    for (const auto& test : { Case { "New\\Deeper\\Warm.to3p", "New\\Deeper\\Warm.to3p", "Warm" }, Case { "New/Cool.to3p", "New\\Cool.to3p", "Cool" },
                              Case { root.getChildFile ("Plain.to3p").getFullPathName(), "Plain.to3p", "Plain" } })
    {
        // Set back before each save, so the name checked below must come from the save itself.
        menu.setCurrentName ("Init.to3p");
        const auto result = menu.savePreset (processor, test.name);
        ASSERT_TRUE (result.wasOk()) << test.name << ": " << result.getErrorMessage();
        EXPECT_EQ (menu.getCurrentName(), test.currentName);
        EXPECT_EQ (menu.getText(), test.text);
        EXPECT_FALSE (menu.isModified());

        // The file is read into a second processor, still at its default of 0.5, so finding 0.8
        // there proves that the value was written to the file.
        OSK_QX3AudioProcessor reader;
        EXPECT_EQ (menu.loadPreset (reader, test.currentName), patch::presetLoaded) << test.name;
        EXPECT_EQ (reader.getParameter (inputVolIndex), presetInputVol) << test.name;
    }

    // Deeper comes before Cool because folders precede files on each level. Only the file saved
    // last is ticked.
    EXPECT_EQ (describe (menu.getRootMenu()), "New [Deeper [Warm.to3p=1], Cool.to3p=2], Plain.to3p=3 ticked");
}

class FailedSaveTest : public PresetMenuTest
{
protected:
    // A save under `name` that fails: reported, and the kept file and the shown name are as they were.
    void expectSaveFails (const juce::String& name, const juce::File& kept)
    {
        OSK_QX3AudioProcessor processor;
        // Differs from the 0.8 in the kept file, so a save that overwrote it would change its
        // bytes.
        processor.setParameterNotifyingHost (inputVolIndex, 0.1f);
        TarvikOskQX3PresetMenu menu ("Preset");
        attach (menu);
        // Turns the file's path into the form of the menu's names: Locked/Kept.to3p becomes
        // Locked\Kept.to3p.
        const auto keptName = kept.getRelativePathFrom (root).replaceCharacter ('/', '\\');
        ASSERT_TRUE (menu.setCurrentName (keptName));
        const auto before = bytesOf (kept);

        const auto result = menu.savePreset (processor, name);
        EXPECT_TRUE (result.failed()) << name;
        EXPECT_TRUE (result.getErrorMessage().isNotEmpty()) << name;
        EXPECT_EQ (bytesOf (kept), before) << name;
        EXPECT_EQ (menu.getCurrentName(), keptName) << name;
        EXPECT_EQ (menu.getText(), kept.getFileNameWithoutExtension()) << name;
    }
};

TEST_F (FailedSaveTest, ThingsInTheWayOrOutsideAreReported)
{
    writePreset ("Kept.to3p");
    ASSERT_TRUE (root.getChildFile ("Taken.to3p").createDirectory().wasOk());
    const auto kept = root.getChildFile ("Kept.to3p");

    // In turn: a file where a folder is needed, directly and one level further up; a folder where
    // the file should go; a path that climbs three levels to the sandbox; and no name at all.
    for (const char* name : { "Kept.to3p\\Inside.to3p", "Kept.to3p\\Deeper\\Inside.to3p", "Taken.to3p", "..\\..\\..\\Escaped.to3p", "" })
        expectSaveFails (name, kept);

    EXPECT_TRUE (root.getChildFile ("Taken.to3p").isDirectory());
    EXPECT_FALSE (sandbox.getChildFile ("Escaped.to3p").exists());
}

TEST_F (FailedSaveTest, FolderThatCannotBeWrittenIsReported)
{
    writePreset ("Locked/Kept.to3p");
    const auto kept = root.getChildFile ("Locked").getChildFile ("Kept.to3p");
    // Has to stay in scope until the last check. As a local it is destroyed before TearDown
    // deletes the sandbox.
    const UnwritableFolder lock (kept.getParentDirectory());

    if (! lock.isLocked())
        GTEST_SKIP() << "this file system lets the folder be written whatever its permissions";

    // One name would replace an existing file and the other would create a new one; both must
    // fail.
    for (const char* name : { "Locked\\Kept.to3p", "Locked\\Fresh.to3p" })
        expectSaveFails (name, kept);

    EXPECT_FALSE (kept.getSiblingFile ("Fresh.to3p").exists());
}

// The factory library on top of the user's presets: its own submenu (Init, then a submenu per
// folder), numbered after the user's files; the arrows step within it when a factory preset is
// current (and when the user has none); a factory preset loads, is compared, and is never written;
// a user's preset of the same name and a folder named like the library's paths stay apart.
TEST_F (PresetMenuTest, TheFactoryLibraryIsOnTopAndStepsWithinItself)
{
    OSK_QX3AudioProcessor processor;
    TarvikOskQX3PresetMenu menu ("Preset");
    attach (menu);

    // No user preset yet: a fresh slot's name is not listed, and the arrows go through the library.
    ASSERT_FALSE (menu.setCurrentName ("Init.to3p"));
    // With no files of the user's, the library's numbers start at 1. The two user presets listed
    // later move them up by two: Init becomes 3.
    EXPECT_TRUE (describe (menu.getRootMenu(), true).startsWith ("Factory [Init=1, Bass [Bass Body=2, ")) << describe (menu.getRootMenu(), true);
    EXPECT_TRUE (menu.selectNext());
    EXPECT_EQ (menu.getCurrentName(), "<Factory>\\Init.to3p");
    EXPECT_EQ (menu.getText(), "Init");

    writePreset ("Drums/Kick Weight.to3p"); // the user's own, of a factory preset's name
    writePreset ("r1.to3p");
    // The folder is literally named <Factory>, so its path inside the preset folder reads just
    // like a library name. It must be neither listed nor loaded.
    writePreset ("<Factory>/Drums/Fake.to3p"); // could pass for a factory preset's path
    ChoiceListener listener (menu);

    ASSERT_TRUE (menu.setCurrentName ("<Factory>\\Drums\\Kick Weight.to3p"));
    EXPECT_EQ (menu.getText(), "Kick Weight");
    EXPECT_FALSE (menu.isModified());
    const auto described = describe (menu.getRootMenu(), true);
    EXPECT_TRUE (described.startsWith ("Factory ticked [Init=3, ")) << described;
    // Unlike the user's folders, the factory submenus on the way to the current preset are ticked
    // too.
    EXPECT_TRUE (described.contains ("Drums ticked [Drum Bus Punch=9, Kick Click=10, Kick Weight=11 ticked,")) << described;
    EXPECT_TRUE (described.contains ("Bass [")) << "no tick on another folder";
    EXPECT_TRUE (described.endsWith ("], -, Drums [Kick Weight.to3p=1], r1.to3p=2")) << described;
    EXPECT_FALSE (described.contains ("Fake"));

    struct Step
    {
        bool next;
        const char* currentName;
    };

    for (const auto& step : { Step { true, "<Factory>\\Drums\\Overheads Air.to3p" }, Step { false, "<Factory>\\Drums\\Kick Weight.to3p" },
                              Step { false, "<Factory>\\Drums\\Kick Click.to3p" } })
    {
        EXPECT_TRUE (step.next ? menu.selectNext() : menu.selectPrevious());
        EXPECT_EQ (menu.getCurrentName(), step.currentName);
    }

    ASSERT_TRUE (menu.setCurrentName ("<Factory>\\Init.to3p"));
    EXPECT_TRUE (menu.selectPrevious());
    EXPECT_EQ (menu.getCurrentName(), "<Factory>\\Vocals\\Vocal Warmth.to3p") << "the library's last, not a user's preset";
    EXPECT_TRUE (menu.selectNext());
    EXPECT_EQ (menu.getCurrentName(), "<Factory>\\Init.to3p");

    // From a user's preset the arrows stay with the user's.
    ASSERT_TRUE (menu.setCurrentName ("r1.to3p"));
    // The user has two files, so next from r1 (2) wraps to Kick Weight (1) and then returns to r1,
    // without entering the library.
    EXPECT_TRUE (menu.selectNext());
    EXPECT_EQ (menu.getCurrentName(), "Drums\\Kick Weight.to3p");
    EXPECT_TRUE (menu.selectNext());
    EXPECT_EQ (menu.getCurrentName(), "r1.to3p");

    // Chosen from the popup, a factory preset is loaded by its path; the user's of the same name by its own.
    EXPECT_TRUE (menu.chooseItem (11));
    // The listener was never cleared, yet holds one entry: the names set and the arrow steps above
    // did not notify it, only the choice did.
    EXPECT_EQ (listener.loaded.joinIntoString (","), "<Factory>\\Drums\\Kick Weight.to3p");
    EXPECT_EQ (menu.loadPreset (processor, "<Factory>\\Drums\\Kick Weight.to3p"), patch::presetLoaded);
    EXPECT_EQ (processor.getParameter (eqpLowBoostIndex), 0.55f);
    // The factory preset leaves the input volume at its default, while the user's preset of the
    // same name holds 0.8. That value shows below which of the two was loaded.
    EXPECT_EQ (processor.getParameter (inputVolIndex), defaultInputVol);
    menu.checkModified (processor);
    EXPECT_FALSE (menu.isModified());
    processor.setParameterNotifyingHost (eqpLowBoostIndex, 0.6f);
    menu.checkModified (processor);
    EXPECT_EQ (menu.getText(), "Kick Weight*");
    EXPECT_EQ (menu.loadPreset (processor, "Drums\\Kick Weight.to3p"), patch::presetLoaded);
    EXPECT_EQ (processor.getParameter (inputVolIndex), presetInputVol);
    EXPECT_EQ (menu.loadPreset (processor, "<Factory>\\Drums\\Fake.to3p"), patch::notAPatch) << "the file passing for a factory preset";
    EXPECT_EQ (menu.loadPreset (processor, "<Factory>\\Drums\\Missing.to3p"), patch::notAPatch);

    // Never written: the save fails and leaves everything as it was.
    const auto result = menu.savePreset (processor, "<Factory>\\Drums\\Kick Weight.to3p");
    EXPECT_TRUE (result.failed());
    EXPECT_TRUE (result.getErrorMessage().contains ("factory preset")) << result.getErrorMessage();
    EXPECT_EQ (menu.getCurrentName(), "<Factory>\\Drums\\Kick Weight.to3p");
    // The folder <Factory>/Drums exists because of Fake.to3p, so a save that took the name for an
    // ordinary path would have had a place to write.
    EXPECT_FALSE (root.getChildFile ("<Factory>").getChildFile ("Drums").getChildFile ("Kick Weight.to3p").exists());
}

TEST_F (PresetMenuTest, PathsLeadingOutsideTheFolderAreNeverOpened)
{
    // Valid presets outside the preset folder: beside it, and reached through links inside it.
    const auto elsewhere = sandbox.getChildFile ("Elsewhere");
    writePreset ("../../../Elsewhere/Loud.to3p");
    // Catches a check that merely compares the beginnings of paths as text: the sibling's path
    // begins with the preset folder's full path but lies outside it.
    writePreset ("../OSK-QX3-sibling/Loud.to3p"); // its folder's name starts like the preset folder's
    writePreset ("Own.to3p");
    const auto outside = elsewhere.getChildFile ("Loud.to3p");
    ASSERT_TRUE (outside.existsAsFile());
    ASSERT_TRUE (outside.createSymbolicLink (root.getChildFile ("Linked.to3p"), false));
    ASSERT_TRUE (elsewhere.createSymbolicLink (root.getChildFile ("LinkedFolder"), false));
    const auto before = bytesOf (outside);

    TarvikOskQX3PresetMenu menu ("Preset");
    attach (menu);

    // Covers climbing out directly, a full path, a linked file, a file in a linked folder, the
    // sibling, and a path that first enters a folder and then climbs past the root.
    for (const auto& name : { juce::String ("..\\..\\..\\Elsewhere\\Loud.to3p"), outside.getFullPathName(), juce::String ("Linked.to3p"),
                              juce::String ("LinkedFolder\\Loud.to3p"), juce::String ("..\\OSK-QX3-sibling\\Loud.to3p"),
                              juce::String ("Vintage\\..\\..\\OSK-QX3-sibling\\Loud.to3p") })
    {
        OSK_QX3AudioProcessor processor;
        EXPECT_EQ (menu.loadPreset (processor, name), patch::notAPatch) << name;
        EXPECT_EQ (processor.getParameter (inputVolIndex), defaultInputVol) << name;
        EXPECT_FALSE (menu.setCurrentName (name)) << name;
        EXPECT_TRUE (menu.savePreset (processor, name).failed()) << name;
        // The processor still holds the default volume, so a save that got through to the outside
        // file would have changed its bytes.
        EXPECT_EQ (bytesOf (outside), before) << name;
    }

    // Neither the linked file nor the linked folder is listed, so the arrows and the popup cannot
    // reach them.
    EXPECT_EQ (describe (menu.getRootMenu()), "Own.to3p=1");
}
} // namespace
} // namespace osk
