// The processor against a plain composition of the same filters and curve, written here stage by
// stage over whole buffers: rate plans, zero-stuffing, interpolation, gains, order and decimation.
#include "core/OSK_QX3AudioProcessor.h"
#include "dsp/HalfBandInterpolator.h"
#include "dsp/ValveCurve.h"
#include "support/DirectForm.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace osk
{
namespace
{
using Signal = std::vector<double>;

// Direct-form filter over a whole buffer, worked in long double; a[0] is 1.
Signal filtered (const Signal& x, const std::vector<double>& b, const std::vector<double>& a)
{
    // The helper's result is rounded back to double here, once per filter stage.
    const auto y = test::directFormFiltered (x, b, a);
    return { y.begin(), y.end() };
}

Signal scaled (Signal x, double factor)
{
    for (auto& v : x)
        v *= factor;

    return x;
}

Signal zeroStuffed (const Signal& x, std::size_t factor)
{
    Signal y (x.size() * factor, 0.0);

    // Inserting zeros divides the average level by the factor, so the kept samples are multiplied
    // by it: with factor 2, {1, 2} becomes {2, 0, 4, 0}.
    for (std::size_t n = 0; n < x.size(); ++n)
        y[n * factor] = static_cast<double> (factor) * x[n];

    return y;
}

Signal everyNth (const Signal& x, std::size_t factor)
{
    // Integer division drops an incomplete last group: five samples at factor 2 give two, taken
    // from positions 0 and 2. Nothing is filtered here, so any band limiting must come first.
    Signal y (x.size() / factor);

    for (std::size_t n = 0; n < y.size(); ++n)
        y[n] = x[n * factor];

    return y;
}

// Half-band interpolator: 0.5 (A(x)[n] + B(x)[n - 1]), each branch six allpass stages (c + z^-2) / (1 + c z^-2).
Signal halfBand (const Signal& x)
{
    auto branch = [&x] (const std::array<double, 6>& coefficients) {
        Signal y = x;

        // The stages run in series, each taking the previous one's output. Swapping numerator and
        // denominator coefficients is what makes a stage allpass.
        for (double c : coefficients)
            y = filtered (y, { c, 0.0, 1.0 }, { 1.0, 0.0, c });

        return y;
    };

    // The coefficients come from the production class, so what is checked independently is how the
    // two branches are combined.
    const auto a = branch (HalfBandInterpolator::branchACoefficients);
    const auto b = branch (HalfBandInterpolator::branchBCoefficients);
    Signal y (x.size());

    // Branch B is one sample late, and at n = 0 there is nothing before it, so it contributes 0.
    for (std::size_t n = 0; n < x.size(); ++n)
        y[n] = 0.5 * (a[n] + (n > 0 ? b[n - 1] : 0.0));

    return y;
}

template <typename Section>
Signal throughSection (const Signal& x, const Section& section)
{
    // The leading denominator coefficient is fixed at 1, as the direct form expects, so the second
    // loop starts at k = 1.
    std::vector<double> b, a { 1.0 };

    // Target coefficients are read rather than any values still moving towards them, so the
    // reference describes the settled filter.
    for (int k = 0; k <= Section::order; ++k)
        b.push_back (Section::b (section.targetCoefficients, k));

    for (int k = 1; k <= Section::order; ++k)
        a.push_back (Section::a (section.targetCoefficients, k));

    return filtered (x, b, a);
}

template <typename Band>
Signal throughBand (const Signal& x, const Band& band)
{
    // At amount 0 the band is its flat gain.
    if (band.amountControl <= PultecMeq5Band::plainGainAmount)
        return scaled (x, Band::b (band.targetCoefficients, 0));

    // Above the threshold the band is an ordinary section and all its coefficients count.
    return throughSection (x, band);
}

template <typename Filter>
Signal throughOversamplingFilter (const Signal& x, const Filter& filter)
{
    std::vector<double> b (Filter::order + 1), a (filter.denominator.begin(), filter.denominator.end());

    // The numerator is symmetric and its first half is enough: for an order of 4, k = 0 to 4 would
    // read entries 0, 1, 2, 1, 0. The denominator is copied in full.
    for (std::size_t k = 0; k <= Filter::order; ++k)
        b[k] = filter.numerator[std::min (k, Filter::order - k)];

    return filtered (x, b, a);
}

Signal throughShelf (const Signal& x, const EmphasisFilter::Coefficients& c)
{
    // Five coefficients describe the second-order shelf: three for the numerator, two for the
    // denominator, whose leading 1 is implied.
    return filtered (x, { c[0], c[1], c[2] }, { 1.0, c[3], c[4] });
}

// The trapezoidal one-pole high-pass as a bilinear first-order filter.
Signal throughDcHighPass (const Signal& x, double rate)
{
    // The tangent prewarps the 10 Hz corner for the rate passed in, which must be the rate the
    // filter really runs at. The two numerator terms cancel, so a constant input decays to zero.
    const double g = std::tan (3.141592653589793 * 10.0 / rate);
    return filtered (x, { 1.0 / (1.0 + g), -1.0 / (1.0 + g) }, { 1.0, -(1.0 - g) / (1.0 + g) });
}

template <typename Filter>
Signal saturationStage (const Signal& x, std::size_t factor, const TarvikPtc& chain, const Filter& oversampling, double rate)
{
    // The same lowpass is used twice: here to remove the images left by zero-stuffing, and at the
    // end to remove what lies above the host's band before samples are dropped.
    auto s = throughOversamplingFilter (zeroStuffed (x, factor), oversampling);
    s = throughShelf (s, chain.state().lowEmphasis.emphasisCoefficients);
    s = throughShelf (s, chain.state().highEmphasis.emphasisCoefficients);

    // The curve works on each sample alone, between emphasis and de-emphasis. Moving it across
    // either pair would change the result, because it is not linear.
    for (auto& v : s)
        v = valveCurve (v);

    s = throughShelf (s, chain.state().lowEmphasis.deEmphasisCoefficients);
    s = throughShelf (s, chain.state().highEmphasis.deEmphasisCoefficients);
    // The high-pass runs before decimation, so its rate is the raised one: 44100 * 4 = 176400 Hz
    // or 96000 * 2 = 192000 Hz.
    s = throughDcHighPass (s, rate * static_cast<double> (factor));
    return everyNth (throughOversamplingFilter (s, oversampling), factor);
}

// One channel through the chain as the plan of the host rate composes it. The section objects give
// only their coefficients.
Signal referenceChain (const std::vector<float>& input, double rate, const TarvikPtc& chain, const std::array<float, numParameters>& values)
{
    // Picks the plan. Below the border the EQ runs at twice the host rate and saturation at four
    // times; above it they run at the host rate and at twice that. The tests use 44100 and 96000
    // Hz, one on each side.
    const bool oversampled = rate < 68100.0;
    Signal x (input.size());

    // The doubling is done in single precision before widening to double, so any rounding or
    // overflow happens at that width.
    for (std::size_t n = 0; n < input.size(); ++n)
        x[n] = oversampled ? static_cast<double> (2.0f * input[n]) : static_cast<double> (input[n]);

    if (oversampled)
        x = halfBand (zeroStuffed (scaled (x, 0.5), 2)); // the stuffing's factor is the 2 applied above

    // The gain belongs to the section and disappears with it when the switch is off. The innermost
    // call runs first, so the order is low, mid, high.
    if (isSwitchOn (values[meqOnIndex]))
        x = throughBand (throughBand (throughBand (scaled (x, 12.475), chain.state().meqLow), chain.state().meqMid), chain.state().meqHigh);

    if (isSwitchOn (values[eqpOnIndex]))
        x = throughSection (scaled (x, 13.1), chain.state().eqp);

    // No lowpass is needed to see the flat response with the EQ off: the stuffed input is zero at
    // odd positions, so the even samples kept here come from branch A alone, which is a pure
    // allpass.
    if (oversampled)
        x = everyNth (x, 2);

    // The signal is back at the host rate by now, so the factors 4 and 2 are relative to that rate
    // in both plans.
    if (isSwitchOn (values[saturationOnIndex]))
        x = oversampled ? saturationStage (x, 4, chain, OversamplingFilter4x {}, rate) : saturationStage (x, 2, chain, OversamplingFilter2x {}, rate);

    return x;
}

// A complete parameter table with a name, which is printed when a comparison fails.
struct Setting
{
    const char* name;
    std::array<float, numParameters> values;
};

std::array<float, numParameters> defaults()
{
    std::array<float, numParameters> values {};

    for (int index = 0; index < numParameters; ++index)
        values[static_cast<std::size_t> (index)] = parameterDefault (index);

    return values;
}

Setting setting (const char* name, std::initializer_list<std::pair<ParameterIndex, float>> changes)
{
    // Starts from the defaults, so a setting needs to list just what differs from them.
    Setting s { name, defaults() };

    for (const auto& [index, value] : changes)
        s.values[static_cast<std::size_t> (index)] = value;

    return s;
}

const std::pair<ParameterIndex, float> eqSettings[] = {
    { meqLowFreqIndex, 0.5f }, { meqLowPeakIndex, 0.7f }, { meqMidFreqIndex, 0.3f }, { meqMidDipIndex, 0.4f },
    { meqHighFreqIndex, 0.75f }, { meqHighPeakIndex, 0.5f }, { eqpLowFreqIndex, 1.0f / 3.0f }, { eqpLowBoostIndex, 0.6f },
    { eqpLowAttenIndex, 0.3f }, { eqpHighBoostFreqIndex, 0.5f }, { eqpHighBoostIndex, 0.8f },
    { eqpHighBoostBandwidthIndex, 0.2f }, { eqpHighAttenFreqIndex, 0.5f }, { eqpHighAttenIndex, 0.4f },
};

std::vector<Setting> settings()
{
    // Works on a copy and is applied last, so an EQ value from the shared list would replace one
    // given in the setting itself.
    auto withEq = [] (Setting s) {
        for (const auto& [index, value] : eqSettings)
            s.values[static_cast<std::size_t> (index)] = value;
        return s;
    };

    // The cases isolate parts of the chain as well as combining them: EQ without saturation,
    // saturation without EQ, and neither. An input volume of 0.9 drives the curve with a gain of
    // 10^0.8, about 6.3.
    return {
        withEq (setting ("everything on, low drive", { { saturationOnIndex, 1.0f } })),
        withEq (setting ("everything on, high drive, auto level", { { saturationOnIndex, 1.0f }, { inputVolIndex, 0.9f }, { saturationAutoLevelOnIndex, 1.0f } })),
        withEq (setting ("both EQ sections, outputs and polarity", { { outputVolIndex, 0.3f }, { phaseOnIndex, 1.0f } })),
        setting ("EQ at full amounts", { { meqLowPeakIndex, 1.0f }, { meqMidDipIndex, 1.0f }, { meqHighPeakIndex, 1.0f }, { meqHighFreqIndex, 1.0f },
                                         { eqpLowBoostIndex, 1.0f }, { eqpHighBoostIndex, 1.0f }, { eqpHighBoostFreqIndex, 1.0f } }),
        setting ("saturation only, high drive", { { meqOnIndex, 0.0f }, { eqpOnIndex, 0.0f }, { saturationOnIndex, 1.0f }, { inputVolIndex, 1.0f } }),
        setting ("everything off", { { meqOnIndex, 0.0f }, { eqpOnIndex, 0.0f } }),
    };
}

TEST (ReferenceChain, ProcessorEqualsThePlainComposition)
{
    for (const double rate : { 44100.0, 96000.0 })
        for (const auto& s : settings())
        {
            // A new processor for each case keeps filter state from one setting out of the next.
            OSK_QX3AudioProcessor processor;

            // All parameters are in place before prepareToPlay, so no ramp runs and the comparison
            // can start at the first sample.
            for (int index = 0; index < numParameters; ++index)
            {
                processor.setParameter (index, s.values[static_cast<std::size_t> (index)]);
            }

            processor.setPlayConfigDetails (2, 2, rate, 512);
            processor.prepareToPlay (rate, 512);

            // A quarter of a second: 11025 samples at 44100 Hz, 24000 at 96000 Hz.
            const auto length = static_cast<std::size_t> (rate / 4);
            // The fixed seed repeats the same noise on each run. Both channels draw from one
            // generator and so receive different signals, which exposes a mix-up between them.
            std::mt19937 random { 31 };
            std::uniform_real_distribution<float> noise { -0.25f, 0.25f };
            std::array<std::vector<float>, 2> input;

            for (auto& channel : input)
                for (std::size_t n = 0; n < length; ++n)
                    channel.push_back (noise (random));

            juce::AudioBuffer<float> buffer (2, static_cast<int> (length));
            juce::MidiBuffer midi;

            for (int channel = 0; channel < 2; ++channel)
                buffer.copyFrom (channel, 0, input[static_cast<std::size_t> (channel)].data(), static_cast<int> (length));

            for (int start = 0; start < static_cast<int> (length); start += 500)
            {
                const int count = std::min (500, static_cast<int> (length) - start);
                // The block refers to the big buffer's memory, so results land in place. At 44100
                // Hz the 500-sample steps end with a short block of 25, which checks that state
                // carries over uneven block borders.
                juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, start, count);
                processor.processBlock (block, midi);
            }

            // The processor's gains, in single precision as it applies them.
            const float inputGain = levelGain (s.values[inputVolIndex]);
            // Auto level divides by the input gain after the chain, so the curve still sees the
            // full drive.
            const float compensation = 1.0f / (isSwitchOn (s.values[saturationAutoLevelOnIndex]) ? inputGain : 1.0f);
            const float output = (isSwitchOn (s.values[phaseOnIndex]) ? -1.0f : 1.0f) * levelGain (s.values[outputVolIndex]);

            for (std::size_t channel = 0; channel < 2; ++channel)
            {
                auto driven = input[channel];

                // The gain goes in ahead of the chain because it sets how hard the curve is
                // driven; applying it afterwards would give another signal.
                for (auto& v : driven)
                    v *= inputGain;

                // Coefficients are taken from the processor's own chain, so this test covers the
                // signal path and not how the coefficients are designed.
                const auto expected = referenceChain (driven, rate, processor.getChain(), s.values);
                double worst = 0.0, peak = 0.0;

                for (std::size_t n = 0; n < length; ++n)
                {
                    // The double result is narrowed first and the two gains are multiplied in
                    // single precision, in this order, to keep rounding close to the processor's.
                    const float reference = static_cast<float> (expected[n]) * compensation * output;
                    worst = std::max (worst, std::abs (static_cast<double> (buffer.getSample (static_cast<int> (channel), static_cast<int> (n)) - reference)));
                    peak = std::max (peak, std::abs (static_cast<double> (reference)));
                }

                // Single-precision output: 1e-6 of full scale, or of the peak where a hot setting exceeds it.
                EXPECT_LT (worst, 1e-6 * std::max (1.0, peak)) << s.name << " at " << rate << " Hz, channel " << channel << ", peak " << peak;
            }
        }
}
} // namespace
} // namespace osk

