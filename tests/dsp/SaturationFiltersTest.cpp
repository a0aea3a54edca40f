// The saturation stage's parts: DC high-pass, emphasis shelves and their inverse, the oversampling
// filters, the valve curve, and the half-band interpolator ahead of the EQ sections.
#include "FilterResponse.h"
#include "support/DirectForm.h"

#include "dsp/EmphasisFilter.h"
#include "dsp/HalfBandInterpolator.h"
#include "dsp/OversamplingFilter.h"
#include "dsp/OversamplingModes.h"
#include "dsp/TarvikHighPass.h"
#include "dsp/ValveCurve.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// H(e^jw) of a filter given by its feed-forward and feedback coefficients (a0 = 1 implied when absent).
Complex response (const std::vector<long double>& b, const std::vector<long double>& a, double frequency, double rate)
{
    const Complex zInverse = std::polar (1.0L, -test::omega (frequency, rate));
    Complex numerator = 0.0L, denominator = 0.0L, power = 1.0L;

    // power goes from z^0 upwards by one factor each pass, and the shorter list stops contributing
    // where it ends, so the two orders may differ.
    for (std::size_t k = 0; k < std::max (b.size(), a.size()); ++k, power *= zInverse)
    {
        if (k < b.size())
            numerator += b[k] * power;

        if (k < a.size())
            denominator += a[k] * power;
    }

    return numerator / denominator;
}

double responseDb (const std::vector<long double>& b, const std::vector<long double>& a, double frequency, double rate)
{
    return test::decibels (static_cast<double> (std::abs (response (b, a, frequency, rate))));
}

TEST (TarvikHighPass, FreshOrResetPassesInputUnchanged)
{
    TarvikHighPass filter;

    for (int round = 0; round < 2; ++round)
    {
        for (double input : { 1.0, -0.25, 3.5, 0.0 })
        {
            double left = input, right = -input, mono = input;
            filter.processStereoSample (&left, &right);
            filter.processMonoSample (&mono);
            EXPECT_EQ (left, input);
            EXPECT_EQ (right, -input);
            EXPECT_EQ (mono, input);
        }

        // The cutoff set here must leave no trace after the reset: the second round expects the
        // same unchanged pass as a fresh filter, with the cutoff back at 0.
        filter.setCutoff (10.0f);
        filter.resetCoefficients();
        EXPECT_EQ (filter.cutoff, 0.0f);
    }
}

TEST (TarvikHighPass, TenHertzAtTheOversampledRate)
{
    TarvikHighPass filter;
    filter.setSampleRate (176400.0f);
    filter.setCutoff (10.0f);

    // A constant input decays with the time constant 1 / (2 pi 10) s.
    const double tau = 176400.0 / (2.0 * test::pi * 10.0);
    double output = 0.0;

    // tau is 176400 / 62.83, about 2807.5 samples, so the loop takes 2807 passes.
    for (int n = 0; n < static_cast<int> (std::lround (tau)); ++n)
    {
        // The filter overwrites its argument, so the constant 1 has to be written again on each
        // pass; only the last result is kept.
        output = 1.0;
        filter.processMonoSample (&output);
    }

    EXPECT_NEAR (output, std::exp (-1.0), 0.002);

    // Removes what the constant input left in the filter, which would otherwise decay into the
    // sine measurement. At its cutoff a first-order high-pass gives 1 / sqrt (2), or -3.0103 dB.
    filter.clearState();
    EXPECT_NEAR (test::decibels (test::measuredSineGain (filter, 10.0, 176400, 176400)), -3.0103, 0.01);
}

TEST (EmphasisFilter, FreshFilterPassesBothDirections)
{
    EmphasisFilter filter;
    EXPECT_STREQ (filter.getName(), "Emphasis Filter");

    for (double input : { 1.0, -0.5, 0.25 })
    {
        double left = input, right = -input;
        filter.processStereoSample (&left, &right);
        filter.deEmphasisStereo (&left, &right);
        EXPECT_EQ (left, input);
        EXPECT_EQ (right, -input);
    }
}

