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
} // namespace osk
