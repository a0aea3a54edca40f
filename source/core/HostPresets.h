// The factory library as hosts list it (LV2 presets, VST3 preset files): each preset with an
// identifier made of its folder and name, lower case letters and digits with '-' between words and
// ':' between the folder and the name ("drums:kick-weight", "init"), its name as the label, and its
// folder as a bank. Identifiers are part of the hosts' presets' addresses: they stay as they are.
#pragma once

#include <string>
#include <vector>

namespace osk::hostPresets
{
struct Entry
{
    std::string identifier;     // "drums:kick-weight"
    std::string label;          // "Kick Weight"
    std::string bankIdentifier; // "drums"; empty for a preset outside any folder
    std::string bankLabel;      // "Drums"
    std::string presetPath;     // as a slot stores it: "<Factory>\Drums\Kick Weight.to3p"
};

// In the library's order.
const std::vector<Entry>& entries();

// "Guitars & Keys" as "guitars-keys".
std::string identifierOf (const std::string& text);
} // namespace osk::hostPresets
