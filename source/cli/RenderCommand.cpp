// The render command: its options, the checks before any file is written, a progress display while
// the files render, and a line per file when they are done.
#include "cli/RenderCommand.h"

#include "cli/CommandLine.h"
#include "cli/Renderer.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <thread>
#include <unistd.h>

namespace osk::cli
{
namespace
{
// Turns a command line into a batch of render jobs, runs them and reports on each. Control passes
// in one direction: parseRender fills a RenderRequest, planJobs checks it and pairs inputs with
// outputs, renderWithProgress runs the batch, and reportResults turns the outcomes into messages
// and an exit code. The first two can end the command through an optional exit code, before any
// audio is rendered. Jobs and results are matched by index, so both lists must keep the same
// order. Progress, warnings and errors go to stderr, and the finished-file lines go to stdout.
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

struct RenderRequest
{
    RenderOptions options;
    std::vector<juce::File> inputs;
    // A default-constructed File means that the option was not given, which is how planJobs tells
    // the two output modes apart.
    juce::File output, outDir;
    // hardware_concurrency may return 0 when the number of cores is unknown, so at least one job
    // is assumed.
    int jobs = static_cast<int> (std::max (1u, std::thread::hardware_concurrency()));
    bool quiet = false;
};

// Fills the request from the command line; an exit code when the command ends here (help or a
// usage error).
std::optional<int> parseRender (Arguments& args, RenderRequest& request)
{
    return readOptions (args, { renderHelp, renderExample }, &request.options.settings, [&] (const std::string& word) -> std::optional<int> {
        std::string text;

        if (word == "-o" || word == "--output")
        {
            if (! args.value (text))
                return usage (word + " needs a file", renderHelp);
            request.output = inWorkingDirectory (text);
        }
        else if (word == "--out-dir")
        {
            if (! args.value (text))
                return usage ("--out-dir needs a folder", renderHelp);
            request.outDir = inWorkingDirectory (text);
        }
        else if (word == "--bits")
        {
            if (! args.value (text) || (text != "32" && text != "24" && text != "16"))
                return usage ("--bits takes 32, 24 or 16", renderHelp);
            // The text has already been limited to three values, so the last branch can only mean
            // 16.
            request.options.format = text == "32" ? SampleFormat::float32 : text == "24" ? SampleFormat::int24 : SampleFormat::int16;
        }
        else if (word == "--block" || word == "--jobs")
        {
            // A missing value becomes 0 and fails the range test. getIntValue would read 12x as
            // 12, so the digits-only test is needed to reject trailing characters.
            const auto number = args.value (text) ? juce::String (text).getIntValue() : 0;
            if (number < 1 || number > 65536 || ! juce::String (text).containsOnly ("0123456789"))
                return usage (word + " takes a positive whole number", renderHelp);
            (word == "--block" ? request.options.blockSize : request.jobs) = number;
        }
        else if (word == "--quiet")
        {
            request.quiet = true;
        }
        else if (! word.empty() && word[0] == '-')
        {
            // This test must follow all known options, because it claims every remaining word that
            // starts with a dash. Other words are taken as inputs.
            return usage ("unknown option " + word, renderHelp);
        }
        else
        {
            request.inputs.push_back (inWorkingDirectory (word));
        }

        return std::nullopt;
    });
}

// One job per input, each with its output; a usage error, before anything is written, for a request
// that cannot be rendered as asked.
std::optional<int> planJobs (const RenderRequest& request, std::vector<RenderJob>& work)
{
    if (request.inputs.empty())
        return usage ("no input files", renderHelp);

    const bool single = request.output != juce::File();

    // The two sides are equal when both options were given or when neither was, and exactly one is
    // required.
    if (single == (request.outDir != juce::File()))
        return usage ("give either -o for one input or --out-dir", renderHelp);

    if (single && request.inputs.size() > 1)
        return usage ("-o takes one input; use --out-dir for several", renderHelp);

    std::string error;

    // Settings are tried once here, so a bad preset or value is reported once as a usage error and
    // not again for every file.
    if (! checkSettings (request.options.settings, error))
        return usage (error, renderHelp);

    for (const auto& input : request.inputs)
    {
        // In folder mode only the base name is kept and the extension becomes .wav, so
        // stems/kick.flac goes to DIR/kick.wav.
        const auto target = single ? request.output : request.outDir.getChildFile (input.getFileNameWithoutExtension() + ".wav");

        if (target == input)
            return usage (input.getFileName().toStdString() + ": the output would overwrite the input", renderHelp);

        // Different inputs can map to one name: a/kick.wav and b/kick.flac both give kick.wav.
        // Each new target is compared with all those planned before it, so the clash is found
        // before rendering starts.
        for (const auto& other : work)
            if (other.output == target)
                return usage ("two inputs would write " + target.getFullPathName().toStdString(), renderHelp);

        work.push_back ({ input, target });
    }

    return std::nullopt;
}

std::string clock (double seconds)
{
    // Rounds to the nearest second before splitting, so 59.6 shows as 01:00. Minutes are not
    // folded into hours: 3725 seconds show as 62:05.
    const auto whole = static_cast<int> (seconds + 0.5);
    char text[16];
    std::snprintf (text, sizeof (text), "%02d:%02d", whole / 60, whole % 60);
    return text;
}

void showProgress (juce::int64 done, juce::int64 total, double elapsed)
{
    // An empty total counts as complete, which avoids dividing by zero.
    const double fraction = total > 0 ? static_cast<double> (done) / static_cast<double> (total) : 1.0;
    const int filled = static_cast<int> (fraction * 30.0);
    // Assumes the average speed so far will continue. Ten seconds spent on the first quarter give
    // 10 * 0.75 / 0.25, or 30 seconds left. At zero progress there is no speed to go by, and 0 is
    // shown.
    const double left = fraction > 0.0 ? elapsed * (1.0 - fraction) / fraction : 0.0;
    // The carriage return moves back to the start of the line, so each update overwrites the last
    // one. At half way the bar has 15 marks and 15 spaces.
    std::fprintf (stderr, "\r[%s%s] %3d%%  %s left ", std::string (static_cast<std::size_t> (filled), '#').c_str(),
                  std::string (static_cast<std::size_t> (30 - filled), ' ').c_str(), static_cast<int> (fraction * 100.0), clock (left).c_str());
}

// Renders on a thread of its own so that this one can show the progress, on a terminal only.
std::vector<RenderResult> renderWithProgress (const std::vector<RenderJob>& work, const RenderRequest& request)
{
    // lengthOf gives -1 for an unreadable file, and the maximum turns that into 0 so that it does
    // not reduce the total.
    juce::int64 total = 0;
    for (const auto& job : work)
        total += std::max<juce::int64> (0, lengthOf (job.input));

    std::atomic<juce::int64> done { 0 };
    std::vector<RenderResult> results;
    // The display depends on stderr, not stdout, so redirecting the file list does not turn it
    // off.
    const bool progress = ! request.quiet && isatty (STDERR_FILENO);
    const auto start = std::chrono::steady_clock::now();

    std::thread renderer ([&] { results = renderFiles (work, request.options, request.jobs, done); });

    while (progress)
    {
        showProgress (done.load(), total, std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
        if (done.load() >= total)
            break;
        std::this_thread::sleep_for (std::chrono::milliseconds (200));
    }

    // The renderer thread writes results and refers to locals of this function, so it has to
    // finish before results is read or returned.
    renderer.join();

    if (progress)
        std::fprintf (stderr, "\n");

    return results;
}

// One failed file makes the exit code 1, but the loop goes on to report the others. The quiet flag
// hides only the lines for finished files, while warnings, errors and clipping counts are still
// shown.
int reportResults (const std::vector<RenderJob>& work, const std::vector<RenderResult>& results, bool quiet)
{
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
} // namespace

int runRender (Arguments& args)
{
    RenderRequest request;

    if (const auto status = parseRender (args, request))
        return *status;

    std::vector<RenderJob> work;

    if (const auto status = planJobs (request, work))
        return *status;

    return reportResults (work, renderWithProgress (work, request), request.quiet);
}
} // namespace osk::cli
