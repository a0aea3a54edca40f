// The measurements' own arithmetic against cases whose answer is known: lines of known amplitude in
// a spectrum, the processor with its power off (a wire), and the saturation curve's low-level law;
// the High plan's figures in a small table of cases.
#include "cli/Measure.h"
#include "cli/Response.h"
#include "cli/Spectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace osk::cli
{
namespace
{
constexpr double pi = 3.14159265358979323846;

double decibels (double powerRatio) { return 10.0 * std::log10 (powerRatio); }

// Lines of 0.5, 1e-3 and 1e-6 (-126 dB re the first) on their bins, and one between two bins: each
// reads A^2 / 2, and the faint ones stand clear of the loud one's skirts.
TEST (PowerSpectrum, ReadsLinesOfKnownAmplitudeClearOfALoudTone)
{
    constexpr int length = 1 << 14;
    struct Line { double bin, amplitude; };
    const Line lines[] = { { 1001.0, 0.5 }, { 1201.0, 1e-3 }, { 3001.0, 1e-6 }, { 5000.5, 1e-2 } };

    std::vector<double> samples (length);
    for (int n = 0; n < length; ++n)
        for (const auto& line : lines)
            samples[static_cast<std::size_t> (n)] += line.amplitude * std::sin (2.0 * pi * line.bin * n / length + 0.3);

    const PowerSpectrum spectrum (samples);

    for (const auto& line : lines)
    {
        const auto expected = decibels (line.amplitude * line.amplitude / 2.0);
        const auto bin = static_cast<int> (std::floor (line.bin));
        EXPECT_NEAR (decibels (spectrum.linePower (bin)), expected, line.bin == std::floor (line.bin) ? 0.01 : 0.2) << "bin " << line.bin;
    }

    // Nothing where there is no line, 20 bins from the loud one: below -170 dB re it.
    EXPECT_LT (decibels (spectrum.linePower (1021) / spectrum.linePower (1001)), -170.0);
}

TEST (PowerSpectrum, OddBinsNearTheFrequency)
{
    EXPECT_EQ (oddBinNear (1000.0, 48000.0, 1 << 16), 1365); // 1365.33
    EXPECT_EQ (oddBinNear (1000.0, 44100.0, 1 << 16), 1487); // 1486.03 rounds up to the odd one
    EXPECT_EQ (oddBinNear (15000.0, 44100.0, 1 << 17) % 2, 1);
}

// With the power switch off the processor is a wire: no aliasing, no distortion, the analog
// reference's unity, no delay and no tail.
TEST (Measurements, OfTheProcessorWithItsPowerOffAreAWire)
{
    for (const auto quality : { Quality::standard, Quality::high })
    {
        Settings wire;
        wire.quality = quality;
        wire.values.emplace_back (bypassIndex, 0.0f);
        wire.values.emplace_back (meqLowPeakIndex, 1.0f); // would boost, were the power on

        const auto aliasing = measureAliasing (wire, 44100.0, 15000.0, 20.0, nullptr);
        EXPECT_LT (aliasing.largestAliasDb, -170.0);
        EXPECT_LT (aliasing.totalAliasDb, -150.0);

        const auto distortion = measureDistortion (wire, 44100.0, 1000.0, 6.0);
        EXPECT_LT (distortion.thdDb, -150.0);

        const auto equaliser = measureEqualiser (wire, 44100.0);
        ASSERT_FALSE (equaliser.frequencies.empty());
        EXPECT_LT (equaliser.largestTo20kHz, 1e-4);
        EXPECT_NEAR (equaliser.measuredDb.front(), 0.0, 1e-4);

        EXPECT_NEAR (measureOffset (wire, 44100.0), 0.0, 1e-9);
        bool ended = false;
        EXPECT_EQ (measureTail (wire, 44100.0, ended), 0.0);
        EXPECT_TRUE (ended);
    }
}

// A smooth curve's second harmonic grows with the level and its third with the level squared: at
// low levels the measured H2 rises 1 dB per dB and H3 2 dB per dB, whatever the curve's constants.
TEST (Measurements, LowLevelHarmonicsFollowTheLawOfASmoothCurve)
{
    const Settings setting;

    for (const double tone : { 100.0, 1000.0 })
    {
        const auto quiet = measureDistortion (setting, 48000.0, tone, -40.0);
        const auto louder = measureDistortion (setting, 48000.0, tone, -30.0);
        EXPECT_NEAR (louder.h2Db - quiet.h2Db, 10.0, 0.1) << tone;
        EXPECT_NEAR (louder.h3Db - quiet.h3Db, 20.0, 0.2) << tone;
        EXPECT_GT (quiet.h2Db, quiet.h3Db) << tone;
    }
}
// The High plan's figures in a few of the cases the manual's tables list: the largest aliased line
// at full drive, and the equaliser against the analog networks where Standard is furthest from them.
TEST (Measurements, TheHighPlanMeetsItsFigures)
{
    struct AliasingCase
    {
        double rate, toneHz, driveDb, largestDb;
        Quality quality;
    };

    const AliasingCase aliasing[] {
        { 44100.0, 15000.0, 20.0, -100.0, Quality::high },
        { 48000.0, 15000.0, 20.0, -100.0, Quality::high },
        { 96000.0, 15000.0, 20.0, -100.0, Quality::high },
        { 44100.0, 10000.0, 20.0, -100.0, Quality::high },
        { 44100.0, 15000.0, 20.0, -40.0, Quality::standard }, // today's plan, for contrast
    };

    for (const auto& c : aliasing)
    {
        Settings setting;
        setting.quality = c.quality;
        EXPECT_LE (measureAliasing (setting, c.rate, c.toneHz, c.driveDb, nullptr).largestAliasDb, c.largestDb)
            << c.toneHz << " Hz at +" << c.driveDb << " dB, " << c.rate << " Hz" << (c.quality == Quality::high ? ", High" : "");
    }

    struct MatchCase
    {
        double rate;
        std::vector<std::pair<int, float>> values;
    };

    const MatchCase matches[] {
        { 44100.0, { { eqpHighBoostFreqIndex, 1.0f }, { eqpHighBoostIndex, 1.0f }, { eqpHighBoostBandwidthIndex, 0.0f } } },
        { 44100.0, { { meqMidFreqIndex, 1.0f }, { meqMidDipIndex, 1.0f } } },
        { 48000.0, { { eqpHighBoostFreqIndex, 5.0f / 6.0f }, { eqpHighBoostIndex, 1.0f }, { eqpHighBoostBandwidthIndex, 0.0f } } },
        { 96000.0, { { eqpHighAttenFreqIndex, 1.0f }, { eqpHighAttenIndex, 1.0f } } },
        { 192000.0, { { eqpHighBoostFreqIndex, 5.0f / 6.0f }, { eqpHighBoostIndex, 1.0f }, { eqpHighBoostBandwidthIndex, 0.0f } } },
    };

    for (const auto& c : matches)
    {
        Settings setting;
        setting.quality = Quality::high;
        setting.values = c.values;
        const auto match = measureEqualiser (setting, c.rate);
        EXPECT_LE (c.rate < 88000.0 ? match.largestTo19kHz : match.largestTo20kHz, 0.25) << c.rate << " Hz, " << parameterIdentifier (c.values.front().first);
    }
}

// The THD curve in High has no step that today's lacks: between neighbouring 0.5 dB levels it moves
// no more than Standard's does, plus a tenth of a dB.
TEST (Measurements, TheHighPlansDistortionCurveIsAsSmoothAsStandards)
{
    const auto largestStep = [] (Quality quality) {
        Settings setting;
        setting.quality = quality;
        double largest = 0.0, previous = 0.0;

        for (double level = -20.0; level <= distortionHighest; level += distortionStep)
        {
            const auto thd = measureDistortion (setting, 44100.0, 1000.0, level).thdDb;
            largest = level > -20.0 ? std::max (largest, std::abs (thd - previous)) : 0.0;
            previous = thd;
        }

        return largest;
    };

    EXPECT_LE (largestStep (Quality::high), largestStep (Quality::standard) + 0.1);
}
// The response worked out from the filters' coefficients (the editor's curve) against the impulse
// through the processor, 20 Hz to 20 kHz, for a table of settings, rates and both plans.
TEST (Response, WorkedOutAgreesWithTheImpulseThroughTheProcessor)
{
    const std::vector<std::vector<std::pair<int, float>>> settings {
        { { eqpHighBoostIndex, 1.0f }, { eqpHighBoostFreqIndex, 1.0f }, { eqpHighBoostBandwidthIndex, 0.0f } },
        { { meqLowPeakIndex, 0.1f }, { meqMidDipIndex, 0.7f }, { saturationOnIndex, 1.0f }, { inputVolIndex, 0.8f } },
        { { phaseOnIndex, 1.0f }, { outputVolIndex, 0.3f }, { eqpLowBoostIndex, 1.0f }, { eqpLowAttenIndex, 1.0f }, { saturationAutoLevelOnIndex, 1.0f } },
        { { bypassIndex, 0.0f }, { meqLowPeakIndex, 1.0f } },
    };

    for (const auto quality : { Quality::standard, Quality::high })
        for (const double rate : { 44100.0, 96000.0 })
            for (const auto& values : settings)
            {
                Settings setting;
                setting.quality = quality;
                setting.values = values;
                ResponseCurve computed, measured;
                std::string error, warning;
                ASSERT_TRUE (computeResponse (setting, rate, computed, error, warning)) << error;
                ASSERT_TRUE (measureResponse (setting, rate, measured, error, warning)) << error;
                ASSERT_EQ (computed.frequencies, measured.frequencies);
                double largest = 0.0;

                for (std::size_t i = 0; i < computed.frequencies.size(); ++i)
                    if (computed.frequencies[i] >= 20.0 && computed.frequencies[i] <= 20000.0)
                        largest = std::max (largest, std::abs (20.0 * std::log10 (std::abs (computed.response[i]) / std::abs (measured.response[i]))));

                EXPECT_LT (largest, 0.05) << parameterIdentifier (values.front().first) << ", " << rate << " Hz" << (quality == Quality::high ? ", High" : "");
            }
}
} // namespace
} // namespace osk::cli
