// Loads the built VST3 and LV2 bundles through JUCE's own plug-in hosting and checks what a host sees:
// the 22 parameters, host-set values, the power switch, the polarity fade, the level law, an EQ band's
// boost and a section's fade.
#include "host/RealHost.h"
#include "support/ModuleAllocationCounter.h"
#include "support/PolarityFade.h"
#include "support/Vst3PresetLoader.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace realhost;

TEST_P (RealHost, PublishesTheTwentyTwoParametersInIndexOrder)
{
    const auto& parameters = plugin->getParameters();
    ASSERT_GE (parameters.size(), 22);

    for (int index = 0; index < 22; ++index)
    {
        const auto& expected = expectedParameters[index];
        auto& hosted = parameter (index);
        EXPECT_EQ (hosted.getName (100), expected.identifier) << index;
        EXPECT_EQ (hosted.getDefaultValue(), expected.defaultValue) << expected.identifier;
        EXPECT_EQ (hosted.getValue(), expected.defaultValue) << expected.identifier;
        EXPECT_TRUE (hosted.isAutomatable()) << expected.identifier;

        if (auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (&hosted); withId != nullptr && ! isVst3())
        {
            EXPECT_TRUE (withId->getParameterID().endsWith (juce::String (":") + expected.identifier)) << withId->getParameterID();
        }

        // LV2 carries no value texts: its hosts write the number themselves.
        if (isVst3())
        {
            EXPECT_EQ (hosted.getCurrentValueAsText(), expected.defaultText) << expected.identifier;
        }
    }

    if (! isVst3())
    {
        const auto order = lv2DescriptionOrder();
        ASSERT_EQ (order.size(), 22);
        for (int index = 0; index < 22; ++index)
            EXPECT_EQ (order[index], expectedParameters[index].identifier);
    }

    // The only parameters besides ours are the wrapper's own (host bypass, program change).
    EXPECT_LE (parameters.size(), 24);
    EXPECT_NE (plugin->getBypassParameter(), nullptr) << "host bypass";
}

TEST_P (RealHost, DescribesItselfWithTheProductIdentity)
{
    const auto& description = lastLoadedDescription;
    EXPECT_EQ (description.name, "OSK-QX3");
    EXPECT_EQ (description.manufacturerName, "Tarvik");
    EXPECT_TRUE (description.category.containsIgnoreCase ("EQ")) << description.category;
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (plugin->getLatencySamples(), 0);
    EXPECT_EQ (plugin->getTailLengthSeconds(), 0.0);

    if (isVst3())
    {
        EXPECT_EQ (plugin->getNumPrograms(), 12); // the LV2's are its presets (below)
        EXPECT_EQ (description.version, "1.0.5");
        EXPECT_EQ (description.numInputChannels, 2);
        EXPECT_EQ (description.numOutputChannels, 2);
    }
    else
    {
        EXPECT_EQ (description.fileOrIdentifier, lv2Uri);
    }
}

TEST_P (RealHost, HostSetValueChangesTheValueText)
{
    prepare (2, 2);
    set (outputVol, 0.5625f);
    set (phaseOn, 1.0f);
    set (15, 1.0f);

    auto buffer = constant (2, blockSize, 0.0f);
    process (buffer); // hosts deliver values with the next block

    EXPECT_EQ (parameter (outputVol).getValue(), 0.5625f);
    EXPECT_EQ (parameter (phaseOn).getValue(), 1.0f);

    if (isVst3())
    {
        EXPECT_EQ (parameter (outputVol).getCurrentValueAsText(), "2.50db");
        EXPECT_EQ (parameter (phaseOn).getCurrentValueAsText(), "On");
        EXPECT_EQ (parameter (15).getCurrentValueAsText(), "16 kHz");
        EXPECT_EQ (parameter (inputVol).getText (0.0f, 100), "-20.00db");
    }
}

TEST_P (RealHost, PowerOffPassesStereoBitIdentical)
{
    prepare (2, 2);
    set (bypass, 0.0f);
    set (inputVol, 1.0f);

    auto buffer = noise (2, 4 * blockSize);
    const auto original = buffer;
    process (buffer);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_EQ (buffer.getSample (channel, i), original.getSample (channel, i)) << channel << ", " << i;
}

