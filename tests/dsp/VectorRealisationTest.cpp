// The vector realisations against the per-sample forms: the half-band interpolator's runs (to the
// bit, or within rounding through the kernels) and the EQ cores' runs to the bit, the shelves' and
// high-pass's block forms against their recursions, the two instruction sets against each other to
// the bit, and the whole chain against the per-sample chain through fades, switch-ons, glides, hard
// drive and block sizes from 1 to 4096.
#include "support/Noise.h"
#include "support/PreparedChain.h"

#include "dsp/BlockForms.h"
#include "dsp/EmphasisFilter.h"
#include "dsp/HalfBandInterpolator.h"
#include "dsp/PultecEqp1a.h"
#include "dsp/TarvikHighPass.h"
#include "dsp/TarvikPtc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <utility>
#include <vector>

namespace osk
{
namespace
{
using test::ChainValues;
using test::noise;
using test::preparedChain;

constexpr ChainValues allOn { 1.0f, 0.25f, 0.6f, 0.4f, 0.5f, 0.75f, 0.3f, 1.0f, 0.3333333f, 0.4f, 0.2f, 0.5f, 0.6f, 0.3f, 0.5f, 0.2f, 1.0f };

std::vector<Realisation> runnableVectorRealisations()
{
    std::vector<Realisation> found;

    for (const auto realisation : vectorRealisations)
        if (canRun (realisation))
            found.push_back (realisation);

    return found;
}

// One float step at the level of a signal whose largest magnitude is `peak`.
double floatStepAt (float peak)
{
    return static_cast<double> (std::nextafter (peak, std::numeric_limits<float>::infinity()) - peak);
}
} // namespace

// Runs of frames on the even slots give what call after call gives, and leave the interpolator
// where call after call leaves it: to the bit without the kernels; through the kernels, whose
// allpass stages fuse their multiply-add, within rounding. Mono is the left of stereo to the bit.
TEST (VectorRealisation, HalfBandRunsEqualCallByCall)
{
    std::vector<const vector::Kernels*> kernels { nullptr };

    for (const auto realisation : runnableVectorRealisations())
        kernels.push_back (vector::kernelsFor (realisation));

    const auto left = noise (3000, 2.0, 1), right = noise (3000, 2.0, 2);

    for (const auto* kernel : kernels)
    {
        HalfBandInterpolator byCall, stereo, mono;
        std::vector<Lanes> frames (left.size()), second (left.size());
        std::vector<double> monoFrames (left), monoSecond (left.size());

        for (std::size_t n = 0; n < left.size(); ++n)
            frames[n] = Lanes::of (left[n], right[n]);

        // Runs of 1, 7 and the rest, so state crosses run boundaries.
        for (const auto& [start, length] : { std::pair<int, int> { 0, 1 }, { 1, 7 }, { 8, 2992 } })
        {
            if (kernel != nullptr)
            {
                stereo.processFrames (frames.data() + start, second.data() + start, length, *kernel);
                mono.processFrames (monoFrames.data() + start, monoSecond.data() + start, length, *kernel);
            }
            else
            {
                stereo.processFrames (frames.data() + start, second.data() + start, length);
                mono.processFrames (monoFrames.data() + start, monoSecond.data() + start, length);
            }
        }

        const double tolerance = kernel == nullptr ? 0.0 : 1e-14;

        for (std::size_t n = 0; n < left.size(); ++n)
        {
            const Lanes first = byCall.process (Lanes::of (left[n], right[n]));
            const Lanes zeroCall = byCall.process (Lanes {});
            ASSERT_NEAR (frames[n].left(), first.left(), tolerance) << n;
            ASSERT_NEAR (frames[n].right(), first.right(), tolerance) << n;
            ASSERT_NEAR (second[n].left(), zeroCall.left(), tolerance) << n;
            ASSERT_NEAR (second[n].right(), zeroCall.right(), tolerance) << n;
            ASSERT_EQ (monoFrames[n], frames[n].left()) << n;
            ASSERT_EQ (monoSecond[n], second[n].left()) << n;
        }

        for (std::size_t stage = 0; stage < HalfBandInterpolator::stagesPerBranch; ++stage)
        {
            for (std::size_t channel = 0; channel < 2; ++channel)
            {
                const auto value = [channel] (const ChannelPair& pair) { return channel == 0 ? pair.left : pair.right; };
                EXPECT_NEAR (value (stereo.branchA[stage].inputs[0]), value (byCall.branchA[stage].inputs[0]), tolerance) << stage;
                EXPECT_NEAR (value (stereo.branchB[stage].outputs[0]), value (byCall.branchB[stage].outputs[0]), tolerance) << stage;
            }

            EXPECT_EQ (stereo.branchA[stage].outputs[1], ChannelPair {}) << "the zero calls' slots stay silent";
            EXPECT_EQ (mono.branchA[stage].outputs[0].right, 0.0) << "mono leaves channel 1 alone";
        }
    }
}

// A single call leaves the odd slots busy: a run then takes the call-by-call path and still agrees.
TEST (VectorRealisation, HalfBandRunAfterASingleCallStillAgrees)
{
    HalfBandInterpolator run, byCall;
    run.process (0.5);
    byCall.process (0.5);
    std::vector<double> frames { 0.25, -0.75, 1.0 }, second (3);
    run.processFrames (frames.data(), second.data(), 3);

    for (std::size_t n = 0; n < frames.size(); ++n)
    {
        EXPECT_EQ (frames[n], byCall.process (n == 0 ? 0.25 : n == 1 ? -0.75 : 1.0));
        EXPECT_EQ (second[n], byCall.process (0.0));
    }
}

// The same with nothing after the interpolator, straight on the float buffers.
TEST (VectorRealisation, InterpolatorAloneAfterASingleCallStillAgrees)
{
    for (const auto realisation : runnableVectorRealisations())
    {
        HalfBandInterpolator alone, byCall;
        alone.process (0.5);
        byCall.process (0.5);
        std::vector<float> samples { 0.25f, -0.75f, 1.0f };
        const auto inputs = samples;
        alone.processAlone (samples.data(), nullptr, 3, *vector::kernelsFor (realisation));

        for (std::size_t n = 0; n < samples.size(); ++n)
        {
            EXPECT_EQ (samples[n], static_cast<float> (byCall.process (static_cast<double> (2.0f * inputs[n]))));
            byCall.process (0.0);
        }
    }
}

// The EQ cores' runs hold their history in locals: the same arithmetic as one sample at a time.
TEST (VectorRealisation, CoreRunsEqualOneSampleAtATime)
{
    PultecEqp1a byRun, bySample;

    for (auto* eqp : { &byRun, &bySample })
    {
        eqp->setSampleRate (88200.0f);
        eqp->lowBoostControl = 0.7f;
        eqp->highBoostControl = 0.6f;
        eqp->highAttenControl = 0.4f;
        eqp->updateCoefficients();
    }

    // The first update starts a glide of no change; both run through it sample by sample.
    const auto settle = noise (static_cast<std::size_t> (byRun.rampLength), 1.0, 10);

    for (const double x : settle)
    {
        byRun.process (Lanes::of (x, -x));
        bySample.process (Lanes::of (x, -x));
    }

    ASSERT_FALSE (byRun.isGliding());
    const auto left = noise (2000, 1.0, 3), right = noise (2000, 1.0, 4);

    for (std::size_t start = 0; start < left.size(); start += 500)
    {
        AnalogPrototypeCore<5>::Run<Lanes> stereo (byRun);

        for (std::size_t n = start; n < start + 500; ++n)
        {
            const Lanes expected = bySample.process (Lanes::of (left[n], right[n]));
            const Lanes got = stereo (Lanes::of (left[n], right[n]));
            ASSERT_EQ (got.left(), expected.left()) << n;
            ASSERT_EQ (got.right(), expected.right()) << n;
        }

        stereo.storeBack();
    }

    EXPECT_EQ (byRun.history, bySample.history);

    // Mono moves channel 0 alone.
    AnalogPrototypeCore<5>::Run<double> mono (byRun);
    const auto channel1Before = byRun.channelHistory (1);

    for (std::size_t n = 0; n < 100; ++n)
        ASSERT_EQ (mono (left[n]), bySample.process (left[n])) << n;

    mono.storeBack();
    EXPECT_EQ (byRun.channelHistory (0), bySample.channelHistory (0));
    EXPECT_EQ (byRun.channelHistory (1), channel1Before);
}

// What the block-form rows say, evaluated in long double here, against the per-sample recursions
// run in long double: the rows are the recursion regrouped, for every shelf and the high-pass at
// both frame lengths, from any history.
TEST (VectorRealisation, BlockFormsAreTheRecursionsRegrouped)
{
    const auto lane = [] (const blockform::Row& row, std::size_t k) { return static_cast<long double> (row.value[2 * k]); };

    for (const std::size_t factor : { std::size_t { 2 }, std::size_t { 4 } })
    {
        for (const bool highShelf : { false, true })
        {
            EmphasisFilter shelf;
            shelf.setSampleRate (176400.0f);
            shelf.highShelf = highShelf;
            shelf.frequency = highShelf ? 10000.0f : 100.0f;
            shelf.gainDb = highShelf ? 6.0f : 3.0f;
            shelf.updateCoefficients();

            for (const auto* c : { shelf.emphasisCoefficients.data(), shelf.deEmphasisCoefficients.data() })
            {
                const auto rows = blockform::biquadOf (c, factor);
                const auto x = noise (factor + 4, 1.0, 5);
                auto x1 = static_cast<long double> (x[0]), x2 = static_cast<long double> (x[1]);
                auto y1 = static_cast<long double> (x[2]), y2 = static_cast<long double> (x[3]);
                const long double history[] = { x1, x2, y1, y2 };

                for (std::size_t k = 0; k < factor; ++k)
                {
                    const auto input = static_cast<long double> (x[4 + k]);
                    const auto w = [c] (int i) { return static_cast<long double> (c[i]); };
                    const long double y = w (0) * input + w (1) * x1 + w (2) * x2 - w (3) * y1 - w (4) * y2;
                    x2 = x1;
                    x1 = input;
                    y2 = y1;
                    y1 = y;

                    long double block = lane (rows.previousInput[0], k) * history[0] + lane (rows.previousInput[1], k) * history[1]
                                        + lane (rows.previousOutput[0], k) * history[2] + lane (rows.previousOutput[1], k) * history[3];

                    for (std::size_t j = 0; j < factor; ++j)
                        block += lane (rows.input[j], k) * static_cast<long double> (x[4 + j]);

                    EXPECT_NEAR (static_cast<double> (block), static_cast<double> (y), 1e-13) << factor << " " << highShelf << " " << k;
                }
            }
        }

        TarvikHighPass highPass;
        highPass.setSampleRate (factor == 4 ? 176400.0f : 192000.0f);
        highPass.setCutoff (10.0f);
        const auto rows = blockform::highPassOf (highPass.g, highPass.G, factor);
        const auto x = noise (factor + 1, 1.0, 6);
        auto s = static_cast<long double> (x[0]);
        const long double s0 = s;
        long double nextState = lane (rows.nextFromState, 0) * s0;

        for (std::size_t k = 0; k < factor; ++k)
        {
            const auto input = static_cast<long double> (x[1 + k]);
            const auto g = static_cast<long double> (highPass.g), G = static_cast<long double> (highPass.G);
            const long double lowPass = (g * input + s) * G;
            s = (input - lowPass) * g + lowPass;

            long double block = lane (rows.state, k) * s0;

            for (std::size_t j = 0; j < factor; ++j)
                block += lane (rows.input[j], k) * static_cast<long double> (x[1 + j]);

            nextState += lane (rows.nextFromInput[k], 0) * input;
            EXPECT_NEAR (static_cast<double> (block), static_cast<double> (input - lowPass), 1e-13) << factor << " " << k;
        }

        EXPECT_NEAR (static_cast<double> (nextState), static_cast<double> (s), 1e-13) << factor;
    }
}

// The instruction sets do the same arithmetic in every lane: the same chain output to the bit. (On
// x86-64 AVX2 against AVX-512; NEON meets them through the Standard plan's hashes, in the core tests.)
TEST (VectorRealisation, InstructionSetsAgreeToTheBit)
{
    const auto runnable = runnableVectorRealisations();

    if (runnable.size() < 2)
        GTEST_SKIP() << "this processor runs only one vector realisation";

    for (const auto quality : { Quality::standard, Quality::high })
        for (const float rate : { 44100.0f, 96000.0f })
        {
            const auto source = noise (5000, 6.0, 7);
            const std::vector<float> sourceLeft (source.begin(), source.end()), sourceRight (source.rbegin(), source.rend());
            std::vector<std::pair<std::vector<float>, std::vector<float>>> outputs;

            for (const auto realisation : runnable)
            {
                auto chain = preparedChain (rate, allOn, quality);
                chain->selectRealisation (realisation);
                auto left = sourceLeft, right = sourceRight;
                chain->processStereoBlock (left.data(), right.data(), static_cast<int> (left.size()));
                outputs.emplace_back (std::move (left), std::move (right));
            }

            for (std::size_t r = 1; r < runnable.size(); ++r)
                EXPECT_TRUE (outputs[r] == outputs[0]) << nameOf (runnable[r]) << " against " << nameOf (runnable[0]) << ", " << rate
                                                       << (quality == Quality::high ? " Hz, High" : " Hz");
        }
}

namespace
{
// A chain under a script of automation: section switches (fade-outs, switch-ons that restart and
// fade in), smoothed control moves (glides), input from whisper to far into the curve's clamp, and
// blocks of every length from 1 to 4096.
class ScriptedChain
{
public:
    ScriptedChain (float rate, Realisation realisation, bool modesForOversampling, bool saturation, Quality quality)
        : chain (preparedChain (rate, saturation ? allOn : withoutSaturation(), quality)), switchesSaturation (saturation)
    {
        chain->selectRealisation (realisation);

        if (! modesForOversampling)
            return;

        chain->selectOversamplingRealisation (fastestRealisation());
    }

