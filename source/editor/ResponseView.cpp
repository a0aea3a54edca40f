// The response view's curves and drawing.
#include "ResponseView.h"

#include "panel/PanelLayout.h"

#include <algorithm>
#include <cmath>

namespace osk
{
namespace
{
// The panel's palette: its dark enamel, its engraving's grey, its lamps' amber.
const juce::Colour enamelTop (0xff262e37), enamelBottom (0xff1b2128);
const juce::Colour divider (0xff596572);
// Both lines use the same grey and differ only in opacity: alpha 0x26 is about 15 per cent, 0x66
// is 40 per cent, so the 0 dB line stands out from the rest of the grid.
const juce::Colour gridLine (0x26d8dde3), zeroLine (0x66d8dde3);
const juce::Colour legendText (0xffb9c0c8);
const juce::Colour totalColour (0xffe8a93a), midrangeColour (0x99d9c7a3), programColour (0x998fb4d9);

// Paired by index with gridLabels: drawGrid loops over the frequencies and reads the label at the
// same position, so both arrays must keep the same length and order.
constexpr double gridLineFrequencies[] = { 20.0, 50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0, 20000.0 };
constexpr const char* gridLabels[] = { "20 Hz", "50", "100", "200", "500", "1k", "2k", "5k", "10k", "20 kHz" };

// The floor of 1e-6 keeps a magnitude of zero out of the logarithm: it reads -120 dB instead of
// minus infinity, while a magnitude of 1 reads 0 dB.
double decibels (std::complex<double> h) { return 20.0 * std::log10 (std::max (std::abs (h), 1e-6)); }

std::vector<double> inDecibels (const std::vector<std::complex<double>>& response)
{
    std::vector<double> result;
    result.reserve (response.size());
    for (const auto& h : response)
        result.push_back (decibels (h));
    return result;
}
} // namespace

ResponseView::ResponseView (TarvikLookAndFeel& panelLook) : juce::Component ("responseView"), look (panelLook)
{
    setSize (panel::width, panel::responseHeight);
    // JUCE draws nothing behind an opaque component, so paint has to cover the whole area itself,
    // which its gradient fill does first.
    setOpaque (true);

    // Logarithmic spacing: each point is about 1.029 times the one before, from 20 Hz at i = 0 to
    // 20 kHz at i = 239. The cast matters: in whole numbers the quotient would be 0 for every
    // point but the last.
    for (int i = 0; i < numPoints; ++i)
        frequencies.push_back (lowest * std::pow (highest / lowest, static_cast<double> (i) / (numPoints - 1)));
}

juce::Rectangle<float> ResponseView::plotArea() noexcept
{
    // The margins hold the texts: 46 on the left for the levels, 22 above for the legend, 24 below
    // for the frequencies. With a panel 800 wide, the plot is 800 - 46 - 26 = 728 wide.
    return { 46.0f, 22.0f, static_cast<float> (panel::width) - 46.0f - 26.0f, static_cast<float> (panel::responseHeight) - 22.0f - 24.0f };
}

float ResponseView::xOf (double frequency) noexcept
{
    const auto area = plotArea();
    // The share of the logarithmic range: 200 Hz gives log 10 / log 1000, a third of the width, so
    // x = 46 + 728 / 3, about 288.7. Nothing is clamped here, and the frequency must be above
    // zero.
    const auto position = std::log (frequency / lowest) / std::log (highest / lowest);
    return area.getX() + static_cast<float> (position) * area.getWidth();
}

float ResponseView::yOf (double level) noexcept
{
    const auto area = plotArea();
    // Levels beyond the range lie on the plot's edge rather than outside it. Since y grows
    // downwards the offset is subtracted: +10 dB lies a quarter of the height above the centre.
    const auto clamped = std::clamp (level, -rangeDb, rangeDb);
    return area.getCentreY() - static_cast<float> (clamped / rangeDb) * area.getHeight() * 0.5f;
}

bool ResponseView::follow (const std::array<float, numParameters>& values, double sampleRate, Quality quality)
{
    // The flag makes the first call compute even if the arguments happen to equal the members'
    // initial values.
    if (computed && values == shownValues && sampleRate == shownRate && quality == shownQuality)
        return false;

    shownValues = values;
    shownRate = sampleRate;
    shownQuality = quality;
    computed = true;

    // The curve stops short of half the rate (at 44.1 kHz it reaches 20 kHz; at lower rates less).
    std::vector<double> below;
    // Every frequency keeps an entry, even when capped, so the levels still match `frequencies` by
    // index in drawTrace. At 32 kHz the cap is 15968 Hz.
    for (const double f : frequencies)
        below.push_back (std::min (f, 0.499 * sampleRate));

    ParameterValues current;
    // The model takes its own parameter type, so the plain floats are copied over. Relaxed stores
    // are enough because `current` is local to this call.
    for (int index = 0; index < numParameters; ++index)
        current[static_cast<std::size_t> (index)].store (values[static_cast<std::size_t> (index)], std::memory_order_relaxed);

    // A change of values alone skips prepare and only computes. The requested rate is narrowed to
    // float before the comparison, so a difference too fine for a float does not count as a new
    // rate.
    if (! modelPrepared || static_cast<double> (model.sampleRate()) != static_cast<double> (static_cast<float> (sampleRate)) || model.quality() != quality)
        model.prepare (sampleRate, quality);

    modelPrepared = true;

    const auto curves = model.compute (current, below);
    total = inDecibels (curves.total);
    midrange = inDecibels (curves.midrange);
    program = inDecibels (curves.program);
    repaint();
    return true;
}

void ResponseView::paint (juce::Graphics& g)
{
    g.setGradientFill (juce::ColourGradient (enamelTop, 0.0f, 0.0f, enamelBottom, 0.0f, static_cast<float> (getHeight()), false));
    g.fillAll();
    g.setColour (divider);
    g.fillRect (0.0f, 0.0f, static_cast<float> (getWidth()), 1.5f);

    drawGrid (g);

    // Until follow has run there are no levels, so the strip shows its grid without traces or
    // legend.
    if (! computed)
        return;

    const auto area = plotArea();
    g.saveState();
    // The two extra units above and below leave room for a trace clamped to the edge: the total,
    // 2.2 thick, reaches 1.1 past its centre line. The clip must be lifted again before the
    // legend, which lies above the plot.
    g.reduceClipRegion (area.expanded (0.0f, 2.0f).toNearestInt());
    drawTrace (g, midrange, midrangeColour, 1.2f);
    drawTrace (g, program, programColour, 1.2f);
    // Drawn last so that it lies over the two faint sections.
    drawTrace (g, total, totalColour, 2.2f);
    g.restoreState();
    drawLegend (g);
}

void ResponseView::drawGrid (juce::Graphics& g) const
{
    const auto area = plotArea();
    g.setFont (look.fontOfHeight (10.5f));

    for (std::size_t i = 0; i < std::size (gridLineFrequencies); ++i)
    {
        const float x = xOf (gridLineFrequencies[i]);
        g.setColour (gridLine);
        g.drawVerticalLine (juce::roundToInt (x), area.getY(), area.getBottom());
        g.setColour (legendText);
        g.drawText (gridLabels[i], juce::Rectangle<float> (x - 24.0f, area.getBottom() + 4.0f, 48.0f, 14.0f), juce::Justification::centred, false);
    }

    // These levels are written out for a rangeDb of 20. With a smaller range yOf would clamp the
    // outer ones onto the plot's edge, so change both together.
    for (const double level : { -20.0, -10.0, 0.0, 10.0, 20.0 })
    {
        const float y = yOf (level);
        g.setColour (level == 0.0 ? zeroLine : gridLine);
        g.drawHorizontalLine (juce::roundToInt (y), area.getX(), area.getRight());
        g.setColour (legendText);
        const auto text = level > 0.0 ? "+" + juce::String (static_cast<int> (level)) : juce::String (static_cast<int> (level));
        g.drawText (text, juce::Rectangle<float> (area.getX() - 40.0f, y - 7.0f, 34.0f, 14.0f), juce::Justification::centredRight, false);
    }

    g.setColour (legendText);
    g.drawText ("dB", juce::Rectangle<float> (area.getX() - 40.0f, 3.0f, 34.0f, 12.0f), juce::Justification::centredRight, false);
}

void ResponseView::drawTrace (juce::Graphics& g, const std::vector<double>& levels, juce::Colour colour, float thickness) const
{
    juce::Path trace;

    for (std::size_t i = 0; i < levels.size(); ++i)
    {
        const juce::Point<float> point (xOf (frequencies[i]), yOf (levels[i]));
        i == 0 ? trace.startNewSubPath (point) : trace.lineTo (point);
    }

    g.setColour (colour);
    g.strokePath (trace, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void ResponseView::drawLegend (juce::Graphics& g) const
{
    const auto area = plotArea();
    g.setFont (look.fontOfHeight (10.5f));
    // Entries are 86 apart, so the third starts 172 along and its text box ends at 172 + 18 + 70 =
    // 260. That is 10 past the plot but within the right margin of 26.
    float x = area.getRight() - 250.0f;

    for (const auto& [name, colour] : { std::pair { "MID-RANGE", midrangeColour }, std::pair { "PROGRAM", programColour }, std::pair { "TOTAL", totalColour } })
    {
        g.setColour (colour);
        g.fillRect (x, 8.0f, 14.0f, 2.5f);
        g.setColour (legendText);
        g.drawText (name, juce::Rectangle<float> (x + 18.0f, 2.0f, 70.0f, 14.0f), juce::Justification::centredLeft, false);
        x += 86.0f;
    }
}
} // namespace osk
