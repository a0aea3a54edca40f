/*
 * Creates the images the painters draw on and maps their 1x units to device pixels. A Canvas
 * scales one whole picture, while paintFilmstrip scales and shifts each frame separately;
 * roundAsStored works on finished pixels.
 */
#include "Canvas.h"

namespace osk::artwork
{
juce::Image blankImage (int width, int height, int scale)
{
    return juce::Image (juce::Image::ARGB, width * scale, height * scale, true, juce::SoftwareImageType());
}

Canvas::Canvas (juce::Image& image, int scale) : g (image)
{
    g.addTransform (juce::AffineTransform::scale (static_cast<float> (scale)));
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
}

juce::Image paintFilmstrip (int width, int frameHeight, int frames, int scale, const FramePainter& paintFrame)
{
    auto image = blankImage (width, frameHeight * frames, scale);
    juce::Graphics g (image);
    for (int frame = 0; frame < frames; ++frame)
    {
        // Each frame is clipped to its own cell, so nothing bleeds into its neighbours.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (0, frame * frameHeight * scale, width * scale, frameHeight * scale);
        // Scales first, then moves by device pixels: at 2x, y = 10 in frame 3 of height 50 lands
        // at 20 + 300 = 320.
        g.addTransform (juce::AffineTransform::scale (static_cast<float> (scale))
                            .translated (0.0f, static_cast<float> (frame * frameHeight * scale)));
        paintFrame (g, frame);
    }
    return image;
}

void roundAsStored (juce::Image& image)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    if (pixels.pixelFormat != juce::Image::ARGB)
        return;
    for (int y = 0; y < pixels.height; ++y)
    {
        auto* p = reinterpret_cast<juce::PixelARGB*> (pixels.getLinePointer (y));
        for (int x = 0; x < pixels.width; ++x)
        {
            // The round trip looks idle but loses precision in translucent pixels, which is the
            // point. Opaque ones keep their values.
            p[x].unpremultiply();
            p[x].premultiply();
        }
    }
}

std::string scaledName (const std::string& name, int scale)
{
    if (scale == 1)
        return name;
    // The name must have an extension: without a dot the last substr throws for any scale but 1.
    const auto dot = name.rfind ('.');
    return name.substr (0, dot) + "@" + std::to_string (scale) + "x" + name.substr (dot);
}
} // namespace osk::artwork
