// The measure command: its options, the table it prints, the CSV and the four plots it writes.
#include "cli/MeasureCommand.h"

#include "cli/Chart.h"
#include "cli/Measure.h"
#include "ProductIdentity.h"

#include <cstdio>
#include <iostream>
#include <optional>

namespace osk::cli
{
namespace
{
// Tones, drives, levels and the tail's floor are repeated here as text from the constants in
// Measure.h, and the defaults from MeasureRequest; they have to be changed together.
const char* const measureHelp = R"(usage: osk-qx3 measure [options]

Measures the setting through the processor the plug-ins run, prints a table and writes PREFIX.csv
and the plots PREFIX-aliasing.png, PREFIX-spectrum.png, PREFIX-distortion.png and
PREFIX-equaliser.png:
  aliasing      tones of 2.5, 5, 7.5, 10 and 15 kHz at -6 dBFS, on odd bins of a 2^17-point
                7-term Blackman-Harris spectrum, with the saturation stage on and the input level at
                +6, +12 and +20 dB: the largest aliased line and all aliased lines' power, re the tone
  distortion    THD and the 2nd, 3rd and 5th harmonics of 100 Hz and 1 kHz from -40 to +12 dBFS in
                0.5 dB steps, the saturation stage on
  equaliser     the equaliser sections (the saturation stage off) against the analog networks they
                model, 10 Hz to 20 kHz: the largest difference
  offset        the output's delay against the input (cross-correlation of noise)
  tail          the time from the end of a noise burst until the output stays below -140 dBFS

options:
  --rate R              sample rate in Hz (default 48000)
  -o, --output PREFIX   file name prefix (default "measure"); the extensions are added to it
  --only KIND           measure one kind only (aliasing, distortion, equaliser, offset or tail);
                        repeatable
  --sweep               also the equaliser against the analog networks at every selector step
                        with the amounts at their extremes (one control at a time, the others
                        flat): the largest difference and where
)";

// Kept apart from measureHelp because --help puts the settings options between the two, while a
// usage error prints measureHelp alone.
const char* const measureExample = R"(
example:
  osk-qx3 measure --rate 44100 -o standard-44k
  osk-qx3 measure --set eqpHighBoost=1 --set "eqpHighBoostFreq=16 kHz" -o high-boost
)";

// What the command line asks for. The initial values are the defaults when an option is not given.
struct MeasureRequest
{
    Settings settings;
    MeasurementKinds kinds;
    // Set by the first --only, so that later ones add to the choice instead of starting it again.
    bool onlySome = false;
    double rate = 48000.0;
    std::string prefix = "measure";
};

// Fills `request` as the words are read. readOptions deals with --help and the settings options
// itself; the function below sees only the rest. A returned value is the exit code to stop with.
std::optional<int> parseMeasure (Arguments& args, MeasureRequest& request)
{
    return readOptions (args, { measureHelp, measureExample }, &request.settings, [&] (const std::string& word) -> std::optional<int> {
        std::string text;

        if (word == "--rate")
        {
            // A missing value becomes 0, and JUCE reads text that is not a number as 0 too, so the
            // range test below catches both along with rates out of range.
            request.rate = args.value (text) ? juce::String (text).getDoubleValue() : 0.0;
            if (request.rate < 44100.0 || request.rate > 384000.0)
                return usage ("--rate takes a sample rate from 44100 to 384000 Hz", measureHelp);
        }
        else if (word == "-o" || word == "--output")
        {
            if (! args.value (request.prefix) || request.prefix.empty())
                return usage (word + " needs a prefix", measureHelp);
        }
        else if (word == "--sweep")
        {
            request.kinds.sweep = true;
        }
        else if (word == "--only")
        {
            // The first --only clears the default kinds, so "--only offset --only tail" measures
            // those two. The list follows the order of MeasurementKinds' members, with the sweep
            // last; its value is carried over so that --sweep works before or after --only.
            if (! request.onlySome)
                request.kinds = { false, false, false, false, false, request.kinds.sweep };
            request.onlySome = true;

            args.value (text);
            // Points at the flag to raise. A word that names no kind leaves the pointer null and
            // ends in the usage error.
            auto* kind = text == "aliasing" ? &request.kinds.aliasing : text == "distortion" ? &request.kinds.distortion
                       : text == "equaliser" ? &request.kinds.equaliser : text == "offset" ? &request.kinds.offset
                       : text == "tail" ? &request.kinds.tail : nullptr;
            if (kind == nullptr)
                return usage ("--only takes aliasing, distortion, equaliser, offset or tail", measureHelp);
            *kind = true;
        }
        else
        {
            return usage ("unknown option " + word, measureHelp);
        }

        return std::nullopt;
    });
}

