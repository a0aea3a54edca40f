// The processor's block path, parameter storage, ramps and programs, run in-process.
#include "core/OSK_QX3AudioProcessor.h"
#include "support/PolarityFade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace osk
{
namespace
{
// Drives a processor in-process and checks its output samples, gain ramps, stored parameters,
// programs and bus layouts. The tests on this fixture share one pattern: set parameters, prepare,
// process blocks in place, then compare with a copy of the input or a computed gain. The order
// matters: a value set before prepare is where its ramp rests, while a value set afterwards makes
// the ramp move during the next processed samples. GoogleTest builds a new fixture for each test,
// so parameters and filter state carry over between the steps of one test but not between tests.
// The sanitising test stands outside the fixture because it compares two processors.
class ProcessorTest : public ::testing::Test
{
protected:
    // These tests look at the processor's own gains: the EQ sections are switched off, so the chain
    // passes its input (at the host rate untouched, oversampled through the interpolator's allpass).
    void prepare (int inputs, int outputs, double sampleRate = 44100.0, int blockSize = 512)
    {
        // Both switches go in before prepareToPlay, so the chain starts with the sections already
        // off.
        set (meqOnIndex, 0.0f);
        set (eqpOnIndex, 0.0f);
        // The channel counts have to be set here because prepareToPlay receives just the rate and
        // the block size.
        processor.setPlayConfigDetails (inputs, outputs, sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    // Lets the oversampled plan's allpass settle on a constant input before a test moves a ramp.
    void settleOn (int channels, float value)
    {
        // 4096 samples outlast the 2048-sample gain ramp at 44100 Hz. The block is also longer
        // than the 512 samples announced by default, so the processor has to cope with oversized
        // blocks.
        auto buffer = constantBlock (channels, 4096, value);
        process (buffer);
    }

    // A block of `channels` channels with a distinct ramp per channel.
    static juce::AudioBuffer<float> testBlock (int channels, int numSamples)
    {
        // Channel 0 runs from -48/50 = -0.96 to 0.96 and repeats after 97 samples; channel 1 is
        // twice that, up to 1.92. Swapped channels or clipping at full scale would therefore show
        // up in a comparison.
        juce::AudioBuffer<float> buffer (channels, numSamples);

        for (int channel = 0; channel < channels; ++channel)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (channel, i, static_cast<float> ((i % 97) - 48) / 50.0f * static_cast<float> (channel + 1));

        return buffer;
    }

    static juce::AudioBuffer<float> constantBlock (int channels, int numSamples, float value)
    {
        juce::AudioBuffer<float> buffer (channels, numSamples);

        for (int channel = 0; channel < channels; ++channel)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), value, numSamples);

        return buffer;
    }

    void process (juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    void set (int index, float value)
    {
        processor.setParameter (index, value);
    }

    float get (int index)
    {
        return processor.getParameter (index);
    }

    static bool sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int channel)
    {
        // The comparison is exact, with no tolerance, and a NaN on either side counts as a
        // difference because NaN is unequal to itself. The second block must be at least as long
        // as the first.
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (a.getSample (channel, i) != b.getSample (channel, i))
                return false;

        return true;
    }

    OSK_QX3AudioProcessor processor;
};
} // namespace

TEST_F (ProcessorTest, PowerOffPassesStereoBitIdentical)
{
    prepare (2, 2);
    // Zero on this index means that processing is off. Volume and polarity are then moved so that
    // a gain path still running would change the samples.
    set (bypassIndex, 0.0f);
    set (inputVolIndex, 1.0f);
    set (phaseOnIndex, 1.0f);

    auto buffer = testBlock (2, 300);
    // processBlock overwrites its buffer, so the input has to be copied beforehand.
    const auto original = buffer;
    process (buffer);

    EXPECT_TRUE (sameSamples (buffer, original, 0));
    EXPECT_TRUE (sameSamples (buffer, original, 1));
}

TEST_F (ProcessorTest, PowerOffCopiesMonoInputToBothOutputs)
{
    prepare (1, 2);
    set (bypassIndex, 0.0f);

    // The buffer needs two channels for the output although there is one input. Channel 1 starts
    // with a different ramp, so finding channel 0's samples there proves that they were copied.
    auto buffer = testBlock (2, 300);
    const auto original = buffer;
    process (buffer);

    EXPECT_TRUE (sameSamples (buffer, original, 0));
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ (buffer.getSample (1, i), original.getSample (0, i));
}

TEST_F (ProcessorTest, NeutralSettingPassesTheChainOutputUnchanged)
{
    for (auto [inputs, outputs] : { std::pair { 2, 2 }, std::pair { 1, 2 }, std::pair { 1, 1 } })
    {
        // 96000 Hz keeps the EQ path at the host rate, with no interpolator in the way, so exact
        // equality can be asked for. The same processor is prepared again for each channel layout.
        prepare (inputs, outputs, 96000.0);
        auto buffer = testBlock (outputs, 700);
        const auto original = buffer;
        process (buffer);

        EXPECT_TRUE (sameSamples (buffer, original, 0)) << inputs << " in, " << outputs << " out";

        if (inputs == 2)
        {
            // Channel 1 carries a signal of its own just in the stereo input case; with a mono
            // input and two outputs it must repeat channel 0.
            EXPECT_TRUE (sameSamples (buffer, original, 1));
        }
        else if (outputs == 2)
        {
            for (int i = 0; i < 700; ++i)
                ASSERT_EQ (buffer.getSample (1, i), original.getSample (0, i));
        }
    }
}

TEST_F (ProcessorTest, MonoInStereoOutWritesTheProcessedMonoToBothChannels)
{
    prepare (1, 2);
    // Full output volume is a gain of 10, so the constant 0.5 must come out as 5. The change
    // follows prepare and starts a ramp, which the two settling blocks run out.
    set (outputVolIndex, 1.0f);
    settleOn (2, 0.5f);
    settleOn (2, 0.5f);

    auto buffer = constantBlock (2, 64, 0.5f);
    buffer.clear (1, 0, 64); // what a host leaves in an output without input is undefined
    process (buffer);

    for (int i = 0; i < 64; ++i)
    {
        ASSERT_NEAR (buffer.getSample (0, i), 5.0f, 1.0e-5f);
        ASSERT_EQ (buffer.getSample (1, i), buffer.getSample (0, i));
    }
}

TEST_F (ProcessorTest, PolarityFadesLinearlyThroughSilence)
{
    // The polarity ramp is half the gain ramp of the rate's band: 512 samples below 34050 Hz, 1024 at 44100 Hz.
    for (auto [rate, length] : { std::pair { 32000.0, 512 }, std::pair { 44100.0, 1024 } })
    {
        // The previous pass left polarity inverted. Resetting it before prepare lets the ramp rest
        // at +1 again, so that the next change starts a full fade.
        set (phaseOnIndex, 0.0f);
        prepare (2, 2, rate);
        settleOn (2, 1.0f);
        set (phaseOnIndex, 1.0f);

        // Twice the ramp length gives the fade in the first half and the settled, inverted signal
        // in the second.
        auto buffer = constantBlock (2, 2 * length, 1.0f);
        process (buffer);

        test::expectPolarityFadeOfOne (buffer, 0, length);
        // Exact equality is reasonable here: going from 1 to -1 in 512 or 1024 even steps moves by
        // 1/256 or 1/512, which single precision can add up without rounding.
        EXPECT_EQ (buffer.getSample (0, 2 * length - 1), -1.0f) << rate;
        EXPECT_EQ (buffer.getSample (1, length + 10), -1.0f) << rate;
    }
}

TEST_F (ProcessorTest, LevelsFollowTheLevelLawAfterTheirRamps)
{
    // One volume to move, its new value and the gain it must reach. The expected gains follow
    // 10^(2 * value - 1): 0.75 gives 10^0.5 = 3.162, 0 gives 0.1 and 0.5 gives 1.
    struct Case
    {
        int index;
        float value;
        float expectedGain;
    };

    for (const auto& c : { Case { inputVolIndex, 0.75f, 3.1622777f },
                           Case { inputVolIndex, 0.0f, 0.1f },
                           Case { outputVolIndex, 1.0f, 10.0f },
                           Case { outputVolIndex, 0.5625f, 1.3335214f } })
    {
        // At the host rate, where the chain with its sections off leaves the signal untouched.
        set (inputVolIndex, 0.5f);
        // Both volumes return to gain 1 before prepare, so the ramp under test starts from 1
        // whatever the previous case left behind.
        set (outputVolIndex, 0.5f);
        prepare (2, 2, 96000.0); // 4096-sample gain ramps
        set (c.index, c.value);

        auto ramp = constantBlock (2, 4096, 1.0f);
        process (ramp);
        // Sample 2047 is the 2048th of 4096 steps, hence halfway: towards 10 the gain is 1 + 9/2 =
        // 5.5. Towards 0.1 one step is about 2.2e-4 and the tolerance 1e-4, so a ramp that is one
        // sample early or late fails.
        EXPECT_NEAR (ramp.getSample (0, 2047), 1.0f + (c.expectedGain - 1.0f) / 2.0f, 1.0e-3f * c.expectedGain);

        auto settled = constantBlock (2, 16, 1.0f);
        process (settled);
        // The ramp is the sum of its 4096 single-precision steps, never snapped to the target.
        EXPECT_NEAR (settled.getSample (0, 0), c.expectedGain, 1.0e-4f * std::max (1.0f, c.expectedGain));
        // Both channels must have been given the same gain.
        EXPECT_EQ (settled.getSample (1, 15), settled.getSample (0, 15));
    }
}

TEST_F (ProcessorTest, AutoLevelCompensatesAnInputGainRamp)
{
    // At the host rate the chain is untouched, so the compensation holds sample by sample.
    prepare (2, 2, 96000.0);
    // Set after prepare, so the input gain really ramps from 1 to 10 while its compensation has to
    // follow. Halfway the gain is 5.5 and must be divided by 5.5; a separate linear ramp from 1 to
    // 0.1 would give 5.5 * 0.55 = 3.025 instead.
    set (saturationAutoLevelOnIndex, 1.0f);
    set (inputVolIndex, 1.0f);

    auto buffer = constantBlock (2, 8192, 0.25f);
    process (buffer);

    for (int i = 0; i < 8192; ++i)
        ASSERT_NEAR (buffer.getSample (0, i), 0.25f, 1.0e-6f) << i;

    // Oversampled, the allpass delays the gain ramp by about two samples; once it is over the level is back.
    set (inputVolIndex, 0.5f);
    // Preparing again with the volume back at 0.5 puts the ramps at rest on gain 1, now in the
    // oversampled plan.
    prepare (2, 2, 44100.0);
    settleOn (2, 0.25f);
    set (inputVolIndex, 1.0f);
    // These 4096 samples cover the 2048-sample ramp and leave as many again for the allpass to
    // settle.
    settleOn (2, 0.25f);
    auto settled = constantBlock (2, 64, 0.25f);
    process (settled);

    for (int i = 0; i < 64; ++i)
        ASSERT_NEAR (settled.getSample (0, i), 0.25f, 1.0e-6f) << i;
}

TEST_F (ProcessorTest, RampLengthsFollowTheSampleRateBands)
{
    // A host rate and the gain ramp length it must select. The pairs around 34050, 68000 and
    // 136000 Hz pin down each border; doubling the length there keeps a ramp between about 30 and
    // 60 ms over the rates listed.
    struct Case
    {
        double rate;
        int gainLength;
    };

    for (const auto& c : { Case { 22050.0, 1024 }, Case { 34049.0, 1024 }, Case { 34050.0, 2048 },
                           Case { 48000.0, 2048 }, Case { 67999.0, 2048 }, Case { 68000.0, 4096 },
                           Case { 96000.0, 4096 }, Case { 135999.0, 4096 }, Case { 136000.0, 8192 },
                           Case { 192000.0, 8192 } })
    {
        prepare (2, 2, c.rate);
        EXPECT_EQ (processor.getInputGainRamp().length, c.gainLength) << c.rate;
        EXPECT_EQ (processor.getAutoLevelRamp().length, c.gainLength) << c.rate;
        EXPECT_EQ (processor.getOutputGainRamp().length, c.gainLength) << c.rate;
        EXPECT_EQ (processor.getPolarityRamp().length, c.gainLength / 2) << c.rate;
        // Choosing a length must not start a ramp: after prepare it is already finished.
        EXPECT_TRUE (processor.getPolarityRamp().isFinished());
    }
}

TEST_F (ProcessorTest, PrepareStartsEveryRampAtRestOnTheCurrentValues)
{
    // All four values are set before prepare, so no ramp may run and the first output sample must
    // already have the final gain.
    set (inputVolIndex, 1.0f);
    set (saturationAutoLevelOnIndex, 1.0f);
    set (outputVolIndex, 0.0f);
    set (phaseOnIndex, 1.0f);
    prepare (2, 2, 96000.0);

    EXPECT_NEAR (processor.getInputGainRamp().current, 10.0f, 1.0e-5f);
    // The auto level ramp holds the input gain itself, not its reciprocal; the compensation comes
    // from dividing by it.
    EXPECT_EQ (processor.getAutoLevelRamp().current, processor.getInputGainRamp().current);
    EXPECT_NEAR (processor.getOutputGainRamp().current, 0.1f, 1.0e-7f);
    EXPECT_EQ (processor.getPolarityRamp().current, -1.0f);

    auto buffer = constantBlock (2, 8, 1.0f);
    process (buffer);
    // Input gain 10 and its compensation cancel, leaving 1 * 0.1 * -1 = -0.1.
    EXPECT_NEAR (buffer.getSample (0, 0), -0.1f, 1.0e-6f);
}

TEST_F (ProcessorTest, SetParameterStoresIntoCurrentValuesAndTheActiveSlot)
{
    set (meqMidDipIndex, 0.7f);
    EXPECT_EQ (processor.getCurrentValue (meqMidDipIndex), 0.7f);
    EXPECT_EQ (get (meqMidDipIndex), 0.7f);
    EXPECT_TRUE (processor.parametersChanged.load());

    auto& program = processor.getProgram (0);
    EXPECT_EQ (program.values[0][meqMidDipIndex].load(), 0.7f);
    // The other slot must keep its own value, since a change is written to the active slot alone.
    EXPECT_EQ (program.values[1][meqMidDipIndex].load(), 0.0f);

    // Changing the slot directly on the program reloads nothing; it just decides where the next
    // setParameter call stores its value.
    program.activeSlot = 1;
    set (meqMidDipIndex, 0.2f);
    EXPECT_EQ (program.values[1][meqMidDipIndex].load(), 0.2f);
    EXPECT_EQ (program.values[0][meqMidDipIndex].load(), 0.7f);
}

TEST_F (ProcessorTest, SetParameterOutsideTheTableChangesNothing)
{
    for (int index : { 22, -1, 1000 })
        set (index, 0.9f);

    // The change flag must stay down as well, otherwise a rejected index would still be announced
    // as a change.
    EXPECT_FALSE (processor.parametersChanged.load());
    for (int index = 0; index < numParameters; ++index)
        EXPECT_EQ (processor.getCurrentValue (index), parameterDefault (index));
}

TEST_F (ProcessorTest, ValuesOutsideTheRangeCannotMakeAudioNonFinite)
{
    prepare (2, 2);
    // Out-of-range values are corrected when stored: 50 is held at 1, NaN ends as 0.5, which is
    // gain 1, and minus infinity ends as 0. The valid 0.25 further down must be stored untouched.
    set (inputVolIndex, 50.0f);
    EXPECT_EQ (processor.getCurrentValue (inputVolIndex), 1.0f);
    set (outputVolIndex, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (processor.getCurrentValue (outputVolIndex), 0.5f);
    set (phaseOnIndex, -std::numeric_limits<float>::infinity());
    EXPECT_EQ (processor.getCurrentValue (phaseOnIndex), 0.0f);
    set (meqLowPeakIndex, 0.25f);
    EXPECT_EQ (processor.getCurrentValue (meqLowPeakIndex), 0.25f);

    auto buffer = constantBlock (2, 4096, 1.0f);
    process (buffer);
    for (int i = 0; i < 4096; ++i)
        ASSERT_TRUE (std::isfinite (buffer.getSample (0, i)));
    // The clamped input volume gives gain 10 and the output volume gives 1, so a constant 1 ends
    // at 10 once the 2048-sample ramp is over.
    EXPECT_NEAR (buffer.getSample (0, 4095), 10.0f, 1.0e-4f);
}

// Hostile input samples: NaN and infinities become silence, huge values are held at +-1e6, so the
// processor behaves exactly as if it had been given those samples, and nothing non-finite comes out,
// in either plan.
TEST (ProcessorInput, NonFiniteAndHugeSamplesAreSanitisedBeforeAnyFilterSeesThem)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();
    const std::vector<std::pair<float, float>> hostile { // given, as the processor must take it
        { nan, 0.0f }, { infinity, 0.0f }, { -infinity, 0.0f }, { 3.0e38f, 1.0e6f }, { -2.0e7f, -1.0e6f },
        { std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::denorm_min() } };

    for (const auto quality : { Quality::standard, Quality::high })
        for (const double rate : { 44100.0, 96000.0 })
        {
            for (const int channels : { 1, 2 })
            {
                // Two equally configured processors: one receives the hostile samples, the other
                // the values that should replace them. Since both run the same code, their outputs
                // can be compared exactly.
                OSK_QX3AudioProcessor given, reference;

                for (auto* processor : { &given, &reference })
                {
                    // The quality is chosen before prepareToPlay, so playback is prepared with it
                    // already selected.
                    processor->setQuality (quality);

                    // High boosts, drive and saturation keep the recursive filters busy, where a
                    // single NaN in the state would persist in every later sample.
                    for (const auto& [index, value] : { std::pair { saturationOnIndex, 1.0f }, { meqLowPeakIndex, 1.0f },
                                                       { eqpHighBoostIndex, 1.0f }, { eqpLowBoostIndex, 1.0f }, { inputVolIndex, 0.9f } })
                        processor->setParameter (index, value);

                    processor->setPlayConfigDetails (channels, channels, rate, 256);
                    processor->prepareToPlay (rate, 256);
                }

                // Hostile samples occur in the first four blocks; the last four carry plain music
                // and show whether anything lingers in the filter state.
                for (int block = 0; block < 8; ++block)
                {
                    juce::AudioBuffer<float> hostileBlock (channels, 256), cleanBlock (channels, 256);

                    for (int channel = 0; channel < channels; ++channel)
                    {
                        for (int i = 0; i < 256; ++i)
                        {
                            const float music = 0.3f * std::sin (0.05f * static_cast<float> (i + 256 * block + channel));
                            // Every 17th sample is replaced, one position earlier on channel 1: 3,
                            // 20, 37 on channel 0 and 2, 19, 36 on channel 1.
                            const bool isHostile = block < 4 && (i + channel) % 17 == 3;
                            // Because 17 mod 6 is 5, successive hostile positions step through all
                            // six table entries: in block 0, channel 0, samples 3, 20, 37 and 54
                            // take entries 3, 2, 1 and 0.
                            const auto& [bad, taken] = hostile[static_cast<std::size_t> (i + block) % hostile.size()];
                            hostileBlock.setSample (channel, i, isHostile ? bad : music);
                            cleanBlock.setSample (channel, i, isHostile ? taken : music);
                        }
                    }

                    juce::MidiBuffer midi;
                    given.processBlock (hostileBlock, midi);
                    reference.processBlock (cleanBlock, midi);

                    for (int channel = 0; channel < channels; ++channel)
                    {
                        for (int i = 0; i < 256; ++i)
                        {
                            ASSERT_TRUE (std::isfinite (hostileBlock.getSample (channel, i))) << rate << " Hz, block " << block;
                            ASSERT_EQ (hostileBlock.getSample (channel, i), cleanBlock.getSample (channel, i))
                                << rate << " Hz, " << channels << " channels, block " << block << ", sample " << i;
                        }
                    }
                }
            }
        }
}

TEST_F (ProcessorTest, ProgramsSwitchAndReportTheirActiveSlot)
{
    // Written straight into a stored program that is not current, so the value must not take
    // effect until the program is selected.
    processor.getProgram (11).values[0][meqLowPeakIndex] = 0.4f;

    // Valid programs are 0 to 11. The indices just outside on both sides must leave the current
    // program and the preset flag alone.
    processor.setCurrentProgram (12);
    processor.setCurrentProgram (-1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_FALSE (processor.presetChanged.load());

    // A valid switch loads the program's stored values into the current ones and raises all three
    // change flags.
    processor.setCurrentProgram (11);
    EXPECT_EQ (processor.getCurrentProgram(), 11);
    EXPECT_EQ (processor.getCurrentValue (meqLowPeakIndex), 0.4f);
    EXPECT_EQ (get (meqLowPeakIndex), 0.4f);
    EXPECT_TRUE (processor.parametersChanged.load());
    EXPECT_TRUE (processor.slotChanged.load());
    EXPECT_TRUE (processor.presetChanged.load());

    EXPECT_EQ (processor.getNumPrograms(), 12);
    for (int index = 0; index < 12; ++index)
        EXPECT_EQ (processor.getProgramName (index), "Init");

    // The name is derived from the preset path by dropping the folder up to the backslash and the
    // extension; programs without a path report "Init".
    processor.getProgram (3).presetPath[0] = "Vintage\\Warm.to3p";
    EXPECT_EQ (processor.getProgramName (3), "Warm");
}

TEST_F (ProcessorTest, IdentityAndChannelDescriptions)
{
    EXPECT_EQ (processor.getName(), "OSK-QX3");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.silenceInProducesSilenceOut());

    // Channel names count from 1 while indices count from 0.
    EXPECT_EQ (processor.getInputChannelName (0), "1");
    EXPECT_EQ (processor.getOutputChannelName (1), "2");
    EXPECT_TRUE (processor.isInputChannelStereoPair (0));
    EXPECT_TRUE (processor.isOutputChannelStereoPair (1));

    using Set = juce::AudioChannelSet;
    // Builds a layout with exactly one input bus and one output bus.
    auto layout = [] (Set in, Set out) {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add (in);
        l.outputBuses.add (out);
        return l;
    };
    EXPECT_TRUE (processor.checkBusesLayoutSupported (layout (Set::stereo(), Set::stereo())));
    EXPECT_TRUE (processor.checkBusesLayoutSupported (layout (Set::mono(), Set::stereo())));
    EXPECT_TRUE (processor.checkBusesLayoutSupported (layout (Set::mono(), Set::mono())));
    // Stereo into mono is refused because no downmix is offered; the three accepted layouts are
    // the ones the neutral-setting test runs.
    EXPECT_FALSE (processor.checkBusesLayoutSupported (layout (Set::stereo(), Set::mono())));
    EXPECT_FALSE (processor.checkBusesLayoutSupported (layout (Set::create5point1(), Set::create5point1())));
}
} // namespace osk
