// The panel's bitmaps, drawn by the painters when first shown, and the files compiled into the
// program beside them: the TrueType typeface and its engraving outlines. Nothing is read from disk.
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

// The names under which the typeface's TrueType file and the painters' outlines of it are embedded.
inline constexpr std::string_view typefaceResource = "typeface.ttf";
inline constexpr std::string_view engravingOutlinesResource = "engraving-outlines.bin";

// An embedded file by name, or an empty one.
Resource find (std::string_view name) noexcept;

// A bitmap of the panel by its 1x file name ("knob-49.png") at a scale (1 or 2): drawn the first
// time it is asked for, then kept in JUCE's image cache while anyone holds it. A null image when
// the panel has no such bitmap. Message thread only.
juce::Image image (std::string_view name, int scale);

// A bitmap's size at 1x, known without drawing it; empty when the panel has no such bitmap.
juce::Rectangle<int> bounds (std::string_view name) noexcept;

// The typeface of every engraving, for the look-and-feel to name explicitly.
juce::Typeface::Ptr typeface();
} // namespace osk::artwork