TEST_P (RealHost, PowerOffCopiesMonoInputToBothOutputs)
{
    if (! isVst3())
        GTEST_SKIP() << "an LV2 build has a fixed set of audio ports: stereo in, stereo out";

    prepare (1, 2);
    set (bypass, 0.0f);

    auto buffer = noise (2, 2 * blockSize);
    const auto original = buffer;
    buffer.clear (1, 0, buffer.getNumSamples());
    process (buffer);

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        ASSERT_EQ (buffer.getSample (0, i), original.getSample (0, i)) << i;
        ASSERT_EQ (buffer.getSample (1, i), original.getSample (0, i)) << i;
    }
}

TEST_P (RealHost, PolarityFadesThroughSilenceToFullInversion)
{
    // Half the gain ramp of the rate's band: 1024 samples at 44100 Hz, 512 below 34050 Hz.
    for (auto [rate, length] : { std::pair { 44100.0, 1024 }, std::pair { 32000.0, 512 } })
    {
        // Set after preparing: an LV2 host makes a new instance for a new rate.
        prepare (2, 2, rate);
        switchEqSectionsOff();
        set (phaseOn, 0.0f);
        auto settle = constant (2, 8 * blockSize, 1.0f); // values an LV2 host sends with the first blocks settle too
        process (settle);

        set (phaseOn, 1.0f);
        auto buffer = constant (2, 2 * length, 1.0f);
        process (buffer);

        osk::test::expectPolarityFadeOfOne (buffer, 0, length);
        EXPECT_NEAR (buffer.getSample (1, length - 1), -1.0f, 1.0e-6f) << rate;
        EXPECT_EQ (buffer.getSample (1, 2 * length - 1), -1.0f) << rate;
        plugin->releaseResources();
    }
}

TEST_P (RealHost, InputAndOutputGainsFollowTheLevelLaw)
{
    struct Case
    {
        float input, output, gain;
    };

    switchEqSectionsOff();
    prepare (2, 2);

    for (const auto& c : { Case { 0.75f, 0.5f, 3.1622777f }, Case { 0.5f, 0.0f, 0.1f }, Case { 1.0f, 0.25f, 3.1622777f },
                           Case { 0.5f, 1.0f, 10.0f } })
    {
        set (inputVol, c.input);
        set (outputVol, c.output);
        auto buffer = constant (2, 6 * blockSize, 0.5f); // the 2048-sample ramps of 44100 Hz settle well within
        process (buffer);
        EXPECT_NEAR (buffer.getSample (0, buffer.getNumSamples() - 1), 0.5f * c.gain, 1.0e-4f * c.gain)
            << c.input << ", " << c.output; // a ramp is the sum of its steps, never snapped
        EXPECT_EQ (buffer.getSample (1, 100), buffer.getSample (0, 100));
    }
}

// The low band at full amount on its "500 Hz" step: the peak lies at 500 Hz, where the band's network
// reaches unity from its flat 1000/3500, 10.88 dB above the neutral section.
TEST_P (RealHost, LowBandBoostsAtItsDisplayFrequency)
{
    set (eqpOn, 0.0f);
    set (meqLowFreq, 0.5f);
    set (meqLowPeak, 0.0f);
    prepare (2, 2);
    const double neutral = sineGain (500.0);
    EXPECT_NEAR (juce::Decibels::gainToDecibels (neutral), 0.0, 0.01);

    set (meqLowPeak, 1.0f);
    auto glide = sine (2, 16 * blockSize, 500.0, 0.1f); // eight blocks of amount glide
    process (glide);

    const double atDisplay = sineGain (500.0);
    EXPECT_NEAR (juce::Decibels::gainToDecibels (atDisplay / neutral), 10.88, 0.1);

    for (double frequency : { 400.0, 450.0, 560.0, 620.0 })
        EXPECT_LT (sineGain (frequency), atDisplay) << frequency;
}

