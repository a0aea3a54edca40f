/*
 * Builds the paths where the manual may lie and the text for when it is at none of them. The list
 * starts with the documents copy and gains an installed copy if the wrapper type has one, worked
 * out from the binary's folder. The message takes the same list and relies on its order. Nothing
 * here tests whether a file exists, so every path is only a candidate.
 */
#include "UserManual.h"

#include "InstallLayout.h"
#include "ProductIdentity.h"

namespace osk::userManual
{
namespace
{
juce::File home()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

juce::File installedWithBundle (const installLayout::Bundle& bundle, const juce::File& binaryFolder)
{
    // The paths are compared as text and symbolic links are not resolved, so binaryFolder must
    // spell the home folder as the system reports it to count as a per-user install.
    const bool perUser = binaryFolder.getChildFile (bundle.binaryToBundleFolder) == home().getChildFile (bundle.userBundleFolder);
    const auto folder = perUser ? home().getChildFile (installLayout::userManualFolder) : binaryFolder.getChildFile (bundle.binaryToManual);
    return folder.getChildFile (installLayout::manualFile);
}
} // namespace

juce::File documentsCopy()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
        .getChildFile (identity::manufacturer)
        .getChildFile ("User Manuals")
        .getChildFile (installLayout::manualFile);
}

std::optional<juce::File> installedCopy (juce::AudioProcessor::WrapperType wrapper, const juce::File& binaryFolder)
{
    switch (wrapper)
    {
        case juce::AudioProcessor::wrapperType_VST3: return installedWithBundle (installLayout::vst3, binaryFolder);
        case juce::AudioProcessor::wrapperType_LV2: return installedWithBundle (installLayout::lv2, binaryFolder);
        case juce::AudioProcessor::wrapperType_Standalone:
            return binaryFolder.getChildFile (installLayout::standaloneToManual).getChildFile (installLayout::manualFile);
        default: return std::nullopt;
    }
}

juce::File binaryFolder (juce::AudioProcessor::WrapperType wrapper)
{
    // A program started through PATH knows its own file only from the system; a plug-in's is the
    // shared object its code lives in.
    const auto location = wrapper == juce::AudioProcessor::wrapperType_Standalone ? juce::File::hostApplicationPath
                                                                                   : juce::File::currentExecutableFile;
    return juce::File::getSpecialLocation (location).getParentDirectory();
}

// The result holds one or two entries and is never empty, which missingMessage needs for its first
// line.
juce::Array<juce::File> places (juce::AudioProcessor::WrapperType wrapper, const juce::File& binaryFolder)
{
    juce::Array<juce::File> all { documentsCopy() };
    if (const auto installed = installedCopy (wrapper, binaryFolder))
        all.add (*installed);
    return all;
}

juce::String missingMessage (const juce::Array<juce::File>& places)
{
    // The first place is named by its full file path, the later ones by folder only, so two places
    // give two lines.
    auto message = "User manual on: \"" + places.getFirst().getFullPathName() + "\" is not available.";
    for (int i = 1; i < places.size(); ++i)
        message << "\nNor in \"" << places[i].getParentDirectory().getFullPathName() << "\".";
    return message;
}
} // namespace osk::userManual
