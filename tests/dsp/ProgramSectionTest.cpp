// The program equaliser: its fifth-order polynomials against an independent nodal analysis of the
// network, its digital response against their bilinear image, and the figures it is built to.
#include "FilterResponse.h"
#include "support/AllocationCounter.h"

#include "dsp/PultecEqp1a.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace osk
{
namespace
{
using test::Complex;
using Components = PultecEqp1a::Components;

// The tests fill this by position, so the field order is part of its use: { step, 1, 0 } sets low
// frequency, low boost and low attenuation. Fields left out stay 0, which is the neutral setting.
struct Controls
{
    float lowFrequency = 0, lowBoost = 0, lowAtten = 0, highBoostFrequency = 0;
    float bandwidth = 0, highBoost = 0, highAttenFrequency = 0, highAtten = 0;
};

// Lists all eight controls, so that a failure in a random or swept case can be repeated from its
// message alone.
std::string describe (const Controls& c)
{
    return "low f " + std::to_string (c.lowFrequency) + " boost " + std::to_string (c.lowBoost) + " atten " + std::to_string (c.lowAtten)
         + ", high boost f " + std::to_string (c.highBoostFrequency) + " bw " + std::to_string (c.bandwidth) + " boost "
         + std::to_string (c.highBoost) + ", high atten f " + std::to_string (c.highAttenFrequency) + " atten " + std::to_string (c.highAtten);
}

PultecEqp1a sectionAt (float rate, const Controls& c)
{
    PultecEqp1a section;
    // The rate has to be set before updateCoefficients, because the component values themselves
    // depend on it, for example the coil lb. The controls are written straight to the fields and
    // have no effect until that call.
    section.setSampleRate (rate);
    section.lowFrequencyControl = c.lowFrequency;
    section.lowBoostControl = c.lowBoost;
    section.lowAttenControl = c.lowAtten;
    section.highBoostFrequencyControl = c.highBoostFrequency;
    section.bandwidthControl = c.bandwidth;
    section.highBoostControl = c.highBoost;
    section.highAttenFrequencyControl = c.highAttenFrequency;
    section.highAttenControl = c.highAtten;
    section.updateCoefficients();
    return section;
}

Complex parallel (Complex a, Complex b)
{
    // Two equal impedances give half of one, and a zero on either side gives zero: that is how a
    // shorted leg drops out of the network. Both must not be zero together, since the sum is the
    // divisor.
    return a * b / (a + b);
}

Complex ld (double value)
{
    // Widens before the arithmetic starts, so products and sums are formed in long double and
    // rounding in the reference stays below the tested differences where that type is wider than
    // double.
    return static_cast<long double> (value);
}

// The network as impedances: H = [Zlb (Zh + Zla + 11000) + 10000 Zh] / [(Zt + Zlb)(Zh + Zla + 11000) + Zh (Zla + 11000)].
Complex impedanceResponse (const Components& c, Complex s)
{
    // The coil, capacitor and bandwidth resistor are in series with each other and parallel to
    // rbx. Terms of the form 1 / (s C) divide by zero at s = 0, so this function needs a nonzero
    // frequency; the sweep that uses it starts at 10 Hz.
    const Complex zt = parallel (ld (c.rbx), ld (c.rbw) + s * ld (c.lb) + 1.0L / (s * ld (c.cb))) + ld (c.rby);
    const Complex zh = ld (c.rhy) + parallel (ld (c.rhx), 75.0L + 1.0L / (s * ld (c.ca)));
    const Complex zla = parallel (ld (c.rla), 1.0L / (s * ld (c.cla)));
    const Complex zlb = parallel (ld (c.rlb), 1.0L / (s * ld (c.clb)));
    // The 11000 is the 1000 and 10000 ohm resistors in series, which appear separately in the
    // nodal version.
    return (zlb * (zh + zla + 11000.0L) + 10000.0L * zh) / ((zt + zlb) * (zh + zla + 11000.0L) + zh * (zla + 11000.0L));
}

// Nodal analysis of the eight elements between IN, B, X, W, Y, P, OUT and ground, with IN at 1 V.
Complex nodalResponse (const Components& c, Complex s)
{
    // The two nodes of known voltage get negative numbers, so a sign test keeps them out of the
    // matrix. The unknown ones count from 0, which makes count both the number of equations, 6,
    // and the index of the right-hand column.
    enum Node { in = -1, ground = -2, b = 0, x, w, y, p, out, count };
    std::array<std::array<Complex, count + 1>, count> system {}; // admittance matrix | currents

    // Enters one element from both of its ends. An unknown node gains the admittance on its
    // diagonal and loses it in the other node's column. If the other end is IN, the known 1 V
    // moves the term to the right-hand side; if it is ground, nothing more is added. For connect
    // (in, b, Y), row b gets Y on its diagonal and Y as current.
    const auto connect = [&] (int from, int to, Complex admittance) {
        for (const auto& [node, other] : { std::pair { from, to }, std::pair { to, from } })
        {
            if (node < 0)
                continue;

            system[static_cast<std::size_t> (node)][static_cast<std::size_t> (node)] += admittance;

            if (other >= 0)
                system[static_cast<std::size_t> (node)][static_cast<std::size_t> (other)] -= admittance;
            else if (other == in)
                system[static_cast<std::size_t> (node)][count] += admittance;
        }
    };

    // Parallel branches add as admittances, while parts in series are summed as impedances first
    // and then inverted. This keeps the resonant branch one element, with no extra nodes inside
    // it.
    connect (in, b, 1.0L / ld (c.rbx) + 1.0L / (ld (c.rbw) + s * ld (c.lb) + 1.0L / (s * ld (c.cb))));
    connect (b, x, 1.0L / ld (c.rby));
    connect (x, w, 1.0L / ld (c.rhy));
    connect (w, y, 1.0L / ld (c.rhx) + 1.0L / (75.0L + 1.0L / (s * ld (c.ca))));
    connect (y, ground, 1.0L / ld (c.rlb) + s * ld (c.clb));
    connect (x, p, 1.0L / ld (c.rla) + s * ld (c.cla));
    connect (p, out, 1.0L / 1000.0L);
    connect (out, y, 1.0L / 10000.0L);

    // Gauss-Jordan elimination with partial pivoting.
    for (std::size_t col = 0; col < count; ++col)
    {
        // Picks the largest remaining entry of the column as divisor. The admittances differ by
        // many powers of ten over the tested frequencies, and a small divisor would magnify
        // rounding errors.
        std::size_t pivot = col;

        for (std::size_t row = col + 1; row < count; ++row)
            if (std::abs (system[row][col]) > std::abs (system[pivot][col]))
                pivot = row;

        std::swap (system[col], system[pivot]);

        // Clears the column above the pivot as well as below, so each row ends with a single
        // unknown and no back substitution is needed.
        for (std::size_t row = 0; row < count; ++row)
        {
            if (row == col)
                continue;

            const Complex factor = system[row][col] / system[col][col];

            // Starting at col is enough, because the entries further left in the pivot row are
            // already zero. The upper limit includes count, so the currents are transformed along
            // with the matrix.
            for (std::size_t k = col; k <= count; ++k)
                system[row][k] -= factor * system[col][k];
        }
    }

    // With IN at 1 V the voltage at OUT is the transfer function itself, so no division by the
    // input is needed.
    return system[out][count] / system[out][out];
}

Complex polynomialResponse (const AnalogTransfer<5>& transfer, Complex s)
{
    return test::evaluate (transfer.numerator, s) / test::evaluate (transfer.denominator, s);
}

long double relativeDifference (Complex value, Complex reference)
{
    // Relative to the reference, so one limit serves deep attenuation and boost alike. The
    // reference must not be zero.
    return std::abs (value - reference) / std::abs (reference);
}

Controls randomControls (std::mt19937& random)
{
    // Stays away from both ends of the travel, where legs become shorted; the swept settings
    // further down cover the ends.
    std::uniform_real_distribution<float> inside { 0.02f, 0.98f };
    // A braced list is evaluated from left to right, so the eight draws fill the fields in order
    // and a seed always gives the same sequence of settings.
    return { inside (random), inside (random), inside (random), inside (random),
             inside (random), inside (random), inside (random), inside (random) };
}

TEST (ProgramSection, PolynomialsAgreeWithNodalAnalysis)
{
    std::mt19937 random { 17 };

    for (const float rate : { 44100.0f, 96000.0f, 192000.0f })
        for (int trial = 0; trial < 40; ++trial)
        {
            const auto controls = randomControls (random);
            const auto section = sectionAt (rate, controls);
            const auto transfer = section.analogTransfer();

            for (const double f : { 2.0, 20.0, 150.0, 1000.0, 4000.0, 12000.0, 40000.0, 200000.0 })
            {
                // A point on the imaginary axis, s = j 2 pi f. The frequencies run from 2 Hz to
                // 200 kHz, well past the audio band, so that both the lowest and the highest
                // powers of the polynomials have weight somewhere.
                const Complex s { 0.0L, 2.0L * static_cast<long double> (test::pi * f) };
                EXPECT_LT (relativeDifference (polynomialResponse (transfer, s), nodalResponse (section.components(), s)), 1e-9L)
                    << describe (controls) << " at " << f << " Hz";
            }
        }
}

// Constant and fifth-power terms in closed form.
TEST (ProgramSection, PolynomialEndTermsMatchTheirClosedForms)
{
    std::mt19937 random { 23 };

    for (int trial = 0; trial < 50; ++trial)
    {
        const auto section = sectionAt (96000.0f, randomControls (random));
        const auto t = section.analogTransfer();
        const auto c = section.components();
        const double pb = c.rbx + c.rby, ph = c.rhx + c.rhy;
        // The factor shared by both fifth-power terms: the five reactive elements multiplied
        // together, with the two resistors that lie across cla and clb.
        const double top = c.cb * c.lb * c.ca * c.cla * c.clb * c.rla * c.rlb;

        // Compared as ratios to 1, because the constant terms are large and the fifth-power terms
        // extremely small, so a fixed absolute limit would not suit both. The constants combine
        // the fixed resistors: 750000 = 75 * 10000, 825000 = 75 * 11000 and 11075 = 11000 + 75.
        EXPECT_NEAR (t.numerator[0] / (10000 * ph + 11000 * c.rlb + ph * c.rlb + c.rla * c.rlb), 1.0, 1e-12);
        EXPECT_NEAR (t.denominator[0] / (11000 * (pb + ph + c.rlb) + pb * ph + pb * c.rla + ph * c.rla + ph * c.rlb + c.rla * c.rlb), 1.0, 1e-12);
        EXPECT_NEAR (t.numerator[5] / (top * (750000 * ph + 10000 * c.rhx * c.rhy)), 1.0, 1e-12);
        EXPECT_NEAR (t.denominator[5] / (top * (825000 * pb + 825000 * ph + 11075 * pb * c.rhx + 75 * pb * c.rhy + 11000 * c.rhx * c.rhy + pb * c.rhx * c.rhy)), 1.0, 1e-12);
    }
}

std::vector<Controls> settingsCoveringEveryStep()
{
    std::vector<Controls> settings { Controls {} };
    Controls all { 1, 1, 1, 1, 1, 1, 1, 1 };
    settings.push_back (all);

    // k / 3 gives 0, 1/3, 2/3 and 1, which select the four low-frequency steps in turn. Each is
    // tried with boost alone, attenuation alone and both together.
    for (int k = 0; k <= 3; ++k)
    {
        const float step = static_cast<float> (k) / 3.0f;
        settings.push_back ({ step, 1, 0 });
        settings.push_back ({ step, 0, 1 });
        settings.push_back ({ step, 1, 1 });
    }

    // k / 6 reaches the seven boost frequencies. A selector does nothing while its amount is 0, so
    // the boost is set to 1 or 0.5, with the bandwidth at both ends and in the middle.
    for (int k = 0; k <= 6; ++k)
    {
        const float step = static_cast<float> (k) / 6.0f;
        settings.push_back ({ 0, 0, 0, step, 0, 1 });
        settings.push_back ({ 0, 0, 0, step, 1, 1 });
        settings.push_back ({ 0, 0, 0, step, 0.5f, 0.5f });
    }

    // The three attenuation steps at full and half amount, then once more with low and high boost
    // on, so the legs also act on each other. The whole list has 44 settings.
    for (int k = 0; k <= 2; ++k)
    {
        const float step = static_cast<float> (k) / 2.0f;
        settings.push_back ({ 0, 0, 0, 0, 0, 0, step, 1 });
        settings.push_back ({ 0, 0, 0, 0, 0, 0, step, 0.5f });
        settings.push_back ({ 1, 1, 0, 1, 0, 1, step, 1 });
    }

    return settings;
}

TEST (ProgramSection, DigitalResponseIsTheBilinearImageOfTheNetwork)
{
    for (const float rate : { 88200.0f, 96000.0f, 176400.0f, 192000.0f })
        for (const auto& controls : settingsCoveringEveryStep())
        {
            const auto section = sectionAt (rate, controls);
            const auto components = section.components();
            double worst = 0.0;

            // A geometric grid spaces the points evenly by ear, about 170 of them at 88200. It
            // stops at 0.45 of the rate, because the bilinear image runs off to infinity at half
            // the rate.
            for (double f = 10.0; f <= 0.45 * static_cast<double> (rate); f *= 1.05)
            {
                // The network is evaluated at the warped point and the filter at f itself.
                // Comparing both at f would show the frequency warping of the bilinear transform
                // as an error that grows towards the top.
                const auto expected = impedanceResponse (components, test::bilinearImagePoint (f, static_cast<double> (rate)));
                const auto found = test::digitalResponse (section, f);
                worst = std::max (worst, std::abs (test::decibels (static_cast<double> (std::abs (found) / std::abs (expected)))));
            }

            EXPECT_LT (worst, 0.001) << describe (controls) << " at " << rate << " Hz";
        }
}

// Gains are linear factors, not decibels.
struct StatedGain
{
    Controls controls;
    double atZero;
    double atHalfTheRate;
};

TEST (ProgramSection, GainsAtZeroAndHalfTheRate)
{
    // Half the rate is the image of infinite analog frequency, so the second gain does not depend
    // on the rate and is the same for all three low-frequency settings. The first is the gain at
    // zero frequency, where boost and attenuation show in full.
    const StatedGain cases[] = {
        { {}, 0.0763564, 0.0763359 },
        { { 0, 1, 0 }, 0.517893, 0.0763359 },
        { { 0, 0, 1 }, 0.00821372, 0.0763359 },
    };

    for (const float rate : { 88200.0f, 192000.0f })
        for (const auto& c : cases)
        {
            const auto section = sectionAt (rate, c.controls);
            const auto atZero = static_cast<double> (std::abs (test::digitalResponse (section, 0.0)));
            const auto atHalf = static_cast<double> (std::abs (test::digitalResponse (section, static_cast<double> (rate) / 2.0)));
            EXPECT_NEAR (atZero / c.atZero, 1.0, 1e-5) << describe (c.controls);
            EXPECT_NEAR (atHalf / c.atHalfTheRate, 1.0, 1e-5) << describe (c.controls);
        }

    // The chain's factor of 13.1 makes the neutral section unity within 0.05 %.
    EXPECT_NEAR (13.1 * 0.0763564, 1.0, 0.0005);
    // Both ends matter: 13.1 * 0.0763564 is about 1.00027 and 13.1 * 0.0763359 about 1.0000, so
    // the neutral section is level at the bottom and at the top.
    EXPECT_NEAR (13.1 * 0.0763359, 1.0, 0.0005);
    EXPECT_NEAR (test::decibels (0.517893 / 0.0763564), 16.6, 0.05);
    EXPECT_NEAR (test::decibels (0.00821372 / 0.0763564), -19.4, 0.05);
}

double boostResonance (const PultecEqp1a& section)
{
    const auto c = section.components();
    // The resonance of coil and capacitor gives the analog frequency. It is then warped, because
    // the listener hears the frequency at which the digital filter resonates.
    const double analog = 1.0 / (2.0 * test::pi * std::sqrt (c.lb * c.cb));
    return test::warpedFrequency (analog, static_cast<double> (section.sampleRate));
}

TEST (ProgramSection, HighBoostResonanceWithinOnePointTwoPercentOfItsDisplay)
{
    // Indexed by the same k that forms the control value k / 6, so the order has to follow the
    // selector steps.
    const double displays[] = { 3000, 4000, 5000, 8000, 10000, 12000, 16000 };

    for (const float rate : { 44100.0f, 48000.0f, 88200.0f, 96000.0f, 176400.0f, 192000.0f })
        for (int k = 0; k <= 6; ++k)
        {
            Controls controls;
            controls.highBoostFrequency = static_cast<float> (k) / 6.0f;
            controls.highBoost = 1.0f;
            const double display = displays[k];
            EXPECT_NEAR (boostResonance (sectionAt (rate, controls)) / display, 1.0, 0.012) << display << " Hz at " << rate << " Hz";
        }
}

TEST (ProgramSection, ValueOnABoundaryBelongsToTheLowerStep)
{
    // The next float upwards, so a boundary is tested to the last bit: 1/3 still gives 1e-6 and
    // its neighbour already gives 4.7e-7.
    const auto above = [] (float value) { return std::nextafter (value, 2.0f); };

    // The lowest step holds for 0 and anything below; a control of 1e-7 is already in the second
    // step.
    const std::pair<float, double> lowSteps[] = {
        { -1.0f, 2.2e-6 }, { 0.0f, 2.2e-6 }, { 1e-7f, 1e-6 }, { 1.0f / 3.0f, 1e-6 },
        { above (1.0f / 3.0f), 4.7e-7 }, { 2.0f / 3.0f, 4.7e-7 }, { above (2.0f / 3.0f), 3.3e-7 },
    };

    for (const auto& [control, clb] : lowSteps)
    {
        Controls controls;
        controls.lowFrequency = control;
        // Exact comparison works because the step picks a stored constant and nothing is
        // calculated from it.
        EXPECT_EQ (sectionAt (96000.0f, controls).components().clb, clb) << control;
    }

    const std::pair<float, double> attenSteps[] = { { 0.0f, 1.5e-7 }, { 1e-7f, 9.4e-8 }, { 0.5f, 9.4e-8 }, { above (0.5f), 4.7e-8 } };

    for (const auto& [control, ca] : attenSteps)
    {
        Controls controls;
        controls.highAttenFrequency = control;
        EXPECT_EQ (sectionAt (96000.0f, controls).components().ca, ca) << control;
    }

    const std::pair<float, double> boostSteps[] = {
        { 0.0f, 3000 }, { 1.0f / 6.0f, 4000 }, { above (1.0f / 6.0f), 5000 }, { 0.5f, 8000 },
        { above (0.5f), 10000 }, { 5.0f / 6.0f, 12000 }, { above (5.0f / 6.0f), 16000 },
    };

    for (const auto& [control, display] : boostSteps)
    {
        Controls controls;
        controls.highBoostFrequency = control;
        // Here the resonance is checked instead of a component, because the boost coil also
        // changes with the rate. The 1.2 percent limit is far narrower than the distance between
        // neighbouring displays, so a wrong step cannot pass.
        EXPECT_NEAR (boostResonance (sectionAt (96000.0f, controls)) / display, 1.0, 0.012) << control;
    }
}

TEST (ProgramSection, HighBoostRateBandsAreClosedAtTheTop)
{
    // A rate equal to a limit still belongs to the lower band: 68100 uses 0.764, and the next
    // float above it uses 1.116.
    const std::pair<float, double> cases[] = {
        { 68100.0f, 0.764 }, { std::nextafter (68100.0f, 1e6f), 1.116 },
        { 184200.0f, 1.22 }, { std::nextafter (184200.0f, 1e6f), 1.229 },
    };

    for (const auto& [rate, k] : cases)
    {
        Controls controls;
        controls.highBoostFrequency = 1.0f;
        // The expected value is formed as the product k * 0.019 and not written out, since exact
        // equality needs the same rounding.
        EXPECT_EQ (sectionAt (rate, controls).components().lb, k * 0.019) << rate;
    }
}

TEST (ProgramSection, ShortedLegsMakeTheirSelectorsIrrelevant)
{
    // Compares two settings that differ just in selectors whose leg is shorted. In
    // impedanceResponse the selected parts lie parallel to rbx or rhx, so when that resistor is 0
    // the leg contributes nothing whatever is selected.
    const auto sameResponse = [] (const Controls& a, const Controls& b) {
        const auto first = sectionAt (96000.0f, a);
        const auto second = sectionAt (96000.0f, b);

        for (const double f : { 30.0, 300.0, 3000.0, 10000.0, 30000.0 })
            EXPECT_LT (relativeDifference (test::digitalResponse (second, f), test::digitalResponse (first, f)), 1e-9L) << f;
    };

    // No high boost: bandwidth and boost frequency change nothing.
    sameResponse ({ 0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 0.5f, 0.5f }, { 0.5f, 0.5f, 0.5f, 1.0f, 1.0f, 0.0f, 0.5f, 0.5f });
    // No high attenuation: its frequency changes nothing.
    sameResponse ({ 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 0.0f }, { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f });
}

TEST (ProgramSection, AudioTaperOfTheLowPotentiometers)
{
    // The taper puts a tenth of the resistance at half the travel, with both ends exact. Through
    // it a control of 0.5 leads to roughly 1000 and 10000 ohms in the two values below.
    EXPECT_NEAR (logTaper (0.5f), 0.1f, 1e-7f);
    EXPECT_EQ (logTaper (0.0f), 0.0f);
    EXPECT_EQ (logTaper (1.0f), 1.0f);

    const auto c = sectionAt (96000.0f, { 0, 0.5f, 0.5f }).components();
    EXPECT_NEAR (c.rlb, 1000.9, 1e-3);
    EXPECT_NEAR (c.rla, 10009.0, 1e-2);
}

TEST (ProgramSection, GlidesLandExactlyAndAllocateNothing)
{
    auto section = sectionAt (96000.0f, {});
    ASSERT_EQ (section.rampLength, 128);
    // Counting starts once the section is built, so it covers the coefficient update and the glide
    // but not the setup.
    const test::AllocationsDuring allocations;

    section.highBoostControl = 1.0f;
    section.lowBoostControl = 0.7f;
    section.updateCoefficients();
    double left = 0.0, right = 0.0;

    // One sample short of the ramp length of 128: the coefficients must still be on their way, and
    // the next sample must bring them there. Silent input is enough, because the glide advances
    // per sample.
    for (int n = 0; n < 127; ++n)
        section.processStereoSample (&left, &right);

    EXPECT_NE (section.currentCoefficients, section.targetCoefficients);
    section.processStereoSample (&left, &right);
    // Exact equality is required, so the last step has to remove the rounding error that the
    // summed increments leave behind.
    EXPECT_EQ (section.currentCoefficients, section.targetCoefficients);
    EXPECT_EQ (allocations.count(), 0u);
}

TEST (ProgramSection, TailAfterABurstNeverTurnsSubnormal)
{
    // Neutral controls, boost and attenuation together at the lowest frequency steps, and the
    // highest steps with the low amounts halved, at a low and a high rate, give decays of
    // different speed.
    for (const float rate : { 44100.0f, 192000.0f })
        for (const auto& controls : { Controls {}, Controls { 0, 1, 1, 0, 0, 1, 0, 1 }, Controls { 1, 0.5f, 0.5f, 1, 1, 1, 1, 1 } })
        {
            auto section = sectionAt (rate, controls);
            const auto tail = test::tailAfterBurst (section, static_cast<long> (rate));
            // The two checks complement each other: the tail may hold no subnormal number, and
            // what remains after a second must be inaudible. A recursion that got stuck at an
            // audible level would pass the first check alone.
            EXPECT_EQ (tail.subnormals, 0) << describe (controls);
            EXPECT_LT (tail.largestAfterOneSecond, test::inaudibleTail) << describe (controls);
        }
}
} // namespace
} // namespace osk
