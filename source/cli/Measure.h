// The sound of a setting measured through the processor the plug-ins run: the saturation stage's
// aliasing, harmonic distortion against level, the equaliser against the analog networks, the
// output's time offset against the input, and the tail after a burst into silence.
#pragma once

#include "cli/Settings.h"

#include <string>
#include <vector>

namespace osk::cli
{
// A pure tone, on an odd bin of a 2^17-point spectrum, at -6 dBFS into the setting with the
// saturation stage on and the input level raised by the drive.
struct AliasingCase
{
    double toneHz = 0.0;           // the tone as played (on its bin)
    double driveDb = 0.0;
    double largestAliasDb = 0.0;   // re the fundamental
    double largestAliasHz = 0.0;
    double totalAliasDb = 0.0;     // all aliased lines' power re the fundamental
};

// One tone's spectrum at one drive, in dB re the fundamental, with its aliased lines marked.
struct ToneSpectrum
{
    double toneHz = 0.0, driveDb = 0.0;
    std::vector<double> frequencies, levelsDb;
    std::vector<double> aliasHz, aliasDb;
};

// A tone at an input level (dBFS, peak) into the setting with the saturation stage on.
struct DistortionPoint
{
    double toneHz = 0.0, levelDbfs = 0.0;
    double thdDb = 0.0, h2Db = 0.0, h3Db = 0.0, h5Db = 0.0; // re the fundamental
};

// The setting's equaliser sections (the saturation stage off) as the processor plays them, against
// the analog networks.
struct EqualiserMatch
{
    std::vector<double> frequencies, measuredDb, analogDb;
    double largestTo19kHz = 0.0, largestTo20kHz = 0.0; // |measured - analog|, dB, from 10 Hz
    double worstHz = 0.0;                              // where the difference to 20 kHz is largest
};

// The equaliser against the analog networks over every selector step with the amounts at their
// extremes, one section's control at a time, the others flat.
struct EqualiserSweep
{
    int settings = 0;
    double largestTo19kHz = 0.0, largestTo20kHz = 0.0;
    std::string worstTo19kHz, worstTo20kHz; // the settings, as "identifier=value" words
};

// Which measurements to make (the sweep only when asked for).
struct MeasurementKinds
{
    bool aliasing = true, distortion = true, equaliser = true, offset = true, tail = true, sweep = false;
};

struct Measurements
{
    MeasurementKinds kinds;
    double sampleRate = 48000.0;
    Quality quality = Quality::standard;
    std::vector<std::string> legend; // the setting's non-default parameters
    std::vector<AliasingCase> aliasing;
    ToneSpectrum worstSpectrum;      // the case with the largest aliased line
    std::vector<DistortionPoint> distortion;
    EqualiserMatch equaliser;
    EqualiserSweep sweep;
    double offsetSamples = 0.0;      // the output's delay against the input (cross-correlation)
    double tailSeconds = 0.0;        // from the end of a burst until the output stays below -140 dBFS
    bool tailEnded = true;           // false: still above after the time measured
};

inline constexpr double aliasingTones[] = { 2500.0, 5000.0, 7500.0, 10000.0, 15000.0 };
inline constexpr double aliasingDrives[] = { 6.0, 12.0, 20.0 };
inline constexpr double distortionTones[] = { 100.0, 1000.0 };
inline constexpr double distortionLowest = -40.0, distortionHighest = 12.0, distortionStep = 0.5;
inline constexpr double tailFloorDbfs = -140.0;

AliasingCase measureAliasing (const Settings& settings, double sampleRate, double toneHz, double driveDb, ToneSpectrum* spectrum);
DistortionPoint measureDistortion (const Settings& settings, double sampleRate, double toneHz, double levelDbfs);
EqualiserMatch measureEqualiser (const Settings& settings, double sampleRate);
EqualiserSweep measureEqualiserSweep (double sampleRate, Quality quality);
double measureOffset (const Settings& settings, double sampleRate);
double measureTail (const Settings& settings, double sampleRate, bool& ended);

// The kinds asked for; false with an error when the settings do not apply.
bool measureAll (const Settings& settings, double sampleRate, const MeasurementKinds& kinds, Measurements& out, std::string& error,
                 std::string& warning);
} // namespace osk::cli
