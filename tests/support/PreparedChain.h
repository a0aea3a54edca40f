// A processing chain prepared in its owner's calling order: rate, reset, every parameter with the
// band and program updates, then the section updates, so each section starts fully on or off.
// Shared by the chain tests and the DSP benchmarks.
#pragma once

#include "dsp/TarvikPtc.h"

#include <array>
#include <memory>

namespace osk::test
{
using ChainValues = std::array<float, TarvikPtc::numChainParameters>;

inline std::unique_ptr<TarvikPtc> preparedChain (float rate, const ChainValues& values)
{
    auto chain = std::make_unique<TarvikPtc>();
    chain->setSampleRate (rate);
    chain->reset();

    for (int index = 0; index < TarvikPtc::numChainParameters; ++index)
        chain->setParameter (index, values[static_cast<std::size_t> (index)]);

    chain->meqLow.updateCoefficients();
    chain->meqMid.updateCoefficients();
    chain->meqHigh.updateCoefficients();
    chain->eqp.updateCoefficients();
    chain->updateSaturationSection();
    chain->updateMidrangeSection();
    chain->updateProgramSection();
    return chain;
}
} // namespace osk::test
