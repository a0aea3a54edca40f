// Response measurement and plotting.
#include "cli/Response.h"

#include "cli/Chart.h"

#include "ProductIdentity.h"
#include "core/ResponseModel.h"

#include <juce_graphics/juce_graphics.h>

#include <cmath>

namespace osk::cli
{
namespace
{
// Obtains a setting's frequency response in two ways and writes curves out as a table or an image.
// measureResponse plays an impulse through the real processor and transforms the output;
// computeResponse asks the response model and processes no audio. Both fill a curve on the same
// logarithmic grid with complex values, so magnitude and phase are derived only when writing. The
// writers expect every curve to come from one sample rate, since the table takes its frequencies
// from the first curve and the plot scales its axis by a single rate.
constexpr double pi = 3.14159265358979323846;
constexpr int pointsPerDecade = 120;
// The impulse is 60 dB below full scale; measureResponse divides by this height again, so the
// curve shows gain relative to the input.
constexpr float impulseHeight = 0.001f;

// Neighbouring points differ by a factor of about 1.019. The last point is exactly half the rate,
// whatever the spacing: at 48000 Hz, 406 points from 10 Hz upwards and then 24000.
std::vector<double> logarithmicGrid (double nyquist)
{
    std::vector<double> frequencies;

    for (double f = 10.0; f < nyquist; f *= std::pow (10.0, 1.0 / pointsPerDecade))
        frequencies.push_back (f);

    frequencies.push_back (nyquist);
    return frequencies;
}

// The floor turns a zero response into -240 dB instead of minus infinity, which would upset the
// plot's coordinates.
double decibels (std::complex<double> value)
{
    return 20.0 * std::log10 (std::max (std::abs (value), 1e-12));
}

// Used in turn; a seventh curve gets the first colour again.
const juce::Colour curveColours[] = { juce::Colour (0xff1f77b4), juce::Colour (0xffd62728), juce::Colour (0xff2ca02c),
                                      juce::Colour (0xff9467bd), juce::Colour (0xffff7f0e), juce::Colour (0xff17becf) };
} // namespace

bool measureResponse (const Settings& settings, double sampleRate, ResponseCurve& curve, std::string& error, std::string& warning)
{
    constexpr int blockSize = 512;
    OSK_QX3AudioProcessor processor;

    if (! applySettings (processor, settings, error, warning))
        return false;

    processor.setPlayConfigDetails (1, 1, sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    curve.legend = nonDefaultSettings (processor);

    // One second of silence lets every glide and fade finish, then about 1.4 s of impulse response.
    const auto settle = static_cast<int> (sampleRate);
    const auto length = static_cast<int> (std::ceil (sampleRate * 1.4));
    juce::AudioBuffer<float> buffer (1, settle + length);
    buffer.clear();
    // The impulse sits on the first sample after the silence. The transform counts time from that
    // sample, so any delay in the processor appears as phase.
    buffer.setSample (0, settle, impulseHeight);
    juce::MidiBuffer midi;

    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 1, start, std::min (blockSize, buffer.getNumSamples() - start));
        processor.processBlock (block, midi);
    }

    curve.frequencies = logarithmicGrid (sampleRate / 2.0);
    curve.response.clear();
    const auto* impulse = buffer.getReadPointer (0, settle);

    for (const double f : curve.frequencies)
    {
        // One step of rotation per sample at this frequency: a quarter of the sample rate, for
        // example, turns by -90 degrees each time. Multiplying by it repeatedly replaces a sine
        // and cosine call per sample.
        const std::complex<double> step = std::polar (1.0, -2.0 * pi * f / sampleRate);
        std::complex<double> turn = 1.0, sum = 0.0;

        for (int n = 0; n < length; ++n)
        {
            sum += static_cast<double> (impulse[n]) * turn;
            turn *= step;

            // True once every 1024 samples. Rounding errors build up in the repeated product and
            // would slowly change its length, scaling the later samples wrongly.
            if ((n & 1023) == 1023)
                turn /= std::abs (turn); // keep the rotation on the unit circle
        }

        curve.response.push_back (sum / static_cast<double> (impulseHeight));
    }

