// The command-line parts every osk-qx3 command uses.
#include "cli/CommandLine.h"

#include <iostream>

namespace osk::cli
{
namespace
{
// Parses the options that commands share and reports errors in one form. readOptions takes the
// words in turn and offers each to the help test, then to the shared settings options if the
// command passed a Settings, then to the command's own reader. Settings are only collected here;
// checkSettings tries them out on a processor. An empty result from readOptions means the command
// can go on, otherwise it holds the exit status.
const char* const settingsHelp = R"(settings (applied in this order):
  --state FILE          a saved host state (state block or whole-state document)
  --preset FILE.to3p    a preset file, or a factory preset by its folder and name
                        ("Drums/Kick Weight"; a file of that name comes first)
  --set ID=VALUE        a parameter by identifier, normalised 0 to 1 (a selector plays
                        the step nearest the value), or a selector's or switch's step by
                        its label (eqpLowFreq=60, "eqpLowFreq=60 Hz", phaseOn=On);
                        repeatable (osk-qx3 params lists the identifiers)
  --quality standard|high
                        the processing plan (default: the state's or preset's, else
                        standard); high runs the saturation stage and the program EQ
                        at 352.8 or 384 kHz and follows the analog networks to 20 kHz
)";

// Consumes a settings option; false when the word is not one. `error` is set for a bad one.
bool takeSettingsOption (const std::string& word, Arguments& args, Settings& settings, std::string& error)
{
    std::string text;

    // Returns true even when the value is missing or bad, because the word itself was recognised;
    // the caller has to look at error. For --preset, the factory presets are searched only when no
    // such file exists.
    if (word == "--preset" || word == "--state")
    {
        if (! args.value (text))
            error = word + " needs a file";
        else if (word == "--state")
            settings.state = inWorkingDirectory (text);
        else if (const auto file = inWorkingDirectory (text); ! file.existsAsFile() && FactoryPresets::findNamed (text) != nullptr)
            settings.factoryPreset = FactoryPresets::findNamed (text);
        else
            settings.preset = file;
        return true;
    }

    if (word == "--quality")
    {
        if (! args.value (text) || (text != "standard" && text != "high"))
            error = "--quality needs standard or high";
        else
            settings.quality = text == "high" ? Quality::high : Quality::standard;
        return true;
    }

    if (word == "--set")
    {
        if (! args.value (text))
            error = "--set needs ID=VALUE";
        else if (auto setting = parseSetting (text, error))
            settings.values.push_back (*setting);
        return true;
    }

    return false;
}
} // namespace

bool Arguments::value (std::string& out)
{
    // out keeps its old content when no word is left.
    if (done())
        return false;
    out = take();
    return true;
}

bool isHelp (const std::string& word)
{
    return word == "--help" || word == "-h";
}

int usage (const std::string& message, const char* help)
{
    std::cerr << "osk-qx3: " << message << "\n\n" << help;
    return usageError;
}

int fileError (const std::string& message)
{
    std::cerr << "osk-qx3: " << message << "\n";
    return someFilesFailed;
}

// An absolute path is used as it is; only relative ones start from the working directory.
juce::File inWorkingDirectory (const std::string& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

juce::File outputNamed (const std::string& prefix, const char* tail)
{
    // The tail extends the file name rather than naming a child of it: prefix "out/run" with tail
    // "-eq.png" gives "out/run-eq.png".
    const auto base = inWorkingDirectory (prefix);
    return base.getParentDirectory().getChildFile (base.getFileName() + tail);
}

std::optional<int> readOptions (Arguments& args, const CommandHelp& help, Settings* settings, const OptionReader& readOption)
{
    std::string error;

    while (! args.done())
    {
        const auto word = args.take();

        // Help goes to standard output and counts as success, while usage() writes to the error
        // stream. Words are handled in order, so a bad option before --help is reported first.
        if (isHelp (word))
            return (std::cout << help.text << (settings != nullptr ? settingsHelp : "") << help.examples, success);

        if (settings != nullptr && takeSettingsOption (word, args, *settings, error))
        {
            if (! error.empty())
                return usage (error, help.text);
        }
        else if (const auto status = readOption (word))
        {
            return status;
        }
    }

    return std::nullopt;
}

bool checkSettings (const Settings& settings, std::string& error)
{
    // Applied to a processor that is thrown away, so only the result and error reach the caller;
    // the warning is dropped.
    OSK_QX3AudioProcessor scratch;
    std::string warning;
    return applySettings (scratch, settings, error, warning);
}
} // namespace osk::cli