// Switching the boosted mid-range section off mid-stream: a 25 ms cross-fade to the dry signal,
// with no step in the waveform on the way.
TEST_P (RealHost, SectionSwitchedOffFadesOutIn25Milliseconds)
{
    const auto run = [this] (bool switchOff) {
        set (eqpOn, 0.0f);
        set (meqOn, switchOff ? 1.0f : 0.0f);
        set (meqLowFreq, 0.5f);
        set (meqLowPeak, 1.0f);
        prepare (2, 2);
        // One continuous sine: the switch comes between its two halves.
        auto signal = sine (2, 16 * blockSize, 500.0, 0.1f);
        juce::AudioBuffer<float> before (signal.getArrayOfWritePointers(), 2, 0, 8 * blockSize);
        juce::AudioBuffer<float> after (signal.getArrayOfWritePointers(), 2, 8 * blockSize, 8 * blockSize);
        process (before);

        if (switchOff)
            set (meqOn, 0.0f);

        process (after);
        plugin->releaseResources();
        return signal;
    };

    const auto withSwitch = run (true);
    const auto without = run (false);
    const auto secondHalf = [] (const juce::AudioBuffer<float>& signal) {
        juce::AudioBuffer<float> half (2, 8 * blockSize);

        for (int channel = 0; channel < 2; ++channel)
            half.copyFrom (channel, 0, signal, channel, 8 * blockSize, 8 * blockSize);

        return half;
    };

    const auto& boosted = withSwitch; // its first half
    const auto fading = secondHalf (withSwitch);
    const auto dry = secondHalf (without);
    const int fadeSamples = static_cast<int> (std::ceil (0.025 * sampleRate));

    // Half-way the output is between boosted and dry; from 25 ms on it is the dry signal.
    EXPECT_GT (std::abs (fading.getSample (0, fadeSamples / 2) - dry.getSample (0, fadeSamples / 2)), 1e-3f);

    for (int i = fadeSamples; i < fading.getNumSamples(); ++i)
        ASSERT_NEAR (fading.getSample (0, i), dry.getSample (0, i), 1e-6f) << i;

    // No click: no sample step much larger than the steepest one of the boosted sine before the switch.
    float steepestBoosted = 0.0f;

    for (int i = 4 * blockSize; i < 8 * blockSize; ++i)
        steepestBoosted = std::max (steepestBoosted, std::abs (boosted.getSample (0, i) - boosted.getSample (0, i - 1)));

    EXPECT_GT (steepestBoosted, 0.02f);

    for (int i = 1; i < fadeSamples + 100; ++i)
        ASSERT_LT (std::abs (fading.getSample (0, i) - fading.getSample (0, i - 1)), 1.1f * steepestBoosted) << i;
}

