// What the osk-qx3 commands share: exit codes, the words of the command line, usage errors, and the
// settings options (--state, --preset, --set) that render, response and params take alike.
#pragma once

#include "cli/Settings.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace osk::cli
{
// Exit codes: 0 all done, 1 a file failed (the others still done), 2 nothing done for a usage error.
constexpr int success = 0, someFilesFailed = 1, usageError = 2;

struct Arguments
{
    std::vector<std::string> words;
    std::size_t next = 0;

    bool done() const { return next >= words.size(); }
    const std::string& take() { return words[next++]; }

    // The next word as the value of an option; false when there is none.
    bool value (std::string& out);
};

bool isHelp (const std::string& word);

// "osk-qx3: message" and the command's help on stderr; returns usageError.
int usage (const std::string& message, const char* help);

// "osk-qx3: message" on stderr; returns someFilesFailed.
int fileError (const std::string& message);

// A file or folder named on the command line, relative to the working directory.
juce::File inWorkingDirectory (const std::string& path);

// An output named by a prefix the user gave, with a tail added (".csv", "-aliasing.png"): the prefix
// is taken as it is, dots and all ("x0.5" gives x0.5.csv).
juce::File outputNamed (const std::string& prefix, const char* tail);

// What --help shows: the command's usage text, which a usage error shows too, then the settings
// options when the command takes them, then its examples.
struct CommandHelp
{
    const char* text;
    const char* examples = "";
};

// A command's own option, or a word that is not an option: an exit code to end the command with, or
// nothing to read on.
using OptionReader = std::function<std::optional<int> (const std::string& word)>;

// Reads a command's words to the end: --help, the settings options into `settings` (null for a
// command without them), and the rest through `readOption`. An exit code when the command ends here.
std::optional<int> readOptions (Arguments& args, const CommandHelp& help, Settings* settings, const OptionReader& readOption);

// A settings check before any work: files readable, preset of this product.
bool checkSettings (const Settings& settings, std::string& error);
} // namespace osk::cli
