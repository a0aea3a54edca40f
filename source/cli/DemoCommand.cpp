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
// The "eight seconds" and the four file names stand here as text, apart from the values
// makeDemonstration uses. A change there needs the same change here.
const char* const demoHelp = R"(usage: osk-qx3 demo [--out-dir DIR]

Synthesises eight seconds of drums, bass and chords, renders them through a demonstration setting,
and writes input.wav, output.wav, response.png and response.csv into DIR (default osk-qx3-demo).

example:
  osk-qx3 demo --out-dir /tmp/osk-demo
)";

// Prints one line a channel. Silence has no level in decibels, so both conversions stop at -200
// and an empty channel shows -200.00; a peak of 0.5 shows as -6.02.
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

// Runs each demonstration word through the parser that --set words go through. Every string in
// demoSettings has to parse, because the result is dereferenced without a test.
Settings demonstrationSetting()
{
    Settings settings;
    std::string error;

    // The array carries no length; a null pointer marks its end.
    for (auto* setting = demoSettings(); *setting != nullptr; ++setting)
        settings.values.push_back (*parseSetting (*setting, error));

    return settings;
}

// The length and the rate in the heading are fixed text and must agree with the 8.0 and the
// 44100.0 in makeDemonstration. The setting's lines come from the curve, so the response must have
// been measured first.
void printSummary (const ResponseCurve& curve, const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output,
                   const juce::File& out)
{
    std::printf ("OSK-QX3 demonstration: 8 s of drums, bass and chords at 44100 Hz\nsetting:\n");
    for (const auto& line : curve.legend)
        std::printf ("  %s\n", line.c_str());
    report ("in", input);
    report ("out", output);
    std::printf ("written to %s: input.wav, output.wav, response.png, response.csv\n", out.getFullPathName().toRawUTF8());
}

// Goes through the disk on purpose of order: input.wav must exist before renderFile can read it,
// and output.wav before its levels can be taken. A failed step ends the command, and files written
// before it stay in the folder.
int makeDemonstration (const juce::File& out)
{
    const auto settings = demonstrationSetting();
    constexpr double rate = 44100.0;
    const auto input = synthesiseProgramme (rate, 8.0);
    const auto programme = out.getChildFile ("input.wav"), rendered = out.getChildFile ("output.wav");

    // The second test runs only when the folder is there. A folder that already exists counts as
    // created.
    if (! out.createDirectory().wasOk() || ! writeWav (programme, input, rate, SampleFormat::float32))
        return fileError ("cannot write into " + out.getFullPathName().toStdString());

    RenderOptions options;
    options.settings = settings;
    // renderFile needs a counter to report into; nothing here reads it.
    std::atomic<juce::int64> done { 0 };
    const auto result = renderFile ({ programme, rendered }, options, done);

    if (! result.ok)
        return fileError (result.message);

    ResponseCurve curve;
    curve.label = "demonstration setting";
    std::string error, warning;

    // Measures the same setting at the programme's own rate, so the plot describes the render
    // beside it.
    if (! measureResponse (settings, rate, curve, error, warning))
        return fileError (error);

    const auto plot = out.getChildFile ("response.png"), table = out.getChildFile ("response.csv");

    if (! writePlot (plot, { curve }, rate))
        return fileError ("cannot write " + plot.getFullPathName().toStdString());

    if (! writeCsv (table, { curve }))
        return fileError ("cannot write " + table.getFullPathName().toStdString());

    // The output levels are taken from the file just written, not from a buffer kept by the
    // renderer.
    juce::AudioBuffer<float> output;

    if (! readAudioFile (rendered, output))
        return fileError ("cannot read back " + rendered.getFullPathName().toStdString());

    printSummary (curve, input, output, out);
    return success;
}
} // namespace

int runDemo (Arguments& args)
{
    std::string folder = "osk-qx3-demo";
    // The null settings pointer leaves --state, --preset and --set out of this command.
    const auto status = readOptions (args, { demoHelp }, nullptr, [&] (const std::string& word) -> std::optional<int> {
        // args.value is reached only for --out-dir, so no other word uses up the one after it. The
        // default folder stands until a value replaces it.
        if (word != "--out-dir" || ! args.value (folder))
            return usage ("unknown option " + word, demoHelp);
        return std::nullopt;
    });

    return status ? *status : makeDemonstration (inWorkingDirectory (folder));
}
} // namespace osk::cli
