// How many samples a coefficient glide lasts, by sampling rate: about 23 ms for the bare core,
// under 1 ms for the equaliser sections, whose controls already arrive smoothed.
#pragma once

#include <array>

namespace osk
{
struct GlideLengthBand
{
    float below;      // the band holds rates below this one
    int coreLength;   // a bare SZBase2x / SZBase5x
    int sectionLength; // the equaliser sections
};

inline constexpr std::array<GlideLengthBand, 4> glideLengthBands { {
    { 34050.0f, 1024, 32 },
    { 68000.0f, 2048, 64 },
    { 136000.0f, 4096, 128 },
    { 3.4e38f, 8192, 256 }, // and above
} };

inline const GlideLengthBand& glideLengthBandFor (float rate) noexcept
{
    for (const auto& band : glideLengthBands)
        if (rate < band.below)
            return band;

    return glideLengthBands.back();
}
} // namespace osk
