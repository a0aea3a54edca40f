#include "ArtworkData.h"

namespace osk::artwork
{
juce::Image image (std::string_view name)
{
    const auto resource = find (name);
    if (! resource)
        return {};
    return juce::ImageCache::getFromMemory (resource.data, static_cast<int> (resource.size));
}

juce::Typeface::Ptr typeface()
{
    // Made once and shared: every font that names it draws the same outlines.
    static const juce::Typeface::Ptr face = []
    {
        const auto resource = find (typefaceResource);
        return resource ? juce::Typeface::createSystemTypefaceFor (resource.data, resource.size) : juce::Typeface::Ptr();
    }();
    return face;
}
} // namespace osk::artwork
