/*
 * Turns a bitmap's name and scale into a picture: the name is looked up in the catalogue, and the
 * bitmap is painted only if JUCE's image cache does not hold it. The engraving outlines are
 * installed before the first painting, as the painters' text depends on them. Sizes come from the
 * catalogue alone.
 */
#include "ArtworkData.h"

#include "painters/Canvas.h"
#include "painters/EngravingOutlines.h"
#include "painters/Style.h"

#include <vector>

namespace osk::artwork
{
namespace
{
// The list is built on first use and never changes, so the pointers findArtwork returns stay
// valid.
const std::vector<Artwork>& everyBitmap()
{
    static const auto list = catalogue();
    return list;
}

const Artwork* findArtwork (std::string_view name) noexcept
{
    for (const auto& art : everyBitmap())
        if (art.name == name)
            return &art;
    return nullptr;
}

// The painters draw text with the outlines compiled in, never with a font engine of the system.
void useEmbeddedOutlines()
{
    static const bool ready = []
    {
        const auto resource = find (engravingOutlinesResource);
        juce::MemoryInputStream in (resource.data, resource.size, false);
        useEngravingTypeface (new EngravingOutlines (in));
        return true;
    }();
    juce::ignoreUnused (ready);
}
} // namespace

juce::Image image (std::string_view name, int scale)
{
    const auto* art = findArtwork (name);
    if (art == nullptr || scale < 1 || scale > 2)
        return {};

    // "knob-49.png" at scale 2 is keyed by the hash of "knob-49.png@2x", which keeps the two
    // scales apart in the cache.
    const auto key = (juce::String (std::string (name)) + "@" + juce::String (scale) + "x").hashCode64();
    auto drawn = juce::ImageCache::getFromHashCode (key);
    if (! drawn.isValid())
    {
        useEmbeddedOutlines();
        drawn = art->paint (scale);
        roundAsStored (drawn);
        juce::ImageCache::addImageToCache (drawn, key);
    }
    return drawn;
}

juce::Rectangle<int> bounds (std::string_view name) noexcept
{
    const auto* art = findArtwork (name);
    return art != nullptr ? juce::Rectangle<int> (art->width, art->height) : juce::Rectangle<int>();
}

juce::Typeface::Ptr typeface()
{
    // Made once and shared: every font that names it draws the same outlines.
    static const juce::Typeface::Ptr face = []
    {
        const auto resource = find (typefaceResource);
        // A missing resource gives a null pointer, which is then kept for the rest of the run.
        return resource ? juce::Typeface::createSystemTypefaceFor (resource.data, resource.size) : juce::Typeface::Ptr();
    }();
    return face;
}
} // namespace osk::artwork
