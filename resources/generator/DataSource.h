// Writes the embedded files as a C++ source for the artwork data library.
#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <utility>
#include <vector>

namespace osk::artwork
{
using NamedData = std::pair<std::string, juce::MemoryBlock>;

// Same text, same bytes: an unchanged picture is a compiler-cache hit.
bool writeDataSource (const juce::File& cppFile, const std::vector<NamedData>& files);
} // namespace osk::artwork
