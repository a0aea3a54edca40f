// Brings the plug-in parameters into the chain before each block: EQ amounts glide in eight equal
// per-block steps, selectors and section switches act at once (the sections fade themselves).
// Audio thread only: prepare and applyAll run inside prepareToPlay, feedBlock inside processBlock.
#pragma once

#include "dsp/LinearRamp.h"
#include "Parameters.h"

#include <array>
#include <atomic>

namespace osk
{
class TarvikPtc;

class ChainFeed
{
public:
    static constexpr int blocksPerAmountChange = 8;

    ChainFeed();

    // Every per-block ramp finished, with the fixed length.
    void prepare() noexcept;

    // Writes every chain parameter and switch at once; each section starts fully on or off.
    // The chain must have just been reset.
    void applyAll (TarvikPtc& chain, const ParameterValues& values);

    // Recomputes coefficients only for a band or section whose selector changed or whose amount
    // moved, and updates a section only when its switch changed.
    void feedBlock (TarvikPtc& chain, const ParameterValues& values);

private:
    struct BandFeed
    {
        ParameterIndex selector;
        ParameterIndex amount;
        float lastSelector = 0.0f;
        LinearRamp amountRamp;
    };

    struct AmountFeed
    {
        ParameterIndex amount;
        LinearRamp ramp;
    };

    // Advances an amount ramp towards the parameter; true when it moved and was written into the chain.
    static bool advanceAmount (TarvikPtc& chain, LinearRamp& ramp, ParameterIndex amount, const ParameterValues& values);
    void feedSwitch (TarvikPtc& chain, bool& remembered, ParameterIndex index, const ParameterValues& values);
    static void writeSwitch (TarvikPtc& chain, ParameterIndex index, bool on);

    bool midrangeOn = false;
    std::array<BandFeed, 3> bands;
    bool programOn = false;
    std::array<ParameterIndex, 3> programSelectors;
    std::array<float, 3> lastProgramSelectors {};
    std::array<AmountFeed, 5> programAmounts;
    int blockRampLength = blocksPerAmountChange;
    bool saturationOn = false;
};
} // namespace osk
