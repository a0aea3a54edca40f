// The response command: its options, the curves it works out (or measures), and the two files it writes.
#include "cli/ResponseCommand.h"

#include "cli/CommandLine.h"
#include "cli/Response.h"

#include <iostream>
#include <optional>

namespace osk::cli
{
namespace
{
// Handed to usage with each error below as well as to readOptions. The defaults it quotes are the
// initial values in ResponseRequest, and the two have to be changed together.
const char* const responseHelp = R"(usage: osk-qx3 response [options]

Works out the processor's frequency response from its filters' coefficients (as the editor's
response view draws it) and writes the magnitude and phase as PREFIX.csv and a plot as PREFIX.png
(10 Hz to half the rate, logarithmic).

options:
  --rate R              sample rate in Hz (default 48000)
  -o, --output PREFIX   file name prefix (default "response")
  --curve LABEL:ID=V,ID=V
                        an overlaid curve: the settings above plus these values; repeatable
                        (preset=FOLDER/NAME among them takes a factory preset first)
  --measured            measure the response instead: the processor's impulse response once
                        every ramp has settled (the saturation stage at its small-signal gain)
)";

const char* const responseExample = R"(
example:
  osk-qx3 response --set meqLowFreq=0.5 --set meqLowPeak=1 -o low-peak
  osk-qx3 response --curve "flat:meqOn=1" --curve "boost:eqpLowBoost=1,eqpLowFreq=0.333" -o compare
)";

// What the command line asked for. The settings here are the base each curve starts from; the
// initial values stand for options that are not given.
struct ResponseRequest
{
    Settings settings;
    double rate = 48000.0;
    std::string prefix = "response";
    std::vector<std::string> curveTexts;
    bool measured = false;
};

// Fills the request from the command line; an exit code when the command ends here (help or a
// usage error).
std::optional<int> parseResponse (Arguments& args, ResponseRequest& request)
{
    const auto status = readOptions (args, { responseHelp, responseExample }, &request.settings, [&] (const std::string& word) -> std::optional<int> {
        std::string text;

        if (word == "--rate")
        {
            // A missing value becomes 0, and so does text that does not begin with a number, so
            // both fail the range check below. "44.1" fails it too: the rate is in Hz, not kHz.
            request.rate = args.value (text) ? juce::String (text).getDoubleValue() : 0.0;
            if (request.rate < 8000.0 || request.rate > 768000.0)
                return usage ("--rate takes a sample rate from 8000 to 768000 Hz", responseHelp);
        }
        else if (word == "-o" || word == "--output")
        {
            if (! args.value (request.prefix))
                return usage (word + " needs a prefix", responseHelp);
        }
        else if (word == "--measured")
        {
            request.measured = true;
        }
        else if (word == "--curve")
        {
            if (! args.value (text))
                return usage ("--curve needs LABEL:ID=VALUE,...", responseHelp);
            // Kept as text until the whole command line is read. measureCurves parses it against
            // the finished settings, so a --set placed after --curve still counts for that curve.
            request.curveTexts.push_back (text);
        }
        else
        {
            return usage ("unknown option " + word, responseHelp);
        }

        return std::nullopt;
    });

    // Without --curve, one curve of the settings as given.
    if (! status && request.curveTexts.empty())
        request.curveTexts.push_back ("setting:");

    // Empty when the request is complete and the command should go on.
    return status;
}

// "LABEL:ID=V,ID=V"
bool parseCurve (const std::string& text, Settings base, std::string& label, Settings& settings, std::string& error)
{
    // The first colon ends the label, so "boost:eqpLowBoost=1" gives the label "boost" and one
    // item.
    const auto colon = text.find (':');
    label = text.substr (0, colon);
    // The base came in by value, so moving from it leaves the request's settings whole for the
    // next curve.
    settings = std::move (base);

    // A label without a colon is a curve of the base settings alone; substr has then taken the
    // whole text as the label.
    if (colon == std::string::npos)
        return true;

    // The empty last argument gives quotes no special meaning: a comma ends an item wherever it
    // stands.
    for (const auto& item : juce::StringArray::fromTokens (juce::String (text.substr (colon + 1)), ",", ""))
    {
        // Passes over the gaps left by a doubled or trailing comma.
        if (item.trim().isEmpty())
            continue;

        // A factory preset under the curve's own values: "preset=Drums/Kick Weight".
        if (const auto named = item.trim(); named.startsWith ("preset="))
        {
            // Cut at the first "=" only, so a preset name may hold another one. This replaces a
            // factory preset from the base settings or from an earlier item.
            settings.factoryPreset = FactoryPresets::findNamed (named.fromFirstOccurrenceOf ("=", false, false));
            if (settings.factoryPreset == nullptr)
            {
                error = "no factory preset \"" + named.fromFirstOccurrenceOf ("=", false, false).toStdString() + "\" (osk-qx3 presets lists them)";
                return false;
            }
            // Where the preset stands among the items makes no difference: applySettings loads it
            // before the values, so the base's --set values also go on top of it.
            continue;
        }

        auto setting = parseSetting (item.trim().toStdString(), error);
        if (! setting)
            return false;
        // Goes after the base's values. They are applied in order, so with --set meqLowPeak=0.6
        // and a curve's meqLowPeak=1, the curve plays 1.
        settings.values.push_back (*setting);
    }

    return true;
}

// Every curve, measured; a usage error for a curve whose settings do not apply.
std::optional<int> measureCurves (const ResponseRequest& request, std::vector<ResponseCurve>& curves)
{
    for (const auto& curveText : request.curveTexts)
    {
        // Fresh for each curve, so no setting or warning carries over from the one before.
        ResponseCurve curve;
        Settings curveSettings;
        std::string error, warning;

        // parseCurve has to come first, since it fills the settings that checkSettings reads.
        // Whichever fails leaves its reason in error.
        if (! parseCurve (curveText, request.settings, curve.label, curveSettings, error) || ! checkSettings (curveSettings, error))
            return usage (error, responseHelp);

        // The two functions share a signature, so the rest of the loop is the same for both.
        const auto respond = request.measured ? measureResponse : computeResponse;

        if (! respond (curveSettings, request.rate, curve, error, warning))
            return usage (error, responseHelp);

        // Sent to the error stream, which keeps standard output to the paths of the written files.
        if (! warning.empty())
            std::cerr << "osk-qx3: warning: " << warning << "\n";

        curves.push_back (std::move (curve));
    }

    return std::nullopt;
}

// The plot is not tried when the CSV fails, but a CSV already written stays when the plot fails.
// The message names both files because it does not tell which one failed.
int writeResponse (const std::string& prefix, const std::vector<ResponseCurve>& curves, double rate)
{
    const auto csv = outputNamed (prefix, ".csv"), png = outputNamed (prefix, ".png");

    if (! writeCsv (csv, curves) || ! writePlot (png, curves, rate))
        return fileError ("cannot write " + csv.getFullPathName().toStdString() + " or " + png.getFullPathName().toStdString());

    std::cout << csv.getFullPathName() << "\n" << png.getFullPathName() << "\n";
    return success;
}
} // namespace

// No file is written until each curve has been worked out, so a mistake in the last --curve leaves
// earlier output files as they were.
int runResponse (Arguments& args)
{
    ResponseRequest request;

    // Tests whether there is a code, not its value: an exit code of 0 ends the command as well.
    if (const auto status = parseResponse (args, request))
        return *status;

    std::vector<ResponseCurve> curves;

    if (const auto status = measureCurves (request, curves))
        return *status;

    return writeResponse (request.prefix, curves, request.rate);
}
} // namespace osk::cli