TEST (EmphasisFilter, ZeroGainIsExactlyUnity)
{
    for (bool highShelf : { false, true })
    {
        EmphasisFilter filter;
        filter.highShelf = highShelf;
        filter.gainDb = 0.0f;
        filter.updateCoefficients();
        // With no gain the numerator c[0..2] equals the denominator 1, c[3], c[4], so poles and
        // zeros cancel to the bit for both shelf types.
        const auto& c = filter.emphasisCoefficients;
        EXPECT_EQ (c[0], 1.0);
        EXPECT_EQ (c[1], c[3]);
        EXPECT_EQ (c[2], c[4]);
    }
}

std::vector<long double> emphasisNumerator (const EmphasisFilter::Coefficients& c)
{
    return { static_cast<long double> (c[0]), static_cast<long double> (c[1]), static_cast<long double> (c[2]) };
}

// The leading 1 is not stored. The remaining two go in with their stored sign, which is the one
// the response formula needs.
std::vector<long double> emphasisDenominator (const EmphasisFilter::Coefficients& c)
{
    return { 1.0L, static_cast<long double> (c[3]), static_cast<long double> (c[4]) };
}

struct ShelfPoint
{
    bool highShelf;
    float rate;
    double frequency;
    double expectedDb;
};

// The low shelf at a rate where its single-precision coefficients still resolve 10 Hz (at four
// times 44100 their rounding moves the 10 Hz gain by about 0.1 dB, shared by emphasis and
// de-emphasis), the high shelf where the chain runs it, far from warping near half the rate.
TEST (EmphasisFilter, ShelvesOfTheSaturationStage)
{
    // Half of the shelf's gain in dB is reached at its corner: 1.5 of 3 dB at 100 Hz, and 3 of 6
    // dB at 10000 Hz. The other points check the plateau and the far side.
    const ShelfPoint points[] = {
        { false, 88200.0f, 10.0, 2.94 }, { false, 88200.0f, 100.0, 1.5 }, { false, 88200.0f, 1000.0, 0.06 },
        { true, 176400.0f, 1000.0, 0.12 }, { true, 176400.0f, 10000.0, 3.0 }, { true, 176400.0f, 20000.0, 4.4 },
    };

    for (const auto& p : points)
    {
        EmphasisFilter filter;
        filter.setSampleRate (p.rate);
        // Assigning these fields does not touch the coefficients, so updateCoefficients has to
        // come last.
        filter.highShelf = p.highShelf;
        filter.frequency = p.highShelf ? 10000.0f : 100.0f;
        filter.gainDb = p.highShelf ? 6.0f : 3.0f;
        filter.updateCoefficients();

        const auto& c = filter.emphasisCoefficients;
        EXPECT_NEAR (responseDb (emphasisNumerator (c), emphasisDenominator (c), p.frequency, static_cast<double> (p.rate)), p.expectedDb, 0.05)
            << (p.highShelf ? "high" : "low") << " shelf at " << p.frequency << " Hz";
    }
}

TEST (EmphasisFilter, DeEmphasisUndoesEmphasis)
{
    std::mt19937 random { 29 };
    std::uniform_real_distribution<double> noise { -1.0, 1.0 };
    std::uniform_real_distribution<float> unit { 0.0f, 1.0f };

    for (int trial = 0; trial < 20; ++trial)
    {
        EmphasisFilter filter;
        // Rate follows trial modulo 2 and shelf type modulo 3, so the first four trials already
        // cover all four combinations: 0 is high at 176400, 1 low at 96000, 2 low at 176400, 3
        // high at 96000.
        filter.setSampleRate (trial % 2 == 0 ? 176400.0f : 96000.0f);
        filter.highShelf = trial % 3 == 0;
        filter.frequency = 50.0f + 15000.0f * unit (random);
        filter.q = 0.3f + 2.0f * unit (random);
        filter.gainDb = -12.0f + 24.0f * unit (random);
        filter.updateCoefficients();

        for (int n = 0; n < 2000; ++n)
        {
            const double input = noise (random);
            // The right channel is half the left, so mixing up the two channels' histories would
            // show as an error.
            double left = input, right = 0.5 * input;
            filter.processStereoSample (&left, &right);
            filter.deEmphasisStereo (&left, &right);
            ASSERT_NEAR (left, input, 1e-4) << trial;
            ASSERT_NEAR (right, 0.5 * input, 1e-4) << trial;
        }
    }
}

