// The chain's realisation of the oversampling low-passes: the same transfer function as the
// direct-form tables, split into first-order modes that do not feed each other,
//
//     H(z) = b0 + sum over poles p of  rho z^-1 / (1 - p z^-1),
//
// a conjugate pole pair being one complex mode whose real part counts twice. A mode's state moves
// over a whole frame of sub-samples in one step, so the interpolator spends nothing on its zero
// inputs, the decimator works out only the output it keeps, and no sub-sample waits on the one
// before it. The eight modes of both channels fill two AVX-512 vectors or four AVX2 vectors
// (VectorKernels.h); the per-sample realisation runs the tables' direct form. The modes are also
// far less sensitive to rounding than an order-15 direct form.
#pragma once

#include "ModeTables.h"
#include "OversamplingFilter.h"
#include "Realisation.h"
#include "StereoLanes.h"
#include "VectorKernels.h"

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
template <int Order>
InterpolatorTables interpolatorTables (const FilterModes<Order>& modes, std::size_t factor) noexcept;

template <int Order>
DecimatorTables decimatorTables (const FilterModes<Order>& modes, std::size_t factor) noexcept;

template <int Order>
const FilterModes<Order>& fixedModes();

template <>
inline const FilterModes<15>& fixedModes<15>() { return modes4x(); }

template <>
inline const FilterModes<14>& fixedModes<14>() { return modes2x(); }
} // namespace modes

// The fixed filter of each order: 15 is the 4x filter, 14 the 2x filter; no other order exists.
template <int Order>
struct FixedOversamplingFilter;

template <>
struct FixedOversamplingFilter<15>
{
    using Type = OversamplingFilter4x;
};

template <>
struct FixedOversamplingFilter<14>
{
    using Type = OversamplingFilter2x;
};

// What the interpolator and the decimator share: both realisations and the choice between them.
template <int Order>
class OversamplingStage
{
public:
    // The per-sample realisation, or one this processor cannot run, gives the direct form.
    void select (Realisation realisation) noexcept { kernels = vector::kernelsFor (realisation); }

    bool runsModes() const noexcept { return kernels != nullptr; }

    // The modes' state, which the saturation stage's kernels also run.
    modes::State& modeState() noexcept { return state; }

    void clearState() noexcept
    {
        state = {};
        directForm.clearState();
    }

protected:
    OversamplingStage() noexcept { select (fastestRealisation()); }

    // Mono runs channel 0 of the stereo kernel with a silent channel 1, so both agree to the bit.
    static Lanes monoFrame (double sample) noexcept { return Lanes::of (sample, 0.0); }

    modes::State state {};
    typename FixedOversamplingFilter<Order>::Type directForm;
    const vector::Kernels* kernels = nullptr;
};

// Interpolation by Factor: one input per frame at phase 0, Factor - 1 zeros, every output kept.
template <int Order, std::size_t Factor>
class OversamplingInterpolator : public OversamplingStage<Order>
{
public:
    OversamplingInterpolator() noexcept : tables (modes::interpolatorTables (modes::fixedModes<Order>(), Factor)) {}

    void run (Lanes input, std::array<Lanes, Factor>& subSamples) noexcept
    {
        if (! this->runsModes())
            return this->directForm.runStuffed (input, subSamples);

        this->kernels->interpolate (tables, this->state, reinterpret_cast<const double*> (&input), reinterpret_cast<double*> (subSamples.data()));
    }

    void run (double input, std::array<double, Factor>& subSamples) noexcept
    {
        if (! this->runsModes())
            return this->directForm.runStuffed (input, subSamples);

        std::array<Lanes, Factor> frames;
        run (this->monoFrame (input), frames);

        for (std::size_t k = 0; k < Factor; ++k)
            subSamples[k] = frames[k].left();
    }

    const modes::InterpolatorTables& modeTables() const noexcept { return tables; }

private:
    modes::InterpolatorTables tables;
};

// Decimation by Factor: every sub-sample goes in, the output of phase 0 alone comes out.
template <int Order, std::size_t Factor>
class OversamplingDecimator : public OversamplingStage<Order>
{
public:
    OversamplingDecimator() noexcept : tables (modes::decimatorTables (modes::fixedModes<Order>(), Factor)) {}

    Lanes run (std::array<Lanes, Factor>& subSamples) noexcept
    {
        if (! this->runsModes())
        {
            this->directForm.run (subSamples);
            return subSamples[0];
        }

        Lanes output;
        this->kernels->decimate (tables, this->state, reinterpret_cast<const double*> (subSamples.data()), reinterpret_cast<double*> (&output));
        return output;
    }

    double run (std::array<double, Factor>& subSamples) noexcept
    {
        if (! this->runsModes())
        {
            this->directForm.run (subSamples);
            return subSamples[0];
        }

        std::array<Lanes, Factor> frames;

        for (std::size_t k = 0; k < Factor; ++k)
            frames[k] = this->monoFrame (subSamples[k]);

        return run (frames).left();
    }

    const modes::DecimatorTables& modeTables() const noexcept { return tables; }

private:
    modes::DecimatorTables tables;
};
} // namespace osk
