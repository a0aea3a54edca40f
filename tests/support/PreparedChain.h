// A processing chain prepared in its owner's calling order: rate, reset, every parameter with the
// band and program updates, then the section updates, so each section starts fully on or off.
// Shared by the chain tests and the DSP benchmarks.
#pragma once

#include "dsp/TarvikPtc.h"

#include <array>
#include <memory>

namespace osk::test
{
using ChainValues = std::array<float, numChainParameters>;

std::unique_ptr<TarvikPtc> preparedChain (float rate, const ChainValues& values, Quality quality = Quality::standard);
} // namespace osk::test
