// Settings from files and the command line.
#include "cli/Settings.h"

#include "core/DocumentInput.h"
#include "core/PatchDocument.h"
#include "core/PresetLibrary.h"
#include "ProductIdentity.h"

namespace osk::cli
{
namespace
{
void setValue (OSK_QX3AudioProcessor& processor, int index, float value)
{
    processor.setParameter (index, value);
}

float valueOf (OSK_QX3AudioProcessor& processor, int index)
{
    return processor.getParameter (index);
}

// Tries the file's bytes as a host's state block first, then as document text, and loads whichever
// gives a document.
bool loadState (OSK_QX3AudioProcessor& processor, const juce::File& file, std::string& error)
{
    juce::MemoryBlock bytes;

    // Checked before reading, so an oversized file is not taken into memory and the size fits the
    // int cast below. A missing file has size 0 and is reported by the next check.
    if (file.getSize() > static_cast<juce::int64> (patch::largestDocument))
    {
        error = "the state file is larger than 1 MiB: " + file.getFullPathName().toStdString();
        return false;
    }

    if (! file.existsAsFile() || ! file.loadFileAsData (bytes))
    {
        error = "cannot read the state file " + file.getFullPathName().toStdString();
        return false;
    }

    // A state block as hosts store it, or the whole-state document itself.
    auto document = patch::documentFromStateBlock (bytes.getData(), static_cast<int> (bytes.getSize()));

    if (document == nullptr)
        document = patch::parseDocumentText (bytes.getData(), bytes.getSize());

    // The false marks a whole state, where loadPreset passes true. Only notAPatch is refused here;
    // any other result counts as loaded.
    if (processor.loadPatch (std::move (document), false) == patch::notAPatch)
    {
        error = std::string ("not an ") + identity::productName + " state: " + file.getFullPathName().toStdString();
        return false;
    }

    return true;
}

bool loadPreset (OSK_QX3AudioProcessor& processor, const juce::File& file, std::string& error, std::string& warning)
{
    juce::MemoryBlock bytes;

    // A missing, an oversized and an unreadable file share one message. The size is tested before
    // the load, so a file over the limit is not read.
    if (! file.existsAsFile() || file.getSize() > PresetLibrary::largestPresetFile || ! file.loadFileAsData (bytes))
    {
        error = "cannot read the preset " + file.getFullPathName().toStdString();
        return false;
    }

    switch (processor.loadPatch (PresetLibrary::parse (bytes.getData(), bytes.getSize()), true))
    {
        case patch::presetLoaded:
            return true;

        case patch::newerPresetLoaded:
            // Still a success: the warning travels back through applySettings to the caller, which
            // decides how to show it.
            warning = "the preset " + file.getFileName().toStdString() + " was written by a newer version; rendered all the same";
            return true;

        case patch::otherProduct:
            error = "the preset " + file.getFileName().toStdString() + " belongs to another product";
            return false;

        // Takes each result not listed above, so a result added to loadPatch is refused here until
        // it gets a case of its own.
        default:
            error = std::string ("not an ") + identity::productName + " preset: " + file.getFullPathName().toStdString();
            return false;
    }
}

// A label compared as a user types it: case and spaces aside ("60hz" is "60 Hz").
juce::String comparable (const juce::String& text)
{
    return text.toLowerCase().removeCharacters (" ");
}

// The value of the step of a selector or switch a text names: its label ("60 Hz", "On"), or for
// a selector the label's number alone ("60"; a number from 0 to 1 is a normalised value).
std::optional<float> stepNamed (int index, const juce::String& text)
{
    const auto wanted = comparable (text);

    // A switch answers to its two words only. Numbers from 0 to 1 do not come this far, as
    // parseSetting takes them first.
    if (parameterTable[static_cast<std::size_t> (index)].kind == ParameterKind::toggle)
    {
        if (wanted == "on" || wanted == "off")
            return wanted == "on" ? 1.0f : 0.0f;

        return std::nullopt;
    }

    // A parameter without steps has a count of 0, so the loop does not run and no label matches.
    const int count = selectorPositionCount (index);

    for (int position = 0; position < count; ++position)
    {
        const juce::String label (selectorLabel (index, position));

        // Steps are spread evenly from 0 to 1: the third of four is position 2, so 2 / 3 = 0.667.
        // The bare number is the label's text up to its first space, and the first matching step
        // wins.
        if (wanted == comparable (label) || wanted == label.upToFirstOccurrenceOf (" ", false, false))
            return static_cast<float> (position) / static_cast<float> (count - 1);
    }

    return std::nullopt;
}
} // namespace

std::string validIdentifiers()
{
    std::string list;

    for (int index = 0; index < numParameters; ++index)
        list += (index == 0 ? "" : ", ") + parameterIdentifier (index);

    return list;
}

// Splits at the first "=", finds the parameter, then reads the value as a normalised number or,
// failing that, as a step's label.
std::optional<std::pair<int, float>> parseSetting (const std::string& text, std::string& error)
{
    const auto equals = text.find ('=');

    if (equals == std::string::npos)
    {
        error = "--set takes identifier=value, not \"" + text + "\"";
        return std::nullopt;
    }

    const auto identifier = text.substr (0, equals);
    // Only the value is trimmed. A space before the "=" stays in the identifier, which then
    // matches nothing.
    const auto valueText = juce::String (text.substr (equals + 1)).trim();
    int index = -1;

    // The match is exact, upper and lower case included; -1 remains when no identifier fits.
    for (int candidate = 0; candidate < numParameters; ++candidate)
        if (parameterIdentifier (candidate) == identifier)
            index = candidate;

    if (index < 0)
    {
        error = "unknown parameter \"" + identifier + "\"; valid identifiers: " + validIdentifiers();
        return std::nullopt;
    }

    // Needed because getDoubleValue gives 0 for text such as "On", which would otherwise pass as
    // the value 0. The digit test turns away a lone "-" or "e".
    const auto isNumber = valueText.isNotEmpty() && valueText.containsOnly ("0123456789.-+eE")
                          && valueText.containsAnyOf ("0123456789");
    const auto value = valueText.getDoubleValue();

    // A selector plays the step hosts name for the value: the nearest one.
    if (isNumber && value >= 0.0 && value <= 1.0)
        return std::pair { index, nearestStep (index, static_cast<float> (value)) };

    // Reached by labels and by numbers outside 0 to 1: "60" is a number but too large for a
    // normalised value, so it is looked up as a step here.
    if (const auto named = stepNamed (index, valueText))
        return std::pair { index, *named };

    error = "the value of " + identifier + " must be a number from 0 to 1" + (selectorPositionCount (index) > 0 ? " or a step's label" : "")
            + ", not \"" + valueText.toStdString() + "\"";
    return std::nullopt;
}

// Each layer goes over the one before, so the order of these steps decides which value wins. A
// failure returns at once and undoes nothing: a state already loaded stays in the processor when
// the preset then fails.
bool applySettings (OSK_QX3AudioProcessor& processor, const Settings& settings, std::string& error, std::string& warning)
{
    // A default-constructed File means the option was not given.
    if (settings.state != juce::File() && ! loadState (processor, settings.state, error))
        return false;

    if (settings.preset != juce::File() && ! loadPreset (processor, settings.preset, error, warning))
        return false;

    if (settings.factoryPreset != nullptr)
        processor.loadFactoryPreset (settings.factoryPreset->presetPath);

    // Applied in the order given, so the last value for a parameter stands.
    for (const auto& [index, value] : settings.values)
        setValue (processor, index, value);

    // Comes after the state and the presets so that their loading cannot replace it. Without a
    // quality setting the processor keeps the one it has.
    if (settings.quality)
        processor.setQuality (*settings.quality);

    return true;
}

std::vector<std::string> nonDefaultSettings (OSK_QX3AudioProcessor& processor)
{
    std::vector<std::string> lines;

    for (int index = 0; index < numParameters; ++index)
    {
        const float value = valueOf (processor, index);

        // Compared exactly, with no tolerance: a value a hair away from its default is listed too.
        if (value != parameterDefault (index))
            lines.push_back (parameterIdentifier (index) + " " + parameterValueText (index, value));
    }

    return lines;
}
} // namespace osk::cli
