// The presets command: the factory library by folder and name, or as VST3 preset files.
#include "cli/PresetsCommand.h"

#include "cli/CommandLine.h"
#include "cli/VstPresetFile.h"
#include "core/FactoryPresets.h"
#include "core/PresetLibrary.h"

#include <cstdio>

namespace osk::cli
{
namespace
{
// Runs one of three actions on the factory library: list it, export it as preset files, or print
// the folder for the user's own presets. The options only record which action is wanted, and the
// choice is made once all words are read. The export loads each preset into a processor, takes
// that processor's state and wraps it in the preset file format.
const char* const presetsHelp = R"(usage: osk-qx3 presets [--vst3 DIR | --folder]

Lists the factory presets by folder and name, as --preset takes them.

options:
  --vst3 DIR            write each as a VST3 preset file instead, DIR/<name>.vstpreset (the
                        plug-in's whole state with the preset in its first program; one folder,
                        as hosts such as Ardour read no folder below it)
  --folder              print the folder the plug-in keeps your own presets in instead
)";

const char* const presetsExamples = R"(
example:
  osk-qx3 presets
  osk-qx3 render mix.wav -o mix-air.wav --preset "Mastering/Master Air"
)";

int writeVst3Presets (const juce::File& folder)
{
    for (const auto& preset : FactoryPresets::all())
    {
        // A new processor for each preset keeps anything set by the one before out of the saved
        // state.
        OSK_QX3AudioProcessor processor;
        processor.loadFactoryPreset (preset.presetPath);
        juce::MemoryBlock state;
        processor.getStateInformation (state);

        // The file name leaves out the preset's folder, so names must be unique across the whole
        // library; a repeated one would replace the earlier file.
        const auto file = folder.getChildFile (preset.name + ".vstpreset");
        const auto bytes = vstPresetFile (state);

        // The first failure stops the export, and files already written stay.
        if (! file.getParentDirectory().createDirectory().wasOk() || ! file.replaceWithData (bytes.getData(), bytes.getSize()))
            return fileError ("cannot write " + file.getFullPathName().toStdString());
    }

    return success;
}
} // namespace

int runPresets (Arguments& args)
{
    std::string vst3Folder;
    bool folder = false;
    const auto option = [&] (const std::string& word) -> std::optional<int> {
        if (word == "--folder")
        {
            folder = true;
            return std::nullopt;
        }
        if (word != "--vst3")
            return usage ("unknown option " + word, presetsHelp);
        if (! args.value (vst3Folder) || vst3Folder.empty())
            return usage ("--vst3 takes a folder", presetsHelp);
        return std::nullopt;
    };

    if (const auto status = readOptions (args, { presetsHelp, presetsExamples }, nullptr, option))
        return *status;

    // Tested after parsing because the two options can come in either order.
    if (folder && ! vst3Folder.empty())
        return usage ("--folder and --vst3 exclude each other", presetsHelp);

    if (folder)
    {
        std::printf ("%s\n", PresetLibrary::defaultFolder().getFullPathName().toRawUTF8());
        return success;
    }

    if (! vst3Folder.empty())
        return writeVst3Presets (inWorkingDirectory (vst3Folder));

    // A preset without a folder prints its bare name, with no leading slash; others print like
    // Mastering/Master Air.
    for (const auto& preset : FactoryPresets::all())
        std::printf ("%s\n", (preset.folder.isEmpty() ? preset.name : preset.folder + "/" + preset.name).toRawUTF8());

    return success;
}
} // namespace osk::cli
