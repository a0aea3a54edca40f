// Bitmaps from the compiled-in artwork.
#include "ArtworkImages.h"

namespace osk
{
ArtworkImage artworkImage (const char*)
{
    return {};
}
} // namespace osk
