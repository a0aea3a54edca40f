// The settings options shared by every osk-qx3 subcommand: a saved host state, a preset file and
// `--set identifier=value`, applied to a processor in that order before it is prepared, and the
// processing plan.
#pragma once

#include "core/FactoryPresets.h"
#include "core/OSK_QX3AudioProcessor.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace osk::cli
{
struct Settings
{
    juce::File state;   // a host state block or a whole-state document
    juce::File preset;  // a .to3p preset file
    const FactoryPresets::Preset* factoryPreset = nullptr; // or one of the factory library
    std::vector<std::pair<int, float>> values; // from --set, in order
    std::optional<Quality> quality;            // from --quality, over the state's and the preset's
};

// "identifier=value" with a known identifier and a number from 0 to 1 (a selector's value taken to
// its nearest step, as LV2 hosts name it), or a selector's or switch's step by its label ("60 Hz",
// "60", "On"); an error message otherwise.
std::optional<std::pair<int, float>> parseSetting (const std::string& text, std::string& error);

// The list of valid identifiers, for error messages.
std::string validIdentifiers();

// Applies the settings; false with an error message when a file cannot be read, is not a patch, or is
// a preset of another product. A preset written by a newer version applies with a warning.
bool applySettings (OSK_QX3AudioProcessor& processor, const Settings& settings, std::string& error, std::string& warning);

// The parameters that differ from their defaults, as "identifier value-text".
std::vector<std::string> nonDefaultSettings (OSK_QX3AudioProcessor& processor);
} // namespace osk::cli
