// Coefficient rows and state of the oversampling low-passes in their modal form (OversamplingModes.h).
// Plain data only: the vector kernels, compiled for their own instruction sets, read these.
#pragma once

#include <cstddef>

namespace osk::modes
{
constexpr std::size_t width = 8; // modes per channel; unused ones stay at zero
constexpr std::size_t maxFactor = 4;

// One value per mode and channel: mode m of channel 0 at 2m, of channel 1 at 2m + 1. Coefficient
// rows hold the same value for both channels.
struct alignas (64) Row
{
    double value[2 * width] {};
};

struct Complex
{
    Row re, im;
};

using State = Complex;

struct InterpolatorTables
{
    Complex pole;                  // p
    Complex lastStep;              // p^(factor-1): from the frame's input to the next frame
    Complex weight[maxFactor] {};  // output k reads weight x p^(k-1) (k >= 1), or weight (k = 0)
    double direct = 0.0;
    std::size_t factor = 1;
};

struct DecimatorTables
{
    Complex weight;
    Complex power[maxFactor + 1] {}; // p^0 .. p^factor
    double direct = 0.0;
    std::size_t factor = 1;
};
} // namespace osk::modes
