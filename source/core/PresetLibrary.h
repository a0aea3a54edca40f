// The preset files on disk: the preset folder below the user's documents folder, stored preset paths
// (relative, backslashes between folder names) turned into files and back, listing, reading and
// writing. Nothing is ever opened or written outside the preset folder tree. Message thread only.
#pragma once

#include "DocumentInput.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

namespace osk
{
class PresetLibrary
{
public:
    // The one pattern every preset list uses: "*" then the extension (checked below).
    static constexpr const char* extension = ".to3p";
    static constexpr const char* wildcard = "*.to3p";
    static constexpr juce::int64 largestPresetFile = static_cast<juce::int64> (patch::largestDocument);

    // The documents folder, then "Tarvik", "Presets", "OSK-QX3".
    static juce::File defaultFolder();

    // Where the default folder is in a given documents folder (a home of a test's own, say).
    static juce::File defaultFolderIn (const juce::File& documents);

    explicit PresetLibrary (juce::File rootFolder = defaultFolder());

    const juce::File& getRootFolder() const noexcept { return root; }

    // Creates the preset folder and any missing parents; false when it cannot.
    bool createRootFolder() const;

    // The file of a stored preset path: relative to the preset folder, or an absolute path inside it.
    // Empty when the path, with every link followed, leads outside the folder tree.
    std::optional<juce::File> fileFor (const juce::String& presetPath) const;

    // The stored form of a file inside the tree: relative, backslashes between folder names.
    // Empty for a file outside it.
    juce::String presetPathFor (const juce::File& file) const;

    // Every "*.to3p" file in the tree, at any depth.
    juce::Array<juce::File> listPresetFiles() const;

    // The document of a preset file, or nothing: outside the tree, missing, larger than
    // largestPresetFile, not XML, or not parseable.
    std::unique_ptr<juce::XmlElement> read (const juce::File& file) const;

    // The document in the bytes of a preset file, or nothing: larger than largestPresetFile, not XML,
    // or not parseable. Never reads past `size`.
    static std::unique_ptr<juce::XmlElement> parse (const void* data, std::size_t size);

    // Writes a document as a UTF-8 XML file, creating missing folders, through a temporary file in the
    // same folder that then replaces the target: a failed write leaves any previous file whole.
    // False when the file lies outside the tree or anything fails.
    bool write (const juce::File& file, const juce::XmlElement& document) const;

    // Whether a file, with every link followed, lies inside the preset folder tree (on Windows also:
    // and no name below the folder is one of Windows' device names).
    bool contains (const juce::File& file) const;

    // Whether a file or folder name is one Windows keeps for a device (CON, NUL, COM1, "lpt2.to3p"):
    // opening it there opens the device, not a file.
    static bool isWindowsDeviceName (const juce::String& name);

    // Whether a folder, with every link followed, is the preset folder itself or lies inside it:
    // where a preset may be saved or a folder made.
    bool isInTree (const juce::File& file) const;

private:
    juce::File root;
};

static_assert ([] {
    const char* pattern = PresetLibrary::wildcard;
    if (*pattern++ != '*')
        return false;
    for (const char* e = PresetLibrary::extension;; ++e, ++pattern)
        if (*e != *pattern)
            return false;
        else if (*e == '\0')
            return true;
}(), "the preset wildcard must be \"*\" followed by the preset extension");
} // namespace osk
