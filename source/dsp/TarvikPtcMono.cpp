// Mono through the stereo kernels: channel 0 runs beside silence, and channel 1's history, which a
// stereo block may still need, stays as it was.
#include "TarvikPtc.h"

namespace osk
{
void TarvikPtc::runEqualisers (double* first, double* second, int numFrames) noexcept
{
    std::array<Lanes, runLength> firstPairs, secondPairs;

    for (int i = 0; i < numFrames; ++i)
    {
        firstPairs[static_cast<std::size_t> (i)] = Lanes::of (first[i], 0.0);
        secondPairs[static_cast<std::size_t> (i)] = Lanes::of (oversampled ? second[i] : 0.0, 0.0);
    }

    const auto lowHistory = meqLow.history, midHistory = meqMid.history, highHistory = meqHigh.history;
    const auto programHistory = eqp.history;
    runEqualisers (firstPairs.data(), secondPairs.data(), numFrames);

    for (int i = 0; i < numFrames; ++i)
        first[i] = firstPairs[static_cast<std::size_t> (i)].left();

    const auto keepChannel1 = [] (auto& history, const auto& before) {
        for (std::size_t k = 0; k < history.size(); ++k)
            history[k].right = before[k].right;
    };

    keepChannel1 (meqLow.history, lowHistory);
    keepChannel1 (meqMid.history, midHistory);
    keepChannel1 (meqHigh.history, highHistory);
    keepChannel1 (eqp.history, programHistory);
}
} // namespace osk
