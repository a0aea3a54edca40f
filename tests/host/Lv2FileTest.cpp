// lv2file, an offline LV2 host that sets the control ports and then runs the plug-in over a file,
// against osk-qx3 render of the same setting: the same samples from the first, at every block size.
#include "cli/Renderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace osk::cli
{
namespace
{
// A file that cannot be read comes back as an empty buffer of 0 samples, so it is the callers'
// length assertions that report the failure.
juce::AudioBuffer<float> readWav (const juce::File& file)
{
    juce::AudioBuffer<float> buffer;
    return readAudioFile (file, buffer) ? buffer : juce::AudioBuffer<float>();
}

// Standard output and error come back as one text, which the callers print when the status is not
// 0. A command that cannot be started gives status -1.
juce::String run (const juce::StringArray& command, int& status)
{
    juce::ChildProcess process;
    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
    {
        status = -1;
        return "could not start " + command[0];
    }

    // Reading comes before waiting: a child that fills the pipe would block until someone empties
    // it, and the wait would run out.
    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    status = static_cast<int> (process.getExitCode());
    return output;
}

// One setting written twice. Both lists have to describe the same sound, or the comparison fails
// for a reason outside the plug-in.
struct Setting
{
    const char* name;
    juce::StringArray ports; // lv2file's: the ports in their units (decibels, 0 to 10)
    juce::StringArray sets;  // osk-qx3's: the same setting, normalised
};

class Lv2File : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! juce::File ("/usr/bin/lv2file").existsAsFile())
            GTEST_SKIP() << "lv2file is not installed (tools/install-deps.sh installs it)";

        // This only picks an unused name; the directory itself is made by the next line.
        folder = juce::File::createTempFile ("lv2file-test");
        ASSERT_TRUE (folder.createDirectory());

        // Two seconds of a chord with noise, loud enough to drive the saturation stage and quiet enough
        // that lv2file, which clips its output at full scale, writes every sample as it comes.
        juce::AudioBuffer<float> input (2, 88200);
        juce::Random random (11);
        // No sample exceeds 2 * 0.12 + 0.05 * 0.5 = 0.265. The second sine runs twice as fast in
        // channel 1, so swapped channels would show.
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < input.getNumSamples(); ++i)
                input.setSample (channel, i, 0.12f * static_cast<float> (std::sin (0.031 * i) + std::sin (0.047 * i * (channel + 1)))
                                             + 0.05f * (random.nextFloat() - 0.5f));
        ASSERT_TRUE (writeWav (folder.getChildFile ("in.wav"), input, 44100.0, SampleFormat::float32));
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::File folder;
};

TEST_F (Lv2File, WritesWhatOskQx3RenderWritesFromTheFirstSample)
{
    // Amounts are divided by 10, so 5.5 becomes 0.55. Levels follow (dB + 20) / 40: 4 dB is 0.6,
    // -2 dB is 0.45 and -8 dB is 0.3.
    const Setting settings[] {
        { "boosts, saturation, levels", { "meqLowPeak:6", "eqpHighBoost:7", "saturationOn:1", "inputVol:4", "outputVol:-2" },
          { "meqLowPeak=0.6", "eqpHighBoost=0.7", "saturationOn=1", "inputVol=0.6", "outputVol=0.45" } },
        { "a selector at 2/3, cuts, polarity", { "eqpLowFreq:0.6666667", "eqpLowAtten:5.5", "eqpHighAtten:9", "phaseOn:1", "inputVol:-8" },
          { "eqpLowFreq=60 Hz", "eqpLowAtten=0.55", "eqpHighAtten=0.9", "phaseOn=1", "inputVol=0.3" } },
    };

    for (const auto& setting : settings)
    {
        // Rendered once per setting, as the reference for all the block sizes below.
        juce::StringArray render { OSK_CLI_PATH, "render", folder.getChildFile ("in.wav").getFullPathName(), "-o",
                                   folder.getChildFile ("cli.wav").getFullPathName(), "--quiet" };
        for (const auto& set : setting.sets)
            render.addArray ({ "--set", set });
        int status = 0;
        const auto renderOutput = run (render, status);
        ASSERT_EQ (status, 0) << renderOutput;
        const auto expected = readWav (folder.getChildFile ("cli.wav"));
        ASSERT_EQ (expected.getNumSamples(), 88200);

        // None of these divides 88200: 64 leaves 8 samples over, 512 leaves 136 and 8192 leaves
        // 6280, so the input ends inside a block.
        for (const auto* blockSize : { "64", "512", "8192" })
        {
            // LV2_PATH lists directories that contain bundles, hence the bundle's parent. Going
            // through env sets it for this child process alone.
            juce::StringArray host { "env", "LV2_PATH=" + juce::File (OSK_LV2_BUNDLE).getParentDirectory().getFullPathName(), "lv2file",
                                     "-b", blockSize, "-i", folder.getChildFile ("in.wav").getFullPathName(), "-o",
                                     folder.getChildFile ("lv2.wav").getFullPathName() };
            for (const auto& port : setting.ports)
                host.addArray ({ "-p", port });
            host.add (OSK_LV2_URI);
            const auto hostOutput = run (host, status);
            ASSERT_EQ (status, 0) << hostOutput;

            const auto played = readWav (folder.getChildFile ("lv2.wav"));
            // Equal lengths keep the sample loop below within both buffers.
            ASSERT_EQ (played.getNumSamples(), expected.getNumSamples()) << setting.name << ", blocks of " << blockSize;
            ASSERT_EQ (played.getNumChannels(), 2);
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < played.getNumSamples(); ++i)
                    ASSERT_EQ (played.getSample (channel, i), expected.getSample (channel, i))
                        << setting.name << ", blocks of " << blockSize << ", channel " << channel << ", sample " << i;

            // Without this, a later run that wrote nothing could be compared with the previous
            // block size's output and pass.
            folder.getChildFile ("lv2.wav").deleteFile();
        }
    }
}
} // namespace
} // namespace osk::cli
