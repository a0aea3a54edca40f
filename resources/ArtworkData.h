// The panel's bitmaps and typeface, compiled into the program. The generator draws the bitmaps
// from the panel layout at build time and writes their bytes here; nothing is read from disk.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <string_view>

namespace osk::artwork
{
struct Resource
{
    const unsigned char* data = nullptr;
    std::size_t size = 0;

    explicit operator bool() const noexcept { return data != nullptr && size > 0; }
};

// The name under which the typeface's TrueType file is embedded.
inline constexpr std::string_view typefaceResource = "typeface.ttf";

// An embedded file by name ("knob-49.png", "knob-49@2x.png", typefaceResource), or an empty one.
Resource find (std::string_view name) noexcept;

// Every embedded file, by position.
std::size_t resourceCount() noexcept;
std::string_view resourceName (std::size_t index) noexcept;

// A bitmap decoded once through JUCE's image cache; a null image when there is no such bitmap.
juce::Image image (std::string_view name);

// The typeface of every engraving, for the look-and-feel to name explicitly.
juce::Typeface::Ptr typeface();
} // namespace osk::artwork