// State saved by one instance, restored into a fresh one: the same sound in every program the
// format can switch to. (Values set in several programs; the instance is left on program 4.)
TEST_P (RealHost, StateRestoresIntoAFreshInstance)
{
    prepare (2, 2);
    // JUCE's LV2 hosting switches programs by applying the bundle's preset states, which its own
    // values of the ports do not follow (nothing in LV2 tells a host of them without the editor):
    // the LV2 is saved with one setting.
    const bool hasPrograms = isVst3() && plugin->getNumPrograms() == 12;
    const std::array<int, 3> touched { 0, 11, 4 };

    for (const int program : touched)
    {
        if (hasPrograms)
            plugin->setCurrentProgram (program);

        set (inputVol, 0.55f + 0.02f * static_cast<float> (program));
        set (meqLowPeak, 0.1f * static_cast<float> (program % 7 + 1));
        set (meqLowFreq, 0.25f * static_cast<float> (program % 5));
        set (phaseOn, program % 2 == 0 ? 1.0f : 0.0f);
        auto settle = noise (2, 2 * blockSize);
        process (settle);

        if (! hasPrograms)
            break;
    }

    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    auto fresh = loadPlugin (GetParam());
    ASSERT_NE (fresh, nullptr);
    ASSERT_TRUE (fresh->setBusesLayout (plugin->getBusesLayout()));
    fresh->prepareToPlay (sampleRate, blockSize);
    fresh->setStateInformation (state.getData(), static_cast<int> (state.getSize()));

    // A VST3 host reads the program from the plug-in.
    if (hasPrograms)
    {
        EXPECT_EQ (fresh->getCurrentProgram(), 4);
    }

    // The same input through both; once ramps and glides are over, the same output. A gain ramp is the
    // sum of its steps, never snapped, so two ramps from different start values differ in the last bits.
    const auto expectSameSound = [&] (const char* where) {
        auto original = noise (2, 24 * blockSize);
        auto restored = original;
        juce::MidiBuffer midi;

        for (int start = 0; start < original.getNumSamples(); start += blockSize)
        {
            juce::AudioBuffer<float> a (original.getArrayOfWritePointers(), 2, start, blockSize);
            juce::AudioBuffer<float> b (restored.getArrayOfWritePointers(), 2, start, blockSize);
            plugin->processBlock (a, midi);
            fresh->processBlock (b, midi);
        }

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 20 * blockSize; i < original.getNumSamples(); ++i)
                ASSERT_NEAR (restored.getSample (channel, i), original.getSample (channel, i), 3e-4f) << where << ", sample " << i;
    };

    expectSameSound ("current program");

    if (hasPrograms)
    {
        for (const int program : { 0, 11 })
        {
            plugin->setCurrentProgram (program);
            fresh->setCurrentProgram (program);
            expectSameSound (program == 0 ? "program 0" : "program 11");
        }
    }

    // A document saved while the LV2's parameters were properties holds no port values: the ports
    // keep their defaults, and the state still stands.
    if (! isVst3())
    {
        fresh->releaseResources();
        fresh = loadPlugin (GetParam());
        ASSERT_NE (fresh, nullptr);
        ASSERT_TRUE (fresh->setBusesLayout (plugin->getBusesLayout()));
        fresh->prepareToPlay (sampleRate, blockSize);
        const auto withoutPorts = withoutLv2PortValues (state);
        ASSERT_LT (withoutPorts.getSize(), state.getSize());
        fresh->setStateInformation (withoutPorts.getData(), static_cast<int> (withoutPorts.getSize()));
        expectSameSound ("a document without port values");
    }

    fresh->releaseResources();
}

// Every LV2 state and preset saved while the parameters were properties lists no values for their
// ports, only the host's own, and so does any that carries only the plug-in's state; JUCE's LV2
// hosting (pluginval's, hosts built on JUCE) then writes its own values of the ports. The state
// stands whether it is restored before the host prepares the plug-in (JUCE's hosting then makes a
// new instance and restores into it what it saved) or after, for a second of blocks and after.
TEST_P (RealHost, Lv2StateWithoutParameterPortValuesStandsBeforeAndAfterPreparing)
{
    if (isVst3())
        GTEST_SKIP() << "a VST3 state holds no port values";

    prepare (2, 2);
    set (inputVol, 0.6f);
    set (meqLowPeak, 0.8f);
    set (meqLowFreq, 0.25f);
    set (saturationOn, 1.0f);
    set (outputVol, 0.45f);
    auto settle = noise (2, 4 * blockSize);
    process (settle);

    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    const auto pluginState = [] (const juce::MemoryBlock& hostState) { return hostState.toString().fromFirstOccurrenceOf ("StateString>", false, false); };
    ASSERT_TRUE (pluginState (state).isNotEmpty());

    const auto gainAt300Hz = [] (juce::AudioPluginInstance& instance)
    {
        auto buffer = sine (2, 16384, 300.0, 0.1f);
        juce::MidiBuffer midi;
        for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
        {
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, start, blockSize);
            instance.processBlock (block, midi);
        }
        return amplitudeOf (buffer, 300.0, 8192) / 0.1;
    };

    const auto expectedGain = gainAt300Hz (*plugin);
    auto defaults = loadPlugin (GetParam());
    ASSERT_NE (defaults, nullptr);
    ASSERT_TRUE (defaults->setBusesLayout (plugin->getBusesLayout()));
    defaults->prepareToPlay (sampleRate, blockSize);
    ASSERT_GT (std::abs (expectedGain - gainAt300Hz (*defaults)), 0.5) << "the setting sounds like the defaults";

    struct Case
    {
        const char* name;
        bool withFreeWheeling;
        bool restoredBeforePreparing;
    };

    for (const auto& c : { Case { "enabled only, after preparing", false, false }, Case { "enabled only, before preparing", false, true },
                           Case { "enabled and freeWheeling, after preparing", true, false },
                           Case { "enabled and freeWheeling, before preparing", true, true } })
    {
        auto fresh = loadPlugin (GetParam());
        ASSERT_NE (fresh, nullptr);
        ASSERT_TRUE (fresh->setBusesLayout (plugin->getBusesLayout()));
        const auto document = withOnlyHostPortValues (state, c.withFreeWheeling);

        if (! c.restoredBeforePreparing)
            fresh->prepareToPlay (sampleRate, blockSize);

        fresh->setStateInformation (document.getData(), static_cast<int> (document.getSize()));

        if (c.restoredBeforePreparing)
            fresh->prepareToPlay (sampleRate, blockSize);

        auto second = noise (2, 86 * blockSize);
        juce::MidiBuffer midi;
        for (int start = 0; start < second.getNumSamples(); start += blockSize)
        {
            juce::AudioBuffer<float> block (second.getArrayOfWritePointers(), 2, start, blockSize);
            fresh->processBlock (block, midi);
        }

        EXPECT_NEAR (gainAt300Hz (*fresh), expectedGain, 1e-4 * expectedGain) << c.name;
        juce::MemoryBlock restored;
        fresh->getStateInformation (restored);
        EXPECT_EQ (pluginState (restored), pluginState (state)) << c.name;
        fresh->releaseResources();
    }

    defaults->releaseResources();
}

