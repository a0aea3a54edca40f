// Lengths that follow the sampling rate, one row per rate band: the coefficient glides of the filter
// cores and equaliser sections, and the processor's per-sample gain ramps.
#pragma once

#include <array>
#include <limits>

namespace osk
{
struct RateLengths
{
    float below;       // the band holds rates from the previous band's limit up to, not including, this one
    int coreGlide;     // a bare SZBase2x / SZBase5x: about 23 ms
    int sectionGlide;  // the equaliser sections, whose controls already arrive smoothed: under 1 ms
    int gainRamp;      // input gain, level compensation and output gain; polarity takes half

    int polarityRamp() const noexcept { return gainRamp / 2; }
};

// A rate on a limit belongs to the band above it (34050 Hz glides like 44100 Hz). Rates are
// compared in single precision, as the modules store them.
inline constexpr std::array<RateLengths, 4> rateLengthBands { {
    //  below (Hz)                               core   section   gain
    { 34050.0f,                                  1024,  32,       1024 },
    { 68000.0f,                                  2048,  64,       2048 },
    { 136000.0f,                                 4096,  128,      4096 },
    { std::numeric_limits<float>::infinity(),    8192,  256,      8192 },
} };

inline const RateLengths& lengthsForRate (float rate) noexcept
{
    for (const auto& band : rateLengthBands)
        if (rate < band.below)
            return band;

    return rateLengthBands.back();
}
} // namespace osk
