// The chain's parameter entries, in the order of its `parameters` row: which section each belongs to,
// what it is, and the range its control is held to. TarvikPtc and the processor's feed both read this.
#pragma once

#include <array>
#include <cstddef>

namespace osk
{
enum ChainParameter : int
{
    chainMeqOn,
    chainMeqLowFreq,
    chainMeqLowPeak,
    chainMeqMidFreq,
    chainMeqMidDip,
    chainMeqHighFreq,
    chainMeqHighPeak,
    chainEqpOn,
    chainEqpLowFreq,
    chainEqpLowBoost,
    chainEqpLowAtten,
    chainEqpHighBoostFreq,
    chainEqpHighBoost,
    chainEqpHighBoostBandwidth,
    chainEqpHighAttenFreq,
    chainEqpHighAtten,
    chainSaturationOn,
    numChainParameters
};

enum class ChainSection
{
    midrange,
    program,
    saturation
};

inline constexpr std::size_t numChainSections = 3;

// The filter whose coefficients an entry sets: one of the mid-range bands, the program section,
// or none (a section switch).
enum class ChainFilter
{
    midrangeLow,
    midrangeMid,
    midrangeHigh,
    program,
    none
};

enum class ChainRole
{
    sectionSwitch, // 1.0 or 0.0: the section's fade target
    selector,
    amount
};

struct TarvikPtcState;

struct ChainParameterRow
{
    ChainParameter index;
    ChainSection section;
    ChainRole role;
    ChainFilter filter;
    float lowest;                      // the control is clamped to lowest..1
    float& (*control) (TarvikPtcState&); // the section control the entry mirrors into; none for a switch
};
} // namespace osk
