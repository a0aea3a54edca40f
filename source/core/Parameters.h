// The 22 plug-in parameters: identifiers, kinds, defaults, selector labels and the value texts hosts show.
// Everything here is a pure function of a normalised value, so it can be used from any thread.
#pragma once

#include "dsp/ChainParameters.h"

#include <array>
#include <atomic>
#include <string>

namespace osk
{
enum class ParameterKind
{
    toggle,   // off at exactly 0, on otherwise
    level,    // -20 dB to +20 dB, linear in the value
    amount,   // a front-panel scale of 0 to 10
    selector  // N + 1 stepped positions at k / N
};

enum ParameterIndex : int
{
    bypassIndex,
    inputVolIndex,
    saturationOnIndex,
    saturationAutoLevelOnIndex,
    meqOnIndex,
    meqLowFreqIndex,
    meqLowPeakIndex,
    meqMidFreqIndex,
    meqMidDipIndex,
    meqHighFreqIndex,
    meqHighPeakIndex,
    eqpOnIndex,
    eqpLowFreqIndex,
    eqpLowBoostIndex,
    eqpLowAttenIndex,
    eqpHighBoostFreqIndex,
    eqpHighBoostIndex,
    eqpHighBoostBandwidthIndex,
    eqpHighAttenFreqIndex,
    eqpHighAttenIndex,
    outputVolIndex,
    phaseOnIndex,
    numParameters
};

inline constexpr int notInChain = -1;

struct ParameterInfo
{
    const char* identifier;
    ParameterKind kind;
    float defaultValue;
    int chainEntry; // the chain's parameter entry it feeds, or notInChain
};

// A row of the 22 normalised values; read and written whole per value from any thread.
using ParameterRow = std::array<std::atomic<float>, numParameters>;

// The values heard: the active row of the current program as the audio thread reads it.
using ParameterValues = ParameterRow;

extern const std::array<ParameterInfo, numParameters> parameterTable;

bool isValidParameterIndex (int index) noexcept;

// Empty for an index outside the table.
std::string parameterIdentifier (int index);

// 0 for an index outside the table.
float parameterDefault (int index) noexcept;

// The text a host shows for the value v of a parameter; empty for an index outside the table.
std::string parameterValueText (int index, float value);

// The value whose text is the given one (used when a host types a value); the default when unreadable.
float parameterValueFromText (int index, const std::string& text);

// The selector position (0 .. N) that a value selects: the first k with value <= k / N, the step
// the sections play and the patch document stores. Labels, sound and documents share this rule.
int selectorPosition (int index, float value);
int selectorPositionCount (int index);

// The label of a selector position ("200 Hz"); empty outside the selector or its positions.
std::string selectorLabel (int index, int position);

// The scale a continuous parameter's texts read, linear in the value: decibels for a level (-20 to
// +20), the front-panel reading for an amount (0 to 10); 0 to 1 for a switch or selector.
struct DisplayRange
{
    float minimum;
    float maximum;

    // In single precision, as the texts, the level law and the LV2 ports compute it.
    float valueAt (float value) const noexcept { return minimum + (maximum - minimum) * value; }
};

DisplayRange displayRange (int index) noexcept;

// The step of a selector nearest to a value (a value between two steps named as LV2 hosts name
// it); any other parameter's value unchanged.
float nearestStep (int index, float value);

// Level law: e^((40 v - 20) * ln(10)/20), all in single precision.
float levelGain (float value) noexcept;

// A switch counts as on above 0.
inline bool isSwitchOn (float value) noexcept { return value > 0.0f; }

// Writes x with exactly two decimals: |x| * 100 taken to the nearest integer, halves up, "-" below zero.
std::string formatTwoDecimals (double x);
} // namespace osk