template <int Order>
std::vector<long double> fullNumerator (const OversamplingFilter<Order>& filter)
{
    std::vector<long double> b (Order + 1);

    // The table stores only the first half of a symmetric numerator. Order 15 reads index 7 for
    // both k = 7 and k = 8; order 14 uses its centre, index 7, once.
    for (std::size_t k = 0; k <= Order; ++k)
        b[k] = static_cast<long double> (filter.numerator[std::min (k, Order - k)]);

    return b;
}

template <int Order>
std::vector<long double> fullDenominator (const OversamplingFilter<Order>& filter)
{
    return { filter.denominator.begin(), filter.denominator.end() };
}

// The stated figures are approximate: the ripple is within 0.001 dB over the pass band proper,
// while at the stated pass band edge the response is already about 0.012 dB down.
struct EllipticFigures
{
    double flatUpTo;       // fraction of the rate: within 0.0015 dB up to here
    double passbandEdge;   // within 0.015 dB up to here
    double minus3dB;       // fraction of the rate, to within 0.0005
    double stopbandStart;  // at least 96 dB down from here
};

// Checks the coefficient tables through their computed response first, then ties the running
// filter to that response with one sine, so a mistake in the tick can't hide behind good tables.
template <typename Filter>
void expectElliptic (const EllipticFigures& figures)
{
    Filter filter;
    const auto b = fullNumerator (filter);
    const auto a = fullDenominator (filter);
    const double rate = 1.0;

    EXPECT_NEAR (responseDb (b, a, 0.0, rate), 0.0, 1e-6);

    for (double f = 0.0; f <= figures.passbandEdge; f += figures.passbandEdge / 2000.0)
        ASSERT_LE (std::abs (responseDb (b, a, f, rate)), f <= figures.flatUpTo ? 0.0015 : 0.015) << f;

    // The response must cross -3 dB between these two points; for the four-times filter that is
    // between 0.1159 and 0.1169 of the rate.
    EXPECT_LT (responseDb (b, a, figures.minus3dB + 0.0005, rate), -3.0);
    EXPECT_GT (responseDb (b, a, figures.minus3dB - 0.0005, rate), -3.0);

    for (double f = figures.stopbandStart; f <= 0.5; f += 0.0005)
        ASSERT_LE (responseDb (b, a, f, rate), -96.0) << f;

    // The tick runs that filter: a sine in the pass band comes out at the response's gain.
    struct Runner
    {
        Filter& filter;
        float sampleRate = 48000.0f;
        void processMonoSample (double* sample) { filter.tickMono (sample); }
    } runner { filter };

    // 2400 Hz at 48000 has a period of 20 samples, and 5000 and 20000 are both multiples of it.
    // 0.05 lies well inside both filters' pass bands.
    const double f = 0.05 * 48000.0;
    EXPECT_NEAR (test::measuredSineGain (runner, f, 5000, 20000), static_cast<double> (std::abs (response (b, a, f, 48000.0))), 1e-5);
}

TEST (OversamplingFilter, FourTimesIsTheStatedEllipticLowPass)
{
    // At four times 44100 the response is flat up to about 19.9 kHz and the stop band starts at
    // about 22.0 kHz, just below half the host rate, which is 0.125 here.
    expectElliptic<OversamplingFilter4x> ({ 0.113, 0.1148, 0.1164, 0.1247 });
}

TEST (OversamplingFilter, TwiceIsTheStatedEllipticLowPass)
{
    // Two sub-samples per frame put half the host rate at 0.25, so the stop band starts just under
    // it; at twice 96000, 0.249 is 47808 Hz.
    expectElliptic<OversamplingFilter2x> ({ 0.228, 0.2294, 0.2327, 0.249 });
}

// Leaving out the products of the stuffed zeros changes nothing, to the bit.
TEST (OversamplingFilter, StuffedTicksEqualFullTicks)
{
    std::mt19937 random { 41 };
    std::uniform_real_distribution<double> noise { -1.0, 1.0 };
    // Separate instances, since each tick advances a filter's memory: the full ones are fed the
    // zeros, the stuffed ones get the sample alone.
    OversamplingFilter4x full4, stuffed4;
    OversamplingFilter2x full2, stuffed2;

    for (int n = 0; n < 4000; ++n)
    {
        const double sample = noise (random);

        std::array<double, 4> four {};
        std::array<double, 2> two {};
        stuffed4.runStuffed (sample, four);
        stuffed2.runStuffed (sample, two);
        // Order matters: the sample enters first, then three zeros, because each tick call also
        // moves the full filter on.
        ASSERT_EQ (four[0], full4.tick (sample)) << n;
        ASSERT_EQ (four[1], full4.tick (0.0)) << n;
        ASSERT_EQ (four[2], full4.tick (0.0)) << n;
        ASSERT_EQ (four[3], full4.tick (0.0)) << n;
        ASSERT_EQ (two[0], full2.tick (sample)) << n;
        ASSERT_EQ (two[1], full2.tick (0.0)) << n;
    }
}

