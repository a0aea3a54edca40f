// The vector kernels of the chain's saturation stage, one set per instruction set: the
// oversampling low-passes as modes (per frame), and the whole stage over a run of frames with the
// shelves and the DC high-pass in block form. Both sets do the same arithmetic in every lane, so
// they give the same result to the bit. Plain data at this boundary: each set is compiled for its
// own instruction set, and nothing else is.
#pragma once

#include "BlockForms.h"
#include "ModeTables.h"
#include "Realisation.h"

namespace osk
{
template <int Order>
class AnalogPrototypeCore;
}

namespace osk::vector
{
// Where the saturation stage's tables and state are: the kernel reads the state at the start of a
// run and writes it back at the end.
struct SaturationStage
{
    const modes::InterpolatorTables* upTables = nullptr;
    modes::State* upState = nullptr;
    const modes::DecimatorTables* downTables = nullptr;
    modes::State* downState = nullptr;

    // Low emphasis, high emphasis, low de-emphasis, high de-emphasis, in the order they run.
    static constexpr int numShelves = 4;
    const blockform::Biquad* shelves[numShelves] {};
    double* shelfHistories[numShelves] {}; // y[n-1], y[n-2], x[n-1], x[n-2], each a left/right pair

    const blockform::OnePole* highPass = nullptr;
    double* highPassState = nullptr; // left/right pair

    // High, both sections at rest: the program section after the interpolation.
    AnalogPrototypeCore<5>* program = nullptr;
    double programFactor = 0.0;
};

// Both EQ sections on and at rest: the three mid-range bands, then the program section, each with
// its fixed input factor; in the oversampled plan on both EQ-rate sub-samples.
struct EqualiserRun
{
    AnalogPrototypeCore<2>* bands[3] {};
    AnalogPrototypeCore<5>* program = nullptr;
    double midrangeFactor = 0.0;
    double programFactor = 0.0;
    bool oversampled = true;
};

// High: the zone's interpolator and decimator with the program section between them, or nothing
// (a null program).
struct ProgramZone
{
    const modes::InterpolatorTables* upTables = nullptr;
    modes::State* upState = nullptr;
    const modes::DecimatorTables* downTables = nullptr;
    modes::State* downState = nullptr;
    AnalogPrototypeCore<5>* program = nullptr;
    double inputFactor = 0.0;
};

struct Kernels
{
    // One frame of both channels: input and outputs as left/right pairs, sub-sample after sub-sample.
    void (*interpolate) (const modes::InterpolatorTables&, modes::State&, const double* input, double* subSamples) noexcept;
    void (*decimate) (const modes::DecimatorTables&, modes::State&, const double* subSamples, double* output) noexcept;

    // Frames of both channels as left/right pairs, dry in, wet out: up by four (or two), shelves,
    // curve, inverse shelves, high-pass, down.
    void (*saturate4x) (const SaturationStage&, const double* dry, double* wet, int numFrames) noexcept;
    void (*saturate2x) (const SaturationStage&, const double* dry, double* wet, int numFrames) noexcept;

    // The half-band interpolator's even slots: coefficients and state as rows of branch A left,
    // right, branch B left, right (6 coefficient rows; x[n-2] of stage 1, then y[n-2] of stages 1-6).
    // Frames in place, doubled input in, first output out; the second output into `second`.
    void (*halfBand) (const double* coefficients, double* state, double* frames, double* second, int numFrames) noexcept;

    // The same with every section off, straight from and to the float buffers (`right` may be null).
    void (*halfBandAlone) (const double* coefficients, double* state, float* left, float* right, int numFrames) noexcept;

    // Stereo frames as left/right pairs in place (the program section's output in `frames`): the
    // per-sample cores' arithmetic to the bit, in one loop so the two sections' recursions overlap,
    // with registers enough to hold both sections' history.
    void (*equalisers) (const EqualiserRun&, double* frames, double* second, int numFrames) noexcept;

    // High: samples of both channels as left/right pairs in place, each up by four (or two), the
    // program core (its per-sample arithmetic) on every sub-sample, and down again; the modes'
    // and the core's state held in registers over the run.
    void (*programZone4x) (const ProgramZone&, double* samples, int numSamples) noexcept;
    void (*programZone2x) (const ProgramZone&, double* samples, int numSamples) noexcept;

    // High: the saturation stage with the program section after its interpolation.
    void (*saturateWithProgram4x) (const SaturationStage&, const double* dry, double* wet, int numFrames) noexcept;
    void (*saturateWithProgram2x) (const SaturationStage&, const double* dry, double* wet, int numFrames) noexcept;

    // High: numFrames frames of two sub-samples (left/right pairs) down by two into `out`.
    void (*decimateRun2x) (const modes::DecimatorTables&, modes::State&, const double* in, double* out, int numFrames) noexcept;
};

// Null for the per-sample realisation, or where it cannot run.
const Kernels* kernelsFor (Realisation realisation) noexcept;

#if OSK_WITH_X86_KERNELS
extern const Kernels avx2Kernels;
#endif
#if OSK_WITH_AVX512
extern const Kernels avx512Kernels;
#endif
#if OSK_WITH_NEON_KERNELS
extern const Kernels neonKernels;
#endif
} // namespace osk::vector
