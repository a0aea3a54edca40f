// The chain parameter feed.
#include "ChainFeed.h"

#include "dsp/TarvikPtc.h"

namespace osk
{
namespace
{
// Carries parameter values from shared atomics into the chain and recomputes filter coefficients
// where something moved. applyAll writes everything at once and records what it wrote: amounts in
// the ramps, selectors and switches in plain members. feedBlock then compares fresh readings with
// that record, so applyAll has to run before the first feedBlock, or the differences are taken
// against stale values. Amounts go through their ramps block by block, while selectors and
// switches are written as soon as they differ.
int chainIndexOf (ParameterIndex index) noexcept
{
    return parameterTable[static_cast<std::size_t> (index)].chainEntry;
}

float valueOf (const ParameterValues& values, ParameterIndex index) noexcept
{
    // Relaxed order is enough because each value stands alone: a block may see one parameter's new
    // value and another's old one, and the next block picks up the rest.
    return values[static_cast<std::size_t> (index)].load (std::memory_order_relaxed);
}

void write (TarvikPtc& chain, ParameterIndex index, float value)
{
    chain.setParameter (chainIndexOf (index), value);
}

PultecMeq5Band& bandOf (TarvikPtc& chain, std::size_t band)
{
    // The order has to match the bands array set up in the constructor, since one index addresses
    // both. The index isn't range-checked.
    PultecMeq5Band* const bands[] = { &chain.meqLow, &chain.meqMid, &chain.meqHigh };
    return *bands[band];
}
} // namespace

ChainFeed::ChainFeed()
    : bands { { { meqLowFreqIndex, meqLowPeakIndex, 0.0f, {} }, { meqMidFreqIndex, meqMidDipIndex, 0.0f, {} },
                { meqHighFreqIndex, meqHighPeakIndex, 0.0f, {} } } },
      programSelectors { eqpLowFreqIndex, eqpHighBoostFreqIndex, eqpHighAttenFreqIndex },
      programAmounts { { { eqpLowBoostIndex, {} }, { eqpLowAttenIndex, {} }, { eqpHighBoostIndex, {} },
                         { eqpHighBoostBandwidthIndex, {} }, { eqpHighAttenIndex, {} } } }
{
    prepare();
}

void ChainFeed::prepare() noexcept
{
    blockRampLength = blocksPerAmountChange;

    for (auto& band : bands)
    {
        band.amountRamp.length = blockRampLength;
        band.amountRamp.finish();
    }

    for (auto& amount : programAmounts)
    {
        amount.ramp.length = blockRampLength;
        amount.ramp.finish();
    }
}

void ChainFeed::writeSwitch (TarvikPtc& chain, ParameterIndex index, bool on)
{
    write (chain, index, on ? 1.0f : 0.0f);
}

void ChainFeed::applyAll (TarvikPtc& chain, const ParameterValues& values)
{
    midrangeOn = isSwitchOn (valueOf (values, meqOnIndex));
    writeSwitch (chain, meqOnIndex, midrangeOn);

    for (std::size_t b = 0; b < bands.size(); ++b)
    {
        auto& band = bands[b];
        // Remembering the written selector keeps the next feedBlock from taking it for a change.
        band.lastSelector = valueOf (values, band.selector);
        const float amount = valueOf (values, band.amount);
        write (chain, band.selector, band.lastSelector);
        write (chain, band.amount, amount);
        // Runs after both writes, so the new selector and amount enter one computation.
        bandOf (chain, b).updateCoefficients();
        band.amountRamp.restAt (amount);
    }

    programOn = isSwitchOn (valueOf (values, eqpOnIndex));
    writeSwitch (chain, eqpOnIndex, programOn);

    for (std::size_t s = 0; s < programSelectors.size(); ++s)
    {
        lastProgramSelectors[s] = valueOf (values, programSelectors[s]);
        write (chain, programSelectors[s], lastProgramSelectors[s]);
    }

    for (auto& amount : programAmounts)
    {
        const float value = valueOf (values, amount.amount);
        write (chain, amount.amount, value);
        amount.ramp.restAt (value);
    }

    chain.eqp.updateCoefficients();

    saturationOn = isSwitchOn (valueOf (values, saturationOnIndex));
    writeSwitch (chain, saturationOnIndex, saturationOn);

    // The chain's reset armed every fade to jump: each section starts fully on or off.
    chain.updateSaturationSection();
    chain.updateMidrangeSection();
    chain.updateProgramSection();
}

bool ChainFeed::advanceAmount (TarvikPtc& chain, LinearRamp& ramp, ParameterIndex amount, const ParameterValues& values)
{
    // A move from 0 to 0.8 is written as 0.1, 0.2 and so on, reaching 0.8 in the eighth block.
    ramp.setTargetIfChanged (valueOf (values, amount));

    // A resting ramp writes nothing, and the false result lets the caller skip the coefficients.
    if (ramp.isFinished())
        return false;

    ramp.advance();
    write (chain, amount, ramp.current);
    return true;
}

void ChainFeed::feedBlock (TarvikPtc& chain, const ParameterValues& values)
{
    for (std::size_t b = 0; b < bands.size(); ++b)
    {
        auto& band = bands[b];
        const bool amountMoved = advanceAmount (chain, band.amountRamp, band.amount, values);
        const float selector = valueOf (values, band.selector);

        // Exact float comparison works here because lastSelector is a plain copy of an earlier
        // reading, with no arithmetic in between.
        if (selector != band.lastSelector)
        {
            write (chain, band.selector, selector);
            band.lastSelector = selector;
        }
        else if (! amountMoved)
        {
            // Neither selector nor amount moved, so the band keeps its coefficients. If both
            // moved, the single update below covers them.
            continue;
        }

        bandOf (chain, b).updateCoefficients();
    }

    bool programChanged = false;

    for (auto& amount : programAmounts)
        programChanged |= advanceAmount (chain, amount.ramp, amount.amount, values);

    std::array<float, 3> selectors {};
    bool selectorsChanged = false;

    for (std::size_t s = 0; s < programSelectors.size(); ++s)
    {
        selectors[s] = valueOf (values, programSelectors[s]);
        selectorsChanged |= selectors[s] != lastProgramSelectors[s];
    }

    if (selectorsChanged)
    {
        lastProgramSelectors = selectors;

        for (std::size_t s = 0; s < programSelectors.size(); ++s)
            write (chain, programSelectors[s], selectors[s]);
    }

    // The five amounts and three selectors share one section, so one update after all the writes
    // replaces up to eight.
    if (selectorsChanged || programChanged)
        chain.eqp.updateCoefficients();

    feedSwitch (chain, saturationOn, saturationOnIndex, values);
    feedSwitch (chain, midrangeOn, meqOnIndex, values);
    feedSwitch (chain, programOn, eqpOnIndex, values);
}

void ChainFeed::feedSwitch (TarvikPtc& chain, bool& remembered, ParameterIndex index, const ParameterValues& values)
{
    const bool on = isSwitchOn (valueOf (values, index));

    if (on == remembered)
        return;

    writeSwitch (chain, index, on);
    remembered = on;

    // The switch is written before its section is updated. An index other than the first two falls
    // through to the program section, so a new switch needs its own branch.
    if (index == saturationOnIndex)
        chain.updateSaturationSection();
    else if (index == meqOnIndex)
        chain.updateMidrangeSection();
    else
        chain.updateProgramSection();
}
} // namespace osk
