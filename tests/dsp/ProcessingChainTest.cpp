// The processing chain: rate plans, parameter mirroring, section fades and their end-of-block rule,
// switch-on restarts, mono and stereo agreement, both realisations of the oversampling filters,
// silence, and the saturation stage's small-signal gain.
#include "FilterResponse.h"
#include "support/Noise.h"
#include "support/PreparedChain.h"

#include "dsp/HalfBandInterpolator.h"
#include "dsp/TarvikPtc.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <random>
#include <vector>

namespace osk
{
namespace
{
using test::ChainValues;
using test::noise;
using test::preparedChain;

// Every section on, moderate settings.
constexpr ChainValues allOn { 1.0f, 0.25f, 0.6f, 0.4f, 0.5f, 0.75f, 0.3f, 1.0f, 0.3333333f, 0.4f, 0.2f, 0.5f, 0.6f, 0.3f, 0.5f, 0.2f, 1.0f };
// Matches allOn value for value except at 0, 7 and 16, the three section switches, so a test can
// turn on one section by setting a single entry.
constexpr ChainValues allOff { 0.0f, 0.25f, 0.6f, 0.4f, 0.5f, 0.75f, 0.3f, 0.0f, 0.3333333f, 0.4f, 0.2f, 0.5f, 0.6f, 0.3f, 0.5f, 0.2f, 0.0f };

// Takes the samples by value: the chain works in place, so the caller's own vector stays as the
// dry input to compare against.
std::vector<float> processedMono (TarvikPtc& chain, std::vector<float> samples)
{
    chain.processMonoBlock (samples.data(), static_cast<int> (samples.size()));
    return samples;
}

// The low plan doubles the rate for the EQ sections and quadruples it for the saturation stage;
// from 68100 upwards the EQ runs at the host rate and saturation at twice that.
TEST (ProcessingChain, RatePlanSwitchesAt68100)
{
    TarvikPtc chain;
    EXPECT_STREQ (chain.getName(), "Tarvik Pultec");
    EXPECT_TRUE (chain.state().oversampled);
    EXPECT_EQ (chain.state().midrangeFade.rampLength, 220);

    chain.setSampleRate (68099.0f);
    EXPECT_TRUE (chain.state().oversampled);
    EXPECT_EQ (chain.state().meqLow.sampleRate, 136198.0f);
    EXPECT_EQ (chain.state().eqp.sampleRate, 136198.0f);
    EXPECT_EQ (chain.state().highPass.sampleRate, 272396.0f);
    EXPECT_EQ (chain.state().lowEmphasis.sampleRate, 272396.0f);

    chain.setSampleRate (68100.0f);
    EXPECT_FALSE (chain.state().oversampled);
    EXPECT_EQ (chain.state().meqHigh.sampleRate, 68100.0f);
    EXPECT_EQ (chain.state().highEmphasis.sampleRate, 136200.0f);
    EXPECT_EQ (chain.state().highPass.cutoff, 10.0f);

    // The EQ fades take a twentieth of the host rate in samples and the saturation fade a
    // fortieth, rounded down: at 44100 that is 2205, and 1102.5 becomes 1102.
    const std::array<std::array<int, 3>, 2> fadeLengths { { { 44100, 2205, 1102 }, { 48000, 2400, 1200 } } };

    for (const auto& [rate, eqLength, saturationLength] : fadeLengths)
    {
        chain.setSampleRate (static_cast<float> (rate));
        EXPECT_EQ (chain.state().midrangeFade.rampLength, eqLength);
        EXPECT_EQ (chain.state().programFade.rampLength, eqLength);
        EXPECT_EQ (chain.state().saturationFade.rampLength, saturationLength);
        EXPECT_EQ (chain.state().saturationFade.rampLengthReal, saturationLength);
    }
}

TEST (ProcessingChain, SetParameterMirrorsClampedValues)
{
    TarvikPtc chain;
    chain.setParameter (1, 2.0f);
    // The getter returns the value as it was set; only the copy handed to the band is clamped.
    EXPECT_EQ (chain.getParameter (1), 2.0f);
    EXPECT_EQ (chain.state().meqLow.frequencyControl, 1.0f);

    chain.setParameter (4, -0.5f);
    // Amount 4 is one-sided and stops at 0, while amount 2 takes negative values too and is
    // limited at -1.
    EXPECT_EQ (chain.state().meqMid.amountControl, 0.0f);
    chain.setParameter (2, -0.5f);
    EXPECT_EQ (chain.state().meqLow.amountControl, -0.5f);
    chain.setParameter (2, -3.0f);
    EXPECT_EQ (chain.state().meqLow.amountControl, -1.0f);

    // The program section keeps bandwidth before the boost amount.
    chain.setParameter (12, 0.3f);
    chain.setParameter (13, 0.6f);
    EXPECT_EQ (chain.state().eqp.highBoostControl, 0.3f);
    EXPECT_EQ (chain.state().eqp.bandwidthControl, 0.6f);

    // One past the last index and one before the first: both writes must be dropped, and the last
    // real parameter still reads 0.
    chain.setParameter (17, 0.5f);
    chain.setParameter (-1, 0.5f);
    EXPECT_EQ (chain.getParameter (16), 0.0f);

    // A switch sets the section active and its target, and starts no fade.
    chain.setParameter (0, 1.0f);
    EXPECT_TRUE (chain.state().midrangeActive);
    EXPECT_EQ (chain.state().midrangeFade.target, 1.0);
    EXPECT_FALSE (chain.state().midrangeFade.ramping);
    chain.setParameter (0, 0.0f);
    // Switching off moves only the target. The section has to stay active, since a later fade
    // needs it still running.
    EXPECT_TRUE (chain.state().midrangeActive);
    EXPECT_EQ (chain.state().midrangeFade.target, 0.0);
}

TEST (ProcessingChain, AllSectionsOffPassTheInput)
{
    const auto input = noise (4096, 0.5f, 1);

    // At the host rate: untouched.
    auto hostRate = preparedChain (96000.0f, allOff);
    EXPECT_EQ (processedMono (*hostRate, input), input);

    // Oversampled: branch A of the interpolator at the host rate, six first-order allpass stages.
    auto oversampled = preparedChain (44100.0f, allOff);
    const auto output = processedMono (*oversampled, input);
    std::array<double, 6> previousIn {}, previousOut {};

    for (std::size_t n = 0; n < input.size(); ++n)
    {
        auto x = static_cast<double> (input[n]);

        for (std::size_t stage = 0; stage < 6; ++stage)
        {
            // First-order allpass, y[n] = c * (x[n] - y[n-1]) + x[n-1]: it changes phase but not
            // level, which is why the output differs from the input although no section is on.
            const double y = HalfBandInterpolator::branchACoefficients[stage] * (x - previousOut[stage]) + previousIn[stage];
            // Store x before it is replaced by y, because y is the next stage's input.
            previousIn[stage] = x;
            previousOut[stage] = y;
            x = y;
        }

        ASSERT_NEAR (output[n], x, 1e-6) << n;
    }
}

TEST (ProcessingChain, SectionStartsFullyOnAfterReset)
{
    auto chain = preparedChain (96000.0f, allOn);
    EXPECT_TRUE (chain->state().midrangeActive && chain->state().programActive && chain->state().saturationActive);

    for (const auto* fade : { &chain->state().midrangeFade, &chain->state().programFade, &chain->state().saturationFade })
    {
        EXPECT_EQ (fade->mix, 1.0);
        EXPECT_FALSE (fade->pending);
    }

    processedMono (*chain, noise (64, 0.1f, 2));
    EXPECT_FALSE (chain->state().midrangeFade.ramping);
    EXPECT_EQ (chain->state().midrangeFade.mix, 1.0);
}

TEST (ProcessingChain, SwitchOffFadesOutThenStopsTheSection)
{
    ChainValues values = allOff;
    values[0] = 1.0f;
    auto chain = preparedChain (96000.0f, values);
    processedMono (*chain, noise (512, 0.3f, 3));

    // The setter only changes the target; updateMidrangeSection is the call that starts the fade
    // towards it.
    chain->setParameter (0, 0.0f);
    chain->updateMidrangeSection();
    const int length = chain->state().midrangeFade.rampLength;
    // 96000 / 20 = 2400, which has to be less than the 3000-sample block below for the fade to end
    // inside it.
    ASSERT_EQ (length, 2400);

    // The fade completes mid-block; the section is still run, its output exactly dry, until the block ends.
    const auto input = noise (3000, 0.3f, 4);
    const auto output = processedMono (*chain, input);

    EXPECT_NE (output[100], input[100]);

    // The mix moves before it is applied, so the 2400th step lands on 0 at index 2399 and that
    // sample is already dry.
    for (std::size_t n = static_cast<std::size_t> (length) - 1; n < input.size(); ++n)
        ASSERT_EQ (output[n], input[n]) << n;

    EXPECT_FALSE (chain->state().midrangeFade.ramping);
    EXPECT_FALSE (chain->state().midrangeActive);

    const auto later = noise (256, 0.3f, 5);
    EXPECT_EQ (processedMono (*chain, later), later);
}

TEST (ProcessingChain, SwitchOnWithoutUpdateIsWetAtOnce)
{
    // A section that faded out, switched on again without its update call: active at once and,
    // with no fade running, fully wet with the bands as they were.
    ChainValues on = allOff;
    on[0] = 1.0f;
    auto chain = preparedChain (96000.0f, on);
    processedMono (*chain, noise (512, 0.3f, 6));
    chain->setParameter (0, 0.0f);
    chain->updateMidrangeSection();
    processedMono (*chain, noise (3000, 0.3f, 7));
    ASSERT_FALSE (chain->state().midrangeActive);

    chain->setParameter (0, 1.0f);
    // Copies, not references, taken before the chain runs again: they carry the coefficients and
    // filter memory the chain is about to start from. Taken after the block they would be too far
    // advanced.
    auto low = chain->state().meqLow;
    auto mid = chain->state().meqMid;
    auto high = chain->state().meqHigh;
    const auto input = noise (1000, 0.3f, 8);
    const auto output = processedMono (*chain, input);

    for (std::size_t n = 0; n < input.size(); ++n)
    {
        // The same order of double operations as the chain, input factor, then low, mid and high,
        // with one rounding to float at the end; that makes exact equality possible.
        double wet = TarvikPtc::midrangeInputFactor * static_cast<double> (input[n]);
        low.processMonoSample (&wet);
        mid.processMonoSample (&wet);
        high.processMonoSample (&wet);
        ASSERT_EQ (output[n], static_cast<float> (wet)) << n;
    }
}

TEST (ProcessingChain, SwitchOnWithUpdateRestartsAndFadesIn)
{
    auto chain = preparedChain (96000.0f, allOff);
    processedMono (*chain, noise (512, 0.3f, 9));
    chain->setParameter (0, 1.0f);
    chain->updateMidrangeSection();
    // The update call clears the band's memory, so the section starts from rest instead of
    // carrying on with old signal.
    EXPECT_EQ (chain->state().meqLow.history, SZBase2x::History {});

    processedMono (*chain, std::vector<float> (100, 0.0f));
    EXPECT_TRUE (chain->state().midrangeFade.ramping);
    // One step per sample across block borders: 100 of 2400 gives a mix of about 0.0417, and the
    // 2300 that follow complete the fade.
    EXPECT_EQ (chain->state().midrangeFade.counter, 100);
    EXPECT_NEAR (chain->state().midrangeFade.mix, 100.0 / 2400.0, 1e-12);

    processedMono (*chain, std::vector<float> (2300, 0.0f));
    EXPECT_FALSE (chain->state().midrangeFade.ramping);
    EXPECT_EQ (chain->state().midrangeFade.mix, 1.0);
}

// Summed steps of 1/length need not land on the target; every fade must still finish.
TEST (ProcessingChain, EveryFadeFinishesAtItsLength)
{
    // Ten additions of 0.1, for example, give 0.9999999999999999 in double, so a fade that waited
    // for equality with 1 would never end. The exact match below needs the last step to set the
    // mix to its target.
    for (int length = 1; length <= 9000; ++length)
    {
        for (const double target : { 0.0, 1.0 })
        {
            SectionFade fade;
            fade.setLength (length);
            fade.mix = 1.0 - target;
            fade.target = target;
            fade.beginFade();
            bool active = true;

            // The first argument marks the last sample of the block, the point where a finished
            // fade to 0 may clear the active flag.
            for (int n = 0; n < length; ++n)
                fade.advance (n == length - 1, active);

            ASSERT_FALSE (fade.ramping) << length;
            ASSERT_EQ (fade.mix, target) << length;
            ASSERT_EQ (active, target > 0.5) << length;
        }
    }
}

TEST (ProcessingChain, MonoEqualsTheLeftChannelOfStereo)
{
    for (const auto quality : { Quality::standard, Quality::high })
        for (const float rate : { 44100.0f, 96000.0f })
        {
            auto mono = preparedChain (rate, allOn, quality);
            auto stereo = preparedChain (rate, allOn, quality);
            auto left = noise (3000, 0.8f, 7);
            // The right channel carries different noise, so any of it leaking into the left would
            // break the equality.
            auto right = noise (3000, 0.8f, 8);
            // This has to come before the stereo call, which overwrites left with its own output.
            const auto monoOut = processedMono (*mono, left);
            stereo->processStereoBlock (left.data(), right.data(), static_cast<int> (left.size()));
            EXPECT_EQ (monoOut, left) << rate;
        }
}

// The reference: every vector realisation this processor can run sounds like the per-sample forms,
// in both plans.
TEST (ProcessingChain, RealisationsSoundTheSame)
{
    for (const auto quality : { Quality::standard, Quality::high })
        for (const auto realisation : vectorRealisations)
        {
            if (! canRun (realisation))
                continue;

            for (const float rate : { 44100.0f, 96000.0f })
            {
                auto vector = preparedChain (rate, allOn, quality);
                auto reference = preparedChain (rate, allOn, quality);
                vector->selectRealisation (realisation);
                reference->selectRealisation (Realisation::perSample);
                ASSERT_EQ (vector->realisation(), realisation);

                auto left = noise (6000, 0.8f, 9);
                auto right = noise (6000, 0.8f, 10);
                auto referenceLeft = left, referenceRight = right;
                vector->processStereoBlock (left.data(), right.data(), static_cast<int> (left.size()));
                reference->processStereoBlock (referenceLeft.data(), referenceRight.data(), static_cast<int> (left.size()));

                for (std::size_t n = 0; n < left.size(); ++n)
                {
                    // About eight float steps just above 1.0: the vector forms may round
                    // differently, so equality to the bit is not asked for.
                    ASSERT_NEAR (left[n], referenceLeft[n], 1e-6f) << rate << " Hz, frame " << n;
                    ASSERT_NEAR (right[n], referenceRight[n], 1e-6f) << rate << " Hz, frame " << n;
                }
            }
        }
}

TEST (ProcessingChain, SilenceInGivesExactZerosOut)
{
    for (const auto quality : { Quality::standard, Quality::high })
        for (const float rate : { 44100.0f, 96000.0f })
        {
            auto chain = preparedChain (rate, allOn, quality);
            std::vector<float> left (4096, 0.0f), right (4096, 0.0f);
            chain->processStereoBlock (left.data(), right.data(), 4096);

            for (std::size_t n = 0; n < left.size(); ++n)
            {
                ASSERT_EQ (left[n], 0.0f) << rate;
                ASSERT_EQ (right[n], 0.0f) << rate;
            }
        }
}

// Only the saturation stage on: a quiet sine comes out at the curve's slope, -0.476 dB.
TEST (ProcessingChain, QuietSignalThroughSaturationLosesTheCurveSlope)
{
    ChainValues values = allOff;
    values[16] = 1.0f;

    for (const float rate : { 44100.0f, 96000.0f })
    {
        auto chain = preparedChain (rate, values);

        // Adapts the block interface to the one-sample interface that the sine measurement calls.
        // The chain is held by reference so its state carries over between blocks of one sample.
        struct Runner
        {
            TarvikPtc& chain;
            float sampleRate;
            void processMonoSample (double* sample)
            {
                // Scaling by 0.001 keeps the sine where the curve is practically straight, and
                // dividing the result by the same factor leaves only the chain's gain.
                auto value = static_cast<float> (*sample * 0.001);
                chain.processMonoBlock (&value, 1);
                *sample = static_cast<double> (value) / 0.001;
            }
        } runner { *chain, rate };

        const double gain = test::measuredSineGain (runner, 1000.0, static_cast<int> (rate), static_cast<int> (rate));
        // 20 * log10 (0.94665) = -0.476. The emphasis adds nothing, as the de-emphasis takes it
        // back.
        EXPECT_NEAR (test::decibels (gain), -0.476, 0.005) << rate;
    }
}
} // namespace
} // namespace osk
