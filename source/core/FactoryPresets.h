// The factory library: preset documents compiled into the plug-in, so every install on every system
// has them and no user can lose or change them. Each is stored in a slot under its own preset path,
// "<Factory>\" then its folder and file name ("<Factory>\Drums\Kick Weight.to3p"): no path of a user's
// preset starts so (Windows allows no "<" or ">" in a name, and the preset menu lists no folder of
// that name), so a factory preset and a user's preset of the same name are both reachable, and the
// programs are named after either in the same way. Any thread; nothing here allocates after the
// first call but the documents it parses.
#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace osk
{
class FactoryPresets
{
public:
    static constexpr const char* pathPrefix = "<Factory>\\";
    // The title of the library's submenu and of its row in the manual.
    static constexpr const char* title = "Factory";

    struct Preset
    {
        juce::String presetPath; // as a slot stores it: pathPrefix, then folder and file name
        juce::String folder;     // "Drums", "Mix Bus"; empty for a preset outside any folder ("Init")
        juce::String name;       // the file name without extension
        const char* bytes;
        std::size_t size;
    };

    // In the library's order: the presets outside any folder first, then by folder, each by name
    // (names compared ignoring case).
    static const std::vector<Preset>& all();

    static bool isFactoryPath (const juce::String& presetPath);

    // The preset a slot's path names, or null.
    static const Preset* find (const juce::String& presetPath);

    // The preset a person names: its folder and name ("Drums/Kick Weight", "Drums\Kick Weight.to3p",
    // "Init"), with or without the prefix and the extension, case ignored; null for no such preset.
    static const Preset* findNamed (const juce::String& folderAndName);

    // The preset's document, parsed afresh (null only if a file in presets/ were broken, which the
    // tests rule out).
    static std::unique_ptr<juce::XmlElement> document (const Preset& preset);
};
} // namespace osk
