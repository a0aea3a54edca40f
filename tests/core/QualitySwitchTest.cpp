// The processing plan changing while audio plays: the output fades out on the old plan, the plan
// changes in the silence and the output fades back in, with no sample step larger than the signal's
// own, no allocation on the audio thread and the latency the host was told; offline renders run
// High when asked to.
#include "core/OSK_QX3AudioProcessor.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace osk
{
namespace
{
constexpr int blockSize = 256;

class QualitySwitch : public ::testing::Test
{
protected:
    void prepare (double sampleRate)
    {
        for (const auto& [index, value] : { std::pair { meqOnIndex, 1.0f }, { meqLowPeakIndex, 0.9f }, { eqpOnIndex, 1.0f }, { eqpHighBoostIndex, 1.0f },
                                            { eqpHighBoostFreqIndex, 1.0f }, { saturationOnIndex, 1.0f }, { inputVolIndex, 0.8f } })
            processor.setParameter (index, value);

        rate = sampleRate;
        processor.setPlayConfigDetails (2, 2, rate, blockSize);
        processor.prepareToPlay (rate, blockSize);
    }

    // Blocks of a 3 kHz tone; the largest step between neighbouring output samples of channel 0.
    double play (int numBlocks)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        double largestStep = 0.0;

        for (int block = 0; block < numBlocks; ++block)
        {
            for (int i = 0; i < blockSize; ++i, ++frame)
                for (int channel = 0; channel < 2; ++channel)
                    buffer.setSample (channel, i, 0.3f * static_cast<float> (std::sin (2.0 * 3.141592653589793 * 3000.0 * static_cast<double> (frame) / rate)));

            processor.processBlock (buffer, midi);

            for (int i = 0; i < blockSize; ++i)
            {
                const auto sample = static_cast<double> (buffer.getSample (0, i));
                EXPECT_TRUE (std::isfinite (sample));
                largestStep = std::max (largestStep, std::abs (sample - previous));
                previous = sample;
            }
        }

        return largestStep;
    }

    OSK_QX3AudioProcessor processor;
    double rate = 44100.0;
    long frame = 0;
    double previous = 0.0;
};

TEST_F (QualitySwitch, ChangingThePlanWhilePlayingFadesWithoutAStepOrAnAllocation)
{
    for (const double sampleRate : { 44100.0, 96000.0, 192000.0 })
    {
        prepare (sampleRate);
        const int latency = processor.getLatencySamples();
        const int settle = static_cast<int> (sampleRate / blockSize / 4); // a quarter of a second
        const double standardStep = play (settle);

        processor.setQuality (Quality::high);
        test::AllocationsDuring toHigh;
        const double switchingUp = play (settle);
        EXPECT_EQ (toHigh.count(), 0u) << sampleRate;
        EXPECT_EQ (processor.runningQuality(), Quality::high) << sampleRate;
        const double highStep = play (settle);

        processor.setQuality (Quality::standard);
        test::AllocationsDuring toStandard;
        const double switchingDown = play (settle);
        EXPECT_EQ (toStandard.count(), 0u) << sampleRate;
        EXPECT_EQ (processor.runningQuality(), Quality::standard) << sampleRate;

        const double ownStep = std::max (standardStep, highStep);
        EXPECT_LE (switchingUp, ownStep) << sampleRate;
        EXPECT_LE (switchingDown, ownStep) << sampleRate;
        EXPECT_EQ (processor.getLatencySamples(), latency) << sampleRate;
    }
}

TEST_F (QualitySwitch, OfflineRendersRunHighOnlyWhenAsked)
{
    processor.setNonRealtime (true);
    prepare (48000.0);
    EXPECT_EQ (processor.runningQuality(), Quality::standard);

    processor.setHighWhenOffline (true);
    play (40);
    EXPECT_EQ (processor.runningQuality(), Quality::high);
    EXPECT_EQ (processor.getQuality(), Quality::standard); // the user's choice stays

    // The host stopping or starting a render changes the plan at once (within the block, where a
    // fade would take three): a render's first samples are never faded.
    processor.setNonRealtime (false);
    play (1);
    EXPECT_EQ (processor.runningQuality(), Quality::standard);
    processor.setNonRealtime (true);
    play (1);
    EXPECT_EQ (processor.runningQuality(), Quality::high);

    // A render prepared offline starts in High.
    prepare (48000.0);
    EXPECT_EQ (processor.runningQuality(), Quality::high);
}
} // namespace
} // namespace osk