// The direct form of the tables in long double: the reference for the chain's filters.
template <int Order>
std::vector<long double> directFormOutput (const OversamplingFilter<Order>& filter, const std::vector<long double>& x)
{
    return test::directFormFiltered (x, fullNumerator (filter), fullDenominator (filter));
}

// The chain's filters in both realisations against the direct form of the tables in long double:
// interpolation sees the zero-stuffed input, decimation keeps every Factor-th output. The right
// channel gets the negated input.
template <int Order, std::size_t Factor, typename Table>
void expectChainFiltersMatchTheTable (const Table& table, Realisation realisation)
{
    std::mt19937 random { 43 };
    std::uniform_real_distribution<double> noise { -1.0, 1.0 };
    std::vector<double> frames (3000), subSamples (frames.size() * Factor);

    for (auto& x : frames)
        x = noise (random);

    for (auto& x : subSamples)
        x = noise (random);

    std::vector<long double> stuffed (subSamples.size(), 0.0L);

    // Zero-stuffing divides the average level by Factor, so each frame is scaled up by it first.
    // With Factor 4, a constant 0.5 becomes 2, 0, 0, 0, whose mean is again 0.5.
    for (std::size_t n = 0; n < frames.size(); ++n)
        stuffed[n * Factor] = static_cast<long double> (Factor * frames[n]);

    const auto interpolated = directFormOutput (table, stuffed);
    const auto filtered = directFormOutput (table, { subSamples.begin(), subSamples.end() });

    // What the direct form itself, run in double, is off by.
    Table doubleDirectForm;
    // This error is the yardstick below: the modes have to beat it, and the per-sample
    // interpolator may at most equal it.
    double directFormError = 0.0;

    for (std::size_t n = 0; n < stuffed.size(); ++n)
        directFormError = std::max (directFormError, std::abs (doubleDirectForm.tick (static_cast<double> (stuffed[n])) - static_cast<double> (interpolated[n])));

    OversamplingInterpolator<Order, Factor> up;
    OversamplingDecimator<Order, Factor> down;
    up.select (realisation);
    down.select (realisation);
    ASSERT_EQ (up.runsModes(), realisation != Realisation::perSample);

    double worstUp = 0.0, worstDown = 0.0;

    for (std::size_t n = 0; n < frames.size(); ++n)
    {
        std::array<Lanes, Factor> out, in;
        // Both lanes carry the same signal with opposite signs, so one reference serves both: the
        // right lane plus the expected value should be near 0.
        up.run (Lanes::of (Factor * frames[n], -(Factor * frames[n])), out);

        for (std::size_t k = 0; k < Factor; ++k)
        {
            const auto expected = static_cast<double> (interpolated[n * Factor + k]);
            worstUp = std::max ({ worstUp, std::abs (out[k].left() - expected), std::abs (out[k].right() + expected) });
            in[k] = Lanes::of (subSamples[n * Factor + k], -subSamples[n * Factor + k]);
        }

        // The decimator keeps the first output of each group. Later sub-samples of the group
        // cannot affect it, since the filter is causal, but they still have to pass through for
        // the frames that follow.
        const auto expected = static_cast<double> (filtered[n * Factor]);
        const auto output = down.run (in);
        worstDown = std::max ({ worstDown, std::abs (output.left() - expected), std::abs (output.right() + expected) });
    }

    if (realisation != Realisation::perSample)
    {
        EXPECT_LT (worstUp, 1e-8);
        EXPECT_LT (worstDown, 1e-8);
        EXPECT_LT (worstUp, directFormError) << "the modes should be more exact than the direct form in double";
    }
    else
    {
        // The per-sample form may be exactly as far off as the direct form run in double, so this
        // bound is not strict like the one for the modes.
        EXPECT_LE (worstUp, directFormError);
        EXPECT_LT (worstDown, 1e-6);
    }
}

