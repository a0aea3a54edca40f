// From the folder of each binary an install put on disk, the plug-in's search for its manual
// reaches the manual that install put there. The layout is written out here as a user finds it.
// OSK_INSTALL_SYSTEM_PREFIX names a system-wide install's prefix (below a DESTDIR or a dpkg root);
// OSK_INSTALL_USER_HOME, when set, a home folder with a per-user install (and is the test's HOME).
#include "editor/UserManual.h"
#include "support/Vst3Architecture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace osk
{
namespace
{
juce::String environment (const char* name)
{
    const char* value = std::getenv (name);
    return value != nullptr ? juce::String (value) : juce::String();
}

void expectManualFoundFrom (const juce::File& prefix, const juce::File& vst3Folder, const juce::File& lv2Folder)
{
    const auto manual = prefix.getChildFile ("share/doc/osk-qx3/OSK-QX3 Manual.pdf");
    ASSERT_TRUE (manual.existsAsFile()) << manual.getFullPathName();

    const struct
    {
        juce::AudioProcessor::WrapperType wrapper;
        juce::File binaryFolder;
    } binaries[] = {
        { juce::AudioProcessor::wrapperType_VST3, vst3Folder.getChildFile (test::vst3LinuxBinaryFolder) },
        { juce::AudioProcessor::wrapperType_LV2, lv2Folder.getChildFile ("OSK-QX3.lv2") },
        { juce::AudioProcessor::wrapperType_Standalone, prefix.getChildFile ("bin") },
    };
    for (const auto& binary : binaries)
    {
        ASSERT_TRUE (binary.binaryFolder.isDirectory()) << binary.binaryFolder.getFullPathName();
        const auto found = userManual::installedCopy (binary.wrapper, binary.binaryFolder);
        ASSERT_TRUE (found.has_value());
        EXPECT_EQ (found->getFullPathName(), manual.getFullPathName()) << "from " << binary.binaryFolder.getFullPathName();
    }
}

TEST (InstalledManual, EachBinaryOfASystemWideInstallFindsIt)
{
    const juce::File prefix (environment ("OSK_INSTALL_SYSTEM_PREFIX"));
    ASSERT_TRUE (prefix.isDirectory()) << "OSK_INSTALL_SYSTEM_PREFIX";
    expectManualFoundFrom (prefix, prefix.getChildFile ("lib/vst3"), prefix.getChildFile ("lib/lv2"));
}

TEST (InstalledManual, EachBinaryOfAPerUserInstallFindsIt)
{
    const auto home = environment ("OSK_INSTALL_USER_HOME");
    if (home.isEmpty())
        GTEST_SKIP() << "this run checks a system-wide install only";
    ASSERT_EQ (juce::File::getSpecialLocation (juce::File::userHomeDirectory), juce::File (home));
    expectManualFoundFrom (juce::File (home).getChildFile (".local"), juce::File (home).getChildFile (".vst3"),
                           juce::File (home).getChildFile (".lv2"));
}
} // namespace
} // namespace osk

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
