// The demo command: writes the programme, renders it, plots the setting, and prints the levels in
// and out.
#include "cli/DemoCommand.h"

#include "cli/CommandLine.h"
#include "cli/Demo.h"
#include "cli/Renderer.h"
#include "cli/Response.h"

#include <cstdio>
#include <iostream>

namespace osk::cli
{
namespace
{
const char* const demoHelp = R"(usage: osk-qx3 demo [--out-dir DIR]

Synthesises eight seconds of drums, bass and chords, renders them through a demonstration setting,
and writes input.wav, output.wav, response.png and response.csv into DIR (default osk-qx3-demo).

example:
  osk-qx3 demo --out-dir /tmp/osk-demo
)";

void report (const char* name, const juce::AudioBuffer<float>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        const auto peak = buffer.getMagnitude (channel, 0, buffer.getNumSamples());
        const auto rms = buffer.getRMSLevel (channel, 0, buffer.getNumSamples());
        std::printf ("  %-6s %s  peak %7.2f dBFS  RMS %7.2f dBFS\n", name, channel == 0 ? "L" : "R",
                     static_cast<double> (juce::Decibels::gainToDecibels (peak, -200.0f)),
                     static_cast<double> (juce::Decibels::gainToDecibels (rms, -200.0f)));
    }
}

// The rendered file, read back for its levels.
bool readRendered (const juce::File& file, juce::AudioBuffer<float>& buffer)
{
    std::unique_ptr<juce::AudioFormatReader> reader (audioFormats().createReaderFor (file));

    if (reader == nullptr)
        return false;

    buffer.setSize (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
    return reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
}

Settings demonstrationSetting()
{
    Settings settings;
    std::string error;

    for (auto* setting = demoSettings(); *setting != nullptr; ++setting)
        settings.values.push_back (*parseSetting (*setting, error));

    return settings;
}
} // namespace

int runDemo (Arguments& args)
{
    std::string folder = "osk-qx3-demo";
    const auto status = readOptions (args, { demoHelp }, nullptr, [&] (const std::string& word) -> std::optional<int> {
        if (word != "--out-dir" || ! args.value (folder))
            return usage ("unknown option " + word, demoHelp);
        return std::nullopt;
    });

    if (status)
        return *status;

    const auto out = inWorkingDirectory (folder);
    const auto settings = demonstrationSetting();
    std::string error, warning;

    constexpr double rate = 44100.0;
    const auto input = synthesiseProgramme (rate, 8.0);

    if (! out.createDirectory().wasOk() || ! writeWav (out.getChildFile ("input.wav"), input, rate, SampleFormat::float32))
    {
        std::cerr << "osk-qx3: cannot write into " << out.getFullPathName() << "\n";
        return someFilesFailed;
    }

    RenderOptions options;
    options.settings = settings;
    std::atomic<juce::int64> done { 0 };
    const auto result = renderFile ({ out.getChildFile ("input.wav"), out.getChildFile ("output.wav") }, options, done);

    ResponseCurve curve;
    curve.label = "demonstration setting";

    if (! result.ok || ! measureResponse (settings, rate, curve, error, warning)
        || ! writePlot (out.getChildFile ("response.png"), { curve }, rate) || ! writeCsv (out.getChildFile ("response.csv"), { curve }))
    {
        std::cerr << "osk-qx3: " << (result.ok ? error : result.message) << "\n";
        return someFilesFailed;
    }

    juce::AudioBuffer<float> output;

    if (! readRendered (out.getChildFile ("output.wav"), output))
    {
        std::cerr << "osk-qx3: cannot read back " << out.getChildFile ("output.wav").getFullPathName() << "\n";
        return someFilesFailed;
    }

    std::printf ("OSK-QX3 demonstration: 8 s of drums, bass and chords at 44100 Hz\nsetting:\n");
    for (const auto& line : curve.legend)
        std::printf ("  %s\n", line.c_str());
    report ("in", input);
    report ("out", output);
    std::printf ("written to %s: input.wav, output.wav, response.png, response.csv\n", out.getFullPathName().toRawUTF8());
    return success;
}
} // namespace osk::cli
