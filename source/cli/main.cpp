// osk-qx3: the processor of the OSK-QX3 plug-ins on the command line. Renders audio files, measures
// and plots the response of a setting, lists the parameters, and runs a demonstration.
#include "cli/Demo.h"
#include "cli/Renderer.h"
#include "cli/Response.h"
#include "cli/Settings.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>
#include <unistd.h>

namespace
{
using namespace osk::cli;

constexpr int success = 0, someFilesFailed = 1, usageError = 2;

const char* const mainHelp = R"(osk-qx3: the OSK-QX3 equaliser and saturation on the command line

usage: osk-qx3 COMMAND [options]

commands:
  render     render audio files through the processor
  response   measure and plot the frequency response of a setting
  params     list the 22 parameters with their values
  demo       render a synthesised demonstration and plot its setting

Run "osk-qx3 COMMAND --help" for the options of a command.
)";

const char* const settingsHelp = R"(settings (applied in this order):
  --state FILE          a saved host state (state block or whole-state document)
  --preset FILE.to3p    a preset file
  --set ID=VALUE        a parameter by identifier, normalised 0 to 1; repeatable
                        (osk-qx3 params lists the identifiers)
)";

const char* const renderHelp = R"(usage: osk-qx3 render IN... (-o OUT.wav | --out-dir DIR) [options]

Renders WAV, AIFF or FLAC files (mono or stereo) at their own sample rate through the same processor
the plug-ins run. Output is WAV. Several inputs render in parallel, one processor each.

options:
  -o, --output FILE     the output of a single input
  --out-dir DIR         one output per input: DIR/<input name>.wav
  --bits 32|24|16       32-bit float (default), 24-bit, or 16-bit with TPDF dither
  --block N             block size in samples (default 512)
  --jobs N              files rendered at once (default: the number of cores)
  --quiet               no progress display
)";

