// The preset library on disk: paths in and out of their stored form, listing, reading and writing,
// and the guards that keep every read and write inside the preset folder tree.
#include "core/PresetLibrary.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace osk
{
namespace
{
// Each test works in its own temporary directory, with the preset folder three levels below it. A
// path that climbs out of the folder therefore still lands in the sandbox, where tests can put
// files that must stay out of reach.
class PresetLibraryTest : public ::testing::Test
{
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so no test runs against a
    // half-made tree.
    void SetUp() override
    {
        // This only picks an unused name, so the directory must still be created.
        sandbox = juce::File::createTempFile ("preset-library");
        ASSERT_TRUE (sandbox.createDirectory().wasOk());
        root = sandbox.getChildFile ("Tarvik").getChildFile ("Presets").getChildFile ("OSK-QX3");
        ASSERT_TRUE (root.createDirectory().wasOk());
    }

    // Tests put their links and the targets of those links below the sandbox, so one removal takes
    // everything.
    void TearDown() override { sandbox.deleteRecursively(); }

    // The text goes into the first child element, so a test can tell which document it read back
    // by that child's text.
    static juce::XmlElement document (const juce::String& text)
    {
        juce::XmlElement element ("tarvikPatch");
        element.setAttribute ("version", "1.0");
        // The parent element owns the new child, so the returned element carries it along.
        element.createNewChildElement ("DeviceName")->addTextElement (text);
        return element;
    }

    juce::File sandbox, root;
};

TEST_F (PresetLibraryTest, DefaultFolderIsBelowTheDocumentsFolder)
{
    // Checked one level at a time from the leaf upwards, on names alone, so the result does not
    // depend on the folder existing.
    const auto folder = PresetLibrary::defaultFolder();
    EXPECT_EQ (folder.getFileName(), "OSK-QX3");
    EXPECT_EQ (folder.getParentDirectory().getFileName(), "Presets");
    EXPECT_EQ (folder.getParentDirectory().getParentDirectory().getFileName(), "Tarvik");
    EXPECT_EQ (folder.getParentDirectory().getParentDirectory().getParentDirectory(),
               juce::File::getSpecialLocation (juce::File::userDocumentsDirectory));
}

TEST_F (PresetLibraryTest, StoredPathsUseBackslashesBetweenFolders)
{
    // None of these files is created, so the mapping has to work for presets that do not exist
    // yet.
    const PresetLibrary library (root);
    const auto warm = root.getChildFile ("Vintage").getChildFile ("Warm.to3p");

    EXPECT_EQ (library.presetPathFor (warm), "Vintage\\Warm.to3p");
    // Asserted first because dereferencing an empty optional is undefined.
    ASSERT_TRUE (library.fileFor ("Vintage\\Warm.to3p").has_value());
    EXPECT_EQ (*library.fileFor ("Vintage\\Warm.to3p"), warm);
    EXPECT_EQ (*library.fileFor (warm.getFullPathName()), warm); // an absolute path inside the folder
    EXPECT_EQ (*library.fileFor ("Init.to3p"), root.getChildFile ("Init.to3p"));
}

TEST_F (PresetLibraryTest, PathsLeadingOutsideTheFolderAreRefused)
{
    const PresetLibrary library (root);
    const auto outside = sandbox.getChildFile ("outside");
    ASSERT_TRUE (outside.createDirectory().wasOk());
    // The object is the target and the argument is where the link appears, so root/link leads to
    // sandbox/outside.
    ASSERT_TRUE (outside.createSymbolicLink (root.getChildFile ("link"), true));
    // A bare comparison of path prefixes would take this folder for part of the library.
    const auto sibling = root.getParentDirectory().getChildFile ("OSK-QX3-sibling"); // its name extends the folder's
    ASSERT_TRUE (sibling.createDirectory().wasOk());

    // Three steps up from the root reach the sandbox, so the first path names
    // sandbox/outside/x.to3p. "Vintage\..\..\x.to3p" goes one down and two up, ending beside the
    // root. "link\x.to3p" looks inside and leaves only through the link.
    for (const char* path : { "..\\..\\..\\outside\\x.to3p", "..\\OSK-QX3-sibling\\x.to3p", "/etc/passwd", "link\\x.to3p",
                              "Vintage\\..\\..\\x.to3p", "" })
        EXPECT_FALSE (library.fileFor (path).has_value()) << path;

    // Absolute paths are accepted inside the folder, so the sibling is tried in that form too.
    EXPECT_FALSE (library.fileFor (sibling.getChildFile ("x.to3p").getFullPathName()).has_value());
    // Dots alone are no reason to refuse: this resolves to Fine.to3p directly in the root.
    EXPECT_TRUE (library.fileFor ("Vintage\\..\\Fine.to3p").has_value());

    const auto outsideFile = outside.getChildFile ("x.to3p");
    // read and write take a file rather than a stored path, so they must refuse the link
    // themselves, without the help of fileFor.
    EXPECT_FALSE (library.write (root.getChildFile ("link").getChildFile ("x.to3p"), document ("no")));
    EXPECT_FALSE (outsideFile.exists());
    // The file now exists, so a null result from read comes from the refusal and not from a
    // missing file.
    ASSERT_TRUE (outsideFile.replaceWithText ("<tarvikPatch/>"));
    EXPECT_EQ (library.read (root.getChildFile ("link").getChildFile ("x.to3p")), nullptr);
    EXPECT_TRUE (library.presetPathFor (outsideFile).isEmpty());
}

// Where a folder may be made or a preset saved: the folder itself and what lies inside it, judged by
// resolved paths, never by the text of the path.
TEST_F (PresetLibraryTest, TreeHoldsTheFolderAndWhatIsInsideItOnly)
{
    const PresetLibrary library (root);
    const auto outside = sandbox.getChildFile ("outside");
    ASSERT_TRUE (outside.createDirectory().wasOk());
    ASSERT_TRUE (outside.createSymbolicLink (root.getChildFile ("link"), true));
    // "Not yet made" below stays absent, so both existing and future folders are covered.
    ASSERT_TRUE (root.getChildFile ("Vintage").createDirectory().wasOk());

    struct Case
    {
        juce::File folder;
        bool inTree;
    };

    // "Vintage/.." collapses back to the root and is accepted. "link/deeper" does not exist and
    // lies outside only because its parent is a link, so the existing part of a path must be
    // resolved even when its end is missing.
    const Case cases[] = {
        { root, true },
        { root.getChildFile ("Vintage"), true },
        { root.getChildFile ("Not yet made"), true },
        { juce::File (root.getFullPathName() + "/Vintage/.."), true },
        { root.getParentDirectory(), false },
        { root.getSiblingFile ("OSK-QX3 Old"), false }, // its path starts with the folder's
        { juce::File (root.getFullPathName() + "/../OSK-QX3 Old"), false },
        { root.getChildFile ("link"), false },
        { root.getChildFile ("link").getChildFile ("deeper"), false },
        { juce::File ("/"), false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (library.isInTree (c.folder), c.inTree) << c.folder.getFullPathName();

    // contains is stricter than isInTree, which accepts the root in the first case above.
    EXPECT_FALSE (library.contains (root)) << "the folder itself holds presets, it is not one";
}

TEST_F (PresetLibraryTest, WritingCreatesFoldersAndReadsBack)
{
    const PresetLibrary library (root);
    // Neither New nor Deeper exists, so write has to create both levels.
    const auto file = root.getChildFile ("New").getChildFile ("Deeper").getChildFile ("Song.to3p");
    ASSERT_TRUE (library.write (file, document ("first")));

    // The raw text is checked before parsing, because a parsed document would no longer show its
    // header.
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << text;
    EXPECT_FALSE (text.contains ("DOCTYPE"));

    const auto read = library.read (file);
    // A fatal check, since the next line dereferences the pointer.
    ASSERT_NE (read, nullptr);
    EXPECT_EQ (read->getChildElement (0)->getAllSubText(), "first");

    // A second write replaces the file whole and leaves no temporary file behind.
    ASSERT_TRUE (library.write (file, document ("second")));
    EXPECT_EQ (library.read (file)->getChildElement (0)->getAllSubText(), "second");
    // Counted without hidden entries and then with them, so a leftover temporary file shows up
    // even if it is hidden. The one expected entry is Song.to3p.
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

TEST_F (PresetLibraryTest, FailedWriteIsReportedAndKeepsTheOldFile)
{
    const PresetLibrary library (root);
    const auto file = root.getChildFile ("Kept.to3p");
    // There must be an earlier version for the failed writes below to preserve.
    ASSERT_TRUE (library.write (file, document ("kept")));

    // A folder where the file should be, and a file where a folder should be.
    ASSERT_TRUE (root.getChildFile ("Taken.to3p").createDirectory().wasOk());
    EXPECT_FALSE (library.write (root.getChildFile ("Taken.to3p"), document ("x")));
    // Kept.to3p is a file, so it cannot become the parent folder of Inside.to3p.
    EXPECT_FALSE (library.write (file.getChildFile ("Inside.to3p"), document ("x")));

    // A folder that cannot be written to (root ignores permissions, so only checked otherwise).
    if (geteuid() != 0)
    {
        // Only the folder loses its write permission, not the file in it. The write must therefore
        // fail because nothing can be added to or replaced in the folder; overwriting the file in
        // place would still succeed.
        ASSERT_TRUE (root.setReadOnly (true, false));
        EXPECT_FALSE (library.write (file, document ("lost")));
        // Restored before TearDown, which could not delete the folder's contents otherwise.
        root.setReadOnly (false, false);
    }

    // One check after all the failures, so none of them may have touched the first document.
    EXPECT_EQ (library.read (file)->getChildElement (0)->getAllSubText(), "kept");
}

TEST_F (PresetLibraryTest, UnreadableFilesGiveNoDocument)
{
    const PresetLibrary library (root);
    const auto large = root.getChildFile ("Large.to3p");
    juce::String padding;
    // The padding alone is as long as the limit, and the two tags add 13 and 14 characters, so the
    // file is 27 bytes too large. It is well-formed XML, so only its size can be the reason for
    // refusal.
    padding = padding.paddedRight (' ', static_cast<int> (PresetLibrary::largestPresetFile));
    ASSERT_TRUE (large.replaceWithText ("<tarvikPatch>" + padding + "</tarvikPatch>"));
    EXPECT_EQ (library.read (large), nullptr);

    const auto binary = root.getChildFile ("Binary.to3p");
    const unsigned char bytes[] = { 0xff, 0xfe, 0x00, 0x3c, 0x80, 0xc3, 0x28, 0x00, 0x01 };
    // Written by length, because the data has zero bytes in the middle.
    ASSERT_TRUE (binary.replaceWithData (bytes, sizeof (bytes)));
    EXPECT_EQ (library.read (binary), nullptr);

    const auto text = root.getChildFile ("Text.to3p");
    ASSERT_TRUE (text.replaceWithText ("just some words"));
    EXPECT_EQ (library.read (text), nullptr);
    EXPECT_EQ (library.read (root.getChildFile ("Missing.to3p")), nullptr);
}

TEST_F (PresetLibraryTest, ListsEveryPresetFileInTheTree)
{
    const PresetLibrary library (root);
    // create also makes the missing parent folders. The files are empty, so listing must go by
    // name and not by content.
    for (const char* path : { "r1.to3p", "A/a1.to3p", "A/Deep/d1.to3p", "B/b1.to3p", "notes.txt", "A/other.xml" })
        ASSERT_TRUE (root.getChildFile (path).create().wasOk());

    juce::StringArray names;
    for (const auto& file : library.listPresetFiles())
        names.add (library.presetPathFor (file));

    // Sorting makes the check independent of the order of the listing. It is case-sensitive, so
    // capitals come first: "A\Deep" before "A\a1", and "r1" last.
    names.sort (false);
    EXPECT_EQ (names.joinIntoString (","), "A\\Deep\\d1.to3p,A\\a1.to3p,B\\b1.to3p,r1.to3p");
    // A library whose folder does not exist lists nothing instead of failing.
    EXPECT_TRUE (PresetLibrary (sandbox.getChildFile ("missing")).listPresetFiles().isEmpty());
}
} // namespace
} // namespace osk

namespace osk
{
// Windows opens a device for these names, with any extension: a preset library there refuses them.
TEST (PresetLibraryNames, WindowsDeviceNamesWhateverTheirCaseAndExtension)
{
    // What counts is the part before the first dot, without trailing spaces: "aux.txt.to3p" gives
    // "aux" and "CON .to3p" gives "CON".
    for (const char* name : { "CON", "con.to3p", "Nul", "aux.txt.to3p", "PRN ", "COM1.to3p", "lpt9", "CON .to3p" })
        EXPECT_TRUE (PresetLibrary::isWindowsDeviceName (name)) << name;
    // COM and LPT need exactly one digit from 1 to 9, so "COM0", "COM10" and "LPT" pass as
    // ordinary names. Names that merely contain a device name, such as "ACON", pass too.
    for (const char* name : { "Console.to3p", "COM0", "COM10.to3p", "LPT", "ACON", "Warm.to3p", "", "NULL" })
        EXPECT_FALSE (PresetLibrary::isWindowsDeviceName (name)) << name;
}
} // namespace osk