//==============================================================================
// The audio callback allocates nothing in the plug-in once it has run a block, whatever the host's
// block lengths, while the host automates parameters, switches programs and sections between blocks.
TEST_P (RealHost, AudioCallbackAllocatesNothingAfterItsFirstBlock)
{
    osk::test::ModuleAllocationCounter allocations (isVst3() ? OSK_VST3_BINARY : OSK_LV2_BINARY);
    ASSERT_TRUE (allocations.isWatching()) << "the plug-in's binary is not loaded";

    // The counter sees the plug-in's own allocations: saving a state builds a document.
    juce::MemoryBlock state;
    EXPECT_GT (allocations.during ([&] { plugin->getStateInformation (state); }), 0u);

    const auto changeBetweenBlocks = [this] (int block) {
        const auto swing = [block] (float phase) { return 0.5f + 0.45f * std::sin (0.7f * static_cast<float> (block) + phase); };
        set (inputVol, swing (0.0f));
        set (meqLowPeak, swing (1.0f));
        set (eqpHighBoost, swing (2.0f));
        set (outputVol, swing (3.0f));

        if (block % 5 == 0)
            for (const auto section : { meqOn, eqpOn, saturationOn, saturationAutoLevelOn, phaseOn })
                set (section, parameter (section).getValue() < 0.5f ? 1.0f : 0.0f);

        if (block % 7 == 0 && plugin->getNumPrograms() > 0)
            plugin->setCurrentProgram (block % plugin->getNumPrograms());

        if (block % 11 == 0)
            set (bypass, parameter (bypass).getValue() < 0.5f ? 1.0f : 0.0f);
    };

    constexpr std::array<int, 5> lengths { 1, 7, 64, 512, 4096 };

    for (const int maximum : lengths)
    {
        prepare (2, 2, sampleRate, maximum);
        const auto input = noise (2, maximum);
        auto buffer = input;
        juce::MidiBuffer midi;
        plugin->processBlock (buffer, midi); // the first block may allocate

        std::size_t total = 0;
        int firstAllocatingBlock = 0;

        // Hosts call with any length up to the prepared one: every length up to it, in turn.
        for (int block = 1; block <= 60; ++block)
        {
            const int length = std::min (maximum, lengths[static_cast<std::size_t> (block) % lengths.size()]);
            changeBetweenBlocks (block);
            buffer.makeCopyOf (input, true);
            juce::AudioBuffer<float> part (buffer.getArrayOfWritePointers(), 2, length);
            const auto counted = allocations.during ([&] { plugin->processBlock (part, midi); });

            if (counted > 0 && total == 0)
                firstAllocatingBlock = block;

            total += counted;
        }

        EXPECT_EQ (total, 0u) << "prepared for " << maximum << " samples, from block " << firstAllocatingBlock << " on";
        plugin->releaseResources();
    }
}

