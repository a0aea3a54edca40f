// The factory presets' files as the build compiles them in (generated from presets/ by
// cmake/FactoryPresetData.cmake): read through FactoryPresets.
#pragma once

#include <cstddef>

namespace osk::factory
{
struct StoredFile
{
    const char* path; // below presets/, backslashes between folder names, extension included
    const char* bytes;
    std::size_t size;
};

extern const StoredFile storedFiles[];
extern const std::size_t numStoredFiles;
} // namespace osk::factory
