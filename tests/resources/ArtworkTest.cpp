// The artwork as the editor draws it, against the panel layout: every bitmap at its exact 1x and
// 2x size, knob pointers at their values, selector pointers at their printed legends, switches
// that change between their two frames; and pixel for pixel the build's reference images, drawn
// by the generator on the build machine (run on another system, that compares its drawing with
// the build's).
#include "ArtworkData.h"
#include "ArtworkGeometry.h"
#include "painters/Canvas.h"
#include "painters/EngravingOutlines.h"
#include "painters/Style.h"
#include "panel/PanelLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using namespace osk;

// The folder of the reference images: the first argument of the test program.
juce::File referenceFolder;

juce::Image load (const std::string& name, int scale = 1)
{
    return artwork::image (name, scale);
}

// The height is that of the whole strip, with its frames stacked from top to bottom.
struct Expected
{
    std::string name;
    int width, height, frames;
};

// Controls without a picture of their own are left out, and the bitmaps that belong to no control
// follow.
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
    // Sums of the positions and a count of the bright pixels; dividing at the end gives the
    // centroid.
    double sx = 0.0, sy = 0.0, n = 0.0;
    for (int y = 0; y < frameHeight * scale; ++y)
        for (int x = 0; x < strip.getWidth(); ++x)
        {
            // The frame's first row is its index times the scaled frame height. With frames 40
            // high, frame 2 at 2x starts at row 160.
            const auto c = pixels.getPixelColour (x, frame * frameHeight * scale + y);
            if (c.getAlpha() > 200 && c.getPerceivedBrightness() > 0.7f)
            {
                // Half a pixel is added to measure from pixel centres. y counts from the top of
                // the frame, not of the strip, to match the centre passed in.
                sx += x + 0.5;
                sy += y + 0.5;
                n += 1.0;
            }
        }
    // The least number of pixels grows with the scale: more than 4 at 1x and more than 8 at 2x.
    EXPECT_GT (n, 4.0 * scale) << "no pointer in frame " << frame;
    // The centre comes in 1x units and is scaled here, so callers pass the same one for both
    // sizes.
    return artwork::angleTowards ({ centre.x * scale, centre.y * scale }, { sx / n, sy / n });
}

// remainder brings the difference into the range from -pi to pi, so directions on either side of
// zero compare as close: 359 and 1 degrees are 2 apart, not 358.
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
        const auto two = load (bitmap.name, 2);
        ASSERT_TRUE (one.isValid()) << bitmap.name;
        ASSERT_TRUE (two.isValid()) << artwork::scaledName (bitmap.name, 2);
        EXPECT_EQ (artwork::bounds (bitmap.name), one.getBounds()) << bitmap.name;
        EXPECT_EQ (one.getWidth(), bitmap.width) << bitmap.name;
        EXPECT_EQ (one.getHeight(), bitmap.height) << bitmap.name;
        EXPECT_EQ (two.getWidth(), 2 * bitmap.width) << bitmap.name;
        EXPECT_EQ (two.getHeight(), 2 * bitmap.height) << bitmap.name;
    }
}

TEST (Artwork, NoBitmapOutsideTheLayout)
{
    EXPECT_FALSE (load ("background.png", 3).isValid());
    EXPECT_FALSE (load ("nothing.png").isValid());
    EXPECT_TRUE (artwork::bounds ("nothing.png").isEmpty());
}

TEST (Artwork, EveryBitmapEqualsTheBuildsReferencePixelForPixel)
{
    ASSERT_TRUE (referenceFolder.isDirectory()) << "usage: osk_artwork_tests REFERENCE_FOLDER";
    for (const auto& bitmap : everyBitmap())
    {
        for (int scale : { 1, 2 })
        {
            const auto name = artwork::scaledName (bitmap.name, scale);
            const auto reference = juce::ImageFileFormat::loadFrom (referenceFolder.getChildFile (name));
            const auto drawn = load (bitmap.name, scale);
            ASSERT_TRUE (reference.isValid()) << name;
            ASSERT_EQ (drawn.getBounds(), reference.getBounds()) << name;
            // Premultiplied pixels as the screen gets them, not colours rounded on the way out.
            int differing = 0;
            const juce::Image::BitmapData d (drawn, juce::Image::BitmapData::readOnly), r (reference, juce::Image::BitmapData::readOnly);
            for (int y = 0; y < drawn.getHeight(); ++y)
                for (int x = 0; x < drawn.getWidth(); ++x)
                    differing += reinterpret_cast<const juce::PixelARGB*> (d.getPixelPointer (x, y))->getNativeARGB()
                                         != reinterpret_cast<const juce::PixelARGB*> (r.getPixelPointer (x, y))->getNativeARGB()
                                     ? 1 : 0;
            EXPECT_EQ (differing, 0) << name;
        }
    }
    // Every letter came from the compiled-in outlines, none from a font of this system.
    const auto* outlines = dynamic_cast<const artwork::EngravingOutlines*> (artwork::engravingTypeface().get());
    ASSERT_NE (outlines, nullptr);
    EXPECT_EQ (outlines->glyphsMissing(), 0);
}

TEST (Artwork, TheTypefaceIsCompiledIn)
{
    EXPECT_TRUE (artwork::find (artwork::typefaceResource));
    const auto face = artwork::typeface();
    ASSERT_NE (face, nullptr);
    // Measuring text shows that the face has usable glyphs: seven characters at height 20 must be
    // wider than 20.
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
            const auto strip = load (control.image, scale);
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
            const auto strip = load (control.image, scale);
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
    // Guards against an empty pass: if the layout lost its two-state bitmaps, the loop below would
    // check nothing.
    ASSERT_GE (twoState.size(), 16u);

    for (const auto& bitmap : twoState)
    {
        const auto image = load (bitmap.name);
        ASSERT_TRUE (image.isValid()) << bitmap.name;
        const int half = bitmap.height / 2;
        // More than a twentieth of the frame has to differ. A frame of 40 by 40 has 1600 pixels,
        // so at least 81 must change.
        int differing = 0;
        for (int y = 0; y < half; ++y)
            for (int x = 0; x < bitmap.width; ++x)
            {
                // The same spot in both frames, as the second one starts half the strip further
                // down.
                const auto a = image.getPixelAt (x, y), b = image.getPixelAt (x, y + half);
                // The differences of the four channels are added up. A grey that shifts by 17 in
                // red, green and blue gives 51 and counts; a shift of 16 gives 48 and does not.
                const int d = std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
                              + std::abs (a.getBlue() - b.getBlue()) + std::abs (a.getAlpha() - b.getAlpha());
                differing += d > 48 ? 1 : 0;
            }
        // The on or pressed look changes a visible part of the picture, not a few stray pixels.
        EXPECT_GT (differing, bitmap.width * half / 20) << bitmap.name;
    }
}
} // namespace

int main (int argc, char* argv[])
{
    // Drawing text wants JUCE's globals; no window is opened.
    juce::ScopedJuceInitialiser_GUI juce;
    testing::InitGoogleTest (&argc, argv);
    if (argc > 1)
        referenceFolder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    return RUN_ALL_TESTS();
}
