// The response view: a strip of 800 x panel::responseHeight units below the panel that draws the
// setting's magnitude from 20 Hz to 20 kHz, worked out from the filters' coefficients at the host's
// rate and plan (core/ResponseModel): the total, with the processor's levels, and the mid-range
// and program sections faint. It computes only when a value, the rate or the plan changed.
// Message thread only.
#pragma once

#include "TarvikLookAndFeel.h"
#include "core/Parameters.h"
#include "core/ResponseModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <vector>

namespace osk
{
class ResponseView : public juce::Component
{
public:
    static constexpr int numPoints = 240;
    static constexpr double lowest = 20.0, highest = 20000.0; // Hz
    static constexpr double rangeDb = 20.0;                   // the grid from -rangeDb to +rangeDb

    explicit ResponseView (TarvikLookAndFeel& panelLook);

    // Works the curves out again when anything they depend on changed; true when it did (and a
    // repaint is then pending).
    bool follow (const std::array<float, numParameters>& values, double sampleRate, Quality quality);

    void paint (juce::Graphics& g) override;

    // The curves as drawn, in dB at each grid frequency (for tests).
    const std::vector<double>& gridFrequencies() const noexcept { return frequencies; }
    const std::vector<double>& totalDb() const noexcept { return total; }
    const std::vector<double>& midrangeDb() const noexcept { return midrange; }
    const std::vector<double>& programDb() const noexcept { return program; }

    // The plot's area in the view's units, and where a frequency and a level lie in it.
    static juce::Rectangle<float> plotArea() noexcept;
    static float xOf (double frequency) noexcept;
    static float yOf (double decibels) noexcept;

private:
    void drawGrid (juce::Graphics& g) const;
    void drawTrace (juce::Graphics& g, const std::vector<double>& decibels, juce::Colour colour, float thickness) const;
    void drawLegend (juce::Graphics& g) const;

    TarvikLookAndFeel& look;
    ResponseModel model;
    std::vector<double> frequencies, total, midrange, program;
    std::array<float, numParameters> shownValues {};
    double shownRate = 0.0;
    Quality shownQuality = Quality::standard;
    bool computed = false;
    bool modelPrepared = false;
};
} // namespace osk