    // Event k of the script, the same for every chain.
    void apply (int event, std::mt19937& random)
    {
        std::uniform_real_distribution<float> unit { 0.0f, 1.0f };

        switch (event % 4)
        {
            case 0: // a section switch
            {
                const int which = static_cast<int> (random() % (switchesSaturation ? 3 : 2));
                const int index = which == 0 ? chainMeqOn : which == 1 ? chainEqpOn : chainSaturationOn;
                const bool on = chain->getParameter (index) <= 0.0f;
                chain->setParameter (index, on ? 1.0f : 0.0f);
                which == 0 ? chain->updateMidrangeSection() : which == 1 ? chain->updateProgramSection() : chain->updateSaturationSection();
                break;
            }
            default: // a smoothed control move: the value and the band's update, no fade
            {
                const int index = 1 + static_cast<int> (random() % 15);

                if (index == chainEqpOn)
                    break;

                chain->setParameter (index, unit (random));

                chain->updateCoefficientsOf (chainParameterTable[static_cast<std::size_t> (index)].filter);
            }
        }
    }

    static ChainValues withoutSaturation()
    {
        ChainValues values = allOn;
        values[chainSaturationOn] = 0.0f;
        return values;
    }

    std::unique_ptr<TarvikPtc> chain;
    bool switchesSaturation;
};

struct Difference
{
    double largest = 0.0; // absolute
    double steps = 0.0;   // in float steps at the level of the block's output
    std::size_t samples = 0;
};

// The chains run the same script side by side on the same input.
Difference scriptedDifference (float rate, bool stereo, Realisation realisation, unsigned seed, bool saturation = true,
                               Quality quality = Quality::standard)
{
    ScriptedChain tested (rate, realisation, true, saturation, quality), reference (rate, Realisation::perSample, true, saturation, quality);
    std::mt19937 random { seed }, testedScript { seed + 1 }, referenceScript { seed + 1 };
    const int blockSizes[] = { 1, 2, 7, 63, 64, 65, 127, 128, 129, 300, 511, 1024, 4096 };
    Difference difference;

    for (int event = 0; event < 120; ++event)
    {
        tested.apply (event, testedScript);
        reference.apply (event, referenceScript);

        const int length = blockSizes[random() % std::size (blockSizes)];
        const double amplitude = std::pow (10.0, std::uniform_real_distribution<double> { -3.0, 1.5 } (random)); // up to 30: deep in the clamp
        const auto left = noise (static_cast<std::size_t> (length), amplitude, static_cast<unsigned> (random()));
        const auto right = noise (static_cast<std::size_t> (length), amplitude, static_cast<unsigned> (random()));
        std::vector<float> l1 (left.begin(), left.end()), r1 (right.begin(), right.end());
        auto l2 = l1, r2 = r1;

        if (stereo)
        {
            tested.chain->processStereoBlock (l1.data(), r1.data(), length);
            reference.chain->processStereoBlock (l2.data(), r2.data(), length);
        }
        else
        {
            tested.chain->processMonoBlock (l1.data(), length);
            reference.chain->processMonoBlock (l2.data(), length);
            r1 = r2;
        }

        float peak = 0.0f;

        for (std::size_t n = 0; n < l2.size(); ++n)
            peak = std::max ({ peak, std::abs (l2[n]), std::abs (r2[n]) });

        for (std::size_t n = 0; n < l1.size(); ++n)
        {
            for (const auto& [a, b] : { std::pair<float, float> { l1[n], l2[n] }, { r1[n], r2[n] } })
            {
                EXPECT_TRUE (std::isfinite (a));
                const double absolute = std::abs (static_cast<double> (a) - static_cast<double> (b));
                difference.largest = std::max (difference.largest, absolute);

                if (peak > 0.0f)
                    difference.steps = std::max (difference.steps, absolute / floatStepAt (peak));
            }
        }

        difference.samples += l1.size() * (stereo ? 2 : 1);
    }

    return difference;
}
} // namespace

// The new path against the per-sample path (with the oversampling filters as modes in both, so
// what is compared is the regrouping, the block forms and the kernels): within one float step at
// the level of the signal, in both plans. The largest difference is recorded as a test property.
TEST (VectorRealisation, ChainSoundsLikeThePerSampleChainThroughAScript)
{
    Difference worst;

    for (const auto quality : { Quality::standard, Quality::high })
        for (const auto realisation : runnableVectorRealisations())
            for (const float rate : { 44100.0f, 96000.0f, 192000.0f })
                for (const bool stereo : { true, false })
                    for (const unsigned seed : { 11u, 12u })
                    {
                        const auto difference = scriptedDifference (rate, stereo, realisation, seed, true, quality);
                        worst.largest = std::max (worst.largest, difference.largest);
                        worst.steps = std::max (worst.steps, difference.steps);
                        worst.samples += difference.samples;
                        EXPECT_LE (difference.steps, 1.0) << rate << " Hz, " << (stereo ? "stereo" : "mono") << ", seed " << seed
                                                          << (quality == Quality::high ? ", High" : "");
                    }

    std::ostringstream largest, steps;
    largest << std::scientific << std::setprecision (3) << worst.largest;
    steps << std::setprecision (3) << worst.steps;
    RecordProperty ("largestDifference", largest.str());
    RecordProperty ("largestFloatStepsAtLevel", steps.str());
    RecordProperty ("samplesCompared", std::to_string (worst.samples));
}

// Without the saturation stage the vector realisations do the per-sample arithmetic, regrouped,
// apart from the interpolator's fused multiply-adds, which stay far below a float step: through
// the same script the outputs are the same floats.
TEST (VectorRealisation, EqualisersAloneSoundExactlyLikeThePerSampleChain)
{
    for (const auto realisation : runnableVectorRealisations())
        for (const float rate : { 44100.0f, 96000.0f })
            for (const bool stereo : { true, false })
                EXPECT_EQ (scriptedDifference (rate, stereo, realisation, 13u, false).largest, 0.0)
                    << rate << " Hz, " << (stereo ? "stereo" : "mono");
}

// With every section off only the interpolator runs, straight on the buffers: the per-sample
// chain's output within rounding, and mono the left of stereo to the bit, over blocks of any length.
TEST (VectorRealisation, EverySectionOffIsTheInterpolatorAlone)
{
    ChainValues off = allOn;
    off[chainMeqOn] = off[chainEqpOn] = off[chainSaturationOn] = 0.0f;

    for (const auto realisation : runnableVectorRealisations())
    {
        auto stereo = preparedChain (44100.0f, off), mono = preparedChain (44100.0f, off), reference = preparedChain (44100.0f, off);
        stereo->selectRealisation (realisation);
        mono->selectRealisation (realisation);
        reference->selectRealisation (Realisation::perSample);
        const auto source = noise (5000, 1.0, 14);
        std::vector<float> left (source.begin(), source.end()), right (source.rbegin(), source.rend());
        auto referenceLeft = left, referenceRight = right, monoLeft = left;

        for (int start = 0, length = 1; start < static_cast<int> (left.size()); start += length, length = length * 3 + 1)
        {
            const int count = std::min (length, static_cast<int> (left.size()) - start);
            stereo->processStereoBlock (left.data() + start, right.data() + start, count);
            mono->processMonoBlock (monoLeft.data() + start, count);
            reference->processStereoBlock (referenceLeft.data() + start, referenceRight.data() + start, count);
        }

        EXPECT_EQ (monoLeft, left);

        for (std::size_t n = 0; n < left.size(); ++n)
        {
            ASSERT_NEAR (left[n], referenceLeft[n], floatStepAt (1.0f)) << n;
            ASSERT_NEAR (right[n], referenceRight[n], floatStepAt (1.0f)) << n;
        }
    }
}

// Mono is the left channel of stereo to the bit in the vector realisations too.
TEST (VectorRealisation, MonoEqualsTheLeftChannelOfStereo)
{
    for (const auto realisation : runnableVectorRealisations())
        for (const float rate : { 44100.0f, 96000.0f })
        {
            auto mono = preparedChain (rate, allOn);
            auto stereo = preparedChain (rate, allOn);
            mono->selectRealisation (realisation);
            stereo->selectRealisation (realisation);
            const auto source = noise (3000, 8.0, 9);
            std::vector<float> left (source.begin(), source.end()), right (source.rbegin(), source.rend());
            auto monoOut = left;
            mono->processMonoBlock (monoOut.data(), static_cast<int> (monoOut.size()));
            stereo->processStereoBlock (left.data(), right.data(), static_cast<int> (left.size()));
            EXPECT_EQ (monoOut, left) << rate;
        }
}
} // namespace osk
