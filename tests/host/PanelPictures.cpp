// Pictures of the panel for the screen tests.
#include "PanelPictures.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstring>

namespace osk::window_test
{
juce::Image imageOf (const Pixels& pixels)
{
    juce::Image image (juce::Image::ARGB, std::max (pixels.width, 1), std::max (pixels.height, 1), true);

    if (pixels.argb.empty())
        return image;

    const juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);

    // Opaque 0xAARRGGBB words are JUCE's ARGB pixels as they are.
    for (int y = 0; y < pixels.height; ++y)
        std::memcpy (data.getLinePointer (y), pixels.argb.data() + static_cast<std::size_t> (y * pixels.width),
                     static_cast<std::size_t> (pixels.width) * sizeof (std::uint32_t));

    return image;
}

Difference compare (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    Difference difference;

    if (! a.getBounds().contains (area) || ! b.getBounds().contains (area))
        return { area.getWidth() * area.getHeight(), 255 };

    const juce::Image::BitmapData first (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData second (b, juce::Image::BitmapData::readOnly);

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = first.getPixelColour (x, y);
            const auto q = second.getPixelColour (x, y);
            const int largest = std::max ({ std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                            std::abs (p.getBlue() - q.getBlue()) });

            if (largest > 0)
            {
                ++difference.pixels;
                difference.largest = std::max (difference.largest, largest);
            }
        }
    }

    return difference;
}

// Two levels of a channel are the renderer's rounding, not a fault: JUCE rounds an image scaled into
// part of a window (the repaint after a menu closes, at 150 %) away from the same image drawn whole,
// as osk-qx3 snapshot draws it, by one level, and in a few pixels by two (5 of 5318 that differed
// in one Ardour run). A control's wrong frame or a shifted layout differs by far more.
bool same (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    return compare (a, b, area).largest <= 2;
}

juce::Image panelSnapshot (const juce::File& cli, const juce::String& scale, const std::vector<std::pair<juce::String, float>>& settings,
                           const juce::File& folder, bool response, const juce::String& preset)
{
    // A file of this run's own: runs side by side must not read each other's. The folder is made
    // here, as the first run of a fresh build has none.
    folder.createDirectory();
    const juce::TemporaryFile file (folder.getChildFile ("reference.png"));
    juce::StringArray command { cli.getFullPathName(), "snapshot", "-o", file.getFile().getFullPathName(), "--scale", scale };

    if (preset.isNotEmpty())
        command.addArray ({ "--preset", preset });

    for (const auto& [identifier, value] : settings)
        command.addArray ({ "--set", identifier + "=" + juce::String (value, 9) });

    if (response)
        command.add ("--response");

    juce::ChildProcess process;

    if (! process.start (command))
        return {};

    constexpr int limitMs = 60000; // a limit, never a measure

    if (! process.waitForProcessToFinish (limitMs))
    {
        process.kill();
        return {};
    }

    return process.getExitCode() == 0 ? juce::ImageFileFormat::loadFrom (file.getFile()) : juce::Image();
}

juce::String savePng (const juce::Image& image, const juce::File& folder, const juce::String& name)
{
    folder.createDirectory();
    const auto file = folder.getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);

    if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, out))
        return "(could not write " + file.getFullPathName() + ")";

    return file.getFullPathName();
}
} // namespace osk::window_test
