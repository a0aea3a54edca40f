// The prepared chain shared by the chain tests and the DSP benchmarks.
#include "PreparedChain.h"

namespace osk::test
{
// Builds a new chain that the caller owns, and calls the filter and section updates only after
// every parameter is set, so none of them runs on a half-filled set.
std::unique_ptr<TarvikPtc> preparedChain (float rate, const ChainValues& values, Quality quality)
{
    auto chain = std::make_unique<TarvikPtc>();
    chain->setQuality (quality);
    chain->setSampleRate (rate);
    chain->reset();

    // A value's position in the array is its parameter index; ChainValues holds exactly
    // numChainParameters floats, so the loop stays in range.
    for (int index = 0; index < numChainParameters; ++index)
        chain->setParameter (index, values[static_cast<std::size_t> (index)]);

    for (const auto filter : { ChainFilter::midrangeLow, ChainFilter::midrangeMid, ChainFilter::midrangeHigh, ChainFilter::program })
        chain->updateCoefficientsOf (filter);
    chain->updateSaturationSection();
    chain->updateMidrangeSection();
    chain->updateProgramSection();
    return chain;
}
} // namespace osk::test