//==============================================================================
// Switches and selectors as hosts show them: switches two-state toggles, selectors menus of their
// labels, each step's text its label.
namespace
{
struct DiscreteParameter
{
    int index;
    bool isSwitch;
    std::vector<const char*> labels;
};

const std::vector<DiscreteParameter>& discreteParameters()
{
    static const std::vector<DiscreteParameter> table {
        { bypass, true, { "Off", "On" } },
        { saturationOn, true, { "Off", "On" } },
        { saturationAutoLevelOn, true, { "Off", "On" } },
        { meqOn, true, { "Off", "On" } },
        { meqLowFreq, false, { "200 Hz", "300 Hz", "500 Hz", "700 Hz", "1000 Hz" } },
        { 7, false, { "0.2 kHz", "0.3 kHz", "0.5 kHz", "0.7 kHz", "1 kHz", "1.5 kHz", "2 kHz", "3 kHz", "4 kHz", "5 kHz", "7 kHz" } },
        { 9, false, { "1.5 kHz", "2 kHz", "3 kHz", "4 kHz", "5 kHz" } },
        { eqpOn, true, { "Off", "On" } },
        { 12, false, { "20 Hz", "30 Hz", "60 Hz", "100 Hz" } },
        { 15, false, { "3 kHz", "4 kHz", "5 kHz", "8 kHz", "10 kHz", "12 kHz", "16 kHz" } },
        { 18, false, { "5 kHz", "10 kHz", "20 kHz" } },
        { phaseOn, true, { "Off", "On" } },
    };
    return table;
}
} // namespace

TEST_P (RealHost, SwitchesAreTwoStepTogglesAndSelectorsListTheirLabels)
{
    for (const auto& expected : discreteParameters())
    {
        auto& hosted = parameter (expected.index);
        const auto name = hosted.getName (100);
        const auto count = static_cast<int> (expected.labels.size());

        EXPECT_EQ (hosted.getNumSteps(), count) << name;
        EXPECT_TRUE (hosted.isDiscrete()) << name;

        // A VST3 host learns only the step count (one step: a switch) and asks the text of each
        // value; JUCE's VST3 hosting reports no boolean flag and no list. An LV2 host reads the
        // toggle and the labelled scale points from the description.
        const auto valueStrings = hosted.getAllValueStrings();

        if (isVst3())
        {
            EXPECT_FALSE (hosted.isBoolean()) << name;
            EXPECT_TRUE (valueStrings.isEmpty()) << name;
        }
        else
        {
            EXPECT_EQ (hosted.isBoolean(), expected.isSwitch) << name;
            ASSERT_EQ (valueStrings.size(), count) << name;
        }

        for (int step = 0; step < count; ++step)
        {
            const auto label = expected.labels[static_cast<std::size_t> (step)];
            EXPECT_EQ (hosted.getText (static_cast<float> (step) / static_cast<float> (count - 1), 100), label) << name << " step " << step;

            if (! isVst3())
            {
                EXPECT_EQ (valueStrings[step], label) << name << " step " << step;
            }
        }
    }
}

// A host-set value between two steps plays the step the host names. VST3 hosts ask the plug-in for
// the text: the step at or above the value. LV2 hosts name the nearest scale point themselves and
// cannot be told another, so the plug-in plays that one.
TEST_P (RealHost, OffGridSelectorValuePlaysTheStepTheHostNames)
{
    // 0.3 lies between the steps at 0.25 (300 Hz) and 0.5 (500 Hz), nearer the first.
    const auto input = noise (2, 4 * blockSize);
    const auto processedAt = [&] (float value)
    {
        plugin = loadPlugin (GetParam());
        prepare (2, 2);
        set (meqLowPeak, 1.0f);
        set (meqLowFreq, value);
        auto buffer = input;
        process (buffer);
        return std::make_pair (buffer, parameter (meqLowFreq).getCurrentValueAsText());
    };

    const auto [offGrid, offGridText] = processedAt (0.3f);
    const auto [upperStep, upperStepText] = processedAt (0.5f);
    const auto [lowerStep, lowerStepText] = processedAt (0.25f);

    EXPECT_EQ (upperStepText, "500 Hz");
    EXPECT_EQ (lowerStepText, "300 Hz");
    EXPECT_EQ (offGridText, isVst3() ? "500 Hz" : "300 Hz");

    const auto& named = isVst3() ? upperStep : lowerStep;
    const auto& other = isVst3() ? lowerStep : upperStep;
    int differences = 0;
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < input.getNumSamples(); ++i)
        {
            ASSERT_EQ (offGrid.getSample (channel, i), named.getSample (channel, i)) << channel << ", " << i;
            differences += offGrid.getSample (channel, i) != other.getSample (channel, i) ? 1 : 0;
        }
    EXPECT_GT (differences, 0) << "the steps sound alike";
}

