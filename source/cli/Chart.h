// A plain line chart written as a PNG, for the measurements: a linear or logarithmic x axis, a y
// axis in dB, grid lines with labels, series drawn as lines or as dots, and a legend.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>
#include <vector>

namespace osk::cli
{
struct ChartSeries
{
    std::string name;
    std::vector<double> x, y;
    bool dots = false; // points rather than a line
};

// Writes the image as a PNG through a temporary file renamed into place.
bool writePngFile (const juce::Image& image, const juce::File& file);

struct Chart
{
    std::string title, xLabel, yLabel;
    bool logarithmicX = false;
    double xLow = 0.0, xHigh = 1.0, yLow = -1.0, yHigh = 1.0;
    double xStep = 0.0, yStep = 0.0; // grid spacing on linear axes; 0 picks one
    std::vector<ChartSeries> series;

    bool writePng (const juce::File& file) const;
};
} // namespace osk::cli
