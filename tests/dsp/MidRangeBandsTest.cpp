// The three mid-range bands: their networks through the bilinear transform, the figures they are
// built to, their selector and rate tables, and the end-of-glide rule.
#include "FilterResponse.h"
#include "support/AllocationCounter.h"

#include "dsp/PultecMeq5High.h"
#include "dsp/PultecMeq5Low.h"
#include "dsp/PultecMeq5Mid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace osk
{
namespace
{
using test::Complex;

// Low and high raise a peak while mid cuts a dip, which is why the helpers below treat mid
// separately.
enum class Band
{
    low,
    mid,
    high
};

const char* nameOf (Band band)
{
    return band == Band::low ? "low" : band == Band::mid ? "mid" : "high";
}

// The caller owns the band. Null comes back just for a value outside the enumerators, and bandAt
// does not check for it.
std::unique_ptr<PultecMeq5Band> makeBand (Band band)
{
    switch (band)
    {
        case Band::low: return std::make_unique<PultecMeq5Low>();
        case Band::mid: return std::make_unique<PultecMeq5Mid>();
        case Band::high: return std::make_unique<PultecMeq5High>();
    }

    return nullptr;
}

// The display frequency of each selector step.
std::vector<double> displayFrequencies (Band band)
{
    // The list lengths also define the selector: five steps for low and high, eleven for mid. The
    // loops and stepControl take their step counts from here.
    switch (band)
    {
        case Band::low: return { 200, 300, 500, 700, 1000 };
        case Band::mid: return { 200, 300, 500, 700, 1000, 1500, 2000, 3000, 4000, 5000, 7000 };
        case Band::high: return { 1500, 2000, 3000, 4000, 5000 };
    }

    return {};
}

// Gives the highest control value that still selects the step, since a boundary belongs to the
// step below it. For mid, step 3 gives 3 / 10 = 0.3, which selects 700 Hz. The list needs at least
// two entries, or the divisor would be zero.
float stepControl (Band band, std::size_t step)
{
    const auto steps = displayFrequencies (band).size();
    return static_cast<float> (step) / static_cast<float> (steps - 1);
}

// Flat gain at amount 0: the network's resistive divider.
double flatLevel (Band band)
{
    // Load over total resistance with the whole potentiometer in circuit: low is 1000 / (1000 +
    // 2500), about 0.286. In mid the potentiometer is itself the load behind 510 ohm, so 2500 /
    // (510 + 2500) is about 0.831.
    switch (band)
    {
        case Band::low: return 1000.0 / 3500.0;
        case Band::mid: return 2500.0 / 3010.0;
        case Band::high: return 5100.0 / 15100.0;
    }

    return 0.0;
}

// Gain at the resonance at full amount: the pair bridges the whole potentiometer (peaks), or
// 270 ohm shunts it (dip).
double fullAmountResonanceGain (Band band)
{
    // At resonance the coil and capacitor cancel, leaving 270 ohm across 2500 ohm, about 243.7
    // ohm. Behind 510 ohm that gives a gain of about 0.323. In the peak bands the pair has no
    // resistance of its own, so the potentiometer is shorted and the gain is 1.
    const double shunt = 2500.0 * 270.0 / 2770.0;
    return band == Band::mid ? shunt / (510.0 + shunt) : 1.0;
}

// The networks written independently, as complex impedances.
Complex networkResponse (Band band, float amount, SeriesResonator lc, Complex s)
{
    if (band == Band::mid)
    {
        // An exponential potentiometer law running from 0 to 1: amount 0 gives 1 - (81 - 1) / 80 =
        // 0, amount 0.5 gives 1 - (9 - 1) / 80 = 0.9, and amount 1 gives 1.
        const float w = 1.0f - (std::pow (81.0f, 1.0f - amount) - 1.0f) * 0.0125f;
        const auto u = static_cast<long double> (w * 2500.0f);
        const auto v = static_cast<long double> ((1.0f - w) * 2500.0f);
        const Complex leg = 270.0L + s * static_cast<long double> (lc.inductance) + 1.0L / (s * static_cast<long double> (lc.capacitance));
        // The leg shunts the part u of the potentiometer and v stays in series with it. At amount
        // 0.5, u is 2250 ohm and v is 250 ohm.
        const Complex z = v + (u == 0.0L ? Complex (0.0L) : u * leg / (u + leg));
        return z / (510.0L + z);
    }

    const long double load = band == Band::low ? 1000.0L : 5100.0L;
    const float pot = band == Band::low ? 2500.0f : 10000.0f;
    // The bridged part of the potentiometer, with negative amounts held at zero. An amount of 0.3
    // in the low band bridges 750 ohm and leaves 1750 ohm in series.
    const auto o = static_cast<long double> (std::max (amount, 0.0f) * pot);
    const auto rest = static_cast<long double> ((1.0f - std::max (amount, 0.0f)) * pot);
    const Complex leg = s * static_cast<long double> (lc.inductance) + 1.0L / (s * static_cast<long double> (lc.capacitance));
    // The peak leg has no resistance, so it can be zero exactly at resonance; with o also zero the
    // parallel formula would become 0 / 0.
    const Complex bridged = o == 0.0L ? Complex (0.0L) : o * leg / (o + leg);
    return load / (load + rest + bridged);
}

// Analog frequency from inductance and capacitance. Callers pass it through warpedFrequency before
// comparing it with the digital filter.
double resonanceFrequency (SeriesResonator lc)
{
    return 1.0 / (2.0 * test::pi * std::sqrt (lc.inductance * lc.capacitance));
}

// Rate and controls are set before the update that computes coefficients from them. That first
// update takes effect at once, so callers can read the response without running samples.
std::unique_ptr<PultecMeq5Band> bandAt (Band band, float rate, float frequencyControl, float amount)
{
    auto filter = makeBand (band);
    filter->setSampleRate (rate);
    filter->frequencyControl = frequencyControl;
    filter->amountControl = amount;
    filter->updateCoefficients();
    return filter;
}

// Uses the coefficients currently running, not the targets, so in the middle of a glide it would
// report the response reached so far.
double magnitudeAt (const PultecMeq5Band& band, double frequency)
{
    return static_cast<double> (std::abs (test::digitalResponse (band, frequency)));
}

// The frequency of the largest (or smallest) gain between lo and hi: a fine scan, then a golden-section refinement.
double extremumFrequency (const std::function<double (double)>& gain, double lo, double hi, bool largest)
{
    // Works on the logarithm of frequency so that steps are equal ratios, and flips the sign for a
    // dip so that the search below always looks for a maximum.
    const auto score = [&] (double logFrequency) { return largest ? gain (std::exp (logFrequency)) : -gain (std::exp (logFrequency)); };
    const int points = 2000;
    double best = std::log (lo);
    const double stepSize = (std::log (hi) - std::log (lo)) / points;

    // The scan comes first because golden-section search needs a bracket with a single extremum.
    // From 0.6 to 1.6 times the display frequency, 2000 intervals are about 0.05 percent each.
    for (int i = 0; i <= points; ++i)
        if (score (std::log (lo) + i * stepSize) > score (best))
            best = std::log (lo) + i * stepSize;

    // One step to either side of the best point. If that point lies at an end of the range, the
    // bracket reaches slightly beyond lo or hi.
    double a = best - stepSize, b = best + stepSize;
    const double ratio = (std::sqrt (5.0) - 1.0) / 2.0;

    // Each pass keeps about 0.618 of the bracket, so sixty passes shrink it by a factor of roughly
    // 3e-13, to the limit of double precision.
    for (int i = 0; i < 60; ++i)
    {
        const double c = b - ratio * (b - a), d = a + ratio * (b - a);
        (score (c) > score (d) ? b : a) = (score (c) > score (d) ? d : c);
    }

    return std::exp ((a + b) / 2.0);
}

const Band allBands[] = { Band::low, Band::mid, Band::high };
const float ratesOfTheTables[] = { 44100.0f, 48000.0f, 88200.0f, 96000.0f, 176400.0f, 192000.0f };
// The upper four rates of the list above, used for the comparison with the analog network.
const float sectionRates[] = { 88200.0f, 96000.0f, 176400.0f, 192000.0f };

TEST (MidRangeBands, DigitalResponseIsTheBilinearImageOfTheNetwork)
{
    for (const Band band : allBands)
        for (const float rate : sectionRates)
            for (std::size_t step = 0; step < displayFrequencies (band).size(); ++step)
                for (const float amount : { 0.0f, 0.3f, 1.0f })
                {
                    const auto filter = bandAt (band, rate, stepControl (band, step), amount);
                    double worst = 0.0;

                    // Steps of five percent give even coverage on a logarithmic axis. Stopping at
                    // 0.45 of the rate keeps away from half the rate, where the tangent in the
                    // image point grows without bound.
                    for (double f = 10.0; f <= 0.45 * static_cast<double> (rate); f *= 1.05)
                    {
                        // The network is evaluated at the warped point with the band's own
                        // inductance and capacitance. That isolates the circuit equations and the
                        // transform; whether the part values put the resonance in the right place
                        // is left to the next test.
                        const Complex expected = networkResponse (band, amount, filter->resonator(), test::bilinearImagePoint (f, static_cast<double> (rate)));
                        const double error = test::decibels (magnitudeAt (*filter, f)) - test::decibels (static_cast<double> (std::abs (expected)));
                        worst = std::max (worst, std::abs (error));
                    }

                    EXPECT_LT (worst, 0.001) << nameOf (band) << " at " << rate << " Hz, step " << step + 1 << ", amount " << amount;
                }
}

TEST (MidRangeBands, PeakOrDipLiesWithinOnePercentOfItsDisplayFrequency)
{
    for (const Band band : allBands)
        for (const float rate : ratesOfTheTables)
        {
            const auto frequencies = displayFrequencies (band);

            for (std::size_t step = 0; step < frequencies.size(); ++step)
            {
                const auto filter = bandAt (band, rate, stepControl (band, step), 1.0f);
                const double display = frequencies[step];
                // Searches the running digital response, so frequency warping is included and the
                // part values have to make up for it at each rate.
                const double found = extremumFrequency ([&] (double f) { return magnitudeAt (*filter, f); },
                                                        0.6 * display, 1.6 * display, band != Band::mid);
                EXPECT_NEAR (found / display, 1.0, 0.01) << nameOf (band) << " at " << rate << " Hz: " << found << " Hz for " << display;
            }
        }
}

TEST (MidRangeBands, FullAmountAtTheResonanceReachesTheStatedGain)
{
    for (const Band band : allBands)
        for (std::size_t step = 0; step < displayFrequencies (band).size(); ++step)
        {
            const float rate = 96000.0f;
            const auto filter = bandAt (band, rate, stepControl (band, step), 1.0f);
            // The transform moves the resonance down: an analog 5000 Hz at a 96000 Hz rate lands
            // near 4956 Hz. A sine at the unwarped frequency would miss the exact peak or dip.
            const double resonance = test::warpedFrequency (resonanceFrequency (filter->resonator()), static_cast<double> (rate));
            // The first 20000 samples let the start-up transient die away. At least about 40000
            // more are measured, rounded to whole cycles so that the sine and cosine sums do not
            // leak into each other.
            const double gain = test::measuredSineGain (*filter, resonance, 20000, 40000);
            EXPECT_NEAR (gain / fullAmountResonanceGain (band), 1.0, 1e-4) << nameOf (band) << " step " << step + 1;
        }

    // Checks the stated figures against each other without a filter: 0.323 / 0.831 is about 0.389,
    // or -8.2 dB.
    EXPECT_NEAR (test::decibels (fullAmountResonanceGain (Band::mid) / flatLevel (Band::mid)), -8.2, 0.05);
}

TEST (MidRangeBands, ZeroAmountEndsAsThePlainFlatLevel)
{
    std::mt19937 random { 11 };
    std::uniform_real_distribution<double> noise { -1.0, 1.0 };

    for (const Band band : allBands)
        for (std::size_t step = 0; step < displayFrequencies (band).size(); ++step)
        {
            const auto filter = bandAt (band, 96000.0f, stepControl (band, step), 0.0f);

            // A full glide length has to pass first, because the exchange for a plain gain happens
            // when a glide ends and not when the update is made.
            for (int n = 0; n < filter->rampLength; ++n)
            {
                double sample = noise (random);
                filter->processMonoSample (&sample);
            }

            const auto& c = filter->currentCoefficients;
            EXPECT_NEAR (PultecMeq5Band::b (c, 0), flatLevel (band), 1e-12) << nameOf (band) << " step " << step + 1;
            // Exactly zero, not merely small: with these four gone, past inputs and outputs no
            // longer contribute to the result.
            EXPECT_EQ (PultecMeq5Band::b (c, 1), 0.0);
            EXPECT_EQ (PultecMeq5Band::b (c, 2), 0.0);
            EXPECT_EQ (PultecMeq5Band::a (c, 1), 0.0);
            EXPECT_EQ (PultecMeq5Band::a (c, 2), 0.0);

            for (int n = 0; n < 100; ++n)
            {
                const double input = noise (random);
                double sample = input;
                filter->processMonoSample (&sample);
                ASSERT_NEAR (sample, input * flatLevel (band), 1e-15);
            }
        }

    // The three bands in series at amount zero: 0.2857 x 0.8306 x 0.3377 is about 0.0802.
    EXPECT_NEAR (flatLevel (Band::low) * flatLevel (Band::mid) * flatLevel (Band::high), 0.08015, 0.00001);
}

TEST (MidRangeBands, PlainGainReplacesTheFilterOnlyWhenAGlideEnds)
{
    const auto filter = bandAt (Band::high, 96000.0f, 0.5f, 1.0f);
    const int length = filter->rampLength;
    ASSERT_EQ (length, 128);

    // The band already had its first update in bandAt, so this one glides over 128 samples.
    filter->amountControl = 0.0f;
    filter->updateCoefficients();
    double sample = 0.0;

    for (int n = 0; n < length - 1; ++n)
        filter->processMonoSample (&sample);

    // After 127 of 128 samples the feedback term is still present; cutting it earlier would break
    // off the filter before the glide had finished.
    EXPECT_NE (PultecMeq5Band::a (filter->currentCoefficients, 2), 0.0);
    filter->processMonoSample (&sample);
    EXPECT_EQ (PultecMeq5Band::a (filter->currentCoefficients, 2), 0.0);
    EXPECT_EQ (PultecMeq5Band::b (filter->currentCoefficients, 0), PultecMeq5Band::b (filter->targetCoefficients, 0));

    // Raised again, the band glides back from the plain gain to the full filter.
    filter->amountControl = 1.0f;
    filter->updateCoefficients();
    // Shows that the new glide starts from a feedback coefficient of zero, as the increment alone
    // accounts for the whole target. The product is exact because the length, 128, is a power of
    // two.
    EXPECT_EQ (PultecMeq5Band::a (filter->coefficientIncrements, 2) * length, PultecMeq5Band::a (filter->targetCoefficients, 2));

    for (int n = 0; n < length; ++n)
        filter->processMonoSample (&sample);

    EXPECT_EQ (filter->currentCoefficients, filter->targetCoefficients);
}

// A control value and the display frequency in Hz of the step it has to select.
struct SelectorCase
{
    Band band;
    float control;
    double display;
};

TEST (MidRangeBands, ValueOnABoundaryBelongsToTheLowerStep)
{
    // Controls outside 0 to 1 fall to the end steps. In the low band 0 selects 200 Hz, anything
    // just above it 300 Hz, and 0.25 is the last value for 300 Hz. As a float, 0.3 is slightly
    // more than the decimal 0.3 yet still has to select 700 Hz, while the next float up selects
    // 1000 Hz.
    const SelectorCase cases[] = {
        { Band::low, -1.0f, 200 },     { Band::low, 0.0f, 200 },        { Band::low, 1e-7f, 300 },
        { Band::low, 0.25f, 300 },     { Band::low, 0.2500001f, 500 },  { Band::low, 2.0f, 1000 },
        { Band::high, 0.25f, 2000 },   { Band::high, 0.2500001f, 3000 }, { Band::high, 0.75f, 4000 },
        { Band::high, 0.7500001f, 5000 },
        { Band::mid, 0.3f, 700 },      { Band::mid, std::nextafter (0.3f, 1.0f), 1000 },
        { Band::mid, 0.1f, 300 },      { Band::mid, 0.9f, 5000 },       { Band::mid, std::nextafter (0.9f, 1.0f), 7000 },
    };

    for (const auto& c : cases)
    {
        const auto filter = bandAt (c.band, 96000.0f, c.control, 1.0f);
        const double found = test::warpedFrequency (resonanceFrequency (filter->resonator()), 96000.0);
        // One percent is narrow enough to identify the step, because neighbouring display
        // frequencies are at least 25 percent apart.
        EXPECT_NEAR (found / c.display, 1.0, 0.01) << nameOf (c.band) << " at " << c.control;
    }
}

// The capacitance in farads that a band must use at a given control and sample rate.
struct RateBandCase
{
    Band band;
    float control;
    float rate;
    double capacitance;
};

TEST (MidRangeBands, RateBandsAreClosedAtTheTop)
{
    // Each pair takes a limit and the next float above it: 46000 Hz still uses the factor 0.97,
    // while its upper neighbour already uses 0.99. The same limit can change the factor in
    // different directions, up in the high band and down in the low band at 68100 Hz.
    const RateBandCase cases[] = {
        { Band::high, 1.0f, 46000.0f, 0.97 * 2e-9 },
        { Band::high, 1.0f, std::nextafter (46000.0f, 1e6f), 0.99 * 2e-9 },
        { Band::high, 1.0f, 68100.0f, 0.99 * 2e-9 },
        { Band::high, 1.0f, std::nextafter (68100.0f, 1e6f), 1.04 * 2e-9 },
        { Band::low, 0.25f, 68100.0f, 0.99 * 6.8e-7 },
        { Band::low, 0.25f, std::nextafter (68100.0f, 1e6f), 0.98 * 6.8e-7 },
        { Band::mid, 1.0f, 136200.0f, 1.47 * 1e-8 },
        { Band::mid, 1.0f, std::nextafter (136200.0f, 1e6f), 1.515 * 1e-8 },
    };

    for (const auto& c : cases)
    {
        const auto filter = bandAt (c.band, c.rate, c.control, 1.0f);
        // Compared without tolerance, so the expected values are written as factor times nominal
        // value to round in the same way as the product in the band.
        EXPECT_EQ (filter->resonator().capacitance, c.capacitance) << nameOf (c.band) << " at " << c.rate << " Hz";
    }
}

TEST (MidRangeBands, NegativeLowAmountActsAsZero)
{
    const auto negative = bandAt (Band::low, 96000.0f, 0.5f, -1.0f);
    const auto zero = bandAt (Band::low, 96000.0f, 0.5f, 0.0f);
    // Equal targets show that the clamp acts before the coefficients are computed, not on the
    // output.
    EXPECT_EQ (negative->targetCoefficients, zero->targetCoefficients);

    double sample = 1.0;

    for (int n = 0; n < 10000; ++n)
    {
        negative->processMonoSample (&sample);
        ASSERT_LE (std::abs (sample), 1.0);
        // The input is set after the call because the call overwrote it. From the second sample on
        // it alternates in sign, the fastest signal the rate can carry, and the bound of 1 would
        // expose a growing output.
        sample = n % 2 == 0 ? 1.0 : -1.0;
    }
}

TEST (MidRangeBands, TailAfterABurstNeverTurnsSubnormal)
{
    for (const Band band : allBands)
        for (const float rate : { 44100.0f, 192000.0f })
            for (std::size_t step = 0; step < displayFrequencies (band).size(); ++step)
                for (const float amount : { 0.0f, 0.05f, 0.5f, 1.0f })
                {
                    const auto filter = bandAt (band, rate, stepControl (band, step), amount);
                    // The rate doubles as the number of samples in a second. The burst of 4000
                    // samples outlasts the longest band glide, 256, so at amount zero the plain
                    // gain is in place before the silence begins.
                    const auto tail = test::tailAfterBurst (*filter, static_cast<long> (rate));
                    const auto where = std::string (nameOf (band)) + " at " + std::to_string (rate) + " Hz, step "
                                     + std::to_string (step + 1) + ", amount " + std::to_string (amount);
                    EXPECT_EQ (tail.subnormals, 0) << where;
                    EXPECT_LT (tail.largestAfterOneSecond, test::inaudibleTail) << where;

                    // A plain gain has no tail at all.
                    if (amount == 0.0f)
                    {
                        EXPECT_EQ (tail.largestAfterOneSecond, 0.0) << where;
                    }
                }
}

TEST (MidRangeBands, SectionGlideLengthsFollowTheRate)
{
    // The limits match those of the cores but the lengths are 32 times shorter: 128 instead of
    // 4096 samples at 96000 Hz, or about 1.3 ms.
    const std::pair<float, int> cases[] = {
        { 32000.0f, 32 }, { 34050.0f, 64 }, { 67999.996f, 64 }, { 68000.0f, 128 }, { 135999.98f, 128 }, { 136000.0f, 256 },
    };

    for (const Band band : allBands)
        for (const auto& [rate, length] : cases)
        {
            auto filter = makeBand (band);
            // The rate alone sets the length; no coefficient update is needed.
            filter->setSampleRate (rate);
            EXPECT_EQ (filter->rampLength, length) << nameOf (band) << " at " << rate << " Hz";
            EXPECT_EQ (filter->rampLengthReal, length);
        }
}

TEST (MidRangeBands, UpdatesAllocateNothing)
{
    auto filter = makeBand (Band::mid);
    filter->setSampleRate (96000.0f);
    // Created after makeBand, whose make_unique call allocates and would otherwise be counted.
    const test::AllocationsDuring allocations;

    // An update before every sample restarts the glide each time, as a control that is constantly
    // moving would, and none of these restarts may allocate.
    for (int n = 0; n < 100; ++n)
    {
        filter->amountControl = static_cast<float> (n) / 100.0f;
        filter->updateCoefficients();
        double left = 0.1, right = 0.2;
        filter->processStereoSample (&left, &right);
    }

    EXPECT_EQ (allocations.count(), 0u);
}
} // namespace
} // namespace osk