const char* const renderExample = R"(
example:
  osk-qx3 render mix.wav -o mix-eq.wav --preset Warm.to3p --set outputVol=0.45
  osk-qx3 render stems/*.flac --out-dir rendered --set saturationOn=1 --bits 24
)";

const char* const responseHelp = R"(usage: osk-qx3 response [options]

Measures the processor's impulse response once every ramp has settled and writes the magnitude and
phase as PREFIX.csv and a plot as PREFIX.png (10 Hz to half the rate, logarithmic).

options:
  --rate R              sample rate in Hz (default 48000)
  -o, --output PREFIX   file name prefix (default "response")
  --curve LABEL:ID=V,ID=V
                        an overlaid curve: the settings above plus these values; repeatable
)";

const char* const responseExample = R"(
example:
  osk-qx3 response --set meqLowFreq=0.5 --set meqLowPeak=1 -o low-peak
  osk-qx3 response --curve "flat:meqOn=1" --curve "boost:eqpLowBoost=1,eqpLowFreq=0.333" -o compare
)";

const char* const paramsHelp = R"(usage: osk-qx3 params [settings]

Prints index, identifier, default and current value text of each parameter.

example:
  osk-qx3 params --preset Warm.to3p
)";

const char* const demoHelp = R"(usage: osk-qx3 demo [--out-dir DIR]

Synthesises eight seconds of drums, bass and chords, renders them through a demonstration setting,
and writes input.wav, output.wav, response.png and response.csv into DIR (default osk-qx3-demo).

example:
  osk-qx3 demo --out-dir /tmp/osk-demo
)";

int usage (const std::string& message, const char* help)
{
    std::cerr << "osk-qx3: " << message << "\n\n" << help;
    return usageError;
}

struct Arguments
{
    std::vector<std::string> words;
    std::size_t next = 0;

    bool done() const { return next >= words.size(); }
    const std::string& take() { return words[next++]; }

    bool value (std::string& out)
    {
        if (done())
            return false;
        out = take();
        return true;
    }
};

// Consumes a settings option; false when the word is not one. `error` is set for a bad one.
bool takeSettingsOption (const std::string& word, Arguments& args, Settings& settings, std::string& error)
{
    std::string text;

    if (word == "--preset" || word == "--state")
    {
        if (! args.value (text))
            error = word + " needs a file";
        else
            (word == "--preset" ? settings.preset : settings.state) = juce::File::getCurrentWorkingDirectory().getChildFile (text);
        return true;
    }

    if (word == "--set")
    {
        if (! args.value (text))
            error = "--set needs ID=VALUE";
        else if (auto setting = parseSetting (text, error))
            settings.values.push_back (*setting);
        return true;
    }

    return false;
}

// A settings check before any work: files readable, preset of this product.
bool checkSettings (const Settings& settings, std::string& error)
{
    osk::OSK_QX3AudioProcessor scratch;
    std::string warning;
    return applySettings (scratch, settings, error, warning);
}

std::string clock (double seconds)
{
    const auto whole = static_cast<int> (seconds + 0.5);
    char text[16];
    std::snprintf (text, sizeof (text), "%02d:%02d", whole / 60, whole % 60);
    return text;
}

void showProgress (juce::int64 done, juce::int64 total, double elapsed)
{
    const double fraction = total > 0 ? static_cast<double> (done) / static_cast<double> (total) : 1.0;
    const int filled = static_cast<int> (fraction * 30.0);
    const double left = fraction > 0.0 ? elapsed * (1.0 - fraction) / fraction : 0.0;
    std::fprintf (stderr, "\r[%s%s] %3d%%  %s left ", std::string (static_cast<std::size_t> (filled), '#').c_str(),
                  std::string (static_cast<std::size_t> (30 - filled), ' ').c_str(), static_cast<int> (fraction * 100.0), clock (left).c_str());
}

int render (Arguments& args)
{
    RenderOptions options;
    std::vector<juce::File> inputs;
    juce::File output, outDir;
    int jobs = static_cast<int> (std::max (1u, std::thread::hardware_concurrency()));
    bool quiet = false;
    std::string error, text;

    while (! args.done())
    {
        const auto word = args.take();

        if (word == "--help" || word == "-h")
            return (std::cout << renderHelp << settingsHelp << renderExample, success);

        if (takeSettingsOption (word, args, options.settings, error))
        {
            if (! error.empty())
                return usage (error, renderHelp);
        }
        else if (word == "-o" || word == "--output")
        {
            if (! args.value (text))
                return usage (word + " needs a file", renderHelp);
            output = juce::File::getCurrentWorkingDirectory().getChildFile (text);
        }
        else if (word == "--out-dir")
        {
            if (! args.value (text))
                return usage ("--out-dir needs a folder", renderHelp);
            outDir = juce::File::getCurrentWorkingDirectory().getChildFile (text);
        }
        else if (word == "--bits")
        {
            if (! args.value (text) || (text != "32" && text != "24" && text != "16"))
                return usage ("--bits takes 32, 24 or 16", renderHelp);
            options.format = text == "32" ? SampleFormat::float32 : text == "24" ? SampleFormat::int24 : SampleFormat::int16;
        }
        else if (word == "--block" || word == "--jobs")
        {
            const auto number = args.value (text) ? juce::String (text).getIntValue() : 0;
            if (number < 1 || number > 65536 || ! juce::String (text).containsOnly ("0123456789"))
                return usage (word + " takes a positive whole number", renderHelp);
            (word == "--block" ? options.blockSize : jobs) = number;
        }
        else if (word == "--quiet")
        {
            quiet = true;
        }
        else if (! word.empty() && word[0] == '-')
        {
            return usage ("unknown option " + word, renderHelp);
        }
        else
        {
            inputs.push_back (juce::File::getCurrentWorkingDirectory().getChildFile (word));
        }
    }

    if (inputs.empty())
        return usage ("no input files", renderHelp);

    if ((output == juce::File()) == (outDir == juce::File()))
        return usage ("give either -o for one input or --out-dir", renderHelp);

    if (output != juce::File() && inputs.size() > 1)
        return usage ("-o takes one input; use --out-dir for several", renderHelp);

    if (! checkSettings (options.settings, error))
        return usage (error, renderHelp);

    std::vector<RenderJob> work;

    for (const auto& input : inputs)
    {
        const auto target = output != juce::File() ? output : outDir.getChildFile (input.getFileNameWithoutExtension() + ".wav");

        if (target == input)
            return usage (input.getFileName().toStdString() + ": the output would overwrite the input", renderHelp);

        for (const auto& other : work)
            if (other.output == target)
                return usage ("two inputs would write " + target.getFullPathName().toStdString(), renderHelp);

        work.push_back ({ input, target });
    }

    juce::int64 total = 0;
    for (const auto& job : work)
        total += std::max<juce::int64> (0, lengthOf (job.input));

    std::atomic<juce::int64> done { 0 };
    std::vector<RenderResult> results;
    const bool progress = ! quiet && isatty (STDERR_FILENO);
    const auto start = std::chrono::steady_clock::now();

    std::thread renderer ([&] { results = renderFiles (work, options, jobs, done); });

    while (progress)
    {
        showProgress (done.load(), total, std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
        if (done.load() >= total)
            break;
        std::this_thread::sleep_for (std::chrono::milliseconds (200));
    }

    renderer.join();

    if (progress)
        std::fprintf (stderr, "\n");

    int status = success;

    for (std::size_t i = 0; i < results.size(); ++i)
    {
        const auto& result = results[i];

        if (! result.warning.empty())
            std::cerr << "osk-qx3: warning: " << result.warning << "\n";

        if (! result.ok)
        {
            std::cerr << "osk-qx3: " << result.message << "\n";
            status = someFilesFailed;
            continue;
        }

        if (result.clippedSamples > 0)
            std::cerr << "osk-qx3: " << work[i].output.getFileName() << ": " << result.clippedSamples << " samples clipped\n";

        if (! quiet)
            std::cout << work[i].input.getFileName() << " -> " << work[i].output.getFullPathName() << "\n";
    }

    return status;
}

// "LABEL:ID=V,ID=V"
bool parseCurve (const std::string& text, Settings base, std::string& label, Settings& settings, std::string& error)
{
    const auto colon = text.find (':');
    label = text.substr (0, colon);
    settings = std::move (base);

    if (colon == std::string::npos)
        return true;

    for (const auto& item : juce::StringArray::fromTokens (juce::String (text.substr (colon + 1)), ",", ""))
    {
        if (item.trim().isEmpty())
            continue;

        auto setting = parseSetting (item.trim().toStdString(), error);
        if (! setting)
            return false;
        settings.values.push_back (*setting);
    }

    return true;
}

int responseCommand (Arguments& args)
{
    Settings settings;
    double rate = 48000.0;
    std::string prefix = "response", error, text;
    std::vector<std::string> curveTexts;

    while (! args.done())
    {
        const auto word = args.take();

        if (word == "--help" || word == "-h")
            return (std::cout << responseHelp << settingsHelp << responseExample, success);

        if (takeSettingsOption (word, args, settings, error))
        {
            if (! error.empty())
                return usage (error, responseHelp);
        }
        else if (word == "--rate")
        {
            rate = args.value (text) ? juce::String (text).getDoubleValue() : 0.0;
            if (rate < 8000.0 || rate > 768000.0)
                return usage ("--rate takes a sample rate from 8000 to 768000 Hz", responseHelp);
        }
        else if (word == "-o" || word == "--output")
        {
            if (! args.value (prefix))
                return usage (word + " needs a prefix", responseHelp);
        }
        else if (word == "--curve")
        {
            if (! args.value (text))
                return usage ("--curve needs LABEL:ID=VALUE,...", responseHelp);
            curveTexts.push_back (text);
        }
        else
        {
            return usage ("unknown option " + word, responseHelp);
        }
    }

    if (curveTexts.empty())
        curveTexts.push_back ("setting:");

    std::vector<ResponseCurve> curves;

    for (const auto& curveText : curveTexts)
    {
        ResponseCurve curve;
        Settings curveSettings;
        std::string warning;

        if (! parseCurve (curveText, settings, curve.label, curveSettings, error) || ! checkSettings (curveSettings, error))
            return usage (error, responseHelp);

        if (! measureResponse (curveSettings, rate, curve, error, warning))
            return usage (error, responseHelp);

        if (! warning.empty())
            std::cerr << "osk-qx3: warning: " << warning << "\n";

        curves.push_back (std::move (curve));
    }

    const auto base = juce::File::getCurrentWorkingDirectory().getChildFile (prefix);
    const auto csv = base.withFileExtension ("csv"), png = base.withFileExtension ("png");

    if (! writeCsv (csv, curves) || ! writePlot (png, curves, rate))
    {
        std::cerr << "osk-qx3: cannot write " << csv.getFullPathName() << " or " << png.getFullPathName() << "\n";
        return someFilesFailed;
    }

    std::cout << csv.getFullPathName() << "\n" << png.getFullPathName() << "\n";
    return success;
}

int params (Arguments& args)
{
    Settings settings;
    std::string error;

    while (! args.done())
    {
        const auto word = args.take();

        if (word == "--help" || word == "-h")
            return (std::cout << paramsHelp << settingsHelp, success);

        if (! takeSettingsOption (word, args, settings, error))
            return usage ("unknown option " + word, paramsHelp);

        if (! error.empty())
            return usage (error, paramsHelp);
    }

    osk::OSK_QX3AudioProcessor processor;
    std::string warning;

    if (! applySettings (processor, settings, error, warning))
        return usage (error, paramsHelp);

    std::printf ("%-5s %-24s %-10s %s\n", "index", "identifier", "default", "value");

    for (int index = 0; index < osk::numParameters; ++index)
    {
        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
        const float value = processor.getParameter (index);
        JUCE_END_IGNORE_WARNINGS_GCC_LIKE
        std::printf ("%-5d %-24s %-10s %s\n", index, osk::parameterIdentifier (index).c_str(),
                     osk::parameterValueText (index, osk::parameterDefault (index)).c_str(), osk::parameterValueText (index, value).c_str());
    }

    return success;
}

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

int demo (Arguments& args)
{
    std::string folder = "osk-qx3-demo";

    while (! args.done())
    {
        const auto word = args.take();

        if (word == "--help" || word == "-h")
            return (std::cout << demoHelp, success);

        if (word != "--out-dir" || ! args.value (folder))
            return usage ("unknown option " + word, demoHelp);
    }

    const auto out = juce::File::getCurrentWorkingDirectory().getChildFile (folder);
    Settings settings;
    std::string error, warning;

    for (auto* setting = demoSettings(); *setting != nullptr; ++setting)
        settings.values.push_back (*parseSetting (*setting, error));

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

    std::unique_ptr<juce::AudioFormatReader> reader (audioFormats().createReaderFor (out.getChildFile ("output.wav")));
    juce::AudioBuffer<float> output (2, static_cast<int> (reader->lengthInSamples));
    reader->read (&output, 0, output.getNumSamples(), 0, true, true);

    std::printf ("OSK-QX3 demonstration: 8 s of drums, bass and chords at 44100 Hz\nsetting:\n");
    for (const auto& line : curve.legend)
        std::printf ("  %s\n", line.c_str());
    report ("in", input);
    report ("out", output);
    std::printf ("written to %s: input.wav, output.wav, response.png, response.csv\n", out.getFullPathName().toRawUTF8());
    return success;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce; // fonts and images for the plots
    Arguments args;

    for (int i = 1; i < argc; ++i)
        args.words.emplace_back (argv[i]);

    if (args.done())
        return usage ("no command", mainHelp);

    const auto command = args.take();

    if (command == "--help" || command == "-h" || command == "help")
        return (std::cout << mainHelp, success);
    if (command == "render")
        return render (args);
    if (command == "response")
        return responseCommand (args);
    if (command == "params")
        return params (args);
    if (command == "demo")
        return demo (args);

    return usage ("unknown command " + command, mainHelp);
}
