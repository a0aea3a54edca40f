// Drawing a chart into an image and writing it.
#include "cli/Chart.h"

#include <algorithm>
#include <cmath>

namespace osk::cli
{
namespace
{
// Draws a chart at a fixed size and saves it as a PNG. writePng maps data to image positions with
// two local functions, xOf and yOf, which grid, labels and series share, so they stay aligned. The
// grid goes down first, then frame and titles, then each series with its legend row. writePngFile
// does the saving and can be used for other images too.
const juce::Colour seriesColours[] = { juce::Colour (0xff1f77b4), juce::Colour (0xffd62728), juce::Colour (0xff2ca02c),
                                       juce::Colour (0xff9467bd), juce::Colour (0xffff7f0e), juce::Colour (0xff17becf),
                                       juce::Colour (0xff8c564b), juce::Colour (0xffe377c2) };

// About eight grid lines over the range, on 1, 2 or 5 times a power of ten.
double niceStep (double range)
{
    const auto raw = range / 8.0;
    // range must be above zero for the logarithm. A range of 24 gives raw 3 and power 1, so the
    // step is 5; a range of 60 gives raw 7.5, which is past 5, so the step is 10.
    const auto power = std::pow (10.0, std::floor (std::log10 (raw)));

    for (const double multiple : { 1.0, 2.0, 5.0 })
        if (raw <= multiple * power)
            return multiple * power;

    return 10.0 * power;
}

juce::String axisNumber (double value)
{
    if (std::abs (value) < 1e-9)
        return "0"; // not "-0" from a sum of steps

    if (std::abs (value) >= 1000.0 && std::fmod (value, 1000.0) == 0.0)
        return juce::String (value / 1000.0) + "k";

    return juce::String (value);
}
} // namespace

bool Chart::writePng (const juce::File& file) const
{
    constexpr int width = 1200, height = 700;
    // The plot ends at x = 910, which leaves the rest of the width to the legend: its names run
    // from 960 to 1190.
    const juce::Rectangle<float> area (90.0f, 46.0f, 820.0f, 590.0f);

    // A logarithmic axis needs xLow and x above zero. From 20 to 20000, an x of 200 is one decade
    // of three, a third of the way across. x is not clamped; the clip region cuts off what falls
    // outside.
    const auto xOf = [&] (double x) {
        const auto share = logarithmicX ? std::log (x / xLow) / std::log (xHigh / xLow) : (x - xLow) / (xHigh - xLow);
        return area.getX() + area.getWidth() * static_cast<float> (share);
    };
    // Image y grows downwards, hence the distance from yHigh. Values beyond the range are clamped,
    // so a curve runs along the edge of the plot instead of leaving it.
    const auto yOf = [&] (double y) {
        return area.getY() + area.getHeight() * static_cast<float> ((yHigh - std::clamp (y, yLow, yHigh)) / (yHigh - yLow));
    };

    juce::Image image (juce::Image::RGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::white);
    g.setFont (14.0f);

    // Vertical grid: decades and their 2 and 5, or even steps.
    std::vector<std::pair<double, bool>> xLines; // position, major
    if (logarithmicX)
    {
        // Starts at the power of ten at or below xLow, so the range test has to drop the early
        // lines: with xLow 20, the first decade is 10, and only 20 and 50 are kept from it.
        for (double decade = std::pow (10.0, std::floor (std::log10 (xLow))); decade <= xHigh; decade *= 10.0)
            for (const double multiple : { 1.0, 2.0, 5.0 })
                if (decade * multiple >= xLow && decade * multiple <= xHigh)
                    xLines.emplace_back (decade * multiple, multiple == 1.0);
    }
    else
    {
        const auto step = xStep > 0.0 ? xStep : niceStep (xHigh - xLow);
        // Starts at the first multiple of step inside the range: xLow -7 with step 5 gives -5. The
        // small margin keeps the last line when the summed steps land just above xHigh.
        for (double x = std::ceil (xLow / step) * step; x <= xHigh + 1e-9; x += step)
            xLines.emplace_back (x, true);
    }

    for (const auto& [x, major] : xLines)
    {
        const auto px = xOf (x);
        g.setColour (major ? juce::Colours::grey.withAlpha (0.6f) : juce::Colours::lightgrey);
        g.drawVerticalLine (static_cast<int> (px), area.getY(), area.getBottom());
        g.setColour (juce::Colours::black);
        g.drawText (axisNumber (x), juce::Rectangle<float> (px - 32.0f, area.getBottom() + 4.0f, 64.0f, 18.0f), juce::Justification::centred);
    }

    const auto yGrid = yStep > 0.0 ? yStep : niceStep (yHigh - yLow);
    for (double y = std::ceil (yLow / yGrid) * yGrid; y <= yHigh + 1e-9; y += yGrid)
    {
        const auto py = yOf (y);
        g.setColour (std::abs (y) < 1e-9 ? juce::Colours::grey : juce::Colours::lightgrey);
        g.drawHorizontalLine (static_cast<int> (py), area.getX(), area.getRight());
        g.setColour (juce::Colours::black);
        g.drawText (axisNumber (y), juce::Rectangle<float> (area.getX() - 62.0f, py - 9.0f, 56.0f, 18.0f), juce::Justification::centredRight);
    }

    g.setColour (juce::Colours::black);
    g.drawRect (area);
    g.drawText (xLabel, juce::Rectangle<float> (area.getX(), area.getBottom() + 24.0f, area.getWidth(), 18.0f), juce::Justification::centred);
    g.drawText (yLabel, juce::Rectangle<float> (4.0f, area.getY() - 24.0f, 200.0f, 18.0f), juce::Justification::centredLeft);
    g.setFont (18.0f);
    g.drawText (title, juce::Rectangle<float> (area.getX(), 6.0f, static_cast<float> (width) - area.getX() - 10.0f, 22.0f), juce::Justification::centredLeft);

    // The series, clipped to the plot area, and the legend to its right.
    float legendY = area.getY();

    for (std::size_t s = 0; s < series.size(); ++s)
    {
        const auto colour = seriesColours[s % std::size (seriesColours)];
        const auto& one = series[s];
        g.setColour (colour);
        {
            // The clip must end with this block, because the legend is drawn outside the plot
            // area.
            juce::Graphics::ScopedSaveState clip (g);
            g.reduceClipRegion (area.toNearestInt());

            if (one.dots)
            {
                // y is indexed by x's length, so each series needs at least as many y values as x
                // values.
                for (std::size_t i = 0; i < one.x.size(); ++i)
                    g.fillEllipse (xOf (one.x[i]) - 3.0f, yOf (one.y[i]) - 3.0f, 6.0f, 6.0f);
            }
            else
            {
                juce::Path path;
                for (std::size_t i = 0; i < one.x.size(); ++i)
                {
                    const juce::Point<float> point (xOf (one.x[i]), yOf (one.y[i]));
                    if (i == 0)
                        path.startNewSubPath (point);
                    else
                        path.lineTo (point);
                }
                g.strokePath (path, juce::PathStrokeType (2.0f));
            }
        }

        if (one.dots)
            g.fillEllipse (area.getRight() + 26.0f, legendY + 3.0f, 8.0f, 8.0f);
        else
            g.fillRect (area.getRight() + 18.0f, legendY + 5.0f, 24.0f, 4.0f);

        g.setColour (juce::Colours::black);
        g.setFont (14.0f);
        g.drawText (one.name, juce::Rectangle<float> (area.getRight() + 50.0f, legendY - 2.0f, 230.0f, 18.0f), juce::Justification::centredLeft);
        legendY += 22.0f;
    }

    return writePngFile (image, file);
}

bool writePngFile (const juce::Image& image, const juce::File& file)
{
    juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);
    {
        // The inner scope closes the stream before the rename below. On a failed write the target
        // is left as it was, and the temporary file is deleted when its object goes.
        juce::FileOutputStream out (temporary.getFile());
        if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, out))
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}
} // namespace osk::cli
