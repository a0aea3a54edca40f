// The fixture of the tests that load the built VST3 and LV2 bundles through JUCE's own plug-in
// hosting: one instance of the format under test, with what a host does to it.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace realhost
{
inline constexpr const char* lv2Uri = "urn:tarvik:osk-qx3";
inline constexpr double sampleRate = 44100.0;
inline constexpr int blockSize = 512;

struct ExpectedParameter
{
    const char* identifier;
    float defaultValue;
    const char* defaultText;
};

inline const ExpectedParameter expectedParameters[] {
    { "bypass", 1.0f, "On" },               { "inputVol", 0.5f, "0.00db" },        { "saturationOn", 0.0f, "Off" },
    { "saturationAutoLevelOn", 0.0f, "Off" }, { "meqOn", 1.0f, "On" },             { "meqLowFreq", 0.0f, "200 Hz" },
    { "meqLowPeak", 0.0f, "0.00" },         { "meqMidFreq", 0.0f, "0.2 kHz" },     { "meqMidDip", 0.0f, "0.00" },
    { "meqHighFreq", 0.0f, "1.5 kHz" },     { "meqHighPeak", 0.0f, "0.00" },       { "eqpOn", 1.0f, "On" },
    { "eqpLowFreq", 0.0f, "20 Hz" },        { "eqpLowBoost", 0.0f, "0.00" },       { "eqpLowAtten", 0.0f, "0.00" },
    { "eqpHighBoostFreq", 0.0f, "3 kHz" },  { "eqpHighBoost", 0.0f, "0.00" },      { "eqpHighBoostBandwidth", 0.5f, "5.00" },
    { "eqpHighAttenFreq", 0.0f, "5 kHz" },  { "eqpHighAtten", 0.0f, "0.00" },      { "outputVol", 0.5f, "0.00db" },
    { "phaseOn", 0.0f, "Off" },
};

enum Index { bypass = 0, inputVol = 1, saturationOn = 2, saturationAutoLevelOn = 3, meqOn = 4, meqLowFreq = 5, meqLowPeak = 6,
             eqpOn = 11, eqpHighBoostFreq = 15, eqpHighBoost = 16, outputVol = 20, phaseOn = 21 };

// The description of the plug-in the last loadPlugin found.
extern juce::PluginDescription lastLoadedDescription;

// The built bundle of the format ("VST3" or "LV2"), instantiated; null when it cannot be loaded.
std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const juce::String& formatName);

// The document also holds the host's values of the parameters' control ports, which an LV2 host
// sets whatever the plug-in makes of its string; without them, what a refused document changes is
// the wrapper's doing.
juce::MemoryBlock withoutLv2PortValues (const juce::MemoryBlock& hostState);

// The document with only the host's own ports in its port list, "enabled" (1) and, when asked,
// "freeWheeling" (0): the form of every LV2 state and preset saved while the parameters were
// properties, and of any that carries only the plug-in's state.
juce::MemoryBlock withOnlyHostPortValues (const juce::MemoryBlock& hostState, bool withFreeWheeling);

