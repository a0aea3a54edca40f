// Mid dip: 510 ohm in series, then to ground the part v of a 2500 ohm potentiometer and the
// part u, which is bridged by 270 ohm, L and C in series.
// H(s) = Z / (510 + Z), Z = v + (u || (270 + sL + 1/(sC))).
#include "PultecMeq5Mid.h"

#include <array>
#include <cmath>

namespace osk
{
namespace
{
constexpr double seriesResistance = 510.0;
constexpr double dampingResistance = 270.0;
constexpr float potResistance = 2500.0f;

// Selector boundaries are the single-precision values nearest to 0.1 .. 0.9.
constexpr std::array<ResonatorStep, 11> steps { {
    { 0.0f, 0.42, 1.515e-6 },    // "0.2 kHz"
    { 0.1f, 0.277, 1.008e-6 },   // "0.3 kHz"
    { 0.2f, 0.145, 7.032e-7 },   // "0.5 kHz"
    { 0.3f, 0.145, 3.3e-7 },     // "0.7 kHz"
    { 0.4f, 0.1, 2.5432e-7 },    // "1 kHz"
    { 0.5f, 0.061, 1.8394e-7 },  // "1.5 kHz"
    { 0.6f, 0.034, 1.7e-7 },     // "2 kHz"
    { 0.7f, 0.034, 6e-8 },       // "3 kHz"
    { 0.8f, 0.034, 3e-8 },       // "4 kHz"
    { 0.9f, 0.034, 1.6e-8 },     // "5 kHz"
    { andAbove, 0.034, 1e-8 },   // "7 kHz"
} };

// Capacitance factor of each step, by rate band (m1..m11).
constexpr std::array<CapacitanceFactors<steps.size()>, 4> rateBands { {
    { 46000.0f, { 1.0, 1.0, 1.0, 1.08, 1.0, 1.0, 1.082, 1.348, 1.468, 1.7, 1.274 } },
    { 68100.0f, { 1.0, 1.0, 1.0, 1.082, 1.0, 1.0, 1.082, 1.348, 1.48, 1.72, 1.312 } },
    { 136200.0f, { 1.0, 1.0, 1.0, 1.082, 1.0, 1.0, 1.083, 1.372, 1.54, 1.83, 1.47 } },
    { andAbove, { 1.0, 1.0, 1.0, 1.082, 1.0, 1.0, 1.083, 1.372, 1.54, 1.86, 1.515 } },
} };
} // namespace

float antiLogTaper (float amount) noexcept
{
    return 1.0f - (std::pow (81.0f, 1.0f - amount) - 1.0f) * 0.0125f;
}

SeriesResonator PultecMeq5Mid::resonator() const
{
    return pickResonator (steps, rateBands, frequencyControl, componentRate());
}

AnalogTransfer<2> PultecMeq5Mid::analogTransfer() const
{
    const float w = antiLogTaper (amountControl);
    const auto u = static_cast<double> (w * potResistance);
    const auto v = static_cast<double> ((1.0f - w) * potResistance);
    const auto [l, c] = resonator();
    const double resistorProduct = dampingResistance * seriesResistance; // 137700

    AnalogTransfer<2> transfer;
    transfer.denominator = { { u + v + seriesResistance,
                               c * (resistorProduct + dampingResistance * (u + v) + u * v + seriesResistance * u),
                               c * l * (seriesResistance + u + v) } };
    transfer.numerator = { { u + v, c * (dampingResistance * (u + v) + u * v), c * l * (u + v) } };
    return transfer;
}
} // namespace osk
