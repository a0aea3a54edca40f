// Bitmaps from the compiled-in artwork.
#include "ArtworkImages.h"

#include "ArtworkData.h"

namespace osk
{
ArtworkImage artworkImage (const char* fileName)
{
    const juce::String name (fileName);
    return { artwork::image (name.toStdString()),
             artwork::image (name.upToLastOccurrenceOf (".png", false, false).toStdString() + "@2x.png") };
}

ArtworkImage artworkImage (panel::BitmapId id)
{
    return artworkImage (panel::bitmap (id).image);
}

void drawArtwork (juce::Graphics& g, const ArtworkImage& image, juce::Rectangle<int> area)
{
    const bool dense = image.twoX.isValid() && g.getInternalContext().getPhysicalPixelScaleFactor() > 1.0f;
    const auto& source = dense ? image.twoX : image.oneX;

    if (source.isValid())
        g.drawImage (source, area.toFloat());
}
} // namespace osk