// printf for the table's columns; every pattern is a literal of this file, taking doubles only.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wformat-nonliteral")
std::string format (const char* pattern, double a, double b = 0.0, double c = 0.0, double d = 0.0)
{
    char text[160];
    // A pattern may use fewer than four values, since printf ignores the surplus. Text longer than
    // the buffer is cut, still with its end mark. Whole numbers arrive as doubles, so patterns
    // print them with %.0f.
    std::snprintf (text, sizeof (text), pattern, a, b, c, d);
    return text;
}
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

void printAliasing (const Measurements& m)
{
    std::cout << "\naliasing (a -6 dBFS tone, the saturation stage on, the input level raised by the drive)\n"
                 "   tone Hz   drive   largest aliased line        all aliased lines\n";
    // Two calls a row, because format takes four values at most and the row has five.
    for (const auto& a : m.aliasing)
        std::cout << format ("  %8.1f  %+4.0f dB  %7.1f dB at %8.1f Hz", a.toneHz, a.driveDb, a.largestAliasDb, a.largestAliasHz)
                  << format ("   %7.1f dB\n", a.totalAliasDb);
}

// The two tones side by side, one row a level, every 4 dB.
void printDistortion (const Measurements& m)
{
    // Relies on measureAll's order: 210 points make 105 levels a tone, so entry i and entry i +
    // 105 are the same level at the two tones. The list must not be empty, which holds because
    // printTable calls this only when distortion was measured.
    const auto levels = m.distortion.size() / std::size (distortionTones);
    std::cout << "\nharmonic distortion (the saturation stage on), dB re the tone\n"
              << format ("              %-31.1f", m.distortion.front().toneHz) << format ("%.1f\n", m.distortion[levels].toneHz)
              << "  level dBFS     THD     H2     H3     H5       THD     H2     H3     H5\n";

    for (std::size_t i = 0; i < levels; ++i)
    {
        const auto& low = m.distortion[i];
        const auto& high = m.distortion[i + levels];
        // Keeps levels a multiple of 4 dB above the lowest: -40, -36 and so on. The steps of 0.5
        // are exact in binary, so comparing the remainder with zero works. The highest level is
        // printed even if other constants put it off that grid.
        if (std::fmod (low.levelDbfs - distortionLowest, 4.0) != 0.0 && low.levelDbfs != distortionHighest)
            continue;

        std::cout << format ("  %+10.1f %6.1f %6.1f", low.levelDbfs, low.thdDb, low.h2Db) << format (" %6.1f %6.1f", low.h3Db, low.h5Db)
                  << format ("    %6.1f %6.1f", high.thdDb, high.h2Db) << format (" %6.1f %6.1f\n", high.h3Db, high.h5Db);
    }

    std::cout << "  (tones in Hz; every 4 dB here, every 0.5 dB in the CSV)\n";
}

// Prints only the kinds that were measured. The others hold default values in `m`, which would
// read like real results.
void printTable (const Measurements& m)
{
    std::cout << identity::productName << " measured at " << format ("%.0f", m.sampleRate) << " Hz in "
              << (m.quality == Quality::high ? "High" : "Standard") << "\n";
    for (const auto& line : m.legend)
        std::cout << "  " << line << "\n";

    if (m.kinds.aliasing)
        printAliasing (m);

    if (m.kinds.distortion)
        printDistortion (m);

    if (m.kinds.equaliser)
        std::cout << "\nequaliser against the analog networks (the saturation stage off)\n"
                  << format ("  largest difference: %.3f dB to 19 kHz, %.3f dB to 20 kHz (at %.0f Hz)\n", m.equaliser.largestTo19kHz,
                             m.equaliser.largestTo20kHz, m.equaliser.worstHz);

    if (m.kinds.sweep)
        std::cout << format ("\nequaliser sweep, %.0f settings (every step, the amounts at their extremes)\n", m.sweep.settings)
                  << format ("  largest difference to 19 kHz: %.3f dB, ", m.sweep.largestTo19kHz) << m.sweep.worstTo19kHz << "\n"
                  << format ("  largest difference to 20 kHz: %.3f dB, ", m.sweep.largestTo20kHz) << m.sweep.worstTo20kHz << "\n";

    // One blank line sets off the two single-line results, whether one or both follow.
    if (m.kinds.offset || m.kinds.tail)
        std::cout << "\n";

    // The same delay in two units: 48 samples at 48000 Hz are 1 ms.
    if (m.kinds.offset)
        std::cout << format ("time offset of the output: %.2f samples (%.4f ms)\n", m.offsetSamples, 1000.0 * m.offsetSamples / m.sampleRate);

    // When the output was still above the floor at the end, the figure is only a lower bound, and
    // the line says so.
    if (m.kinds.tail)
        std::cout << format ("tail after a burst: %.1f ms to -140 dBFS", 1000.0 * m.tailSeconds)
                  << (m.tailEnded ? "\n" : " or more (still above at the end)\n");
}

