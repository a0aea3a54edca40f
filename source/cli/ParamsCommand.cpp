// The params command: settings options only, then a table of every parameter.
#include "cli/ParamsCommand.h"

#include "cli/CommandLine.h"

#include <cstdio>

namespace osk::cli
{
namespace
{
// Applies the settings options to a fresh processor and prints the state it ends up in, one row
// per parameter. Parsing finishes before the processor exists, so a bad option ends the command
// with no table. The settings go in next, and both the table and the optional preset file are
// taken from that one processor, so they describe the same state.
const char* const paramsHelp = R"(usage: osk-qx3 params [options]

Prints index, identifier, default and current value text of each parameter.

options:
  --save FILE.to3p      also write the setting as a preset file (as the plug-in saves one)
)";

const char* const paramsExamples = R"(
example:
  osk-qx3 params --preset Warm.to3p
  osk-qx3 params --set eqpLowBoost=0.6 --set eqpLowFreq=60 --save "Kick Weight.to3p"
)";

void printParameters (OSK_QX3AudioProcessor& processor)
{
    std::printf ("%-5s %-24s %-10s %s\n", "index", "identifier", "default", "value");

    for (int index = 0; index < numParameters; ++index)
    {
        const float value = processor.getParameter (index);
        std::printf ("%-5d %-24s %-10s %s\n", index, parameterIdentifier (index).c_str(),
                     parameterValueText (index, parameterDefault (index)).c_str(), parameterValueText (index, value).c_str());
    }
}
} // namespace

int runParams (Arguments& args)
{
    Settings settings;
    std::string saveTo;
    // An empty result lets parsing go on; a number ends the command with that exit code. A missing
    // file name and an empty one are refused alike, which lets an empty saveTo mean "do not save"
    // further down.
    const auto option = [&] (const std::string& word) -> std::optional<int> {
        if (word != "--save")
            return usage ("unknown option " + word, paramsHelp);
        if (! args.value (saveTo) || saveTo.empty())
            return usage ("--save takes a file name", paramsHelp);
        return std::nullopt;
    };

    if (const auto status = readOptions (args, { paramsHelp, paramsExamples }, &settings, option))
        return *status;

    OSK_QX3AudioProcessor processor;
    std::string error, warning;

    if (! applySettings (processor, settings, error, warning))
        return usage (error, paramsHelp);

    printParameters (processor);

    // Saving comes after the table, so a preset that cannot be written still leaves the full table
    // printed.
    if (! saveTo.empty())
    {
        // The folder the user names is theirs: the file goes where the path says, like render's -o.
        const auto file = inWorkingDirectory (saveTo);
        const auto document = processor.createPatch (true);

        if (document == nullptr || ! document->writeTo (file, juce::XmlElement::TextFormat()))
            return fileError ("cannot write the preset " + file.getFullPathName().toStdString());
    }

    return success;
}
} // namespace osk::cli