    return true;
}

bool computeResponse (const Settings& settings, double sampleRate, ResponseCurve& curve, std::string& error, std::string& warning)
{
    OSK_QX3AudioProcessor processor;

    if (! applySettings (processor, settings, error, warning))
        return false;

    curve.legend = nonDefaultSettings (processor);
    curve.frequencies = logarithmicGrid (sampleRate / 2.0);

    ParameterValues values {};
    // The values are read back from the processor after the settings are applied, so parameters
    // the user did not name take part with the values they hold there.
    for (int index = 0; index < numParameters; ++index)
        values[static_cast<std::size_t> (index)] = processor.getCurrentValue (index);

    ResponseModel model;
    model.prepare (sampleRate, processor.getQuality());
    curve.response = model.compute (values, curve.frequencies).total;
    return true;
}

bool writeCsv (const juce::File& file, const std::vector<ResponseCurve>& curves)
{
    juce::String text = "frequency_hz";

    for (const auto& curve : curves)
        text << "," << curve.label << " magnitude_db," << curve.label << " phase_degrees";

    text << "\n";

    // The test for an empty list comes first because front() needs an element; without curves only
    // the heading is written. Every curve must have at least as many points as the first.
    for (std::size_t i = 0; ! curves.empty() && i < curves.front().frequencies.size(); ++i)
    {
        text << juce::String (curves.front().frequencies[i], 3);

        for (const auto& curve : curves)
            text << "," << juce::String (decibels (curve.response[i]), 4) << ","
                 << juce::String (std::arg (curve.response[i]) * 180.0 / pi, 3);

        text << "\n";
    }

    return file.replaceWithText (text);
}

