// The parameter table: identifiers, defaults and the value texts hosts show.
#include "core/OSK_QX3AudioProcessor.h"
#include "core/Parameters.h"

#include <gtest/gtest.h>

#include <cmath>

namespace osk
{
namespace
{
struct TextCase
{
    int index;
    float value;
    const char* text;
};

const char* const expectedIdentifiers[] {
    "bypass", "inputVol", "saturationOn", "saturationAutoLevelOn", "meqOn", "meqLowFreq", "meqLowPeak",
    "meqMidFreq", "meqMidDip", "meqHighFreq", "meqHighPeak", "eqpOn", "eqpLowFreq", "eqpLowBoost",
    "eqpLowAtten", "eqpHighBoostFreq", "eqpHighBoost", "eqpHighBoostBandwidth", "eqpHighAttenFreq",
    "eqpHighAtten", "outputVol", "phaseOn",
};

const float expectedDefaults[] { 1, 0.5f, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0.5f, 0, 0, 0.5f, 0 };

const char* const freshTexts[] {
    "On", "0.00db", "Off", "Off", "On", "200 Hz", "0.00", "0.2 kHz", "0.00", "1.5 kHz", "0.00", "On",
    "20 Hz", "0.00", "0.00", "3 kHz", "0.00", "5.00", "5 kHz", "0.00", "0.00db", "Off",
};

float justBelow (float value) { return std::nextafter (value, 0.0f); }
float justAbove (float value) { return std::nextafter (value, 1.0f); }
} // namespace

TEST (Parameters, FreshProcessorNamesDefaultsAndTexts)
{
    OSK_QX3AudioProcessor processor;
    ASSERT_EQ (processor.getParameters().size(), 22);

    for (int index = 0; index < 22; ++index)
    {
        EXPECT_EQ (processor.getParameterName (index), expectedIdentifiers[index]);
        EXPECT_EQ (processor.getParameterDefaultValue (index), expectedDefaults[index]) << index;
        EXPECT_EQ (processor.getParameter (index), expectedDefaults[index]) << index;
        EXPECT_EQ (processor.getParameterText (index), freshTexts[index]) << index;
    }

    EXPECT_EQ (processor.getParameterName (22), "");
    EXPECT_EQ (processor.getParameterName (-1), "");
    EXPECT_EQ (processor.getParameterDefaultValue (22), 0.0f);
    EXPECT_EQ (processor.getParameter (22), 0.0f);
    EXPECT_EQ (processor.getParameterText (22), "");
}

TEST (Parameters, ValueTexts)
{
    const TextCase cases[] {
        // switches: off only at exactly 0
        { bypassIndex, 0.3f, "On" },
        { phaseOnIndex, 0.0f, "Off" },
        { saturationOnIndex, 1.0e-9f, "On" },
        // levels: 40 v - 20, two fixed decimals, "db" without a space
        { inputVolIndex, 0.0f, "-20.00db" },
        { inputVolIndex, 1.0f, "20.00db" },
        { outputVolIndex, 0.5625f, "2.50db" },
        { outputVolIndex, 0.6625f, "6.50db" },
        { inputVolIndex, 0.4999f, "-0.00db" },
        // amounts: 0 to 10 with two decimals
        { meqLowPeakIndex, 1.0f, "10.00" },
        { eqpHighAttenIndex, 0.123f, "1.23" },
        { eqpLowBoostIndex, 0.9999f, "10.00" },
        // selectors at their positions
        { meqLowFreqIndex, 0.75f, "700 Hz" },
        { meqLowFreqIndex, 1.0f, "1000 Hz" },
        { meqHighFreqIndex, 0.75f, "4 kHz" },
        { meqHighFreqIndex, 1.0f, "5 kHz" },
        { meqMidFreqIndex, 1.0f, "7 kHz" },
        { meqMidFreqIndex, 0.4f, "1 kHz" },
        { eqpLowFreqIndex, 1.0f / 3.0f, "30 Hz" },
        { eqpLowFreqIndex, 2.0f / 3.0f, "60 Hz" },
        { eqpLowFreqIndex, 1.0f, "100 Hz" },
        { eqpHighBoostFreqIndex, 0.5f, "8 kHz" },
        { eqpHighBoostFreqIndex, 1.0f, "16 kHz" },
        { eqpHighAttenFreqIndex, 0.5f, "10 kHz" },
        { eqpHighAttenFreqIndex, 1.0f, "20 kHz" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (parameterValueText (c.index, c.value), c.text) << parameterIdentifier (c.index) << " at " << c.value;
}

TEST (Parameters, SelectorLabelBoundsFollowTheirPrecisionAndSide)
{
    const TextCase cases[] {
        // lower bound included
        { meqLowFreqIndex, 0.125f, "300 Hz" },
        { meqLowFreqIndex, justBelow (0.125f), "200 Hz" },
        { meqHighFreqIndex, 0.875f, "5 kHz" },
        // single-precision bounds: 0.35f lies below the decimal 0.35 but on the bound itself
        { meqMidFreqIndex, 0.35f, "1 kHz" },
        { meqMidFreqIndex, justBelow (0.35f), "0.7 kHz" },
        { meqMidFreqIndex, 0.95f, "7 kHz" },
        { meqMidFreqIndex, 0.05f, "0.3 kHz" },
        // double-precision bounds compared with the value widened to double
        { eqpLowFreqIndex, 0.166667f, "20 Hz" },              // 0.16666699... < 0.166667
        { eqpLowFreqIndex, justAbove (0.166667f), "30 Hz" },
        { eqpLowFreqIndex, 0.5f, "60 Hz" },
        { eqpLowFreqIndex, 0.833334f, "100 Hz" },             // 0.83333403... >= 0.833334
        { eqpLowFreqIndex, justBelow (0.833334f), "60 Hz" },
        { eqpHighBoostFreqIndex, 0.0833333f, "3 kHz" },       // 0.08333330 (float) < 0.0833333
        { eqpHighBoostFreqIndex, justAbove (0.0833333f), "4 kHz" },
        { eqpHighBoostFreqIndex, 0.25f, "5 kHz" },
        { eqpHighBoostFreqIndex, 0.416667f, "8 kHz" },        // 0.41666701... above 0.416667
        { eqpHighBoostFreqIndex, justBelow (0.416667f), "5 kHz" },
        { eqpHighBoostFreqIndex, 0.58333f, "8 kHz" },         // 0.58332997... not above 0.58333
        { eqpHighBoostFreqIndex, justAbove (0.58333f), "10 kHz" },
        // from the third label on, a value on the bound stays with the lower label
        { eqpHighBoostFreqIndex, 0.75f, "10 kHz" },
        { eqpHighBoostFreqIndex, justAbove (0.75f), "12 kHz" },
        { eqpHighBoostFreqIndex, 0.91666f, "16 kHz" },        // 0.91666001... above 0.91666
        { eqpHighAttenFreqIndex, 0.25f, "10 kHz" },
        { eqpHighAttenFreqIndex, justBelow (0.75f), "10 kHz" },
        { eqpHighAttenFreqIndex, 0.75f, "20 kHz" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (parameterValueText (c.index, c.value), c.text) << parameterIdentifier (c.index) << " at " << c.value;
}

TEST (Parameters, TwoDecimalWritingRoundsHalvesUpOnTheMagnitude)
{
    EXPECT_EQ (formatTwoDecimals (0.0), "0.00");
    EXPECT_EQ (formatTwoDecimals (0.125), "0.13");
    EXPECT_EQ (formatTwoDecimals (-0.125), "-0.13");
    EXPECT_EQ (formatTwoDecimals (-0.001), "-0.00");
    EXPECT_EQ (formatTwoDecimals (9.996), "10.00");
    EXPECT_EQ (formatTwoDecimals (-20.0), "-20.00");
    EXPECT_EQ (formatTwoDecimals (1234.5), "1234.50");
}

TEST (Parameters, LevelLawInSinglePrecision)
{
    EXPECT_EQ (levelGain (0.5f), 1.0f);
    EXPECT_NEAR (levelGain (0.0f), 0.1f, 1.0e-7f);
    EXPECT_NEAR (levelGain (1.0f), 10.0f, 1.0e-5f);
    EXPECT_NEAR (levelGain (0.75f), std::pow (10.0f, 0.5f), 1.0e-6f);
    EXPECT_EQ (levelGain (0.3f), std::exp ((40.0f * 0.3f - 20.0f) * 0.115129255f));
}

TEST (Parameters, TextsReadBackAsValues)
{
    EXPECT_EQ (parameterValueFromText (inputVolIndex, "2.50db"), 0.5625f);
    EXPECT_EQ (parameterValueFromText (meqLowPeakIndex, "5.00"), 0.5f);
    EXPECT_EQ (parameterValueFromText (eqpLowFreqIndex, "60 Hz"), 2.0f / 3.0f);
    EXPECT_EQ (parameterValueFromText (phaseOnIndex, "On"), 1.0f);
    EXPECT_EQ (parameterValueFromText (bypassIndex, "Off"), 0.0f);
    EXPECT_EQ (parameterValueFromText (outputVolIndex, "99 db"), 1.0f);
    EXPECT_EQ (parameterValueFromText (eqpHighBoostBandwidthIndex, "loud"), 0.5f);
}
} // namespace osk