// The modes in every vector realisation this processor can run.
class OversamplingModes : public testing::TestWithParam<Realisation>
{
protected:
    // A skip raised in SetUp keeps the test body from running, so an unsupported kernel is
    // reported as skipped and not as failed.
    void SetUp() override
    {
        if (! canRun (GetParam()))
            GTEST_SKIP() << "this processor cannot run these kernels";
    }
};

TEST_P (OversamplingModes, FourTimesMatchesTheDirectFormOfTheTable)
{
    expectChainFiltersMatchTheTable<15, 4> (OversamplingFilter4x {}, GetParam());
}

TEST_P (OversamplingModes, TwiceMatchesTheDirectFormOfTheTable)
{
    expectChainFiltersMatchTheTable<14, 2> (OversamplingFilter2x {}, GetParam());
}

INSTANTIATE_TEST_SUITE_P (Kernels, OversamplingModes, testing::ValuesIn (vectorRealisations),
                          [] (const testing::TestParamInfo<Realisation>& instance) {
                              std::string name = nameOf (instance.param);
                              // GoogleTest accepts only letters, digits and underscores in
                              // parameter names, so hyphens are taken out. remove shifts the kept
                              // characters forward and erase cuts the leftover tail.
                              name.erase (std::remove (name.begin(), name.end(), '-'), name.end());
                              return name;
                          });

TEST (OversamplingDirectForm, FourTimesMatchesTheLongDoubleDirectFormOfTheTable)
{
    expectChainFiltersMatchTheTable<15, 4> (OversamplingFilter4x {}, Realisation::perSample);
}

TEST (OversamplingDirectForm, TwiceMatchesTheLongDoubleDirectFormOfTheTable)
{
    expectChainFiltersMatchTheTable<14, 2> (OversamplingFilter2x {}, Realisation::perSample);
}

TEST (OversamplingModeTables, PolesAreTheTablesAndInsideTheUnitCircle)
{
    const auto a = fullDenominator (OversamplingFilter4x {});
    const auto& modes = modes4x();
    EXPECT_EQ (modes.poleIm.back(), 0.0); // the one real pole of the odd order

    for (std::size_t m = 0; m < modes.count; ++m)
    {
        const Complex p (static_cast<long double> (modes.poleRe[m]), static_cast<long double> (modes.poleIm[m]));
        // A mode rings down only if its radius is below 1; at 0.9925 it falls to 1/e in about 133
        // sub-samples.
        EXPECT_LT (std::abs (p), 0.9925) << m;

        Complex value = 0.0L;

        // Horner's scheme, highest power first: the list in rising powers of z^-1 is the same
        // polynomial in falling powers of z, so a true pole gives almost 0.
        for (const auto coefficient : a)
            value = value * p + coefficient;

        EXPECT_LT (std::abs (value), 1e-12) << m;
    }
}

// Mono gives the left channel of stereo to the bit, in every realisation.
TEST (OversamplingRealisations, MonoEqualsTheLeftOfStereo)
{
    for (const auto realisation : { Realisation::perSample, Realisation::avx2, Realisation::avx512, Realisation::neon })
    {
        OversamplingInterpolator<15, 4> monoUp, stereoUp;
        OversamplingDecimator<15, 4> monoDown, stereoDown;

        for (auto* stage : { static_cast<OversamplingStage<15>*> (&monoUp), static_cast<OversamplingStage<15>*> (&stereoUp),
                             static_cast<OversamplingStage<15>*> (&monoDown), static_cast<OversamplingStage<15>*> (&stereoDown) })
            stage->select (realisation);

        std::mt19937 random { 47 };
        std::uniform_real_distribution<double> noise { -1.0, 1.0 };

        for (int n = 0; n < 500; ++n)
        {
            const double x = noise (random);
            std::array<double, 4> mono;
            std::array<Lanes, 4> stereo;
            monoUp.run (x, mono);
            // Fresh noise on the right lane shows that it has no influence on the left.
            stereoUp.run (Lanes::of (x, noise (random)), stereo);

            for (std::size_t k = 0; k < 4; ++k)
                ASSERT_EQ (mono[k], stereo[k].left()) << n;

            ASSERT_EQ (monoDown.run (mono), stereoDown.run (stereo).left()) << n;
        }
    }
}

