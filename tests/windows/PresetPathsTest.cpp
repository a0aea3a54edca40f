// The preset library's guards where Windows differs from Linux, run under Wine on the Windows
// build: drive letters and backslashes, names that differ only in case, Windows' device names, and
// a folder whose name is not ASCII (Windows reads a plain narrow path in its ANSI code page).
#include "core/PresetLibrary.h"

#include <gtest/gtest.h>

namespace osk
{
namespace
{
class PresetPaths : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sandbox = juce::File::createTempFile ("preset-paths");
        ASSERT_TRUE (sandbox.createDirectory().wasOk());
        root = sandbox.getChildFile (juce::CharPointer_UTF8 ("Pr\xc3\xa9r\xc3\xa9glages \xce\xa9")).getChildFile ("OSK-QX3");
        ASSERT_TRUE (root.createDirectory().wasOk());
    }

    void TearDown() override { sandbox.deleteRecursively(); }

    juce::File sandbox, root;
};

TEST_F (PresetPaths, StoredPathsFindTheirFilesInAFolderNamedBeyondAscii)
{
    const PresetLibrary library (root);
    juce::XmlElement document ("tarvikPatch");
    document.setAttribute ("version", "1.0");

    const auto file = library.fileFor ("Vintage\\Warm.to3p");
    ASSERT_TRUE (file.has_value());
    EXPECT_EQ (*file, root.getChildFile ("Vintage").getChildFile ("Warm.to3p"));
    ASSERT_TRUE (library.write (*file, document));
    EXPECT_NE (library.read (*file), nullptr);
    EXPECT_EQ (library.presetPathFor (*file), "Vintage\\Warm.to3p");
    EXPECT_EQ (library.listPresetFiles().size(), 1);
}

TEST_F (PresetPaths, CaseDoesNotMatterAndOtherDrivesAreOutside)
{
    const PresetLibrary library (root);
    // The same folder written in other letters is still the folder.
    const juce::File shouted (root.getFullPathName().toUpperCase());
    EXPECT_TRUE (library.contains (shouted.getChildFile ("Warm.to3p")));
    EXPECT_TRUE (library.isInTree (shouted));

    for (const char* outside : { "C:\\windows\\win.ini", "D:Warm.to3p", "\\\\server\\share\\Warm.to3p", "..\\Warm.to3p",
                                 "Vintage\\..\\..\\Warm.to3p" })
        EXPECT_FALSE (library.fileFor (outside).has_value()) << outside;
}

TEST_F (PresetPaths, DeviceNamesAreRefusedAtAnyDepth)
{
    const PresetLibrary library (root);
    juce::XmlElement document ("tarvikPatch");
    for (const char* name : { "CON.to3p", "nul.to3p", "COM1.to3p", "Vintage\\aux\\Warm.to3p", "LPT2" })
    {
        EXPECT_FALSE (library.fileFor (name).has_value()) << name;
        EXPECT_FALSE (library.write (root.getChildFile (juce::String (name).replaceCharacter ('\\', '/')), document)) << name;
    }
    EXPECT_TRUE (library.fileFor ("Console.to3p").has_value());
}
} // namespace
} // namespace osk
