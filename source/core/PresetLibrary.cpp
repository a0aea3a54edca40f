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
    auto path = fs::weakly_canonical (fs::path (file.getFullPathName().toStdString()), error);
    return error ? fs::path() : path;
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

        if (inner == path.end() || *inner != *outer)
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
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
        .getChildFile (identity::manufacturer)
        .getChildFile ("Presets")
        .getChildFile (identity::productName);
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
    return isWithin (path, folder) && path != folder;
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