TEST (OversamplingFilter, MonoUsesTheFirstChannelOnly)
{
    OversamplingFilter4x filter;
    double sample = 1.0;
    filter.tickMono (&sample);
    // The first tick replaced sample with its output, so this one feeds that output back in. The
    // 1.0 is then one step old, at input (0, 1).
    filter.tickMono (&sample);
    EXPECT_EQ (filter.input (0, 1), 1.0);
    EXPECT_NE (filter.output (0, 0), 0.0);

    for (std::size_t k = 0; k <= 15; ++k)
    {
        EXPECT_EQ (filter.input (1, k), 0.0);
        EXPECT_EQ (filter.output (1, k), 0.0);
    }

    filter.clearState();
    EXPECT_EQ (filter.input (0, 1), 0.0);
    EXPECT_EQ (filter.output (0, 0), 0.0);
}

TEST (ValveCurve, StatedValues)
{
    EXPECT_EQ (valveCurve (0.0), 0.0);
    // At the limit t reaches 1, and 3.1555 - 0.54 - 0.6073 gives 2.0082; anything larger is held
    // there. With t = -1 the squared term keeps its sign, so the lower end is -3.1555 - 0.54 +
    // 0.6073 = -3.0882.
    EXPECT_DOUBLE_EQ (valveCurve (16.58), 2.0081678421986062);
    EXPECT_DOUBLE_EQ (valveCurve (1000.0), 2.0081678421986062);
    EXPECT_DOUBLE_EQ (valveCurve (-1000.0), -3.0881678421986063);

    const double h = 1e-6;
    // The central difference cancels the squared term, leaving the linear one: 0.3 * 3.1555 =
    // 0.94665.
    EXPECT_NEAR ((valveCurve (h) - valveCurve (-h)) / (2.0 * h), 0.9466489420212548, 1e-9);
}

// Against the expanded form 3.1555 t - 0.54 t^2 - 0.6073 t^3 with t = tanh (0.3 v), which the
// Pade step approximates closely for moderate inputs; and monotonic everywhere.
TEST (ValveCurve, TanhShapedAsymmetricAndMonotonic)
{
    for (double v = -5.0; v <= 5.0; v += 0.01)
    {
        const double t = std::tanh (0.3 * v);
        const double expanded = 3.155496473404183 * t - 0.54 * t * t - 0.6073286312055771 * t * t * t;
        ASSERT_NEAR (valveCurve (v), expanded, 1e-6) << v;
    }

    double previous = valveCurve (-40.0);

    // The range runs past 16.58 on both sides, where the curve is flat, so equal neighbours are
    // allowed.
    for (double v = -40.0; v <= 40.0; v += 0.001)
    {
        ASSERT_GE (valveCurve (v), previous) << v;
        previous = valveCurve (v);
    }
}

TEST (HalfBandInterpolator, StatedResponse)
{
    HalfBandInterpolator interpolator;
    std::vector<double> impulseResponse (16384);

    for (std::size_t n = 0; n < impulseResponse.size(); ++n)
        impulseResponse[n] = interpolator.process (n == 0 ? 1.0 : 0.0);

    // The magnitude of the impulse response's Fourier sum at one fraction of the output rate, with
    // the sum in long double so its rounding stays far below the stop band's level.
    const auto gainDb = [&] (double fraction) {
        Complex sum = 0.0L;

        for (std::size_t n = 0; n < impulseResponse.size(); ++n)
            sum += static_cast<long double> (impulseResponse[n]) * std::polar (1.0L, -2.0L * static_cast<long double> (test::pi * fraction) * static_cast<long double> (n));

        return test::decibels (static_cast<double> (std::abs (sum)));
    };

    for (double f = 0.0; f <= 0.245; f += 0.005)
        EXPECT_NEAR (gainDb (f), 0.0, 0.001) << f;

    // The band edge sits at a quarter of the output rate, at half power, midway between pass band
    // and stop band.
    EXPECT_NEAR (gainDb (0.25), -3.01, 0.01);

    // Stated as 104 dB; the stop band's ripple peaks reach -103.98 dB.
    for (double f = 0.255; f <= 0.5; f += 0.005)
        EXPECT_LE (gainDb (f), -103.9) << f;

    interpolator.clearState();
    EXPECT_EQ (interpolator.previousB, ChannelPair {});
    EXPECT_EQ (interpolator.branchA[5].outputs[0], ChannelPair {});
    EXPECT_EQ (interpolator.parity, 0u);
}
} // namespace
} // namespace osk
