// The params command: settings options only, then a table of every parameter.
#include "cli/ParamsCommand.h"

#include "cli/CommandLine.h"

#include <cstdio>

namespace osk::cli
{
namespace
{
// Applies the given settings to a new processor and prints one table row for each parameter.
// Options are read first, so help or an unknown word ends the command before a processor is built.
const char* const paramsHelp = R"(usage: osk-qx3 params [settings]

Prints index, identifier, default and current value text of each parameter.

example:
  osk-qx3 params --preset Warm.to3p
)";

void printParameters (OSK_QX3AudioProcessor& processor)
{
    std::printf ("%-5s %-24s %-10s %s\n", "index", "identifier", "default", "value");

    for (int index = 0; index < numParameters; ++index)
    {
        const float value = processor.getParameter (index);
        // Defaults and values go through the same text conversion, so the two columns can be
        // compared directly. The temporary strings live until printf returns, which keeps their
        // c_str pointers valid.
        std::printf ("%-5d %-24s %-10s %s\n", index, parameterIdentifier (index).c_str(),
                     parameterValueText (index, parameterDefault (index)).c_str(), parameterValueText (index, value).c_str());
    }
}
} // namespace

int runParams (Arguments& args)
{
    Settings settings;
    // The command has no options of its own, so any word that reaches this reader is an error.
    const auto unknown = [] (const std::string& word) -> std::optional<int> { return usage ("unknown option " + word, paramsHelp); };

    if (const auto status = readOptions (args, { paramsHelp }, &settings, unknown))
        return *status;

    OSK_QX3AudioProcessor processor;
    std::string error, warning;

    // Settings that cannot be applied count as a usage error, with the help text and exit code 2,
    // and no table is printed.
    if (! applySettings (processor, settings, error, warning))
        return usage (error, paramsHelp);

    printParameters (processor);
    return success;
}
} // namespace osk::cli
