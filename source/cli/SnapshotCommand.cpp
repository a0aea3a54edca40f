// The snapshot command: settings options, then the panel as the editor draws it, at 1x or 2x.
#include "cli/SnapshotCommand.h"

#include "editor/OSK_QX3AudioProcessorEditor.h"

namespace osk::cli
{
namespace
{
const char* const snapshotHelp = R"(usage: osk-qx3 snapshot -o PANEL.png [--scale 1|2] [settings]

Renders the plug-in's window for a setting into a PNG, as a screen at that scale shows it
(--scale 2: a high-density screen, the window twice its 800 x 450 size in pixels).

options:
  -o, --output FILE     the PNG to write
  --scale 1|2           pixels per window unit (default 1)
)";

const char* const snapshotExamples = R"(
example:
  osk-qx3 snapshot -o panel.png --scale 2 --set meqLowPeak=0.6 --set saturationOn=1
)";

juce::Image snapshotOf (OSK_QX3AudioProcessor& processor, float scale)
{
    OSK_QX3AudioProcessorEditor editor (processor);
    editor.timerCallback(); // the controls and the preset label as the first tick shows them
    return editor.createComponentSnapshot (editor.getLocalBounds(), true, scale);
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    const auto temporary = file.getSiblingFile (file.getFileName() + ".part");
    {
        juce::FileOutputStream out (temporary);

        if (! out.openedOk() || ! out.truncate().wasOk() || ! juce::PNGImageFormat().writeImageToStream (image, out))
            return false;
    }
    return temporary.moveFileTo (file);
}
} // namespace

int runSnapshot (Arguments& args)
{
    Settings settings;
    std::string output;
    float scale = 1.0f;

    const auto readOption = [&] (const std::string& word) -> std::optional<int> {
        std::string value;

        if (word == "-o" || word == "--output")
        {
            if (! args.value (output))
                return usage ("-o takes a file name", snapshotHelp);
        }
        else if (word == "--scale")
        {
            if (! args.value (value) || (value != "1" && value != "2"))
                return usage ("--scale takes 1 or 2", snapshotHelp);
            scale = value == "2" ? 2.0f : 1.0f;
        }
        else
        {
            return usage ("unknown option " + word, snapshotHelp);
        }

        return std::nullopt;
    };

    if (const auto status = readOptions (args, { snapshotHelp, snapshotExamples }, &settings, readOption))
        return *status;

    if (output.empty())
        return usage ("no output file (-o)", snapshotHelp);

    OSK_QX3AudioProcessor processor;
    std::string error, warning;

    if (! applySettings (processor, settings, error, warning))
        return usage (error, snapshotHelp);

    const auto file = inWorkingDirectory (output);

    if (! writePng (snapshotOf (processor, scale), file))
        return fileError ("cannot write " + file.getFullPathName().toStdString());

    return success;
}
} // namespace osk::cli
