// The parameter table: identifiers, defaults and the value texts hosts show.
#include "core/OSK_QX3AudioProcessor.h"
#include "core/Parameters.h"

#include <gtest/gtest.h>

#include <cmath>

namespace osk
{
namespace
{
// Checks what hosts see of the parameters: identifier, default and text for each index, the
// conversion between values from 0 to 1 and texts in both directions, and the law that turns a
// level into a gain. The first test asks a fresh processor and compares it with three parallel
// arrays, while the others call the conversion functions directly, two of them through tables of
// TextCase rows. Array position is parameter index, so a parameter added or moved has to be
// changed at the same place in all three arrays.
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

// A level of 0.5 is neutral, since 40 * 0.5 - 20 = 0 dB.
const float expectedDefaults[] { 1, 0.5f, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0.5f, 0, 0, 0.5f, 0 };

// The texts of the defaults above, entry by entry.
const char* const freshTexts[] {
    "On", "0.00db", "Off", "Off", "On", "200 Hz", "0.00", "0.2 kHz", "0.00", "1.5 kHz", "0.00", "On",
    "20 Hz", "0.00", "0.00", "3 kHz", "0.00", "5.00", "5 kHz", "0.00", "0.00db", "Off",
};

// The next float towards 1, the smallest step past a selector position. It shows that positions
// are compared without tolerance. At 1 it returns 1.
float justAbove (float value) { return std::nextafter (value, 1.0f); }
} // namespace

TEST (Parameters, FreshProcessorNamesDefaultsAndTexts)
{
    OSK_QX3AudioProcessor processor;
    // Fatal, because the loop reads arrays of exactly 22 entries.
    ASSERT_EQ (processor.getParameters().size(), 22);

    for (int index = 0; index < 22; ++index)
    {
        EXPECT_EQ (processor.getParameterName (index), expectedIdentifiers[index]);
        EXPECT_EQ (processor.getParameterDefaultValue (index), expectedDefaults[index]) << index;
        EXPECT_EQ (processor.getParameter (index), expectedDefaults[index]) << index;
        EXPECT_EQ (processor.getParameterText (index), freshTexts[index]) << index;
    }

    // Indices outside the table give an empty text or 0 instead of reading past it.
    EXPECT_EQ (processor.getParameterName (22), "");
    EXPECT_EQ (processor.getParameterName (-1), "");
    EXPECT_EQ (processor.getParameterDefaultValue (22), 0.0f);
    EXPECT_EQ (processor.getParameter (22), 0.0f);
    EXPECT_EQ (processor.getParameterText (22), "");
}

TEST (Parameters, ValueTexts)
{
    // Some rows sit on rounding edges: 0.4999 is -0.004 dB and keeps its sign as "-0.00db", and
    // 0.9999 is 9.999, which carries to "10.00". A level of 0.5625 gives 22.5 - 20 = 2.50.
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

// A selector's text names the step that is heard: the first position k / N the value does not
// exceed, so anything between two positions already plays (and reads) the upper one.
TEST (Parameters, SelectorTextsNameTheStepAboveAnyValueBetweenPositions)
{
    // The low selector has positions at 0, 0.25, 0.5, 0.75 and 1. A value of 0.3 exceeds 0.25 but
    // not 0.5, so it reads as the 500 Hz step, although 0.25 is nearer.
    const TextCase cases[] {
        { meqLowFreqIndex, 0.0f, "200 Hz" },
        { meqLowFreqIndex, justAbove (0.0f), "300 Hz" },
        { meqLowFreqIndex, 0.25f, "300 Hz" },
        { meqLowFreqIndex, 0.3f, "500 Hz" }, // the band peaks at 500 Hz here
        { meqLowFreqIndex, justAbove (0.75f), "1000 Hz" },
        { meqMidFreqIndex, 0.45f, "1.5 kHz" },
        { meqMidFreqIndex, 0.3f, "0.7 kHz" },
        { meqMidFreqIndex, justAbove (0.9f), "7 kHz" },
        { eqpLowFreqIndex, 1.0f / 3.0f, "30 Hz" },
        { eqpLowFreqIndex, justAbove (1.0f / 3.0f), "60 Hz" },
        { eqpHighBoostFreqIndex, 5.0f / 6.0f, "12 kHz" },
        { eqpHighBoostFreqIndex, justAbove (5.0f / 6.0f), "16 kHz" },
        { eqpHighAttenFreqIndex, 0.25f, "10 kHz" },
        { eqpHighAttenFreqIndex, justAbove (0.5f), "20 kHz" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (parameterValueText (c.index, c.value), c.text) << parameterIdentifier (c.index) << " at " << c.value;
}

TEST (Parameters, TwoDecimalWritingRoundsHalvesUpOnTheMagnitude)
{
    EXPECT_EQ (formatTwoDecimals (0.0), "0.00");
    // 0.125 is exact in binary, so this is a true tie; it goes away from zero, as its negative
    // does below.
    EXPECT_EQ (formatTwoDecimals (0.125), "0.13");
    EXPECT_EQ (formatTwoDecimals (-0.125), "-0.13");
    EXPECT_EQ (formatTwoDecimals (-0.001), "-0.00");
    EXPECT_EQ (formatTwoDecimals (9.996), "10.00");
    EXPECT_EQ (formatTwoDecimals (-20.0), "-20.00");
    EXPECT_EQ (formatTwoDecimals (1234.5), "1234.50");
}

TEST (Parameters, LevelLawInSinglePrecision)
{
    // Exact, because the exponent is 0 at the neutral position.
    EXPECT_EQ (levelGain (0.5f), 1.0f);
    EXPECT_NEAR (levelGain (0.0f), 0.1f, 1.0e-7f);
    EXPECT_NEAR (levelGain (1.0f), 10.0f, 1.0e-5f);
    // 0.75 is 10 dB, a gain of the square root of 10, about 3.162.
    EXPECT_NEAR (levelGain (0.75f), std::pow (10.0f, 0.5f), 1.0e-6f);
    // Exact equality ties the function to this float expression; double precision or another order
    // of operations could change the last bit.
    EXPECT_EQ (levelGain (0.3f), std::exp ((40.0f * 0.3f - 20.0f) * 0.115129255f));
}

TEST (Parameters, TextsReadBackAsValues)
{
    // The inverse of the level law: (2.5 + 20) / 40 = 0.5625.
    EXPECT_EQ (parameterValueFromText (inputVolIndex, "2.50db"), 0.5625f);
    EXPECT_EQ (parameterValueFromText (meqLowPeakIndex, "5.00"), 0.5f);
    EXPECT_EQ (parameterValueFromText (eqpLowFreqIndex, "60 Hz"), 2.0f / 3.0f);
    EXPECT_EQ (parameterValueFromText (phaseOnIndex, "On"), 1.0f);
    EXPECT_EQ (parameterValueFromText (bypassIndex, "Off"), 0.0f);
    // 99 dB would be (99 + 20) / 40 = 2.975 and is held at 1.
    EXPECT_EQ (parameterValueFromText (outputVolIndex, "99 db"), 1.0f);
    // A text without a number gives the parameter's default, here 0.5.
    EXPECT_EQ (parameterValueFromText (eqpHighBoostBandwidthIndex, "loud"), 0.5f);
}
} // namespace osk
