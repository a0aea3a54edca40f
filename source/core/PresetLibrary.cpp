// Preset files on disk, confined to the preset folder tree.
#include "PresetLibrary.h"

#include "DocumentInput.h"
#include "ProductIdentity.h"

#include <filesystem>
#include <system_error>

namespace osk
{
namespace
{
namespace fs = std::filesystem;

// The path with every link in its existing part followed and dot steps removed.
fs::path resolved (const juce::File& file)
{
    std::error_code error;
    // From UTF-8 explicitly: Windows would read a plain narrow string in its ANSI code page.
    auto path = fs::weakly_canonical (fs::u8path (file.getFullPathName().toRawUTF8()), error);
    return error ? fs::path() : path;
}

// Windows' file names ignore case, as JUCE's File comparisons there do.
bool sameName (const fs::path& a, const fs::path& b)
{
#if JUCE_WINDOWS
    return juce::String (a.native().c_str()).equalsIgnoreCase (juce::String (b.native().c_str()));
#else
    return a == b;
#endif
}

bool isWithin (const fs::path& path, const fs::path& folder)
{
    if (path.empty() || folder.empty())
        return false;

    auto inner = path.begin();

    for (auto outer = folder.begin(); outer != folder.end(); ++outer, ++inner)
    {
        if (outer->empty() && std::next (outer) == folder.end())
            break; // a trailing separator

        if (inner == path.end() || ! sameName (*inner, *outer))
            return false;
    }

    return true;
}

// Stored preset paths separate folders with backslashes.
juce::String nativeSeparators (const juce::String& presetPath)
{
    return presetPath.replaceCharacter ('\\', juce::File::getSeparatorChar());
}
} // namespace

juce::File PresetLibrary::defaultFolder()
{
    return defaultFolderIn (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory));
}

juce::File PresetLibrary::defaultFolderIn (const juce::File& documents)
{
    return documents.getChildFile (identity::manufacturer).getChildFile ("Presets").getChildFile (identity::productName);
}

PresetLibrary::PresetLibrary (juce::File rootFolder) : root (std::move (rootFolder)) {}

bool PresetLibrary::createRootFolder() const
{
    return root.isDirectory() || root.createDirectory().wasOk();
}

bool PresetLibrary::contains (const juce::File& file) const
{
    const auto folder = resolved (root);
    const auto path = resolved (file);
    if (! isWithin (path, folder) || path == folder)
        return false;

#if JUCE_WINDOWS
    for (auto below = file; below != root && below != below.getParentDirectory(); below = below.getParentDirectory())
        if (isWindowsDeviceName (below.getFileName()))
            return false;
#endif
    return true;
}

bool PresetLibrary::isWindowsDeviceName (const juce::String& name)
{
    // The device is named by what comes before the first dot, whatever follows, with trailing spaces ignored.
    const auto stem = name.upToFirstOccurrenceOf (".", false, false).trimEnd().toUpperCase();
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL")
        return true;
    return stem.length() == 4 && (stem.startsWith ("COM") || stem.startsWith ("LPT")) && stem[3] >= '1' && stem[3] <= '9';
}

bool PresetLibrary::isInTree (const juce::File& file) const
{
    return isWithin (resolved (file), resolved (root));
}

std::optional<juce::File> PresetLibrary::fileFor (const juce::String& presetPath) const
{
    if (presetPath.isEmpty())
        return std::nullopt;

    // An absolute path is taken as it is (and must lie inside the tree); anything else is relative to the folder.
    const auto native = nativeSeparators (presetPath);
    const auto file = juce::File::isAbsolutePath (native) ? juce::File (native)
                                                          : juce::File (root.getFullPathName() + juce::File::getSeparatorString() + native);

    if (! contains (file))
        return std::nullopt;

    return file;
}

juce::String PresetLibrary::presetPathFor (const juce::File& file) const
{
    if (! contains (file))
        return {};

    return file.getRelativePathFrom (root).replaceCharacter (juce::File::getSeparatorChar(), '\\');
}

juce::Array<juce::File> PresetLibrary::listPresetFiles() const
{
    juce::Array<juce::File> files;

    if (! root.isDirectory())
        return files;

    for (const auto& entry : juce::RangedDirectoryIterator (root, true, wildcard, juce::File::findFiles))
        if (contains (entry.getFile()))
            files.add (entry.getFile());

    return files;
}

std::unique_ptr<juce::XmlElement> PresetLibrary::read (const juce::File& file) const
{
    if (! contains (file) || ! file.existsAsFile() || file.getSize() > largestPresetFile)
        return nullptr;

    juce::MemoryBlock bytes;

    if (! file.loadFileAsData (bytes))
        return nullptr;

    return parse (bytes.getData(), bytes.getSize());
}

std::unique_ptr<juce::XmlElement> PresetLibrary::parse (const void* data, std::size_t size)
{
    if (data == nullptr || size == 0 || size > static_cast<std::size_t> (largestPresetFile))
        return nullptr;

    return patch::parseDocumentText (data, size);
}

bool PresetLibrary::write (const juce::File& file, const juce::XmlElement& document) const
{
    if (! contains (file))
        return false;

    if (! file.getParentDirectory().createDirectory().wasOk() || file.isDirectory())
        return false;

    // Linked folders created on the way may still lead out: check the resolved path again.
    if (! contains (file))
        return false;

    juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);
    const auto format = juce::XmlElement::TextFormat(); // XML header with UTF-8, no DTD

    if (! document.writeTo (temporary.getFile(), format))
        return false;

    return temporary.overwriteTargetFileWithTemporary();
}
} // namespace osk