class RealHost : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        plugin = loadPlugin (GetParam());
        ASSERT_NE (plugin, nullptr) << "could not load the " << GetParam() << " build";
    }

    void TearDown() override
    {
        if (plugin != nullptr)
            plugin->releaseResources();
        plugin.reset();
    }

    bool isVst3() const { return juce::String (GetParam()) == "VST3"; }

    void prepare (int inputs, int outputs, double rate = sampleRate, int maximumBlockSize = blockSize)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (inputs));
        layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (outputs));
        ASSERT_TRUE (plugin->setBusesLayout (layout)) << inputs << " in, " << outputs << " out";

        // JUCE's LV2 hosting restores the instance's own state in prepareToPlay, over the values set
        // before it and not yet sent; they are set again, as a host sets a running plug-in's.
        std::vector<float> values;
        for (const auto* hosted : plugin->getParameters())
            values.push_back (hosted->getValue());

        plugin->prepareToPlay (rate, maximumBlockSize);

        if (! isVst3())
            for (std::size_t index = 0; index < values.size(); ++index)
                if (auto* hosted = plugin->getParameters()[static_cast<int> (index)]; hosted->getValue() != values[index])
                    hosted->setValueNotifyingHost (values[index]);
    }

    // Our parameters by index (see RealHost.cpp).
    juce::AudioProcessorParameter& parameter (int index);

    // The parameters in the order of their control ports in the LV2 description (the input control
    // ports whose index comes first; the host's own, freewheeling and enabled, name a designation).
    static juce::StringArray lv2DescriptionOrder()
    {
        const auto description = juce::File (OSK_LV2_BUNDLE).getChildFile ("dsp.ttl").loadFileAsString();
        const juce::String portStart = "a lv2:InputPort , lv2:ControlPort ;\n\t\tlv2:index ";
        std::map<int, juce::String> byIndex;

        for (int at = description.indexOf (portStart); at >= 0; at = description.indexOf (at + 1, portStart))
        {
            const auto rest = description.substring (at + portStart.length());
            byIndex[rest.getIntValue()] = rest.fromFirstOccurrenceOf ("lv2:symbol \"", false, false).upToFirstOccurrenceOf ("\"", false, false);
        }

        juce::StringArray identifiers;
        for (const auto& [index, symbol] : byIndex)
            identifiers.add (symbol);

        return identifiers;
    }

    void set (int index, float value) { parameter (index).setValueNotifyingHost (value); }

    // Runs the buffer through the plug-in in host-sized blocks.
    void process (juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;

        for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
        {
            const int length = std::min (blockSize, buffer.getNumSamples() - start);
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);
            plugin->processBlock (block, midi);
        }
    }

    static juce::AudioBuffer<float> constant (int channels, int numSamples, float value)
    {
        juce::AudioBuffer<float> buffer (channels, numSamples);
        for (int channel = 0; channel < channels; ++channel)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), value, numSamples);
        return buffer;
    }

    // The EQ sections off: the chain passes its input (at 44100 Hz through the interpolator's allpass).
    void switchEqSectionsOff()
    {
        set (meqOn, 0.0f);
        set (eqpOn, 0.0f);
    }

    static juce::AudioBuffer<float> sine (int channels, int numSamples, double frequency, float amplitude)
    {
        juce::AudioBuffer<float> buffer (channels, numSamples);
        for (int channel = 0; channel < channels; ++channel)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (channel, i, amplitude * static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate)));
        return buffer;
    }

    // Amplitude of a sine of `frequency` in channel 0 from sample `start` on, over whole cycles.
    static double amplitudeOf (const juce::AudioBuffer<float>& buffer, double frequency, int start)
    {
        const auto cycles = std::floor ((buffer.getNumSamples() - start) * frequency / sampleRate);
        const auto length = static_cast<int> (std::lround (cycles * sampleRate / frequency));
        double inPhase = 0.0, quadrature = 0.0;

        for (int i = start; i < start + length; ++i)
        {
            const double phase = juce::MathConstants<double>::twoPi * frequency * i / sampleRate;
            inPhase += static_cast<double> (buffer.getSample (0, i)) * std::sin (phase);
            quadrature += static_cast<double> (buffer.getSample (0, i)) * std::cos (phase);
        }

        return 2.0 * std::hypot (inPhase, quadrature) / length;
    }

    double sineGain (double frequency)
    {
        auto buffer = sine (2, 16384, frequency, 0.1f);
        process (buffer);
        return amplitudeOf (buffer, frequency, 8192) / 0.1;
    }

    static juce::AudioBuffer<float> noise (int channels, int numSamples)
    {
        juce::Random random (7);
        juce::AudioBuffer<float> buffer (channels, numSamples);
        for (int channel = 0; channel < channels; ++channel)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (channel, i, random.nextFloat() * 2.0f - 1.0f);
        return buffer;
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
};
} // namespace realhost
