// The factory library, from the files the build compiled in.
#include "FactoryPresets.h"

#include "FactoryPresetData.h"
#include "PresetLibrary.h"

#include <algorithm>

namespace osk
{
namespace
{
// Splits each stored path at its last backslash: "Drums\Kick Weight.to3p" gives the folder
// "Drums", the name "Kick Weight" and the preset path "<Factory>\Drums\Kick Weight.to3p". The
// bytes are not copied; each preset points at the compiled-in data.
std::vector<FactoryPresets::Preset> listed()
{
    std::vector<FactoryPresets::Preset> presets;

    for (std::size_t index = 0; index < factory::numStoredFiles; ++index)
    {
        const auto& stored = factory::storedFiles[index];
        const juce::String path (juce::CharPointer_UTF8 (stored.path));
        const auto fileName = path.fromLastOccurrenceOf ("\\", false, false);
        // JUCE returns the whole string when the separator is missing, so without this test
        // "Init.to3p" would become its own folder.
        const auto folder = path.containsChar ('\\') ? path.upToLastOccurrenceOf ("\\", false, false) : juce::String();
        presets.push_back ({ FactoryPresets::pathPrefix + path, folder, fileName.upToLastOccurrenceOf (".", false, false), stored.bytes, stored.size });
    }

    // Presets whose folder and name differ only in case keep the order of the stored table,
    // because the sort is stable.
    std::stable_sort (presets.begin(), presets.end(), [] (const auto& a, const auto& b) {
        if (a.folder.isEmpty() != b.folder.isEmpty())
            return a.folder.isEmpty();
        if (const auto folders = a.folder.compareIgnoreCase (b.folder); folders != 0)
            return folders < 0;
        return a.name.compareIgnoreCase (b.name) < 0;
    });
    return presets;
}

// "Drums/Kick Weight.to3p" as "drums\kick weight": separators, prefix, extension and case aside.
juce::String comparable (const juce::String& text)
{
    // Slashes are turned first, so that a prefix typed as "<Factory>/" is recognised by the next
    // test as well.
    auto path = text.trim().replaceCharacter ('/', '\\');

    if (path.startsWithIgnoreCase (FactoryPresets::pathPrefix))
        path = path.substring (juce::String (FactoryPresets::pathPrefix).length());
    if (path.endsWithIgnoreCase (PresetLibrary::extension))
        path = path.dropLastCharacters (juce::String (PresetLibrary::extension).length());

    return path.toLowerCase();
}
} // namespace

const std::vector<FactoryPresets::Preset>& FactoryPresets::all()
{
    // Built once, on the first call, which C++ makes safe between threads. The list is never
    // changed afterwards, so the pointers that find and findNamed return stay valid.
    static const auto presets = listed();
    return presets;
}

// Tests the prefix alone, case included: a true result does not mean that the library holds such a
// preset, which find tells.
bool FactoryPresets::isFactoryPath (const juce::String& presetPath)
{
    return presetPath.startsWith (pathPrefix);
}

const FactoryPresets::Preset* FactoryPresets::find (const juce::String& presetPath)
{
    const auto& presets = all();
    // An exact comparison, case included, since a slot stores the path just as listed built it.
    const auto found = std::find_if (presets.begin(), presets.end(), [&] (const Preset& preset) { return preset.presetPath == presetPath; });
    return found != presets.end() ? &*found : nullptr;
}

const FactoryPresets::Preset* FactoryPresets::findNamed (const juce::String& folderAndName)
{
    const auto wanted = comparable (folderAndName);
    const auto& presets = all();
    // Both sides go through comparable, so the spelling of the request does not matter. If two
    // presets came out alike, the first in library order would be taken.
    const auto found = std::find_if (presets.begin(), presets.end(), [&] (const Preset& preset) { return comparable (preset.presetPath) == wanted; });
    return found != presets.end() ? &*found : nullptr;
}

std::unique_ptr<juce::XmlElement> FactoryPresets::document (const Preset& preset)
{
    return PresetLibrary::parse (preset.bytes, preset.size);
}
} // namespace osk
