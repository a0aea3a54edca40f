// The chain parameter feed.
#include "ChainFeed.h"

#include "dsp/TarvikPtc.h"

namespace osk
{
namespace
{
// Each value is loaded on its own with relaxed order, so one block may see the new value of one
// parameter and the old value of another. The change it missed is found at the next block, because
// feedEntry compares with what it last wrote.
float valueOf (const ParameterValues& values, ParameterIndex index) noexcept
{
    return values[static_cast<std::size_t> (index)].load (std::memory_order_relaxed);
}

std::size_t indexOf (ChainSection section) noexcept
{
    return static_cast<std::size_t> (section);
}

// The sections are updated after every filter's coefficients, the saturation stage first.
constexpr ChainSection sectionOrder[] { ChainSection::saturation, ChainSection::midrange, ChainSection::program };
} // namespace

// Turns parameterTable round: the table goes from parameter to chain entry, while the feed walks
// the chain entries and needs the parameter of each. An entry that no parameter names would keep
// the default, bypassIndex.
ChainFeed::ChainFeed()
{
    for (int parameter = 0; parameter < numParameters; ++parameter)
    {
        const int index = parameterTable[static_cast<std::size_t> (parameter)].chainEntry;

        // The marker is no position in entries, so it has to be skipped before the cast to an
        // index.
        if (index == notInChain)
            continue;

        entries[static_cast<std::size_t> (index)].parameter = static_cast<ParameterIndex> (parameter);
    }

    prepare();
}

void ChainFeed::prepare() noexcept
{
    blockRampLength = blocksPerAmountChange;

    for (auto& entry : entries)
    {
        entry.ramp.length = blockRampLength;
        entry.ramp.finish();
    }
}

// Fills the chain and the feed's own memory together, so that the next feedBlock finds a
// difference only where a parameter has moved since.
void ChainFeed::applyAll (TarvikPtc& chain, const ParameterValues& values)
{
    for (std::size_t index = 0; index < entries.size(); ++index)
    {
        auto& entry = entries[index];
        const float value = valueOf (values, entry.parameter);

        switch (chainParameterTable[index].role)
        {
            case ChainRole::sectionSwitch:
                entry.on = isSwitchOn (value);
                chain.setParameter (static_cast<int> (index), entry.on ? 1.0f : 0.0f);
                break;
            case ChainRole::selector:
                entry.last = value;
                chain.setParameter (static_cast<int> (index), value);
                break;
            case ChainRole::amount:
                chain.setParameter (static_cast<int> (index), value);
                // Resting the glide on the value just written keeps feedBlock from gliding there
                // from an older one.
                entry.ramp.restAt (value);
                break;
        }
    }

    // Coefficients wait until every entry is written, since several entries can set one filter and
    // it must be computed from the complete set.
    for (std::size_t filter = 0; filter < numFilters; ++filter)
        chain.updateCoefficientsOf (static_cast<ChainFilter> (filter));

    // The chain's reset armed every fade to jump: each section starts fully on or off.
    updateSections (chain, { true, true, true });
}

// A switch or selector gives true once per change, an amount in every block of its glide: going
// from 0 to 4 it writes 0.5, 1.0 and so on up to 4.0, and each of those eight blocks asks for new
// coefficients.
bool ChainFeed::feedEntry (TarvikPtc& chain, EntryFeed& entry, std::size_t index, const ParameterValues& values)
{
    const float value = valueOf (values, entry.parameter);
    const int chainIndex = static_cast<int> (index);

    switch (chainParameterTable[index].role)
    {
        case ChainRole::sectionSwitch:
        {
            const bool on = isSwitchOn (value);
            // The states are compared, not the raw values, so a value that moves without changing
            // sides does nothing.
            if (on == entry.on)
                return false;
            entry.on = on;
            chain.setParameter (chainIndex, on ? 1.0f : 0.0f);
            return true;
        }
        case ChainRole::selector:
            if (value == entry.last)
                return false;
            entry.last = value;
            chain.setParameter (chainIndex, value);
            return true;
        case ChainRole::amount:
            entry.ramp.setTargetIfChanged (value);
            // Asked after the target is set: a new target has restarted the glide by then, while
            // an unchanged one leaves a finished glide at rest and the chain untouched.
            if (entry.ramp.isFinished())
                return false;
            entry.ramp.advance();
            chain.setParameter (chainIndex, entry.ramp.current);
            return true;
    }

    // Reached only by a role that none of the cases handles; such an entry is never written.
    return false;
}

void ChainFeed::feedBlock (TarvikPtc& chain, const ParameterValues& values)
{
    // Changes are gathered first and acted on after the loop, so a filter with several moving
    // parameters is computed once per block, with all of them in place.
    std::array<bool, numFilters> filtersChanged {};
    std::array<bool, numChainSections> switched {};

    for (std::size_t index = 0; index < entries.size(); ++index)
    {
        if (! feedEntry (chain, entries[index], index, values))
            continue;

        const auto& row = chainParameterTable[index];

        // The row of a selector or amount must name a real filter: ChainFilter::none has the value
        // numFilters, one past the end of filtersChanged.
        if (row.role == ChainRole::sectionSwitch)
            switched[indexOf (row.section)] = true;
        else
            filtersChanged[static_cast<std::size_t> (row.filter)] = true;
    }

    for (std::size_t filter = 0; filter < numFilters; ++filter)
        if (filtersChanged[filter])
            chain.updateCoefficientsOf (static_cast<ChainFilter> (filter));

    updateSections (chain, switched);
}

// Goes by sectionOrder, not by the order in which the switches changed, so sections switched in
// the same block are always updated in the same sequence.
void ChainFeed::updateSections (TarvikPtc& chain, const std::array<bool, numChainSections>& which)
{
    for (const auto section : sectionOrder)
        if (which[indexOf (section)])
            chain.updateSection (section);
}
} // namespace osk
