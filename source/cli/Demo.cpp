// The demonstration programme: four bars of a simple groove at 120 bpm.
#include "cli/Demo.h"

#include <cmath>
#include <random>

namespace osk::cli
{
namespace
{
// Synthesises a deterministic stereo groove sample by sample and supplies the list of settings it
// is played through. Each sample's position in the beat, the eighth note and the bar is computed
// from absolute time, so the oscillators need no running phase. The noise is the exception: its
// generator and the previous value carry over from one sample to the next.
constexpr double pi = 3.14159265358979323846;

// Zero before the start time, then a decay from 1 that reaches about 0.37 after decaySeconds. The
// zero branch lets a caller delay a sound by passing a shifted time.
double envelope (double t, double decaySeconds)
{
    return t < 0.0 ? 0.0 : std::exp (-t / decaySeconds);
}

// A band-limited sawtooth from its first harmonics.
double saw (double phase, int harmonics)
{
    double sum = 0.0;
    for (int k = 1; k <= harmonics; ++k)
        sum += std::sin (k * phase) / k;
    // The 2 / pi factor scales the series to about plus or minus 1, apart from the ripple near the
    // jumps. Few harmonics keep it band-limited: 12 of the 65.41 Hz bass note reach only about 785
    // Hz.
    return sum * 2.0 / pi;
}
} // namespace

juce::AudioBuffer<float> synthesiseProgramme (double sampleRate, double seconds)
{
    const auto length = static_cast<int> (sampleRate * seconds);
    juce::AudioBuffer<float> buffer (2, length);
    // The fixed seed gives the same noise on every run.
    std::mt19937 random { 2026 };
    std::uniform_real_distribution<double> noise { -1.0, 1.0 };
    const double beat = 0.5; // seconds at 120 bpm
    const double bassNotes[] = { 55.0, 55.0, 65.41, 49.0 };
    const double chords[][3] = { { 220.0, 277.18, 329.63 }, { 196.0, 246.94, 293.66 }, { 174.61, 220.0, 261.63 }, { 196.0, 246.94, 311.13 } };
    double previousNoise = 0.0;

    for (int n = 0; n < length; ++n)
    {
        const double t = n / sampleRate;
        const double inBeat = std::fmod (t, beat);
        // A bar lasts four beats, or two seconds, so t = 5 falls in bar 2. The modulo repeats the
        // four bars in longer programmes and keeps the index inside both note tables.
        const auto bar = static_cast<std::size_t> (t / (4.0 * beat)) % 4;

        // Kick on every beat: a falling sine; hi-hat on the off-beats: differenced noise.
        const double kickPhase = 2.0 * pi * (50.0 * inBeat + 60.0 * 0.03 * (1.0 - std::exp (-inBeat / 0.03)));
        // The phase is the integral of a pitch that falls from 110 Hz towards 50 Hz with a time
        // constant of 0.03 s. Multiplying time by a changing frequency directly would bend the
        // pitch wrongly.
        const double kick = 0.9 * std::sin (kickPhase) * envelope (inBeat, 0.18);
        const double white = noise (random);
        // Subtracting the previous value thins out the low frequencies. The shifted envelope is
        // zero until 0.25 s into the beat, which places the hit on the off-beat.
        const double hat = 0.25 * (white - previousNoise) * envelope (inBeat - beat / 2.0, 0.03);
        previousNoise = white;

        // Bass: eighth notes of a sawtooth; chord: three soft sawtooths, one per bar.
        const double eighth = std::fmod (t, beat / 2.0);
        const double bass = 0.35 * saw (2.0 * pi * bassNotes[bar] * t, 12) * envelope (eighth, 0.2);
        double chordLeft = 0.0, chordRight = 0.0;

        for (std::size_t voice = 0; voice < 3; ++voice)
        {
            const double tone = 0.08 * saw (2.0 * pi * chords[bar][voice] * t, 8);
            // The first voice leans left and the last leans right, while the middle one is equal
            // on both sides.
            chordLeft += voice == 0 ? tone * 1.4 : tone * 0.6;
            chordRight += voice == 2 ? tone * 1.4 : tone * 0.6;
        }

        constexpr double level = 0.5; // peaks near -4 dBFS
        buffer.setSample (0, n, static_cast<float> (level * (kick + bass + chordLeft + hat * 0.7)));
        buffer.setSample (1, n, static_cast<float> (level * (kick + bass + chordRight + hat)));
    }

    return buffer;
}

const char* const* demoSettings() noexcept
{
    // The closing null marks the end for callers, who get no count, so it must stay last. Static
    // storage keeps the returned pointer valid after the call.
    static const char* const settings[] = {
        "inputVol=0.6",        "saturationOn=1",     "saturationAutoLevelOn=1", "meqLowFreq=0.25", "meqLowPeak=0.5",
        "meqMidFreq=0.3",      "meqMidDip=0.3",      "meqHighFreq=0.5",         "meqHighPeak=0.4", "eqpLowFreq=0.6666667",
        "eqpLowBoost=0.5",     "eqpLowAtten=0.3",    "eqpHighBoostFreq=0.6666667", "eqpHighBoost=0.4", "eqpHighAtten=0.2",
        "outputVol=0.45",
        nullptr,
    };

    return settings;
}
} // namespace osk::cli
