// The aarch64 build's osk-qx3, run under user-mode emulation, renders the demonstration programme as
// this build's does: within 1e-6 for a table of settings, in both plans. The arm64 checks
// (tools/arm64-checks.sh) name that program and its emulator in OSK_AARCH64_CLI and
// OSK_AARCH64_EMULATOR (a command line, such as "qemu-aarch64-static -L /"); other runs skip.
#include "ProgramRun.h"
#include "cli/Renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iomanip>

namespace osk::cli
{
namespace
{
juce::StringArray thisBuild (const juce::StringArray& arguments)
{
    juce::StringArray command { OSK_CLI_PATH };
    command.addArray (arguments);
    return command;
}

// The emulator's words come first, then the program, then its arguments. Both environment
// variables must be set before the call; the test skips itself otherwise.
juce::StringArray aarch64Build (const juce::StringArray& arguments)
{
    juce::StringArray command;
    // Split at spaces outside double quotes: "qemu-aarch64-static -L /" gives three elements. The
    // program's path below is added whole, so a space in it splits nothing.
    command.addTokens (std::getenv ("OSK_AARCH64_EMULATOR"), " ", "\"");
    // Two spaces in a row leave an empty token, which the emulator would get as an empty argument.
    command.removeEmptyStrings();
    command.add (std::getenv ("OSK_AARCH64_CLI"));
    command.addArray (arguments);
    return command;
}

double largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    // A differing shape or an empty render counts as infinitely far apart, so it fails any
    // tolerance; two empty buffers would otherwise compare as 0.
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples() || a.getNumSamples() == 0)
        return HUGE_VAL;

    double largest = 0.0;

    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        for (int i = 0; i < a.getNumSamples(); ++i)
            largest = std::max (largest, std::abs (static_cast<double> (a.getSample (channel, i)) - static_cast<double> (b.getSample (channel, i))));

    return largest;
}
} // namespace

TEST (CrossBuild, Aarch64RendersTheDemonstrationAsThisBuild)
{
    if (std::getenv ("OSK_AARCH64_CLI") == nullptr || std::getenv ("OSK_AARCH64_EMULATOR") == nullptr)
        GTEST_SKIP() << "no aarch64 build given (OSK_AARCH64_CLI, OSK_AARCH64_EMULATOR)";

    // This only picks an unused name; the folder itself is made on the next line.
    const auto folder = juce::File::createTempFile ("osk-cross");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    // Both builds render this one input, so a difference can come only from the rendering.
    const auto demo = test::runInFolder (thisBuild ({ "demo", "--out-dir", "demo" }), folder);
    ASSERT_EQ (demo.status, 0) << demo.output;

    // Each section, the saturation stage driven, and factory presets that use them together.
    const struct
    {
        const char* name;
        // Each element reaches the program as one argument, so a preset name keeps its spaces
        // without quoting.
        juce::StringArray settings;
    } cases[] = {
        { "defaults", {} },
        { "every EQ section", { "--set", "meqOn=1", "--set", "meqLowPeak=0.7", "--set", "meqMidDip=0.4", "--set", "meqHighPeak=0.6",
                                "--set", "eqpOn=1", "--set", "eqpLowBoost=0.6", "--set", "eqpLowAtten=0.3", "--set", "eqpHighBoost=0.7",
                                "--set", "eqpHighAtten=0.4" } },
        { "saturation driven", { "--set", "saturationOn=1", "--set", "inputVol=0.9", "--set", "saturationAutoLevelOn=1" } },
        { "Mastering/Master Warm Colour", { "--preset", "Mastering/Master Warm Colour" } },
        { "Effects/Lo-Fi Crunch", { "--preset", "Effects/Lo-Fi Crunch" } },
    };

    // Five cases in two plans make ten pairs of renders, all under the same two file names. The
    // status checks stop the test before a failed run could leave the previous round's file to be
    // compared.
    for (const auto& c : cases)
        for (const char* quality : { "standard", "high" })
        {
            juce::StringArray arguments { "render", "demo/input.wav", "--quality", quality, "--quiet" };
            arguments.addArray (c.settings);
            auto here = arguments, there = arguments;
            here.addArray ({ "-o", "x86-64.wav" });
            there.addArray ({ "-o", "aarch64.wav" });

            const auto x86 = test::runInFolder (thisBuild (here), folder);
            ASSERT_EQ (x86.status, 0) << x86.output;
            // Ten minutes in place of the default one, since emulation is slow.
            const auto arm = test::runInFolder (aarch64Build (there), folder, 600000);
            ASSERT_EQ (arm.status, 0) << arm.output;

            juce::AudioBuffer<float> a, b;
            ASSERT_TRUE (readAudioFile (folder.getChildFile ("x86-64.wav"), a));
            ASSERT_TRUE (readAudioFile (folder.getChildFile ("aarch64.wav"), b));
            const double difference = largestDifference (a, b);
            std::cout << std::setw (30) << std::left << c.name << std::setw (9) << quality << " largest difference " << difference << "\n";
            // 1e-6 is -120 dB re full scale. A miss is recorded and the remaining cases still run.
            EXPECT_LE (difference, 1e-6) << c.name << ", " << quality;
        }

    folder.deleteRecursively();
}
} // namespace osk::cli