namespace osk
{
namespace
{
// With auto level on and every section off the processor gives back its input at every input
// volume, once the ramps have settled; oversampled, through the interpolator's allpass.
TEST (ReferenceChain, AutoLevelKeepsTheLevelAtEveryInputVolume)
{
    for (const double rate : { 44100.0, 96000.0 })
        for (const float inputVol : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
        {
            // The input volume stays at its default in this table, so prepareToPlay starts from
            // gain 1 and the later change has to ramp.
            auto values = setting ("auto level", { { meqOnIndex, 0.0f }, { eqpOnIndex, 0.0f }, { saturationAutoLevelOnIndex, 1.0f } }).values;
            OSK_QX3AudioProcessor processor;

            for (int index = 0; index < numParameters; ++index)
            {
                processor.setParameter (index, values[static_cast<std::size_t> (index)]);
            }

            processor.setPlayConfigDetails (1, 1, rate, 512);
            processor.prepareToPlay (rate, 512);

            // The volume moves after preparing: its ramps run during the first 8192 samples.
            processor.setParameter (inputVolIndex, inputVol);

            std::mt19937 random { 37 };
            std::uniform_real_distribution<float> noise { -0.5f, 0.5f };
            std::vector<float> input (16384);

            for (auto& v : input)
                v = noise (random);

            juce::AudioBuffer<float> buffer (1, static_cast<int> (input.size()));
            buffer.copyFrom (0, 0, input.data(), static_cast<int> (input.size()));
            juce::MidiBuffer midi;
            // All 16384 samples go through in one call, far more than the 512 announced.
            processor.processBlock (buffer, midi);

            // The reference gets the input without any gain, because gain and compensation should
            // cancel completely.
            const auto passed = referenceChain (input, rate, processor.getChain(), values);

            // Checking starts at 8192, beyond the 2048-sample ramp at 44100 Hz and the 4096-sample
            // ramp at 96000 Hz, with room for the allpass to settle.
            for (std::size_t n = 8192; n < input.size(); ++n)
                ASSERT_NEAR (buffer.getSample (0, static_cast<int> (n)), passed[n], 1e-6) << rate << " Hz, inputVol " << inputVol << ", sample " << n;
        }
}
} // namespace
} // namespace osk
