// Parameter table, selector label intervals and value texts.
#include "Parameters.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace osk
{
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
// A bound between two neighbouring labels. Bounds written with six or fewer significant digits
// are double constants; the round ones are single-precision constants widened to double.
struct LabelBound
{
    double value;
    bool upperLabelOnBound; // a value exactly on the bound shows the upper label
};

constexpr double single (double x) { return static_cast<double> (static_cast<float> (x)); }
constexpr LabelBound from (double x) { return { x, true }; }
constexpr LabelBound above (double x) { return { x, false }; }

struct SelectorTable
{
    int index;
    std::vector<const char*> labels;
    std::vector<LabelBound> bounds; // ascending, one fewer than labels
};

const std::vector<SelectorTable>& selectorTables()
{
    static const std::vector<SelectorTable> tables {
        { meqLowFreqIndex,
          { "200 Hz", "300 Hz", "500 Hz", "700 Hz", "1000 Hz" },
          { from (single (0.125)), from (single (0.375)), from (single (0.625)), from (single (0.875)) } },
        { meqMidFreqIndex,
          { "0.2 kHz", "0.3 kHz", "0.5 kHz", "0.7 kHz", "1 kHz", "1.5 kHz", "2 kHz", "3 kHz", "4 kHz", "5 kHz", "7 kHz" },
          { from (single (0.05)), from (single (0.15)), from (single (0.25)), from (single (0.35)), from (single (0.45)),
            from (single (0.55)), from (single (0.65)), from (single (0.75)), from (single (0.85)), from (single (0.95)) } },
        { meqHighFreqIndex,
          { "1.5 kHz", "2 kHz", "3 kHz", "4 kHz", "5 kHz" },
          { from (single (0.125)), from (single (0.375)), from (single (0.625)), from (single (0.875)) } },
        { eqpLowFreqIndex,
          { "20 Hz", "30 Hz", "60 Hz", "100 Hz" },
          { from (0.166667), from (single (0.5)), from (0.833334) } },
        { eqpHighBoostFreqIndex,
          { "3 kHz", "4 kHz", "5 kHz", "8 kHz", "10 kHz", "12 kHz", "16 kHz" },
          { from (0.0833333), from (single (0.25)), above (0.416667), above (0.58333), above (single (0.75)), above (0.91666) } },
        { eqpHighAttenFreqIndex,
          { "5 kHz", "10 kHz", "20 kHz" },
          { from (single (0.25)), from (single (0.75)) } },
    };
    return tables;
}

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
    if (first == std::string::npos)
        return {};

    const auto last = text.find_last_not_of (" \t\r\n");
    return text.substr (first, last - first + 1);
}

std::string lowerCase (std::string text)
{
    std::transform (text.begin(), text.end(), text.begin(),
                    [] (unsigned char c) { return static_cast<char> (std::tolower (c)); });
    return text;
}

// Reads the leading number of a text; false when there is none or it is not finite.
bool readNumber (const std::string& text, double& number)
{
    const auto start = trimmed (text);
    char* end = nullptr;
    number = std::strtod (start.c_str(), &end);
    return end != start.c_str() && std::isfinite (number);
}

float clampedNormal (double value)
{
    return static_cast<float> (std::clamp (value, 0.0, 1.0));
}
} // namespace

bool isValidParameterIndex (int index) noexcept
{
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

int selectorPosition (int index, float value)
{
    const auto* table = findSelector (index);
    if (table == nullptr)
        return 0;

    const auto v = static_cast<double> (value);
    int position = 0;

    for (const auto& bound : table->bounds)
        if (v > bound.value || (bound.upperLabelOnBound && v == bound.value))
            ++position;

    return position;
}

std::string formatTwoDecimals (double x)
{
    if (! std::isfinite (x))
        return x > 0.0 ? "inf" : (x < 0.0 ? "-inf" : "nan");

    const auto hundredths = static_cast<long long> (std::floor (std::fabs (x) * 100.0 + 0.5));
    const auto fraction = hundredths % 100;

    std::string text = x < 0.0 ? "-" : "";
    text += std::to_string (hundredths / 100);
    text += '.';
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
            return formatTwoDecimals (static_cast<double> (40.0f * value - 20.0f)) + "db";

        case ParameterKind::amount:
            return formatTwoDecimals (static_cast<double> (10.0f * value));

        case ParameterKind::selector:
        {
            const auto* table = findSelector (index);
            return table != nullptr ? table->labels[static_cast<std::size_t> (selectorPosition (index, value))] : "";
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
            return readNumber (wanted, number) ? (number > 0.0 ? 1.0f : 0.0f) : fallback;

        case ParameterKind::level:
            return readNumber (wanted, number) ? clampedNormal ((number + 20.0) / 40.0) : fallback;

        case ParameterKind::amount:
            return readNumber (wanted, number) ? clampedNormal (number / 10.0) : fallback;

        case ParameterKind::selector:
        {
            const auto* table = findSelector (index);
            if (table == nullptr)
                return fallback;

            const auto steps = static_cast<float> (table->labels.size() - 1);

            for (std::size_t position = 0; position < table->labels.size(); ++position)
                if (lowerCase (table->labels[position]) == wanted)
                    return static_cast<float> (position) / steps;

            return fallback;
        }
    }

    return fallback;
}

float levelGain (float value) noexcept
{
    constexpr float ln10Over20 = 0.115129255f;
    const float decibels = 40.0f * value - 20.0f;
    return std::exp (decibels * ln10Over20);
}
} // namespace osk
