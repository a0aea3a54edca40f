// osk_artwork: draws every bitmap of the panel layout at 1x and 2x, writes them as PNG files and
// as the C++ source of the artwork data library, and on request composited previews for review.
//
// usage: osk_artwork --typeface FILE.ttf --output FOLDER [--preview]
//        osk_artwork --icons FOLDER --sizes 16,32,...   (the desktop icon, FOLDER/<size>.png)
#include "ArtworkData.h"
#include "Canvas.h"
#include "DataSource.h"
#include "Painters.h"
#include "Preview.h"
#include "Style.h"

#include <juce_events/juce_events.h>

#include <iostream>
#include <map>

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

// Returns the process's exit code: 2 for bad arguments, 1 for a failure while working, 0 when
// done.
int run (const juce::StringArray& args)
{
    // Settled first because this mode takes neither a typeface nor an output folder; if both sets
    // of options are given, the icons win.
    if (args.contains ("--icons"))
        return writeIcons (juce::File (argumentAfter (args, "--icons")), argumentAfter (args, "--sizes"));

    const juce::File ttf (argumentAfter (args, "--typeface"));
    const juce::String outputPath = argumentAfter (args, "--output");
    if (! ttf.existsAsFile() || outputPath.isEmpty())
    {
        std::cerr << "usage: osk_artwork --typeface FILE.ttf --output FOLDER [--preview]\n";
        return 2;
    }

    // Must come before any painter runs, since they set captions in this typeface. Testing it at
    // once stops the run before any output is written.
    setTypefaceFile (ttf);
    if (typeface() == nullptr)
    {
        std::cerr << "osk_artwork: cannot read the typeface " << ttf.getFullPathName() << "\n";
        return 1;
    }

    const juce::File output (outputPath);
    output.getChildFile ("images").createDirectory();

    std::map<std::string, juce::Image> drawn;
    std::vector<NamedData> files;
    for (const auto& art : catalogue())
    {
        for (int scale : { 1, 2 })
        {
            const auto image = art.paint (scale);
            // Catches a painter that disagrees with the layout. A knob image 100 high with 3
            // frames, for example, gets frames of 33 and comes out 99 high.
            if (image.getWidth() != art.width * scale || image.getHeight() != art.height * scale)
            {
                std::cerr << "osk_artwork: " << art.name << " came out " << image.getWidth() << " x " << image.getHeight() << "\n";
                return 1;
            }
            const auto name = scaledName (art.name, scale);
            auto bytes = pngBytes (image);
            output.getChildFile ("images").getChildFile (name).replaceWithData (bytes.getData(), bytes.getSize());
            // The bytes are moved away here, so the PNG file has to be written first.
            files.emplace_back (name, std::move (bytes));
            // Copying a juce::Image shares its pixels, so keeping every bitmap for the previews
            // costs no second copy.
            drawn[name] = image;
        }
    }

    juce::MemoryBlock ttfBytes;
    ttf.loadFileAsData (ttfBytes);
    // The typeface is embedded beside the pictures and found by name in the same way.
    files.emplace_back (std::string (typefaceResource), std::move (ttfBytes));

    if (! writeDataSource (output.getChildFile ("ArtworkData.cpp"), files))
    {
        std::cerr << "osk_artwork: cannot write " << output.getChildFile ("ArtworkData.cpp").getFullPathName() << "\n";
        return 1;
    }

    if (args.contains ("--preview"))
        writePreviews ([&drawn] (const std::string& name, int scale) { return drawn.at (scaledName (name, scale)); },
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
