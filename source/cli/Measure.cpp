// The measurements: each renders a test signal through a processor set up as the plug-ins set it up
// (mono, host-sized blocks) and reads the result.
#include "cli/Measure.h"

#include "cli/AnalogReference.h"
#include "cli/Response.h"
#include "cli/Spectrum.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

namespace osk::cli
{
namespace
{
constexpr double pi = 3.14159265358979323846;
// Both the size of the blocks handed to the processor and the unit that settleSamples rounds to.
constexpr int blockSize = 512;
// Powers of two, which the odd tone bins rely on. At 48000 Hz the bins are about 0.37 Hz apart for
// aliasing and 0.73 Hz for distortion.
constexpr int aliasingLength = 1 << 17, distortionLength = 1 << 16;
constexpr float toneAmplitude = 0.5f; // -6 dBFS

// Takes a ratio of powers, hence the factor 10. The lower limit turns a ratio of zero into -300 dB
// instead of minus infinity, so later comparisons and plots get finite numbers.
double decibels (double powerRatio) { return 10.0 * std::log10 (std::max (powerRatio, 1e-30)); }

// A processor with the setting and a few values on top, prepared for mono at the rate.
class MeasuredPath
{
public:
    // The order matters: the overrides come after the setting so that they replace its values, and
    // both come before prepareToPlay so that the processor is prepared with the final values.
    MeasuredPath (const Settings& settings, double sampleRate, std::initializer_list<std::pair<int, float>> overrides)
    {
        std::string error, warning; // measureAll has checked that the settings apply
        applySettings (processor, settings, error, warning);

        for (const auto& [index, value] : overrides)
            processor.setParameter (index, value);

        processor.setPlayConfigDetails (1, 1, sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    // Works in place on its own copy of the samples. The last block may be short: 1000 samples go
    // through as 512 and 488. The processor keeps its state from block to block, which is why
    // callers put settling samples in front and cut them off afterwards.
    std::vector<double> run (std::vector<float> samples)
    {
        juce::MidiBuffer midi;

        for (std::size_t start = 0; start < samples.size(); start += blockSize)
        {
            // The buffer only refers to this memory, so processBlock writes its result straight
            // back into `samples`.
            float* channels[] = { samples.data() + start };
            juce::AudioBuffer<float> block (channels, 1, static_cast<int> (std::min<std::size_t> (blockSize, samples.size() - start)));
            processor.processBlock (block, midi);
        }

        return { samples.begin(), samples.end() };
    }

private:
    OSK_QX3AudioProcessor processor;
};

// A tone periodic in `length` samples, on `bin`, after `settle` samples of the same tone.
std::vector<float> tone (int bin, int length, int settle, float amplitude)
{
    std::vector<float> samples (static_cast<std::size_t> (settle + length));

    for (std::size_t n = 0; n < samples.size(); ++n)
    {
        // The phase is reduced as a whole number before it becomes a fraction, so it repeats
        // exactly every `length` samples and does not drift. The product needs 64 bits: bin 40961
        // times sample 150000 is about 6.1e9, beyond a 32-bit int.
        const auto phase = static_cast<double> ((static_cast<std::int64_t> (bin) * static_cast<std::int64_t> (n)) % length);
        samples[n] = amplitude * static_cast<float> (std::sin (2.0 * pi * phase / static_cast<double> (length)));
    }

    return samples;
}

std::vector<double> lastSamples (const std::vector<double>& samples, int length)
{
    // Needs at least `length` samples. The callers render settle + length of them, so this drops
    // exactly the settling part.
    return { samples.end() - length, samples.end() };
}

std::vector<float> noise (std::size_t length, float amplitude, std::uint32_t seed)
{
    // The sequence depends on the seed alone, so a measurement repeated with the same setting gets
    // the same input.
    std::vector<float> samples (length);

    for (auto& sample : samples)
    {
        // Unsigned arithmetic wraps at 2^32, which the generator depends on.
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits give 0 up to just under 2^24; divided by 2^23 and less 1 that is -1 up
        // to just under 1, before the amplitude.
        sample = amplitude * (static_cast<float> (seed >> 8) / static_cast<float> (1u << 23) - 1.0f);
    }

    return samples;
}

// Rounds the time up to whole blocks: 0.5 s at 48000 Hz is 24000 samples, or 46.875 blocks, so 47
// blocks and 24064 samples.
int settleSamples (double sampleRate, double seconds) { return static_cast<int> (std::ceil (sampleRate * seconds / blockSize)) * blockSize; }

// The bin where harmonic n of a tone on bin k lands, folded into 0 .. length / 2.
int foldedBin (std::int64_t n, int k, int length)
{
    // For k = 27307 and length 131072, about 10 kHz at 48000 Hz, the third harmonic is bin 81921.
    // That is above 65536, so it lands on 131072 - 81921 = 49151, about 18 kHz.
    const auto m = (n * k) % length;
    return static_cast<int> (m <= length / 2 ? m : length - m);
}
} // namespace

// Plays one tone, takes the spectrum of its settled part, and works out from the tone's bin where
// each harmonic above half the rate must land. The powers found there are the aliasing. `spectrum`
// may be null when no plot is wanted.
AliasingCase measureAliasing (const Settings& settings, double sampleRate, double toneHz, double driveDb, ToneSpectrum* spectrum)
{
    // An odd bin has no factor in common with the power-of-two length, so the harmonics examined
    // below all fold onto different bins and none hides another.
    const auto k = oddBinNear (toneHz, sampleRate, aliasingLength);
    // Puts -20 to +20 dB on the parameter's 0 to 1 scale: a drive of 6 gives 0.65, 12 gives 0.8
    // and 20 gives 1.0.
    const auto inputVol = static_cast<float> ((driveDb + 20.0) / 40.0);
    MeasuredPath path (settings, sampleRate, { { saturationOnIndex, 1.0f }, { inputVolIndex, inputVol } });
    const PowerSpectrum spectrumOf (lastSamples (path.run (tone (k, aliasingLength, settleSamples (sampleRate, 0.5), toneAmplitude)), aliasingLength));

    AliasingCase result;
    // The frequency really played, which differs slightly from the one asked for: bin 27307 at
    // 48000 Hz is 10000.12 Hz.
    result.toneHz = k * sampleRate / aliasingLength;
    result.driveDb = driveDb;
    const auto fundamental = spectrumOf.linePower (k);
    const auto half = aliasingLength / 2, lobe = PowerSpectrum::lobeHalfWidth;

    // Harmonics that fall below half the rate are heard as harmonics; every other lands folded. Bins
    // whose lobe a harmonic's, the tone's or DC's lobe covers cannot be told apart and are left out.
    std::vector<int> harmonicBins { 0, k };
    // Keyed by bin, so a bin can enter the total only once, and the lines come out in order of
    // frequency.
    std::map<int, double> aliases;
    // Follows harmonics up to 64 times the sample rate, 1229 of them for 2500 Hz at 48000 Hz. The
    // limit of 8192 takes over for tones below 1/128 of the rate and bounds the work.
    const auto highest = std::min<std::int64_t> (8192, static_cast<std::int64_t> (std::ceil (64.0 * sampleRate / result.toneHz)));

    // The list of harmonics in the band must be complete before the next loop, since a folded line
    // is tested against all of them.
    for (std::int64_t n = 2; n <= highest; ++n)
        if (n * k <= half)
            harmonicBins.push_back (static_cast<int> (n * k));

    const auto nearHarmonic = [&] (int bin) {
        // Two lobes, each reaching `lobe` bins to either side, can meet up to twice that distance
        // apart.
        return std::any_of (harmonicBins.begin(), harmonicBins.end(), [&] (int h) { return std::abs (bin - h) <= 2 * lobe; });
    };

    for (std::int64_t n = 2; n <= highest; ++n)
    {
        if (n * k <= half)
            continue;

        const auto bin = foldedBin (n, k, aliasingLength);
        // The second test keeps the line's whole lobe below the top of the spectrum; the bottom is
        // covered by bin 0 in harmonicBins.
        if (! nearHarmonic (bin) && bin < half - lobe)
            aliases.emplace (bin, spectrumOf.linePower (bin));
    }

    // With no folded line to count, these stay zero and the result reads -300 dB at 0 Hz.
    double total = 0.0, largest = 0.0;
    int largestBin = 0;

    for (const auto& [bin, power] : aliases)
    {
        total += power;
        if (power > largest)
        {
            largest = power;
            largestBin = bin;
        }
    }

    result.largestAliasDb = decibels (largest / fundamental);
    result.largestAliasHz = largestBin * sampleRate / aliasingLength;
    result.totalAliasDb = decibels (total / fundamental);

    if (spectrum != nullptr)
    {
        // Peaks of groups of 32 bins: enough points to draw, and every line keeps its height. Drawn
        // re the tone's own peak bin, so that a line's peak stands where its lobe's power is marked.
        *spectrum = ToneSpectrum { result.toneHz, driveDb, {}, {}, {}, {} };
        // Starts at bin 1 to leave out DC. Only full groups are drawn: 2047 of them, ending at bin
        // 65504.
        constexpr int group = 32;
        const auto tonePeak = spectrumOf.binPowerAt (k);

        for (int start = 1; start + group <= half; start += group)
        {
            double peak = 0.0;
            for (int bin = start; bin < start + group; ++bin)
                peak = std::max (peak, spectrumOf.binPowerAt (bin));

            // Each point stands at the middle of its group, not at the bin that held the peak; the
            // first is bin 17, about 6.2 Hz at 48000 Hz.
            spectrum->frequencies.push_back ((start + group / 2) * sampleRate / aliasingLength);
            spectrum->levelsDb.push_back (decibels (peak / tonePeak));
        }

        for (const auto& [bin, power] : aliases)
        {
            spectrum->aliasHz.push_back (bin * sampleRate / aliasingLength);
            spectrum->aliasDb.push_back (decibels (power / fundamental));
        }
    }

    return result;
}

// Works like measureAliasing with a shorter spectrum and no added drive: the level is set by the
// tone itself. Folded harmonics are not counted, so the THD covers the harmonics within the band
// only.
DistortionPoint measureDistortion (const Settings& settings, double sampleRate, double toneHz, double levelDbfs)
{
    const auto k = oddBinNear (toneHz, sampleRate, distortionLength);
    // A peak amplitude: -40 dBFS gives 0.01, and +12 dBFS gives about 3.98, above full scale,
    // which floating-point samples can carry.
    const auto amplitude = static_cast<float> (std::pow (10.0, levelDbfs / 20.0));
    MeasuredPath path (settings, sampleRate, { { saturationOnIndex, 1.0f } });
    const PowerSpectrum spectrumOf (lastSamples (path.run (tone (k, distortionLength, settleSamples (sampleRate, 0.3), amplitude)), distortionLength));

    DistortionPoint point;
    point.toneHz = k * sampleRate / distortionLength;
    point.levelDbfs = levelDbfs;
    const auto fundamental = spectrumOf.linePower (k);
    double harmonics = 0.0;

    // Stops where a harmonic's lobe would reach half the rate. The tones in distortionTones keep
    // their fifth harmonic far below that at 44100 Hz and up, so all three single figures get set.
    for (int n = 2; n * k < distortionLength / 2 - PowerSpectrum::lobeHalfWidth; ++n)
    {
        const auto power = spectrumOf.linePower (n * k);
        harmonics += power;

        if (n == 2) point.h2Db = decibels (power / fundamental);
        if (n == 3) point.h3Db = decibels (power / fundamental);
        if (n == 5) point.h5Db = decibels (power / fundamental);
    }

    point.thdDb = decibels (harmonics / fundamental);
    return point;
}

// Compares two responses to the same parameter values: the one measured through the processor and
// the one AnalogReference computes. Differences are taken in dB, point by point on the measured
// curve's frequencies.
EqualiserMatch measureEqualiser (const Settings& settings, double sampleRate)
{
    auto eqOnly = settings;
    // Added at the end of the copied list, after the setting's own values, so the caller's
    // settings stay as they were.
    eqOnly.values.emplace_back (saturationOnIndex, 0.0f);

    ResponseCurve curve;
    std::string error, warning;
    measureResponse (eqOnly, sampleRate, curve, error, warning);

    // This processor plays nothing. It turns the setting into a full set of parameter values,
    // including those the setting does not name, for the analog model to use.
    OSK_QX3AudioProcessor processor;
    applySettings (processor, eqOnly, error, warning);
    std::array<float, numParameters> values {};
    for (int index = 0; index < numParameters; ++index)
        values[static_cast<std::size_t> (index)] = processor.getCurrentValue (index);
    const AnalogReference analog (values);

    EqualiserMatch match;

    for (std::size_t i = 0; i < curve.frequencies.size(); ++i)
    {
        const auto f = curve.frequencies[i];
        // Leaving the loop here relies on the curve's frequencies rising.
        if (f > 20000.0)
            break;

        // The limit keeps a response of zero at -240 dB, so the difference stays a finite number.
        const auto measured = 20.0 * std::log10 (std::max (std::abs (curve.response[i]), 1e-12));
        const auto reference = 20.0 * std::log10 (std::max (std::abs (analog.at (f)), 1e-12));
        const auto difference = std::abs (measured - reference);
        match.frequencies.push_back (f);
        match.measuredDb.push_back (measured);
        match.analogDb.push_back (reference);

        // Points up to 19 kHz count for both figures, so the 20 kHz one is never the smaller.
        if (f <= 19000.0)
            match.largestTo19kHz = std::max (match.largestTo19kHz, difference);

        if (difference > match.largestTo20kHz)
        {
            match.largestTo20kHz = difference;
            match.worstHz = f;
        }
    }

    return match;
}

// Lists all the cases first, then measures each with measureEqualiser and keeps the largest
// differences with the words that describe their setting.
EqualiserSweep measureEqualiserSweep (double sampleRate, Quality quality)
{
    // Each case: (identifier, value) pairs on top of the defaults.
    using Case = std::vector<std::pair<int, float>>;
    std::vector<Case> cases;

    // Gives each selector position as a value from 0 to 1: five positions give 0, 0.25, 0.5, 0.75
    // and 1. A selector needs at least two positions, or the division is by zero.
    const auto steps = [] (int selector) {
        std::vector<float> values;
        const auto count = selectorPositionCount (selector);
        for (int position = 0; position < count; ++position)
            values.push_back (static_cast<float> (position) / static_cast<float> (count - 1));
        return values;
    };

    // These selectors each serve one amount, so one case a step, with that amount full up, is
    // enough.
    for (const auto& [selector, amount] : { std::pair { meqLowFreqIndex, meqLowPeakIndex }, std::pair { meqMidFreqIndex, meqMidDipIndex },
                                            std::pair { meqHighFreqIndex, meqHighPeakIndex }, std::pair { eqpHighAttenFreqIndex, eqpHighAttenIndex } })
        for (const auto step : steps (selector))
            cases.push_back ({ { selector, step }, { amount, 1.0f } });

    // Boost and attenuation share this frequency selector, so every step is measured with each
    // alone and with both together.
    for (const auto step : steps (eqpLowFreqIndex))
        for (const auto& amounts : { Case { { eqpLowBoostIndex, 1.0f } }, Case { { eqpLowAttenIndex, 1.0f } },
                                     Case { { eqpLowBoostIndex, 1.0f }, { eqpLowAttenIndex, 1.0f } } })
        {
            auto one = amounts;
            one.emplace_back (eqpLowFreqIndex, step);
            cases.push_back (one);
        }

    // Bandwidth is a third control of this section; both of its ends are measured at every step.
    for (const auto step : steps (eqpHighBoostFreqIndex))
        for (const auto bandwidth : { 0.0f, 1.0f })
            cases.push_back ({ { eqpHighBoostFreqIndex, step }, { eqpHighBoostIndex, 1.0f }, { eqpHighBoostBandwidthIndex, bandwidth } });

    EqualiserSweep sweep;

    for (const auto& values : cases)
    {
        // A new Settings for each case, so no value carries over from the one before and unnamed
        // controls keep their defaults.
        Settings setting;
        setting.quality = quality;
        std::string words;
        for (const auto& [index, value] : values)
        {
            setting.values.emplace_back (index, value);
            words += (words.empty() ? "" : " ") + parameterIdentifier (index) + "=" + parameterValueText (index, value);
        }

        const auto match = measureEqualiser (setting, sampleRate);
        ++sweep.settings;

        // Only a larger difference replaces the worst so far, so of equal cases the first is
        // named.
        if (match.largestTo19kHz > sweep.largestTo19kHz)
        {
            sweep.largestTo19kHz = match.largestTo19kHz;
            sweep.worstTo19kHz = words;
        }

        if (match.largestTo20kHz > sweep.largestTo20kHz)
        {
            sweep.largestTo20kHz = match.largestTo20kHz;
            sweep.worstTo20kHz = words;
        }
    }

    return sweep;
}

// Sends noise through the setting and looks for the delay at which output and input agree best,
// then refines it to a fraction of a sample. Delays from 0 to 2048 samples are searched; an output
// ahead of the input is not looked for.
double measureOffset (const Settings& settings, double sampleRate)
{
    constexpr int largestLag = 2048;
    const auto input = noise (static_cast<std::size_t> (settleSamples (sampleRate, 1.0)), 0.1f, 5u);
    MeasuredPath path (settings, sampleRate, {});
    const auto output = path.run (input);

    const auto correlation = [&] (int lag) {
        double sum = 0.0;
        // Stops 2048 samples before the end at every lag, so the index into the output stays in
        // range and all sums have the same number of terms and can be compared.
        for (std::size_t n = 0; n + static_cast<std::size_t> (largestLag) < input.size(); ++n)
            sum += static_cast<double> (input[n]) * output[n + static_cast<std::size_t> (lag)];
        return sum;
    };

    std::vector<double> c (largestLag + 1);
    int best = 0;
    for (int lag = 0; lag <= largestLag; ++lag)
    {
        c[static_cast<std::size_t> (lag)] = correlation (lag);
        // Magnitudes are compared, so a setting that inverts the signal still shows its peak.
        if (std::abs (c[static_cast<std::size_t> (lag)]) > std::abs (c[static_cast<std::size_t> (best)]))
            best = lag;
    }

    // The peak between samples, from the parabola through it and its neighbours.
    if (best == 0 || best == largestLag)
        return best;

    const auto before = std::abs (c[static_cast<std::size_t> (best - 1)]), at = std::abs (c[static_cast<std::size_t> (best)]),
               after = std::abs (c[static_cast<std::size_t> (best + 1)]);
    // Neighbours of 0.8 and 0.9 around a peak of 1.0 give a curvature of -0.3 and a shift of 0.5 *
    // -0.1 / -0.3, about +0.17 samples, towards the larger neighbour. A curvature of zero would
    // divide by zero, so the whole lag is returned then.
    const auto curvature = before - 2.0 * at + after;
    return best + (curvature != 0.0 ? 0.5 * (before - after) / curvature : 0.0);
}

// Plays a quarter second of noise and then five seconds of silence, each rounded up to whole
// blocks, and searches the output backwards for the last sample above the floor. `ended` tells
// whether the result is a full length or only a lower bound.
double measureTail (const Settings& settings, double sampleRate, bool& ended)
{
    const auto burstLength = static_cast<std::size_t> (settleSamples (sampleRate, 0.25));
    auto input = noise (burstLength, toneAmplitude, 9u);
    input.resize (burstLength + static_cast<std::size_t> (settleSamples (sampleRate, 5.0)), 0.0f);
    MeasuredPath path (settings, sampleRate, {});
    const auto output = path.run (input);

    const auto floor = std::pow (10.0, tailFloorDbfs / 20.0);
    // One past the last sample above the floor. The search stops at the end of the burst, so the
    // tail cannot be negative; an output silent from there on gives 0.
    auto last = output.size();
    while (last > burstLength && std::abs (output[last - 1]) <= floor)
        --last;

    // The output counts as ended only when more than 10 ms at the end stayed under the floor, 480
    // samples at 48000 Hz. A slow wave passing through zero at the very end is thus not taken for
    // silence.
    ended = last + static_cast<std::size_t> (sampleRate * 0.01) < output.size();
    return static_cast<double> (last - burstLength) / sampleRate;
}

// Applies the settings to a processor first, which is the check the single measurements rely on
// when they ignore errors. `out` is cleared only after that, so a refusal leaves it as it was.
// Kinds not asked for keep their default values.
bool measureAll (const Settings& settings, double sampleRate, const MeasurementKinds& kinds, Measurements& out, std::string& error,
                 std::string& warning)
{
    OSK_QX3AudioProcessor check;
    if (! applySettings (check, settings, error, warning))
        return false;

    out = Measurements {};
    out.kinds = kinds;
    out.sampleRate = sampleRate;
    out.legend = nonDefaultSettings (check);
    out.quality = check.getQuality();
    // Below anything decibels can return, so the first case is taken and worstSpectrum is filled
    // whenever aliasing is measured.
    double worst = -1e300;

    for (const auto toneHz : aliasingTones)
    {
        for (const auto driveDb : aliasingDrives)
        {
            if (! kinds.aliasing)
                break;

            ToneSpectrum spectrum;
            out.aliasing.push_back (measureAliasing (settings, sampleRate, toneHz, driveDb, &spectrum));

            if (out.aliasing.back().largestAliasDb > worst)
            {
                worst = out.aliasing.back().largestAliasDb;
                out.worstSpectrum = std::move (spectrum);
            }
        }
    }

    // Stores all levels of the first tone, then all of the second, 105 each; printDistortion pairs
    // them by that order. The small allowance keeps the highest level in if the additions round
    // upwards.
    for (const auto toneHz : distortionTones)
        for (double level = distortionLowest; kinds.distortion && level <= distortionHighest + 1e-9; level += distortionStep)
            out.distortion.push_back (measureDistortion (settings, sampleRate, toneHz, level));

    if (kinds.equaliser)
        out.equaliser = measureEqualiser (settings, sampleRate);

    // The sweep takes only the quality from the setting; its cases set their own controls.
    if (kinds.sweep)
        out.sweep = measureEqualiserSweep (sampleRate, check.getQuality());

    if (kinds.offset)
        out.offsetSamples = measureOffset (settings, sampleRate);

    if (kinds.tail)
        out.tailSeconds = measureTail (settings, sampleRate, out.tailEnded);

    return true;
}
} // namespace osk::cli
