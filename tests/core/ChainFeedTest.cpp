// The parameter feed between the processor and the chain: eight-block amount glides, selectors and
// switches within the block, and no coefficient or section update in a block where nothing changed.
#include "core/OSK_QX3AudioProcessor.h"

#include <gtest/gtest.h>

#include <random>

namespace osk
{
namespace
{
class ChainFeedTest : public ::testing::Test
{
protected:
    void prepare (double rate = 44100.0)
    {
        processor.setPlayConfigDetails (2, 2, rate, 512);
        processor.prepareToPlay (rate, 512);
    }

    void set (int index, float value)
    {
        processor.setParameter (index, value);
    }

    // A block of noise, so that every filter carries history.
    juce::AudioBuffer<float> noiseBlock (int numSamples)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        std::uniform_real_distribution<float> noise { -0.25f, 0.25f };

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (channel, i, noise (random));

        return buffer;
    }

    void processBlock (int numSamples)
    {
        auto buffer = noiseBlock (numSamples);
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    const TarvikPtc& chain() const { return processor.getChain(); }

    OSK_QX3AudioProcessor processor;
    std::mt19937 random { 13 };
};

TEST_F (ChainFeedTest, PrepareAppliesEveryValueAtOnce)
{
    set (meqMidDipIndex, 0.6f);
    set (eqpHighBoostIndex, 0.3f);
    set (eqpHighBoostBandwidthIndex, 0.9f);
    set (eqpOnIndex, 0.0f);
    set (saturationOnIndex, 1.0f);
    prepare();

    EXPECT_EQ (chain().state().meqMid.amountControl, 0.6f);
    EXPECT_EQ (chain().getParameter (12), 0.3f);
    EXPECT_EQ (chain().state().eqp.highBoostControl, 0.3f);
    EXPECT_EQ (chain().getParameter (13), 0.9f);
    EXPECT_EQ (chain().state().eqp.bandwidthControl, 0.9f);

    EXPECT_TRUE (chain().state().midrangeActive);
    EXPECT_EQ (chain().state().midrangeFade.mix, 1.0);
    EXPECT_FALSE (chain().state().programActive);
    EXPECT_EQ (chain().state().programFade.mix, 0.0);
    EXPECT_TRUE (chain().state().saturationActive);
    EXPECT_EQ (chain().state().saturationFade.mix, 1.0);
}

TEST_F (ChainFeedTest, AmountsGlideInEightBlockSteps)
{
    prepare();
    set (meqMidDipIndex, 1.0f);

    for (int block = 1; block <= 10; ++block)
    {
        processBlock (block == 3 ? 7 : 64); // whatever the block size
        const float expected = 0.125f * static_cast<float> (std::min (block, 8));
        EXPECT_EQ (chain().state().meqMid.amountControl, expected) << block;
        EXPECT_EQ (chain().getParameter (4), expected) << block;
    }

    // Bandwidth feeds the fifth program control, not the boost amount after it.
    set (eqpHighBoostBandwidthIndex, 0.1f);

    for (int block = 0; block < 8; ++block)
        processBlock (32);

    EXPECT_NEAR (chain().state().eqp.bandwidthControl, 0.1f, 1e-6f);
    EXPECT_EQ (chain().state().eqp.highBoostControl, 0.0f);
}

// A glide restarts only in a band whose selector or amount changed; the others keep running
// their finished filters.
TEST_F (ChainFeedTest, SelectorChangeRecomputesOnlyItsBand)
{
    prepare();
    processBlock (512);

    for (const auto* section : { static_cast<const SZBase2x*> (&chain().state().meqLow), static_cast<const SZBase2x*> (&chain().state().meqMid),
                                 static_cast<const SZBase2x*> (&chain().state().meqHigh) })
        ASSERT_EQ (section->rampCounter, section->rampLength);

    ASSERT_EQ (chain().state().eqp.rampCounter, chain().state().eqp.rampLength);

    set (meqLowFreqIndex, 0.5f);
    processBlock (16); // 32 steps at the EQ rate, fewer than a glide

    EXPECT_EQ (chain().state().meqLow.frequencyControl, 0.5f);
    EXPECT_EQ (chain().state().meqLow.rampCounter, 32);
    EXPECT_EQ (chain().state().meqMid.rampCounter, chain().state().meqMid.rampLength);
    EXPECT_EQ (chain().state().meqHigh.rampCounter, chain().state().meqHigh.rampLength);
    EXPECT_EQ (chain().state().eqp.rampCounter, chain().state().eqp.rampLength);

    set (eqpHighAttenFreqIndex, 1.0f);
    processBlock (16);
    EXPECT_EQ (chain().state().eqp.highAttenFrequencyControl, 1.0f);
    EXPECT_EQ (chain().state().eqp.rampCounter, 32);
}

// With no change, splitting the stream into blocks must not matter: any section update (filters
// restarted, shelves re-initialised) or coefficient update would show in the output.
TEST_F (ChainFeedTest, BlockWithoutChangesUpdatesNothing)
{
    set (saturationOnIndex, 1.0f);
    set (meqLowPeakIndex, 0.7f);
    set (eqpLowBoostIndex, 0.4f);
    const auto input = noiseBlock (2048);

    auto whole = input;
    juce::MidiBuffer midi;
    prepare();
    processor.processBlock (whole, midi);

    prepare();
    juce::AudioBuffer<float> pieces (2, 2048);

    for (int start = 0; start < 2048; start += 256)
    {
        juce::AudioBuffer<float> block (2, 256);

        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, input, channel, start, 256);

        processor.processBlock (block, midi);

        for (int channel = 0; channel < 2; ++channel)
            pieces.copyFrom (channel, start, block, channel, 0, 256);

        for (const auto* section : { static_cast<const SZBase2x*> (&chain().state().meqLow), static_cast<const SZBase2x*> (&chain().state().meqMid) })
            EXPECT_EQ (section->rampCounter, section->rampLength) << start;

        EXPECT_FALSE (chain().state().saturationFade.ramping);
    }

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 2048; ++i)
            ASSERT_EQ (pieces.getSample (channel, i), whole.getSample (channel, i)) << i;
}

TEST_F (ChainFeedTest, SwitchesActWithinTheBlock)
{
    prepare (96000.0);
    processBlock (64);

    set (meqOnIndex, 0.0f);
    processBlock (64);
    EXPECT_EQ (chain().state().midrangeFade.target, 0.0);
    EXPECT_TRUE (chain().state().midrangeFade.ramping);
    EXPECT_EQ (chain().state().midrangeFade.counter, 64);

    set (saturationOnIndex, 1.0f);
    processBlock (64);
    EXPECT_TRUE (chain().state().saturationActive);
    EXPECT_NEAR (chain().state().saturationFade.mix, 64.0 / 2400.0, 1e-12);
}
} // namespace
} // namespace osk
