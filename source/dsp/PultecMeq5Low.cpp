// Low peak: a 2500 ohm potentiometer bridged by the L-C pair, into 1000 ohm.
#include "PultecMeq5Low.h"

#include <algorithm>
#include <array>

namespace osk
{
namespace
{
constexpr double loadResistance = 1000.0;
constexpr float potResistance = 2500.0f;

constexpr std::array<ResonatorStep, 5> steps { {
    { 0.0f, 0.52, 1.23e-6 },    // "200 Hz"
    { 0.25f, 0.42, 6.8e-7 },    // "300 Hz"
    { 0.5f, 0.2, 4.7e-7 },      // "500 Hz"
    { 0.75f, 0.2, 2.2e-7 },     // "700 Hz"
    { andAbove, 0.12, 2.2e-7 }, // "1000 Hz"
} };

// Capacitance factor of each step, by rate band (l1..l5).
constexpr std::array<CapacitanceFactors<steps.size()>, 3> rateBands { {
    { 46000.0f, { 1.0, 0.992, 1.082, 1.172, 0.97 } },
    { 68100.0f, { 1.0, 0.99, 1.082, 1.172, 0.962 } },
    { andAbove, { 1.0, 0.98, 1.072, 1.156, 0.962 } },
} };
} // namespace

SeriesResonator PultecMeq5Low::resonator() const
{
    return pickResonator (steps, rateBands, frequencyControl, componentRate());
}

AnalogTransfer<2> PultecMeq5Low::analogTransfer() const
{
    return bridgedPeakTransfer (loadResistance, potResistance, std::max (amountControl, 0.0f), resonator());
}
} // namespace osk
