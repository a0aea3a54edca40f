// The VST3 an install or the package put on disk, loaded from there through JUCE's hosting as a
// host loads it, processing audio and loading the factory presets installed beside it.
// OSK_INSTALLED_VST3 names the installed bundle, OSK_INSTALLED_VST3_PRESETS the presets' folder.
#include "support/Vst3PresetLoader.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace
{
// Both values serve creating the plug-in and preparing it, and the sample rate also sets the
// buffer length and the pitch of the test tone, so a change here reaches the whole test.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

// Gives null with a reason in `error` when the variable names no folder or the bundle holds no
// plug-in. Past those checks the format itself fills `error`, so the caller can print it for any
// null result.
std::unique_ptr<juce::AudioPluginInstance> loadInstalledVst3 (juce::String& error)
{
    const char* bundle = std::getenv ("OSK_INSTALLED_VST3");
    if (bundle == nullptr || ! juce::File (bundle).isDirectory())
    {
        error = "OSK_INSTALLED_VST3 names no bundle";
        return nullptr;
    }

    // A bundle may describe several types; the first one found is the one loaded, which is why an
    // empty list has to end the function before `types[0]` is read.
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundle);
    if (types.isEmpty())
    {
        error = juce::String ("no plug-in in ") + bundle;
        return nullptr;
    }
    return format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
}

// RMS of a channel over its last `length` samples.
double tailRms (const juce::AudioBuffer<float>& buffer, int channel, int length)
{
    // `length` must be above zero and no longer than the buffer, since the loop starts that far
    // before the end and the sum is divided by it.
    double sum = 0.0;
    for (int i = buffer.getNumSamples() - length; i < buffer.getNumSamples(); ++i)
        sum += static_cast<double> (buffer.getSample (channel, i)) * static_cast<double> (buffer.getSample (channel, i));
    return std::sqrt (sum / length);
}

TEST (InstalledVst3, LoadsFromItsInstalledBundleAndPlaysTheLevelLaw)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::String error;
    auto plugin = loadInstalledVst3 (error);
    ASSERT_NE (plugin, nullptr) << error;
    ASSERT_GE (plugin->getParameters().size(), 22) << "the 22 parameters, then what the VST3 wrapper adds";
    EXPECT_EQ (plugin->getParameters()[1]->getName (64), "inputVol");
    EXPECT_EQ (plugin->getParameters()[21]->getName (64), "phaseOn");

    // Both equalizers off and the input at 0.75: +10 dB (40 x 0.75 - 20), the only change.
    const auto set = [&plugin] (int index, float value) { plugin->getParameters()[index]->setValue (value); };
    set (4, 0.0f);
    set (11, 0.0f);
    set (1, 0.75f);
    plugin->prepareToPlay (sampleRate, blockSize);
    set (4, 0.0f);
    set (11, 0.0f);
    set (1, 0.75f);

    juce::AudioBuffer<float> input (2, static_cast<int> (sampleRate)), output (2, static_cast<int> (sampleRate));
    for (int i = 0; i < input.getNumSamples(); ++i)
        for (int channel = 0; channel < 2; ++channel)
            input.setSample (channel, i, 0.05f * static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * i / sampleRate)));

    juce::MidiBuffer midi;
    for (int start = 0; start < input.getNumSamples(); start += blockSize)
    {
        juce::AudioBuffer<float> block (2, blockSize);
        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, input, channel, start, blockSize);
        plugin->processBlock (block, midi);
        for (int channel = 0; channel < 2; ++channel)
            output.copyFrom (channel, start, block, channel, 0, blockSize);
    }
    plugin->releaseResources();

    const int tail = 4800; // 100 ms, long after every ramp has settled
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_NEAR (tailRms (output, channel, tail) / tailRms (input, channel, tail), std::pow (10.0, 10.0 / 20.0), 1e-3) << channel;
}

// Every installed VST3 preset file loads into the installed VST3 as a host's preset browser loads
// one; Kick Weight sets its low boost at 60 Hz (5.5, and the third of four steps).
TEST (InstalledVst3, LoadsTheFactoryPresetsInstalledForVst3Hosts)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::String error;
    auto plugin = loadInstalledVst3 (error);
    ASSERT_NE (plugin, nullptr) << error;

    const char* folder = std::getenv ("OSK_INSTALLED_VST3_PRESETS");
    ASSERT_NE (folder, nullptr);
    const auto files = juce::File (folder).findChildFiles (juce::File::findFiles, false, "*.vstpreset");
    EXPECT_GE (files.size(), 30) << folder;

    for (const auto& file : files)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));

        EXPECT_TRUE (osk::test::loadVstPreset (*plugin, bytes)) << file.getFileName();

        if (file.getFileNameWithoutExtension() == "Kick Weight")
        {
            EXPECT_FLOAT_EQ (plugin->getParameters()[13]->getValue(), 0.55f) << "eqpLowBoost";
            EXPECT_FLOAT_EQ (plugin->getParameters()[12]->getValue(), 2.0f / 3.0f) << "eqpLowFreq";
        }
    }
}
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
