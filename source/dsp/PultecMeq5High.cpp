// High peak: a 10 kohm potentiometer bridged by the L-C pair, into 5100 ohm.
#include "PultecMeq5High.h"

#include <array>

namespace osk
{
namespace
{
constexpr double loadResistance = 5100.0;
constexpr float potResistance = 10000.0f;

constexpr std::array<ResonatorStep, 5> steps { {
    { 0.0f, 0.625, 1.8016e-8 }, // "1.5 kHz"
    { 0.25f, 0.625, 1.0086e-8 }, // "2 kHz"
    { 0.5f, 0.625, 3.9e-9 },     // "3 kHz"
    { 0.75f, 0.477, 3.3e-9 },    // "4 kHz"
    { andAbove, 0.477, 2e-9 },   // "5 kHz"
} };

// Capacitance factor of each step, by rate band (g1..g5).
constexpr std::array<CapacitanceFactors<steps.size()>, 4> rateBands { {
    { 46000.0f, { 1.0, 1.0, 1.126, 0.952, 0.97 } },
    { 68100.0f, { 1.0, 1.0, 1.126, 0.962, 0.99 } },
    { 136200.0f, { 1.0, 1.0, 1.136, 1.0, 1.04 } },
    { andAbove, { 1.0, 1.0, 1.145, 1.01, 1.057 } },
} };
} // namespace

SeriesResonator PultecMeq5High::resonator() const
{
    return pickResonator (steps, rateBands, frequencyControl, componentRate());
}

AnalogTransfer<2> PultecMeq5High::analogTransfer() const
{
    return bridgedPeakTransfer (loadResistance, potResistance, amountControl, resonator());
}
} // namespace osk
