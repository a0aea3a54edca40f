// The processor's own frequency response for a setting, worked out from its filters' coefficients
// or measured (its impulse response once every ramp has settled), on a logarithmic frequency grid,
// written as CSV and drawn as a PNG plot.
#pragma once

#include "cli/Settings.h"

#include <complex>
#include <string>
#include <vector>

namespace osk::cli
{
struct ResponseCurve
{
    std::string label;
    std::vector<std::string> legend; // the non-default parameters of the setting
    std::vector<double> frequencies; // Hz, 10 Hz to half the rate
    std::vector<std::complex<double>> response;
};

// Measures the response of a setting at a sample rate, with a small impulse (the saturation stage,
// when on, is measured at its small-signal gain).
bool measureResponse (const Settings& settings, double sampleRate, ResponseCurve& curve, std::string& error, std::string& warning);

// The same response worked out from the filters' coefficients (what the editor's view draws), on
// the same grid.
bool computeResponse (const Settings& settings, double sampleRate, ResponseCurve& curve, std::string& error, std::string& warning);

bool writeCsv (const juce::File& file, const std::vector<ResponseCurve>& curves);
bool writePlot (const juce::File& file, const std::vector<ResponseCurve>& curves, double sampleRate);
} // namespace osk::cli
