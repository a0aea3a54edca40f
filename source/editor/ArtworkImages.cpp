// Bitmaps from the artwork's painters.
#include "ArtworkImages.h"

#include "ArtworkData.h"

namespace osk
{
// Holds a bitmap either as images given at construction or as a name whose scales are drawn on
// demand. Drawing goes through forContext to at, which fills the cache for a named bitmap. An
// empty name marks images given directly.
ArtworkImage::ArtworkImage (juce::Image oneX, juce::Image twoX)
    : width (oneX.getWidth()), height (oneX.getHeight()), images { std::move (oneX), std::move (twoX) }
{
}

ArtworkImage ArtworkImage::ofBitmap (std::string_view fileName)
{
    // An unknown name leaves the size at zero, which isValid reports as invalid.
    ArtworkImage bitmap;
    const auto size = artwork::bounds (fileName);
    if (! size.isEmpty())
    {
        bitmap.name = std::string (fileName);
        bitmap.width = size.getWidth();
        bitmap.height = size.getHeight();
    }
    return bitmap;
}

const juce::Image& ArtworkImage::at (int scale) const
{
    static const juce::Image none;
    if (scale < 1 || scale > static_cast<int> (images.size()))
        return none;

    auto& image = images[static_cast<std::size_t> (scale - 1)];
    if (! image.isValid() && ! name.empty())
        image = artwork::image (name, scale);
    return image;
}

const juce::Image& ArtworkImage::forContext (juce::Graphics& g) const
{
    // At a physical scale of 1.5 a named bitmap takes the 2x; images given without one stay at 1x.
    const bool dense = g.getInternalContext().getPhysicalPixelScaleFactor() > 1.0f && (! name.empty() || images[1].isValid());
    return at (dense ? 2 : 1);
}

bool ArtworkImage::operator== (const ArtworkImage& other) const noexcept
{
    // Names decide, since two equal bitmaps may differ in which scales they have drawn so far.
    if (! name.empty() || ! other.name.empty())
        return name == other.name;
    return images == other.images;
}

ArtworkImage artworkImage (const char* fileName)
{
    return fileName != nullptr ? ArtworkImage::ofBitmap (fileName) : ArtworkImage();
}

ArtworkImage artworkImage (panel::BitmapId id)
{
    return artworkImage (panel::bitmap (id).image);
}

void drawArtwork (juce::Graphics& g, const ArtworkImage& image, juce::Rectangle<int> area)
{
    if (! image.isValid())
        return;
    if (const auto& source = image.forContext (g); source.isValid())
        g.drawImage (source, area.toFloat());
}
} // namespace osk