// Writes one value a row, with the columns that do not apply left empty, so all kinds fit under
// one heading. Returns false when the file cannot be written.
bool writeCsv (const juce::File& file, const Measurements& m)
{
    juce::String text = "measurement,tone_hz,drive_db,level_dbfs,frequency_hz,quantity,value\n";
    const auto row = [&] (const char* what, double tone, double drive, double level, double frequency, const char* quantity, double value) {
        // NaN marks a column that does not apply and becomes an empty cell. An offset of 12.5
        // samples gives "offset,,,,,samples,12.5000".
        const auto cell = [] (double v) { return std::isnan (v) ? juce::String() : juce::String (v, 4); };
        text << what << "," << cell (tone) << "," << cell (drive) << "," << cell (level) << "," << cell (frequency) << "," << quantity << ","
             << juce::String (value, 4) << "\n";
    };
    const auto none = std::nan ("");

    // Lists need no test of the kinds: one that was not measured is empty and adds no rows. The
    // sweep, offset and tail further down are single values with defaults, so they do.
    for (const auto& a : m.aliasing)
    {
        row ("aliasing", a.toneHz, a.driveDb, none, a.largestAliasHz, "largest_alias_db", a.largestAliasDb);
        row ("aliasing", a.toneHz, a.driveDb, none, none, "total_alias_db", a.totalAliasDb);
    }

    for (const auto& d : m.distortion)
    {
        row ("distortion", d.toneHz, none, d.levelDbfs, none, "thd_db", d.thdDb);
        row ("distortion", d.toneHz, none, d.levelDbfs, none, "h2_db", d.h2Db);
        row ("distortion", d.toneHz, none, d.levelDbfs, none, "h3_db", d.h3Db);
        row ("distortion", d.toneHz, none, d.levelDbfs, none, "h5_db", d.h5Db);
    }

    // The three lists are filled together in measureEqualiser, so one index serves them all.
    for (std::size_t i = 0; i < m.equaliser.frequencies.size(); ++i)
    {
        row ("equaliser", none, none, none, m.equaliser.frequencies[i], "measured_db", m.equaliser.measuredDb[i]);
        row ("equaliser", none, none, none, m.equaliser.frequencies[i], "analog_db", m.equaliser.analogDb[i]);
    }

    if (m.kinds.sweep)
    {
        row ("equaliser_sweep", none, none, none, none, "largest_to_19khz_db", m.sweep.largestTo19kHz);
        row ("equaliser_sweep", none, none, none, none, "largest_to_20khz_db", m.sweep.largestTo20kHz);
    }

    if (m.kinds.offset)
        row ("offset", none, none, none, none, "samples", m.offsetSamples);
    if (m.kinds.tail)
        row ("tail", none, none, none, none, "seconds", m.tailSeconds);
    return file.replaceWithText (text);
}

