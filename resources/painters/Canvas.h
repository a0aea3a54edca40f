// Images drawn in 1x units at any whole scale, and the list of every bitmap the panel needs.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <string>
#include <vector>

namespace osk::artwork
{
// A transparent image of a 1x size drawn at the given scale.
juce::Image blankImage (int width, int height, int scale);

// A graphics context on an image whose drawing units are 1x pixels.
struct Canvas
{
    Canvas (juce::Image& image, int scale);
    juce::Graphics g;
};

using FramePainter = std::function<void (juce::Graphics&, int frame)>;

// A vertical filmstrip of frames of width x frameHeight (1x), frame 0 at the top.
juce::Image paintFilmstrip (int width, int frameHeight, int frames, int scale, const FramePainter& paintFrame);

// Rounds every pixel as 8-bit straight-alpha storage (a PNG file) does, the form the panel's
// artwork is defined in: a half-transparent edge then blends the same on screen whether its bitmap
// was drawn a moment ago or read from a file.
void roundAsStored (juce::Image& image);

// One bitmap: its file name at 1x, its 1x size and frames, and how to draw it at a scale.
struct Artwork
{
    std::string name;
    int width = 0, height = 0, frames = 1;
    std::function<juce::Image (int scale)> paint;
};

// Every bitmap of the panel layout, once each, in the layout's order.
std::vector<Artwork> catalogue();

// The file name of a bitmap at a scale: "knob-49.png", "knob-49@2x.png".
std::string scaledName (const std::string& name, int scale);
} // namespace osk::artwork
