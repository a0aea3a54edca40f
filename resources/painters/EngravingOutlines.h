// The engraving typeface as outlines: the glyphs the painters draw, read from the TrueType file
// once at build time and kept as paths. Filling paths is the same arithmetic on every system, so
// the artwork drawn on Windows or ARM equals the build's pixel for pixel: no font engine, no
// hinting, no system font in between.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <atomic>

namespace osk::artwork
{
class EngravingOutlines : public juce::CustomTypeface
{
public:
    // Reads what outlinesOf() wrote.
    explicit EngravingOutlines (juce::InputStream& serialised);

    // Characters asked for that the outlines lack (JUCE draws them from a system font instead):
    // none in a good build.
    int glyphsMissing() const noexcept { return missing.load(); }

protected:
    bool loadGlyphIfPossible (juce::juce_wchar character) override;

private:
    std::atomic<int> missing { 0 };
};

// The glyphs a typeface has loaded so far (those the painters drew) and every printable ASCII
// character, with their advances and kerning; empty when the typeface is not made of outlines.
juce::MemoryBlock outlinesOf (juce::Typeface& face);
} // namespace osk::artwork
