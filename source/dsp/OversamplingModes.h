// The chain's realisation of the oversampling low-passes: the same transfer function as the
// direct-form tables, split into first-order modes that do not feed each other,
//
//     H(z) = b0 + sum over poles p of  rho z^-1 / (1 - p z^-1),
//
// a conjugate pole pair being one complex mode whose real part counts twice. A mode's state moves
// over a whole frame of sub-samples in one step, so the interpolator spends nothing on its zero
// inputs, the decimator works out only the output it keeps, and no sub-sample waits on the one
// before it. The eight modes of a channel sit side by side in one vector, which the widest vector
// unit of the processor takes at once. The modes are also far less sensitive to rounding than an
// order-15 direct form.
#pragma once

#include "OversamplingFilter.h"
#include "StereoLanes.h"

#include <array>
#include <cstddef>

namespace osk
{
template <int Order>
struct FilterModes
{
    // The conjugate pairs, then a real pole when the order is odd.
    static constexpr std::size_t count = (Order + 1) / 2;

    double direct = 0.0; // b0
    std::array<double, count> poleRe {}, poleIm {};
    std::array<double, count> weightRe {}, weightIm {}; // rho, doubled for a conjugate pair
};

// Poles and weights of a direct-form filter, worked out in extended precision.
template <int Order>
FilterModes<Order> modesOf (const OversamplingFilter<Order>& filter);

// The modes of the two fixed filters, worked out once per program run.
const FilterModes<15>& modes4x();
const FilterModes<14>& modes2x();

namespace modes
{
constexpr std::size_t width = 8;       // modes per channel; unused ones stay at zero
constexpr std::size_t maxFactor = 4;

struct alignas (64) Row
{
    std::array<double, width> value {};
};

struct Complex
{
    Row re, im;
};

// One channel's mode states.
using State = Complex;

struct InterpolatorTables
{
    Complex pole;              // p
    Complex lastStep;          // p^(factor-1): from the frame's input to the next frame
    std::array<Complex, maxFactor> weight; // output k reads weight x p^(k-1) (k >= 1), or weight (k = 0)
    double direct = 0.0;
    std::size_t factor = 1;
};

struct DecimatorTables
{
    Complex weight;
    std::array<Complex, maxFactor + 1> power; // p^0 .. p^factor
    double direct = 0.0;
    std::size_t factor = 1;
};

using InterpolateKernel = void (*) (const InterpolatorTables&, State&, double input, double* subSamples) noexcept;
using DecimateKernel = double (*) (const DecimatorTables&, State&, const double* subSamples) noexcept;

// Which build of the kernels runs: the widest the processor offers (the default), or a named one,
// which falls back to the portable build where the processor lacks it.
enum class Kernels
{
    widest,
    portable,
    avx2,
    avx512
};

bool supported (Kernels choice) noexcept;

struct KernelPair
{
    InterpolateKernel interpolate;
    DecimateKernel decimate;
    const char* name;
};

KernelPair kernels (Kernels choice) noexcept;

template <int Order>
InterpolatorTables interpolatorTables (const FilterModes<Order>& modes, std::size_t factor) noexcept;

template <int Order>
DecimatorTables decimatorTables (const FilterModes<Order>& modes, std::size_t factor) noexcept;
} // namespace modes

// Interpolation by Factor: one input per frame at phase 0, Factor - 1 zeros, every output kept.
template <int Order, std::size_t Factor>
class OversamplingInterpolator
{
public:
    explicit OversamplingInterpolator (const FilterModes<Order>& modes, modes::Kernels choice = modes::Kernels::widest) noexcept
        : tables (modes::interpolatorTables (modes, Factor)), kernel (modes::kernels (choice).interpolate)
    {
    }

    void clearState() noexcept { states = {}; }

    void run (double input, std::array<double, Factor>& subSamples) noexcept
    {
        kernel (tables, states[0], input, subSamples.data());
    }

    void run (Lanes input, std::array<Lanes, Factor>& subSamples) noexcept
    {
        std::array<double, Factor> left, right;
        kernel (tables, states[0], input.left(), left.data());
        kernel (tables, states[1], input.right(), right.data());

        for (std::size_t k = 0; k < Factor; ++k)
            subSamples[k] = Lanes::of (left[k], right[k]);
    }

    // Channel 0 (also mono) or 1 of a mode's state, for inspection.
    double stateRe (std::size_t channel, std::size_t mode) const noexcept { return states[channel].re.value[mode]; }
    double stateIm (std::size_t channel, std::size_t mode) const noexcept { return states[channel].im.value[mode]; }

private:
    modes::InterpolatorTables tables;
    modes::InterpolateKernel kernel;
    std::array<modes::State, 2> states {};
};

// Decimation by Factor: every sub-sample goes in, the output of phase 0 alone comes out.
template <int Order, std::size_t Factor>
class OversamplingDecimator
{
public:
    explicit OversamplingDecimator (const FilterModes<Order>& modes, modes::Kernels choice = modes::Kernels::widest) noexcept
        : tables (modes::decimatorTables (modes, Factor)), kernel (modes::kernels (choice).decimate)
    {
    }

    void clearState() noexcept { states = {}; }

    double run (const std::array<double, Factor>& subSamples) noexcept
    {
        return kernel (tables, states[0], subSamples.data());
    }

    Lanes run (const std::array<Lanes, Factor>& subSamples) noexcept
    {
        std::array<double, Factor> left, right;

        for (std::size_t k = 0; k < Factor; ++k)
        {
            left[k] = subSamples[k].left();
            right[k] = subSamples[k].right();
        }

        const double outLeft = kernel (tables, states[0], left.data());
        return Lanes::of (outLeft, kernel (tables, states[1], right.data()));
    }

    double stateRe (std::size_t channel, std::size_t mode) const noexcept { return states[channel].re.value[mode]; }
    double stateIm (std::size_t channel, std::size_t mode) const noexcept { return states[channel].im.value[mode]; }

private:
    modes::DecimatorTables tables;
    modes::DecimateKernel kernel;
    std::array<modes::State, 2> states {};
};
} // namespace osk