bool writePlot (const juce::File& file, const std::vector<ResponseCurve>& curves, double sampleRate)
{
    constexpr int width = 1200, height = 700;
    const juce::Rectangle<float> area (80.0f, 40.0f, 820.0f, 600.0f);
    const double lowest = 10.0, highest = sampleRate / 2.0;

    // The range follows the curves up to 0.45 of the rate; the interpolator's roll-off above runs off the bottom.
    double top = 3.0, bottom = -3.0;
    // The starting limits keep at least -3 to 3 dB in view, so a flat curve still gets a usable
    // scale.
    for (const auto& curve : curves)
        for (std::size_t i = 0; i < curve.response.size(); ++i)
            if (curve.frequencies[i] <= 0.45 * sampleRate)
            {
                top = std::max (top, decibels (curve.response[i]));
                // A deep notch lowers the range to -60 dB at most; otherwise it would squash the
                // rest of the curve.
                bottom = std::max (std::min (bottom, decibels (curve.response[i])), -60.0);
            }

    // Rounded outwards to multiples of 3 dB, plus 3 dB of margin. A peak of 7.2 dB gives a top of
    // 12, and a curve near 0 dB gives -6 to 6.
    top = std::ceil (top / 3.0) * 3.0 + 3.0;
    bottom = std::floor (bottom / 3.0) * 3.0 - 3.0;
    const double dbStep = (top - bottom) > 36.0 ? 12.0 : (top - bottom) > 18.0 ? 6.0 : 3.0;

    // Equal frequency ratios take equal widths. At a 48000 Hz rate, 1000 Hz lies about 59% of the
    // way across, near x = 565.
    const auto xOf = [&] (double f) { return area.getX() + area.getWidth() * static_cast<float> (std::log (f / lowest) / std::log (highest / lowest)); };
    // Pixel rows count downwards, so the top value maps to the upper edge.
    const auto yOf = [&] (double db) { return area.getY() + area.getHeight() * static_cast<float> ((top - db) / (top - bottom)); };

    juce::Image image (juce::Image::RGB, width, height, true);
    juce::Graphics g (image);
    g.reduceClipRegion (0, 0, width, height);
    g.fillAll (juce::Colours::white);
    g.setFont (14.0f);

    // Grid: decades and their 2 and 5, dB lines.
    for (double decade = 10.0; decade <= highest; decade *= 10.0)
        for (const double multiple : { 1.0, 2.0, 5.0 })
        {
            const double f = decade * multiple;
            // The last decade can pass the upper end: at 24000 Hz the 20000 line is drawn and the
            // 50000 one skipped.
            if (f < lowest || f > highest)
                continue;

            const float x = xOf (f);
            g.setColour (multiple == 1.0 ? juce::Colours::grey : juce::Colours::lightgrey);
            g.drawVerticalLine (static_cast<int> (x), area.getY(), area.getBottom());
            g.setColour (juce::Colours::black);
            const auto label = f >= 1000.0 ? juce::String (f / 1000.0) + "k" : juce::String (f);
            g.drawText (label, juce::Rectangle<float> (x - 30.0f, area.getBottom() + 4.0f, 60.0f, 18.0f), juce::Justification::centred);
        }

    // Starts at the first multiple of the step inside the range: a bottom of -9 with a step of 6
    // starts at -6. All values are whole numbers, so the comparison with 0.0 below is exact.
    for (double db = std::ceil (bottom / dbStep) * dbStep; db <= top; db += dbStep)
    {
        const float y = yOf (db);
        g.setColour (db == 0.0 ? juce::Colours::grey : juce::Colours::lightgrey);
        g.drawHorizontalLine (static_cast<int> (y), area.getX(), area.getRight());
        g.setColour (juce::Colours::black);
        g.drawText (juce::String (db, 0) + " dB", juce::Rectangle<float> (area.getX() - 75.0f, y - 9.0f, 68.0f, 18.0f), juce::Justification::centredRight);
    }

    g.setColour (juce::Colours::black);
    g.drawRect (area);
    g.drawText ("Hz", juce::Rectangle<float> (area.getRight() - 40.0f, area.getBottom() + 22.0f, 40.0f, 18.0f), juce::Justification::centredRight);
    g.setFont (18.0f);
    g.drawText (juce::String (identity::productName) + " response at " + juce::String (sampleRate, 0) + " Hz", juce::Rectangle<float> (area.getX(), 8.0f, area.getWidth(), 26.0f),
                juce::Justification::centredLeft);

    // Curves and the legend.
    float legendY = area.getY();

    for (std::size_t c = 0; c < curves.size(); ++c)
    {
        const auto colour = curveColours[c % std::size (curveColours)];
        juce::Path path;

        for (std::size_t i = 0; i < curves[c].frequencies.size(); ++i)
        {
            // Values under the range are held 1 dB below the frame, so the line visibly leaves the
            // plot without running far down the image.
            const auto point = juce::Point<float> (xOf (curves[c].frequencies[i]), yOf (std::max (decibels (curves[c].response[i]), bottom - 1.0)));
            if (i == 0)
                path.startNewSubPath (point);
            else
                path.lineTo (point);
        }

        g.setColour (colour);
        g.strokePath (path, juce::PathStrokeType (2.0f));
        g.fillRect (area.getRight() + 20.0f, legendY + 5.0f, 24.0f, 4.0f);
        g.setFont (15.0f);
        g.setColour (juce::Colours::black);
        g.drawText (curves[c].label, juce::Rectangle<float> (area.getRight() + 50.0f, legendY - 2.0f, 230.0f, 18.0f), juce::Justification::centredLeft);
        legendY += 20.0f;
        g.setFont (12.0f);

        // Each legend line moves the position down, so the next curve's entry starts below however
        // many settings this one lists.
        for (const auto& line : curves[c].legend)
        {
            g.drawText (line, juce::Rectangle<float> (area.getRight() + 50.0f, legendY, 230.0f, 15.0f), juce::Justification::centredLeft);
            legendY += 15.0f;
        }

        legendY += 10.0f;
    }

    return writePngFile (image, file);
}
} // namespace osk::cli