namespace
{
// The normalised value a preset file holds for a hosted parameter: a switch "true" or "false", a
// selector its step's number, anything else the value itself.
float presetValueOf (const juce::XmlElement& value, const juce::AudioProcessorParameter& hosted)
{
    const auto text = value.getAllSubText().trim();

    if (value.getStringAttribute ("type") == "boolean")
        return text == "true" ? 1.0f : 0.0f;

    if (hosted.isDiscrete() && hosted.getNumSteps() > 2)
        return static_cast<float> (text.getIntValue()) / static_cast<float> (hosted.getNumSteps() - 1);

    return text.getFloatValue();
}

} // namespace

// Each factory preset as hosts load it, against what its preset file holds: the LV2's presets (JUCE's
// LV2 hosting offers a bundle's presets as programs), one by each file's name, through their state
// and ports alike; the VST3 preset files the build writes, one by each file's name, through JUCE's
// VST3 preset loading (the VST3's program list stays the twelve programs).
TEST_P (RealHost, FactoryPresetsLoadAsTheirFilesSay)
{
    const juce::File presets (OSK_FACTORY_PRESETS_DIR);
    const auto files = presets.findChildFiles (juce::File::findFiles, true, "*.to3p");
    ASSERT_GE (files.size(), 30);
    prepare (2, 2);

    const auto expectHolds = [&] (const juce::File& file) {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        buffer.clear();
        plugin->processBlock (buffer, midi);

        const auto document = juce::parseXML (file);
        ASSERT_NE (document, nullptr);
        const auto* properties = document->getChildByName ("Properties");
        ASSERT_NE (properties, nullptr);
        int index = 0;

        for (const auto* value : properties->getChildIterator())
        {
            auto& hosted = parameter (index++);
            EXPECT_NEAR (hosted.getValue(), presetValueOf (*value, hosted), 1.0e-6f) << value->getStringAttribute ("property");
        }

        EXPECT_EQ (index, 22);
    };

    if (isVst3())
    {
        EXPECT_EQ (plugin->getNumPrograms(), 12);
        const juce::File written (OSK_VST3_PRESETS_DIR);

        for (const auto& file : files)
        {
            SCOPED_TRACE (file.getFileName().toStdString());
            juce::MemoryBlock bytes;
            ASSERT_TRUE (written.getChildFile (file.getFileNameWithoutExtension() + ".vstpreset").loadFileAsData (bytes));
            ASSERT_TRUE (osk::test::loadVstPreset (*plugin, bytes));
            expectHolds (file);
        }

        EXPECT_EQ (written.findChildFiles (juce::File::findFiles, true, "*.vstpreset").size(), files.size());
        return;
    }

    ASSERT_EQ (plugin->getNumPrograms(), files.size());
    juce::StringArray names;

    for (int program = 0; program < plugin->getNumPrograms(); ++program)
    {
        const auto name = plugin->getProgramName (program);
        SCOPED_TRACE (name.toStdString());
        names.add (name);
        const auto file = std::find_if (files.begin(), files.end(), [&] (const juce::File& f) { return f.getFileNameWithoutExtension() == name; });
        ASSERT_NE (file, files.end()) << "no preset file of that name";
        plugin->setCurrentProgram (program);
        expectHolds (*file);
    }

    names.removeDuplicates (false);
    EXPECT_EQ (names.size(), files.size()) << "every name once";
}
