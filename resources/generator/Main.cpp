// osk_artwork: turns the typeface into the engraving outlines the painters draw with and writes them,
// with the TrueType file, as the C++ source of the artwork data library; draws every bitmap of the
// panel layout at 1x and 2x with the outlines, as the editor does, into reference PNG files (the
// tests compare the editor's drawing with them), and on request composited previews for review.
//
// usage: osk_artwork --typeface FILE.ttf --output FOLDER [--preview]
//        osk_artwork --icons FOLDER --sizes 16,32,...   (the desktop icon, FOLDER/<size>.png)
#include "ArtworkData.h"
#include "DataSource.h"
#include "Preview.h"
#include "painters/Canvas.h"
#include "painters/EngravingOutlines.h"
#include "painters/Painters.h"
#include "painters/Style.h"

#include <juce_events/juce_events.h>

#include <iostream>
#include <cstring>
#include <map>
#include <optional>

namespace
{
using namespace osk::artwork;

// Encodes in memory so that the PNG file and the embedded C++ data get the same bytes.
juce::MemoryBlock pngBytes (const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

// Gives an empty string both when the option is absent and when nothing follows it, so callers
// need only one test.
juce::String argumentAfter (const juce::StringArray& args, const juce::String& option)
{
    const int at = args.indexOf (option);
    return at >= 0 && at + 1 < args.size() ? args[at + 1] : juce::String();
}

int writeIcons (const juce::File& folder, const juce::String& sizeList)
{
    const auto sizes = juce::StringArray::fromTokens (sizeList, ",", "");
    // createDirectory also succeeds when the folder already exists, so only a real failure ends
    // here.
    if (sizes.isEmpty() || ! folder.createDirectory())
    {
        std::cerr << "usage: osk_artwork --icons FOLDER --sizes 16,32,...\n";
        return 2;
    }
    for (const auto& text : sizes)
    {
        const int size = text.getIntValue();
        // Text that is not a number reads as 0 and is refused here too. Sizes are checked one at a
        // time, so "16,32,4" writes two icons before returning 2.
        if (size < 8 || size > 1024)
        {
            std::cerr << "osk_artwork: no icon of size " << text << "\n";
            return 2;
        }
        const auto bytes = pngBytes (paintAppIcon (size));
        if (! folder.getChildFile (juce::String (size) + ".png").replaceWithData (bytes.getData(), bytes.getSize()))
            return 1;
    }
    return 0;
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly), pb (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        if (std::memcmp (pa.getLinePointer (y), pb.getLinePointer (y), static_cast<size_t> (a.getWidth() * pa.pixelStride)) != 0)
            return false;
    return true;
}

// Every bitmap at 1x and 2x by its file name, or nothing when one comes out the wrong size.
std::optional<std::map<std::string, juce::Image>> drawCatalogue()
{
    std::map<std::string, juce::Image> drawn;
    for (const auto& art : catalogue())
    {
        for (int scale : { 1, 2 })
        {
            auto image = art.paint (scale);
            if (image.getWidth() != art.width * scale || image.getHeight() != art.height * scale)
            {
                std::cerr << "osk_artwork: " << art.name << " came out " << image.getWidth() << " x " << image.getHeight() << "\n";
                return std::nullopt;
            }
            drawn[scaledName (art.name, scale)] = std::move (image);
        }
    }
    return drawn;
}

int run (const juce::StringArray& args)
{
    if (args.contains ("--icons"))
        return writeIcons (juce::File (argumentAfter (args, "--icons")), argumentAfter (args, "--sizes"));

    const juce::File ttf (argumentAfter (args, "--typeface"));
    const juce::String outputPath = argumentAfter (args, "--output");
    if (! ttf.existsAsFile() || outputPath.isEmpty())
    {
        std::cerr << "usage: osk_artwork --typeface FILE.ttf --output FOLDER [--preview]\n";
        return 2;
    }

    juce::MemoryBlock ttfBytes;
    ttf.loadFileAsData (ttfBytes);
    const auto trueType = juce::Typeface::createSystemTypefaceFor (ttfBytes.getData(), ttfBytes.getSize());
    if (trueType == nullptr)
    {
        std::cerr << "osk_artwork: cannot read the typeface " << ttf.getFullPathName() << "\n";
        return 1;
    }

    // Drawn once with the TrueType face, which loads each glyph the artwork uses as it goes ...
    useEngravingTypeface (trueType);
    const auto fromTrueType = drawCatalogue();
    if (! fromTrueType)
        return 1;
    const auto outlineBytes = outlinesOf (*trueType);
    if (outlineBytes.isEmpty())
    {
        std::cerr << "osk_artwork: the typeface is not made of outlines here\n";
        return 1;
    }

    // ... then with the outlines of those glyphs, as the editor draws: the same pixels, or no build.
    juce::MemoryInputStream outlineStream (outlineBytes, false);
    const juce::ReferenceCountedObjectPtr<EngravingOutlines> outlines (new EngravingOutlines (outlineStream));
    juce::Typeface::clearTypefaceCache(); // its glyph cache knows fonts by name, not by typeface
    useEngravingTypeface (outlines.get());
    const auto drawn = drawCatalogue();
    if (! drawn)
        return 1;
    for (const auto& [name, image] : *drawn)
    {
        if (! samePixels (image, fromTrueType->at (name)))
        {
            std::cerr << "osk_artwork: " << name << " is drawn differently from the outlines\n";
            return 1;
        }
    }
    if (outlines->glyphsMissing() > 0)
    {
        std::cerr << "osk_artwork: the outlines lack " << outlines->glyphsMissing() << " glyphs\n";
        return 1;
    }

    const juce::File output (outputPath);
    const auto images = output.getChildFile ("images");
    images.createDirectory();
    for (const auto& [name, image] : *drawn)
    {
        const auto bytes = pngBytes (image);
        if (! images.getChildFile (name).replaceWithData (bytes.getData(), bytes.getSize()))
            return 1;
    }

    std::vector<NamedData> files;
    files.emplace_back (std::string (typefaceResource), std::move (ttfBytes));
    files.emplace_back (std::string (engravingOutlinesResource), outlineBytes);

    if (! writeDataSource (output.getChildFile ("ArtworkData.cpp"), files))
    {
        std::cerr << "osk_artwork: cannot write " << output.getChildFile ("ArtworkData.cpp").getFullPathName() << "\n";
        return 1;
    }

    if (args.contains ("--preview"))
        writePreviews ([&drawn] (const std::string& name, int scale) { return drawn->at (scaledName (name, scale)); },
                       output.getChildFile ("preview"));
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    // Fonts and images want JUCE's globals; no window is ever opened.
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);
    // catalogue() throws when a bitmap has no painter; here that becomes a message and a failing
    // exit code, which stops a build that checks it.
    try
    {
        return run (args);
    }
    catch (const std::exception& e)
    {
        std::cerr << "osk_artwork: " << e.what() << "\n";
        return 1;
    }
}
