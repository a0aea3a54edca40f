// Parameter table, selector label intervals and value texts.
#include "Parameters.h"

#include "NumberText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace osk
{
namespace
{
// A level's decibels: 0 maps to -20 dB, 0.5 to 0 dB and 1 to +20 dB.
constexpr DisplayRange levelRange { -20.0f, 20.0f };
} // namespace

// Rows are looked up by ParameterIndex, so their order must follow that enum exactly; nothing here
// checks it. The array size is fixed at numParameters: an extra row fails to compile, but a
// forgotten one leaves a zeroed last entry whose null identifier parameterIdentifier would turn
// into a std::string.
const std::array<ParameterInfo, numParameters> parameterTable { {
    // identifier                kind                     default  chain entry
    { "bypass",                  ParameterKind::toggle,   1.0f, notInChain },
    { "inputVol",                ParameterKind::level,    0.5f, notInChain },
    { "saturationOn",            ParameterKind::toggle,   0.0f, chainSaturationOn },
    { "saturationAutoLevelOn",   ParameterKind::toggle,   0.0f, notInChain },
    { "meqOn",                   ParameterKind::toggle,   1.0f, chainMeqOn },
    { "meqLowFreq",              ParameterKind::selector, 0.0f, chainMeqLowFreq },
    { "meqLowPeak",              ParameterKind::amount,   0.0f, chainMeqLowPeak },
    { "meqMidFreq",              ParameterKind::selector, 0.0f, chainMeqMidFreq },
    { "meqMidDip",               ParameterKind::amount,   0.0f, chainMeqMidDip },
    { "meqHighFreq",             ParameterKind::selector, 0.0f, chainMeqHighFreq },
    { "meqHighPeak",             ParameterKind::amount,   0.0f, chainMeqHighPeak },
    { "eqpOn",                   ParameterKind::toggle,   1.0f, chainEqpOn },
    { "eqpLowFreq",              ParameterKind::selector, 0.0f, chainEqpLowFreq },
    { "eqpLowBoost",             ParameterKind::amount,   0.0f, chainEqpLowBoost },
    { "eqpLowAtten",             ParameterKind::amount,   0.0f, chainEqpLowAtten },
    { "eqpHighBoostFreq",        ParameterKind::selector, 0.0f, chainEqpHighBoostFreq },
    { "eqpHighBoost",            ParameterKind::amount,   0.0f, chainEqpHighBoost },
    { "eqpHighBoostBandwidth",   ParameterKind::amount,   0.5f, chainEqpHighBoostBandwidth },
    { "eqpHighAttenFreq",        ParameterKind::selector, 0.0f, chainEqpHighAttenFreq },
    { "eqpHighAtten",            ParameterKind::amount,   0.0f, chainEqpHighAtten },
    { "outputVol",               ParameterKind::level,    0.5f, notInChain },
    { "phaseOn",                 ParameterKind::toggle,   0.0f, notInChain },
} };

namespace
{
// The labels of a selector's positions 0 .. N, in order.
struct SelectorTable
{
    int index;
    // At least two labels are needed, because a position's value is its index divided by the label
    // count less one.
    std::vector<const char*> labels;
};

const std::vector<SelectorTable>& selectorTables()
{
    // Built on the first call and never changed afterwards, so the pointers findSelector hands out
    // into it stay valid between calls.
    static const std::vector<SelectorTable> tables {
        { meqLowFreqIndex,
          { "200 Hz", "300 Hz", "500 Hz", "700 Hz", "1000 Hz" } },
        { meqMidFreqIndex,
          { "0.2 kHz", "0.3 kHz", "0.5 kHz", "0.7 kHz", "1 kHz", "1.5 kHz", "2 kHz", "3 kHz", "4 kHz", "5 kHz", "7 kHz" } },
        { meqHighFreqIndex,
          { "1.5 kHz", "2 kHz", "3 kHz", "4 kHz", "5 kHz" } },
        { eqpLowFreqIndex,
          { "20 Hz", "30 Hz", "60 Hz", "100 Hz" } },
        { eqpHighBoostFreqIndex,
          { "3 kHz", "4 kHz", "5 kHz", "8 kHz", "10 kHz", "12 kHz", "16 kHz" } },
        { eqpHighAttenFreqIndex,
          { "5 kHz", "10 kHz", "20 kHz" } },
    };
    return tables;
}

// Null for every index without a label list, out-of-range ones included; callers use that as their
// test for a selector.
const SelectorTable* findSelector (int index)
{
    for (const auto& table : selectorTables())
        if (table.index == index)
            return &table;

    return nullptr;
}

std::string trimmed (const std::string& text)
{
    const auto first = text.find_first_not_of (" \t\r\n");
    // A blank text must leave here, since substr throws when its start is npos.
    if (first == std::string::npos)
        return {};

    const auto last = text.find_last_not_of (" \t\r\n");
    return text.substr (first, last - first + 1);
}

std::string lowerCase (std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform (text.begin(), text.end(), text.begin(),
                    [] (unsigned char c) { return static_cast<char> (std::tolower (c)); });
    return text;
}

// Reads the leading number of a text; false when there is none or it is not finite.
bool readNumber (const std::string& text, double& number)
{
    return readLeadingNumber (text, number) == NumberRead::number && std::isfinite (number);
}

float clampedNormal (double value)
{
    // Numbers beyond the scale land on its nearer end. NaN would pass through std::clamp
    // unchanged, so callers rely on readNumber having refused it.
    return static_cast<float> (std::clamp (value, 0.0, 1.0));
}
} // namespace

bool isValidParameterIndex (int index) noexcept
{
    // Callers test this before casting to std::size_t, where a negative index would become a huge
    // one.
    return index >= 0 && index < numParameters;
}

std::string parameterIdentifier (int index)
{
    return isValidParameterIndex (index) ? parameterTable[static_cast<std::size_t> (index)].identifier : "";
}

float parameterDefault (int index) noexcept
{
    return isValidParameterIndex (index) ? parameterTable[static_cast<std::size_t> (index)].defaultValue : 0.0f;
}

int selectorPositionCount (int index)
{
    const auto* table = findSelector (index);
    return table != nullptr ? static_cast<int> (table->labels.size()) : 0;
}

std::string selectorLabel (int index, int position)
{
    const auto* table = findSelector (index);
    if (table == nullptr || position < 0 || position >= static_cast<int> (table->labels.size()))
        return {};

    return table->labels[static_cast<std::size_t> (position)];
}

int selectorPosition (int index, float value)
{
    const int count = selectorPositionCount (index);
    // The count is 0 for anything but a selector; leaving here also keeps the division below away
    // from zero steps.
    if (count < 2)
        return 0;

    // The sections pick the first step whose position k / N the value does not exceed, in single
    // precision: the text names that step, so it always names what is heard.
    const auto steps = static_cast<float> (count - 1);

    // With the five meqLowFreq labels there are 4 steps: 0.3 exceeds 0 and 0.25 but not 0.5, so it
    // gives position 2, "500 Hz". nearestStep would take the same 0.3 to 0.25, "300 Hz".
    for (int position = 0; position < count - 1; ++position)
        if (value <= static_cast<float> (position) / steps)
            return position;

    // The loop stops short of the last position, so values above 1, and NaN, which fails each
    // comparison, end up here.
    return count - 1;
}

std::string formatTwoDecimals (double x)
{
    if (! std::isfinite (x))
        return x > 0.0 ? "inf" : (x < 0.0 ? "-inf" : "nan");

    // Rounding works on the magnitude, so halves move away from zero for both signs: 0.125 gives
    // 13 hundredths and -0.125 reads "-0.13". The scaled magnitude has to fit a long long.
    const auto hundredths = static_cast<long long> (std::floor (std::fabs (x) * 100.0 + 0.5));
    const auto fraction = hundredths % 100;

    // The sign comes from x and not from the rounded digits, so -0.001 reads "-0.00".
    std::string text = x < 0.0 ? "-" : "";
    text += std::to_string (hundredths / 100);
    text += '.';
    // The digits are written one by one to keep a leading zero: 305 hundredths become "3.05", not
    // "3.5".
    text += static_cast<char> ('0' + fraction / 10);
    text += static_cast<char> ('0' + fraction % 10);
    return text;
}

std::string parameterValueText (int index, float value)
{
    if (! isValidParameterIndex (index))
        return {};

    switch (parameterTable[static_cast<std::size_t> (index)].kind)
    {
        case ParameterKind::toggle:
            return value == 0.0f ? "Off" : "On";

        case ParameterKind::level:
            // For example, 0.75 is -20 + 40 * 0.75 = 10, shown as "10.00db".
            return formatTwoDecimals (static_cast<double> (displayRange (index).valueAt (value))) + "db";

        case ParameterKind::amount:
            return formatTwoDecimals (static_cast<double> (displayRange (index).valueAt (value)));

        case ParameterKind::selector:
        {
            return selectorLabel (index, selectorPosition (index, value));
        }
    }

    return {};
}

float parameterValueFromText (int index, const std::string& text)
{
    if (! isValidParameterIndex (index))
        return 0.0f;

    const auto fallback = parameterDefault (index);
    const auto wanted = lowerCase (trimmed (text));
    double number = 0.0;

    switch (parameterTable[static_cast<std::size_t> (index)].kind)
    {
        case ParameterKind::toggle:
            if (wanted == "on")  return 1.0f;
            if (wanted == "off") return 0.0f;
            // Any other number above zero switches on, so "0.3" is on and "-1" is off.
            return readNumber (wanted, number) ? (number > 0.0 ? 1.0f : 0.0f) : fallback;

        case ParameterKind::level:
        case ParameterKind::amount:
        {
            const auto range = displayRange (index);
            const auto minimum = static_cast<double> (range.minimum), maximum = static_cast<double> (range.maximum);
            // The inverse of DisplayRange::valueAt: 2.5 on an amount gives 0.25, while 30 on a
            // level gives 50 / 40 = 1.25 and is held at 1.
            return readNumber (wanted, number) ? clampedNormal ((number - minimum) / (maximum - minimum)) : fallback;
        }

        case ParameterKind::selector:
        {
            const auto* table = findSelector (index);
            if (table == nullptr)
                return fallback;

            const auto steps = static_cast<float> (table->labels.size() - 1);

            // The whole label has to match, unit included: "500 hz" finds position 2 of meqLowFreq
            // and returns 2 / 4 = 0.5, while "500" alone yields the default. selectorPosition
            // compares against the same single-precision quotient, so the returned value selects
            // that label again.
            for (std::size_t position = 0; position < table->labels.size(); ++position)
                if (lowerCase (table->labels[position]) == wanted)
                    return static_cast<float> (position) / steps;

            return fallback;
        }
    }

    return fallback;
}

DisplayRange displayRange (int index) noexcept
{
    // The span is never zero, here or below, which parameterValueFromText needs when it divides by
    // it.
    if (! isValidParameterIndex (index))
        return { 0.0f, 1.0f };

    switch (parameterTable[static_cast<std::size_t> (index)].kind)
    {
        case ParameterKind::level:  return levelRange;
        case ParameterKind::amount: return { 0.0f, 10.0f };
        case ParameterKind::toggle:
        case ParameterKind::selector: break;
    }

    return { 0.0f, 1.0f };
}

float nearestStep (int index, float value)
{
    const int count = selectorPositionCount (index);

    if (count < 2)
        return value;

    const auto steps = static_cast<float> (count - 1);
    // Clamping first keeps the result on an existing step. A value midway between two goes up:
    // 0.375 * 4 = 1.5 rounds to 2, giving 0.5.
    return std::round (std::clamp (value, 0.0f, 1.0f) * steps) / steps;
}

float levelGain (float value) noexcept
{
    constexpr float ln10Over20 = 0.115129255f;
    const float decibels = levelRange.valueAt (value);
    // A value of 0 is not silence but a gain of about 0.1; 0.5 gives exactly 1 and 1 about 10.
    // Values outside 0 to 1 are not clamped and continue the same curve.
    return std::exp (decibels * ln10Over20);
}
} // namespace osk
