// The program equaliser's network. Nodes IN, B, X, W, Y, P, OUT and ground:
//   IN-B  Rbx, parallel to the leg Rbw + Lb + Cb   (high boost)
//   B-X   Rby
//   X-W   Rhy
//   W-Y   Rhx, parallel to the leg 75 ohm + Ca     (high attenuation)
//   Y-gnd Rlb parallel to Clb                      (low boost)
//   X-P   Rla parallel to Cla                      (low attenuation)
//   P-OUT 1000 ohm; OUT-Y 10000 ohm; the output is V(OUT) with nothing else connected.
#include "PultecEqp1a.h"

#include "RateLengths.h"
#include "SectionTables.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace osk
{
namespace
{
constexpr double attenuatorSeriesResistance = 75.0;
constexpr double dividerResistance = 10000.0 + 1000.0; // P-OUT plus OUT-Y
constexpr double outputToY = 10000.0;

// Potentiometers and the resistors in series with them, in ohms (formed in single precision).
constexpr float highBoostPot = 10000.0f;      // Rbx + Rby
constexpr float bandwidthPot = 2100.0f;       // Rbw, above its end stop
constexpr float bandwidthEndStop = 100.0f;
constexpr float highAttenPot = 1000.0f;       // Rhx + Rhy
constexpr float lowBoostPot = 9999.0f;        // Rlb on a log taper, above its end stop
constexpr float lowBoostEndStop = 1.0f;
constexpr float lowAttenPot = 99990.0f;       // Rla on a log taper, above its end stop
constexpr float lowAttenEndStop = 10.0f;

struct LowFrequencyStep
{
    float upTo; // lowFrequencyControl
    double clb;
    double cla;
};

constexpr std::array<LowFrequencyStep, 4> lowFrequencySteps { {
    { 0.0f, 2.2e-6, 1e-7 },             // "20 Hz"
    { 1.0f / 3.0f, 1e-6, 4.7e-8 },      // "30 Hz"
    { 2.0f / 3.0f, 4.7e-7, 2.2e-8 },    // "60 Hz"
    { andAbove, 3.3e-7, 1.5e-8 },       // "100 Hz"
} };

struct HighBoostStep
{
    float upTo; // highBoostFrequencyControl
    double l0;  // both times the rate band's factor for this step
    double c0;
};

constexpr std::array<HighBoostStep, 7> highBoostSteps { {
    { 0.0f, 0.175, 1.5e-8 },         // "3 kHz"
    { 1.0f / 6.0f, 0.1, 1.5e-8 },    // "4 kHz"
    { 1.0f / 3.0f, 0.09, 1e-8 },     // "5 kHz"
    { 1.0f / 2.0f, 0.047, 6.8e-9 },  // "8 kHz"
    { 2.0f / 3.0f, 0.035, 6.8e-9 },  // "10 kHz"
    { 5.0f / 6.0f, 0.023, 6.8e-9 },  // "12 kHz"
    { andAbove, 0.019, 3.3e-9 },     // "16 kHz"
} };

// Factor k of each high boost step by rate band, keeping the resonance on its frequency
// after the bilinear warping.
struct HighBoostRateBand
{
    float upTo; // sampleRate
    std::array<double, highBoostSteps.size()> k;
};

constexpr std::array<HighBoostRateBand, 6> highBoostRateBands { {
    { 46000.0f, { 1.022, 1.002, 1.016, 0.986, 0.844, 0.79, 0.652 } },
    { 68100.0f, { 1.026, 1.004, 1.022, 1.004, 0.878, 0.836, 0.764 } },
    { 92100.0f, { 1.034, 1.022, 1.05, 1.088, 0.99, 0.992, 1.116 } },
    { 136200.0f, { 1.036, 1.018, 1.052, 1.09, 1.0, 1.006, 1.138 } },
    { 184200.0f, { 1.036, 1.018, 1.052, 1.11, 1.02, 1.032, 1.22 } },
    { andAbove, { 1.036, 1.018, 1.052, 1.11, 1.02, 1.038, 1.229 } },
} };

struct HighAttenStep
{
    float upTo; // highAttenFrequencyControl
    double ca;
};

constexpr std::array<HighAttenStep, 3> highAttenSteps { {
    { 0.0f, 1.5e-7 },     // "5 kHz"
    { 0.5f, 9.4e-8 },     // "10 kHz"
    { andAbove, 4.7e-8 }, // "20 kHz"
} };

// Potentiometer parts and control-scaled resistors are formed in single precision.
double part (float value) noexcept
{
    return static_cast<double> (value);
}
} // namespace

float logTaper (float x) noexcept
{
    return (std::pow (81.0f, x) - 1.0f) * 0.0125f;
}

void PultecEqp1a::setSampleRate (float rate)
{
    DspBase::setSampleRate (rate);
    setRampLength (lengthsForRate (rate).sectionGlide);
}

PultecEqp1a::Components PultecEqp1a::components() const
{
    const auto& boostStep = rowFor (highBoostSteps, highBoostFrequencyControl);
    const auto boostIndex = static_cast<std::size_t> (&boostStep - highBoostSteps.data());
    const double k = rowFor (highBoostRateBands, componentRate()).k[boostIndex];
    const auto& lowStep = rowFor (lowFrequencySteps, lowFrequencyControl);

    Components c {};
    c.rbx = part (highBoostControl * highBoostPot);
    c.rby = part ((1.0f - highBoostControl) * highBoostPot);
    c.rbw = part (bandwidthControl * bandwidthPot + bandwidthEndStop);
    c.lb = k * boostStep.l0;
    c.cb = k * boostStep.c0;
    c.rhy = part ((1.0f - highAttenControl) * highAttenPot);
    c.rhx = part (highAttenControl * highAttenPot);
    c.ca = rowFor (highAttenSteps, highAttenFrequencyControl).ca;
    c.rlb = part (logTaper (lowBoostControl) * lowBoostPot + lowBoostEndStop);
    c.rla = part (logTaper (lowAttenControl) * lowAttenPot + lowAttenEndStop);
    c.clb = lowStep.clb;
    c.cla = lowStep.cla;
    return c;
}

// H = [Zlb (Zh + Zla + 11000) + 10000 Zh] / [(Zt + Zlb)(Zh + Zla + 11000) + Zh (Zla + 11000)],
// with Zt the boost elements IN-X, Zh the attenuation elements X-Y, Zla the X-P element and Zlb
// the Y-ground element; both sides multiplied by the elements' denominators Db, Da, Dla, Dlb.
AnalogTransfer<5> PultecEqp1a::analogTransfer() const
{
    const auto c = components();

    const Polynomial<2> db { { 1.0, (c.rbw + c.rbx) * c.cb, c.lb * c.cb } };
    const Polynomial<2> tb = c.rbx * Polynomial<2> { { 1.0, c.rbw * c.cb, c.lb * c.cb } } + c.rby * db;

    const Polynomial<1> da { { 1.0, (c.rhx + attenuatorSeriesResistance) * c.ca } };
    const Polynomial<1> th = c.rhx * Polynomial<1> { { 1.0, attenuatorSeriesResistance * c.ca } } + c.rhy * da;

    const Polynomial<1> dla { { 1.0, c.rla * c.cla } };
    const Polynomial<1> dlb { { 1.0, c.rlb * c.clb } };

    const auto e = th * dla + c.rla * da + dividerResistance * (da * dla);

    AnalogTransfer<5> transfer;
    transfer.numerator = c.rlb * (e * db) + outputToY * (th * dla * dlb * db);
    transfer.denominator = (tb * dlb + c.rlb * db) * e + th * (c.rla + dividerResistance * dla) * db * dlb;
    return transfer;
}

void PultecEqp1a::updateCoefficients()
{
    prepareUpdate();
    const auto c = components();
    prewarpHz = 1.0 / (2.0 * 3.141592653589793 * std::sqrt (c.lb * c.cb)); // the high boost's resonance
    const auto transfer = analogTransfer();
    setAnalogCoefficients (transfer.denominator.data(), transfer.numerator.data());
}
} // namespace osk
