// Brings the plug-in parameters into the chain before each block: EQ amounts glide in eight equal
// per-block steps, selectors and section switches act at once (the sections fade themselves).
// The feed walks the tables: every plug-in parameter that names a chain entry (Parameters.h) feeds
// it as the chain's row for that entry says (its role, its section, the filter it sets).
// Audio thread only: prepare and applyAll run inside prepareToPlay, feedBlock inside processBlock.
#pragma once

#include "dsp/ChainParameters.h"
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

    // Recomputes coefficients only for a filter whose selector changed or whose amount moved, and
    // updates a section only when its switch changed.
    void feedBlock (TarvikPtc& chain, const ParameterValues& values);

private:
    // What the feed keeps of one chain entry (the chain's row says what the entry is): the
    // parameter that feeds it, and its last value (a selector), its state (a switch) or its glide
    // (an amount).
    struct EntryFeed
    {
        ParameterIndex parameter = bypassIndex;
        float last = 0.0f;
        bool on = false;
        LinearRamp ramp;
    };

    static constexpr std::size_t numFilters = static_cast<std::size_t> (ChainFilter::none);

    // Writes entry `index`'s parameter into the chain if it changed (an amount by one step of its
    // glide); true when it did.
    static bool feedEntry (TarvikPtc& chain, EntryFeed& entry, std::size_t index, const ParameterValues& values);
    static void updateSections (TarvikPtc& chain, const std::array<bool, numChainSections>& which);

    std::array<EntryFeed, numChainParameters> entries;
    int blockRampLength = blocksPerAmountChange;
};
} // namespace osk
