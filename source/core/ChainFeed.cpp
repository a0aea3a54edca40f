// The chain parameter feed.
#include "ChainFeed.h"

#include "dsp/TarvikPtc.h"

namespace osk
{
namespace
{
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

ChainFeed::ChainFeed()
{
    for (int parameter = 0; parameter < numParameters; ++parameter)
    {
        const int index = parameterTable[static_cast<std::size_t> (parameter)].chainEntry;

        if (index == notInChain)
            continue;

        const auto& row = chainParameterTable[static_cast<std::size_t> (index)];
        auto& entry = entries[static_cast<std::size_t> (index)];
        entry.parameter = static_cast<ParameterIndex> (parameter);
        entry.role = row.role;
        entry.section = row.section;
        entry.filter = row.filter;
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

void ChainFeed::applyAll (TarvikPtc& chain, const ParameterValues& values)
{
    for (std::size_t index = 0; index < entries.size(); ++index)
    {
        auto& entry = entries[index];
        const float value = valueOf (values, entry.parameter);

        switch (entry.role)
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
                entry.ramp.restAt (value);
                break;
        }
    }

    for (std::size_t filter = 0; filter < numFilters; ++filter)
        chain.updateCoefficientsOf (static_cast<ChainFilter> (filter));

    // The chain's reset armed every fade to jump: each section starts fully on or off.
    updateSections (chain, { true, true, true });
}

bool ChainFeed::feedEntry (TarvikPtc& chain, EntryFeed& entry, int index, const ParameterValues& values)
{
    const float value = valueOf (values, entry.parameter);

    switch (entry.role)
    {
        case ChainRole::sectionSwitch:
        {
            const bool on = isSwitchOn (value);
            if (on == entry.on)
                return false;
            entry.on = on;
            chain.setParameter (index, on ? 1.0f : 0.0f);
            return true;
        }
        case ChainRole::selector:
            if (value == entry.last)
                return false;
            entry.last = value;
            chain.setParameter (index, value);
            return true;
        case ChainRole::amount:
            entry.ramp.setTargetIfChanged (value);
            if (entry.ramp.isFinished())
                return false;
            entry.ramp.advance();
            chain.setParameter (index, entry.ramp.current);
            return true;
    }

    return false;
}

void ChainFeed::feedBlock (TarvikPtc& chain, const ParameterValues& values)
{
    std::array<bool, numFilters> filtersChanged {};
    std::array<bool, 3> switched {};

    for (std::size_t index = 0; index < entries.size(); ++index)
    {
        auto& entry = entries[index];

        if (! feedEntry (chain, entry, static_cast<int> (index), values))
            continue;

        if (entry.role == ChainRole::sectionSwitch)
            switched[indexOf (entry.section)] = true;
        else
            filtersChanged[static_cast<std::size_t> (entry.filter)] = true;
    }

    for (std::size_t filter = 0; filter < numFilters; ++filter)
        if (filtersChanged[filter])
            chain.updateCoefficientsOf (static_cast<ChainFilter> (filter));

    updateSections (chain, switched);
}

void ChainFeed::updateSections (TarvikPtc& chain, const std::array<bool, 3>& which)
{
    for (const auto section : sectionOrder)
        if (which[indexOf (section)])
            chain.updateSection (section);
}
} // namespace osk
