#include "EngravingOutlines.h"

namespace osk::artwork
{
EngravingOutlines::EngravingOutlines (juce::InputStream& serialised) : juce::CustomTypeface (serialised) {}

bool EngravingOutlines::loadGlyphIfPossible (juce::juce_wchar)
{
    missing.fetch_add (1);
    return false;
}

juce::MemoryBlock outlinesOf (juce::Typeface& face)
{
    // On Linux JUCE's FreeType typeface is a CustomTypeface that loads each glyph when first used.
    auto* outlines = dynamic_cast<juce::CustomTypeface*> (&face);
    if (outlines == nullptr)
        return {};

    juce::String ascii;
    for (juce::juce_wchar c = 32; c < 127; ++c)
        ascii << juce::String::charToString (c);
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    face.getGlyphPositions (ascii, glyphs, offsets); // loads them

    juce::MemoryOutputStream out;
    outlines->writeToStream (out);
    return out.getMemoryBlock();
}
} // namespace osk::artwork