// Each plot with the end of its file's name; those of kinds not measured are left out.
std::vector<std::pair<const char*, Chart>> charts (const Measurements& m)
{
    // Goes into every title, so that plots from runs at different rates or qualities can be told
    // apart.
    const auto rate = format ("%.0f Hz", m.sampleRate) + (m.quality == Quality::high ? ", High" : ", Standard");

    Chart aliasing { "Largest aliased line at " + rate, "tone (Hz)", "dB re tone", false, 0.0, 16000.0, -180.0, 0.0, 2500.0, 20.0, {} };
    // One line a drive, with the tones along the axis.
    for (const auto driveDb : aliasingDrives)
    {
        ChartSeries line { format ("drive %+.0f dB", driveDb), {}, {}, false };
        // Comparing doubles for equality is sound here: driveDb was copied unchanged from the same
        // aliasingDrives array.
        for (const auto& a : m.aliasing)
            if (a.driveDb == driveDb)
            {
                line.x.push_back (a.toneHz);
                line.y.push_back (a.largestAliasDb);
            }
        aliasing.series.push_back (line);
    }

    const auto& worst = m.worstSpectrum;
    // The axis ends at half the sample rate, the highest frequency the spectrum holds.
    Chart spectrum { format ("Spectrum of %.0f Hz at drive %+.0f dB (", worst.toneHz, worst.driveDb) + rate + "), aliased lines marked",
                     "frequency (Hz)", "dB re tone", false, 0.0, m.sampleRate / 2.0, -200.0, 0.0, 0.0, 20.0, {} };
    spectrum.series.push_back ({ "spectrum", worst.frequencies, worst.levelsDb, false });
    // The last value sets this series apart from the spectrum it lies over: the aliased lines are
    // single marks, not a curve.
    spectrum.series.push_back ({ "aliased lines", worst.aliasHz, worst.aliasDb, true });

    Chart distortion { "Harmonic distortion against level at " + rate, "input level (dBFS)", "dB re tone", false, distortionLowest,
                       distortionHighest, -160.0, 0.0, 4.0, 20.0, {} };
    for (const auto toneHz : distortionTones)
    {
        ChartSeries thd { format ("THD, %.0f Hz", toneHz), {}, {}, false }, h2 { format ("H2, %.0f Hz", toneHz), {}, {}, false },
                    h3 { format ("H3, %.0f Hz", toneHz), {}, {}, false };
        // The measured tone sits on a bin and is not exactly the nominal one; bin 137 at 48000 Hz
        // is 100.34 Hz. A tenth of the tone allows for that and still keeps 100 Hz and 1 kHz
        // apart.
        for (const auto& d : m.distortion)
            if (std::abs (d.toneHz - toneHz) < 0.1 * toneHz)
            {
                // The pairs hold pointers, so the points go into the three series themselves. The
                // fifth harmonic is in the table and the CSV but not drawn.
                for (const auto& [series, value] : { std::pair { &thd, d.thdDb }, std::pair { &h2, d.h2Db }, std::pair { &h3, d.h3Db } })
                {
                    series->x.push_back (d.levelDbfs);
                    series->y.push_back (value);
                }
            }
        distortion.series.insert (distortion.series.end(), { thd, h2, h3 });
    }

    // Starts from a range of 3 dB either way, so a flat setting still gets an axis with some
    // height.
    double top = 3.0, bottom = -3.0;
    for (std::size_t i = 0; i < m.equaliser.frequencies.size(); ++i)
        for (const auto value : { m.equaliser.measuredDb[i], m.equaliser.analogDb[i] })
        {
            // Rounds outwards to a multiple of 3 dB and adds 3 more: a value of 4.2 asks for a top
            // of 9, and -4.2 for a bottom of -9.
            top = std::max (top, std::ceil (value / 3.0) * 3.0 + 3.0);
            bottom = std::min (bottom, std::floor (value / 3.0) * 3.0 - 3.0);
        }
    // The bottom goes no lower than -60 dB, so a very deep cut does not squeeze the rest of the
    // curve flat.
    Chart equaliser { "Equaliser against the analog networks at " + rate, "frequency (Hz)", "dB", true, 10.0, 20000.0,
                      std::max (bottom, -60.0), top, 0.0, 0.0, {} };
    equaliser.series.push_back ({ "analog networks", m.equaliser.frequencies, m.equaliser.analogDb, false });
    equaliser.series.push_back ({ "processor", m.equaliser.frequencies, m.equaliser.measuredDb, false });

    // Room for all four at once: growing the vector moves charts, where GCC 12 for aarch64 sees a
    // null dereference that is not there.
    std::vector<std::pair<const char*, Chart>> plots;
    plots.reserve (4);
    // Aliasing gives two plots, since the spectrum shown is that of its worst case.
    if (m.kinds.aliasing)
        plots.insert (plots.end(), { { "-aliasing.png", aliasing }, { "-spectrum.png", spectrum } });
    if (m.kinds.distortion)
        plots.emplace_back ("-distortion.png", distortion);
    if (m.kinds.equaliser)
        plots.emplace_back ("-equaliser.png", equaliser);
    return plots;
}
} // namespace

// Parses, checks, measures, prints, then writes. Problems with the words or settings end in a
// usage error before any file is written; a failed write comes after the table, so the results
// have been printed by then.
int runMeasure (Arguments& args)
{
    MeasureRequest request;

    if (const auto status = parseMeasure (args, request))
        return *status;

    std::string error, warning;
    // Catches unreadable files and presets of another product before the measurements start.
    if (! checkSettings (request.settings, error))
        return usage (error, measureHelp);

    Measurements measurements;
    // Settings can pass the check above and still fail to apply; that too is reported as a usage
    // error.
    if (! measureAll (request.settings, request.rate, request.kinds, measurements, error, warning))
        return usage (error, measureHelp);

    // Goes to stderr, so a table redirected from stdout stays free of it.
    if (! warning.empty())
        std::cerr << "osk-qx3: warning: " << warning << "\n";

    printTable (measurements);

    const auto named = [&] (const char* tail) { return outputNamed (request.prefix, tail); };
    const auto csv = named (".csv");

    if (! writeCsv (csv, measurements))
        return fileError ("cannot write " + csv.getFullPathName().toStdString());

    std::cout << "\n" << csv.getFullPathName() << "\n";
    // Each path is printed once its file is written. The first plot that fails ends the command,
    // and the CSV and earlier plots stay.
    for (const auto& [tail, chart] : charts (measurements))
    {
        const auto file = named (tail);
        if (! chart.writePng (file))
            return fileError ("cannot write " + file.getFullPathName().toStdString());
        std::cout << file.getFullPathName() << "\n";
    }

    return success;
}
} // namespace osk::cli
