// The compiled-in artwork against the panel layout: every bitmap at its exact 1x and 2x size,
// knob pointers at their values, selector pointers at their printed legends, switches that
// change between their two frames.
#include "ArtworkData.h"
#include "ArtworkGeometry.h"
#include "panel/PanelLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using namespace osk;

juce::Image load (const std::string& name)
{
    const auto resource = artwork::find (name);
    if (! resource)
        return {};
    return juce::ImageFileFormat::loadFrom (resource.data, resource.size);
}

std::string twice (const std::string& name)
{
    return name.substr (0, name.rfind ('.')) + "@2x" + name.substr (name.rfind ('.'));
}

struct Expected
{
    std::string name;
    int width, height, frames;
};

std::vector<Expected> everyBitmap()
{
    std::vector<Expected> list;
    for (const auto& control : panel::controls)
        if (control.image != nullptr)
            list.push_back ({ control.image, control.imageWidth, control.imageHeight, control.frames });
    for (const auto& bitmap : panel::otherBitmaps)
        list.push_back ({ bitmap.image, bitmap.width, bitmap.height, bitmap.frames });
    return list;
}

// The direction of a frame's pointer from a centre: the centroid of its near-white pixels, which
// only the cream pointer line has (the knobs are black, their flutes and gloss dim).
double pointerAngle (const juce::Image& strip, int frame, int frameHeight, artwork::Point centre, int scale)
{
    const juce::Image::BitmapData pixels (strip, juce::Image::BitmapData::readOnly);
    double sx = 0.0, sy = 0.0, n = 0.0;
    for (int y = 0; y < frameHeight * scale; ++y)
        for (int x = 0; x < strip.getWidth(); ++x)
        {
            const auto c = pixels.getPixelColour (x, frame * frameHeight * scale + y);
            if (c.getAlpha() > 200 && c.getPerceivedBrightness() > 0.7f)
            {
                sx += x + 0.5;
                sy += y + 0.5;
                n += 1.0;
            }
        }
    EXPECT_GT (n, 4.0 * scale) << "no pointer in frame " << frame;
    return artwork::angleTowards ({ centre.x * scale, centre.y * scale }, { sx / n, sy / n });
}

double angleBetween (double a, double b)
{
    return std::abs (std::remainder (a - b, 2.0 * artwork::pi));
}

constexpr double degree = artwork::pi / 180.0;

TEST (Artwork, EveryBitmapOfTheLayoutAtOneAndTwoTimesItsSize)
{
    for (const auto& bitmap : everyBitmap())
    {
        EXPECT_EQ (bitmap.height % bitmap.frames, 0) << bitmap.name;
        const auto one = load (bitmap.name);
        const auto two = load (twice (bitmap.name));
        ASSERT_TRUE (one.isValid()) << bitmap.name;
        ASSERT_TRUE (two.isValid()) << twice (bitmap.name);
        EXPECT_EQ (one.getWidth(), bitmap.width) << bitmap.name;
        EXPECT_EQ (one.getHeight(), bitmap.height) << bitmap.name;
        EXPECT_EQ (two.getWidth(), 2 * bitmap.width) << bitmap.name;
        EXPECT_EQ (two.getHeight(), 2 * bitmap.height) << bitmap.name;
    }
}

TEST (Artwork, TheTypefaceIsCompiledIn)
{
    EXPECT_TRUE (artwork::find (artwork::typefaceResource));
    const auto face = artwork::typeface();
    ASSERT_NE (face, nullptr);
    EXPECT_GT (juce::Font (face).withHeight (20.0f).getStringWidthFloat ("OSK-QX3"), 20.0f);
}

TEST (Artwork, KnobPointersStandAtTheirValues)
{
    for (const auto& control : panel::controls)
    {
        if (control.widget != panel::Widget::knob)
            continue;
        const int frameHeight = control.imageHeight / control.frames;
        const artwork::Point centre { control.imageWidth * 0.5, frameHeight * 0.5 };
        for (int scale : { 1, 2 })
        {
            const auto strip = load (scale == 1 ? control.image : twice (control.image));
            for (int frame : { 0, 25, 50, 75, 100 })
            {
                const double expected = artwork::knobAngle (artwork::knobFrameValue (frame, control.frames));
                EXPECT_LT (angleBetween (pointerAngle (strip, frame, frameHeight, centre, scale), expected), 4.0 * degree)
                    << control.image << " frame " << frame << " at " << scale << "x";
            }
        }
    }
}

TEST (Artwork, SelectorPointersPointAtTheirStepLegends)
{
    for (const auto& control : panel::controls)
    {
        if (control.widget != panel::Widget::selector)
            continue;
        const int frameHeight = control.imageHeight / control.frames;
        const auto centreInFrame = artwork::selectorDialCentreInFrame (control);
        const auto dial = artwork::legendCircle (control).centre;
        for (int scale : { 1, 2 })
        {
            const auto strip = load (scale == 1 ? control.image : twice (control.image));
            for (int step = 0; step < control.frames; ++step)
            {
                // Measured from the picture, compared with the way to the printed legend's centre.
                const auto legend = artwork::centreOf (control.stepAreas[static_cast<std::size_t> (step)]);
                const double towardsLegend = artwork::angleTowards (dial, legend);
                EXPECT_LT (angleBetween (pointerAngle (strip, step, frameHeight, centreInFrame, scale), towardsLegend), 4.0 * degree)
                    << control.image << " step " << step << " at " << scale << "x";
            }
        }
    }
}

TEST (Artwork, SelectorDialsLieInsideTheirDrawAreasAndClearOfTheirLegends)
{
    for (const auto& control : panel::controls)
    {
        if (control.widget != panel::Widget::selector)
            continue;
        const auto c = artwork::legendCircle (control).centre;
        EXPECT_TRUE (control.drawArea.contains (static_cast<int> (c.x), static_cast<int> (c.y))) << control.image;
        EXPECT_GT (artwork::selectorClearRadius (control), 25.0) << control.image;
    }
}

TEST (Artwork, TwoStateBitmapsDifferBetweenTheirFrames)
{
    std::vector<Expected> twoState;
    for (const auto& bitmap : everyBitmap())
        if (bitmap.frames == 2)
            twoState.push_back (bitmap);
    ASSERT_GE (twoState.size(), 16u);

    for (const auto& bitmap : twoState)
    {
        const auto image = load (bitmap.name);
        ASSERT_TRUE (image.isValid()) << bitmap.name;
        const int half = bitmap.height / 2;
        int differing = 0;
        for (int y = 0; y < half; ++y)
            for (int x = 0; x < bitmap.width; ++x)
            {
                const auto a = image.getPixelAt (x, y), b = image.getPixelAt (x, y + half);
                const int d = std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
                              + std::abs (a.getBlue() - b.getBlue()) + std::abs (a.getAlpha() - b.getAlpha());
                differing += d > 48 ? 1 : 0;
            }
        // The on or pressed look changes a visible part of the picture, not a few stray pixels.
        EXPECT_GT (differing, bitmap.width * half / 20) << bitmap.name;
    }
}
} // namespace
