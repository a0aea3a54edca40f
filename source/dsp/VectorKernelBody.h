// The kernels of VectorKernels.h, written once: the parts of four lanes and fewer as they are, the
// parts of eight lanes as templates over an instruction-set type, which each instruction set's file
// defines and hands to kernelsOf. Before this file, that file includes its lanes header
// (VectorKernelLanesAvx.h, VectorKernelLanesNeon.h), which gives
//   Pair               a left/right pair of doubles, with loadPair, loadAlignedPair, storePair,
//                      storeAlignedPair, splatPair, addPairs, subtractPairs, multiplyPairs,
//                      doubledFloatPair and storeFloatPair;
//   V4                 two pairs, with load4, loadFrame4, splat4, storeFrame, + - * / with each
//                      other, lanesMin, lanesMax, mulAdd, broadcastPair<j>, pairOf<j>, spread4,
//                      total and addToFirstPair.
// The instruction-set type gives
//   V8                 eight doubles: four left/right pairs side by side, whose `Isa` names the
//                      type, with these operations found beside it, as the lanes header gives them
//                      for V4: + - * / with each other, lanesMin, lanesMax,
//                      mulAdd (a, b, c) = a b + c and mulSub (a, b, c) = a b - c, each rounded once,
//                      store, storeFrame, broadcastPair<j>, pairOf<j>, fold to a V4, totals,
//                      addToFirstPair (+ - * with doubles are defined here, from splat8);
//   load8, loadFrame8  an aligned row, an unaligned frame;   splat8  one value everywhere;
//   spread8            a Pair in every position;
//   inlinesModeFrames  whether the modes' frame steps are inlined: AVX2 and NEON, whose eight-lane
//                      frames would otherwise pass through memory, inline them; AVX-512 keeps its
//                      registers for the skewed loop.
// Every lane does the same operations in the same order in every file, and the order of every
// sum is fixed, so all give the same result to the bit. The filters' products and sums are fused
// where the per-sample forms leave the rounding free; the valve curve keeps its own operations.
//
// Everything here is in an anonymous namespace: each instruction set's file compiles its own copy
// for its own instruction set, and none of it is visible to the linker.
#pragma once

#include "AnalogPrototypeCore.h"
#include "AntiDenormal.h"
#include "ValveCurve.h"
#include "VectorKernels.h"

#include <cstddef>
#include <optional>
#include <type_traits>
#include <utility>

namespace osk::vector
{
namespace
{
// ---- Skewed loops ----------------------------------------------------------------------------

// Which stages have a frame in pass n: a stage `behind` passes after the first works on frame
// n - behind. Every stage has one in the passes between the filling and the emptying.
template <bool everyStage>
struct StagesInPass
{
    int numFrames;

    bool runs (int n, int behind) const noexcept { return everyStage || (n - behind >= 0 && n - behind < numFrames); }
};

// pass (n, stages) for n = 0 .. numFrames + depth - 1, the passes in which every stage has a frame
// told so at compile time.
template <int depth, typename Pass>
[[gnu::always_inline]] inline void runSkewed (int numFrames, Pass& pass) noexcept
{
    const int passes = numFrames + depth;
    int n = 0;

    for (; n < (depth < passes ? depth : passes); ++n)
        pass (n, StagesInPass<false> { numFrames });

    for (; n < numFrames; ++n)
        pass (n, StagesInPass<true> { numFrames });

    for (; n < passes; ++n)
        pass (n, StagesInPass<false> { numFrames });
}

// ---- The half-band interpolator's even slots over a run of frames -----------------------------

// Stage k of both branches for both channels in one value: branch A left, right, branch B left,
// right. Each lane does what the per-sample stage does, c (x - y[n-2]) + x[n-2], with the multiply
// and the add fused: one rounding fewer, and the stage's recursion waits on two operations instead
// of three. The frame's first output is half of branch A plus the zero call's branch B (0), its
// second half of the zero call's branch A (0) plus branch B.
struct HalfBandRun
{
    static constexpr std::size_t stages = 6;

    HalfBandRun (const double* coefficients, double* stored) noexcept : state (stored)
    {
        for (std::size_t s = 0; s < stages; ++s)
            c[s] = load4 (coefficients + 4 * s);

        for (std::size_t s = 0; s <= stages; ++s)
            previous[s] = loadFrame4 (state + 4 * s);
    }

    // A frame's doubled input pair in; both outputs out: the first as pair 0, the second as pair 1.
    V4 operator() (Pair input) noexcept
    {
        V4 value = spread4 (input);

        for (std::size_t s = 0; s < stages; ++s)
        {
            const V4 output = mulAdd (c[s], value - previous[s + 1], previous[s]);
            previous[s] = value;
            value = output;
        }

        previous[stages] = value;
        return 0.5 * (value + splat4 (0.0));
    }

    void storeBack() noexcept
    {
        for (std::size_t s = 0; s <= stages; ++s)
            storeFrame (state + 4 * s, previous[s]);
    }

    double* state;
    V4 c[stages], previous[stages + 1];
};

void halfBandFrames (const double* coefficients, double* state, double* frames, double* second, int numFrames) noexcept
{
    HalfBandRun run (coefficients, state);

    for (int n = 0; n < numFrames; ++n)
    {
        const V4 outputs = run (loadPair (frames + 2 * n));
        storePair (frames + 2 * n, pairOf<0> (outputs));
        storePair (second + 2 * n, pairOf<1> (outputs));
    }

    run.storeBack();
}

// Every section off: the float buffers in, doubled in single precision, and the first outputs
// back as floats; channel 1 may be absent (mono), when it runs as silence.
void halfBandSamples (const double* coefficients, double* state, float* left, float* right, int numFrames) noexcept
{
    HalfBandRun run (coefficients, state);

    for (int n = 0; n < numFrames; ++n)
    {
        const Pair input = doubledFloatPair (left[n], right != nullptr ? right[n] : 0.0f);
        storeFloatPair (pairOf<0> (run (input)), left + n, right != nullptr ? right + n : nullptr);
    }

    run.storeBack();
}

// ---- Both EQ sections at rest over a run of stereo frames --------------------------------------

// Two lanes, left and right, for the cores' own per-sample arithmetic (AnalogPrototypeCore::Run).
struct V2
{
    Pair v;
};

inline V2 operator+ (V2 a, V2 b) noexcept { return { addPairs (a.v, b.v) }; }
inline V2 operator- (V2 a, V2 b) noexcept { return { subtractPairs (a.v, b.v) }; }
inline V2 operator* (V2 a, V2 b) noexcept { return { multiplyPairs (a.v, b.v) }; }
inline V2 operator+ (V2 a, double b) noexcept { return { addPairs (a.v, splatPair (b)) }; }
inline V2 operator- (V2 a, double b) noexcept { return { subtractPairs (a.v, splatPair (b)) }; }
inline V2 operator* (double a, V2 b) noexcept { return { multiplyPairs (splatPair (a), b.v) }; }
inline V2 inEveryLane (double value, V2) noexcept { return { splatPair (value) }; }
inline V2 load (const ChannelPair& pair, V2) noexcept { return { loadAlignedPair (&pair.left) }; }
inline void store (ChannelPair& pair, V2 value) noexcept { storeAlignedPair (&pair.left, value.v); }

// Skewed like the saturation stage: in one pass the low band takes frame n, the mid band frame
// n - 1, the high band n - 2 and the program section n - 3, so the four recursions run side by side.
template <bool both>
void equaliserPasses (const EqualiserRun& run, double* frames, double* second, int numFrames) noexcept
{
    AnalogPrototypeCore<2>::Run<V2> low (*run.bands[0]), mid (*run.bands[1]), high (*run.bands[2]);
    AnalogPrototypeCore<5>::Run<V2> program (*run.program);

    // Each stage's outputs for its frame: the first sub-sample, and the second in the oversampled plan.
    V2 lowFirst {}, lowSecond {}, midFirst {}, midSecond {}, highFirst {}, highSecond {};

    // How many frames each section works behind the low band in a pass.
    enum Behind : int { lowBand, midBand, highBand, programSection };
    constexpr int depth = programSection;

    const auto pass = [&] (int n, auto stages) {
        const auto runs = [&] (Behind behind) { return stages.runs (n, behind); };

        if (runs (programSection))
        {
            storePair (frames + 2 * (n - programSection), program (run.programFactor * highFirst).v);

            if constexpr (both)
                program (run.programFactor * highSecond);
        }

        if (runs (highBand))
        {
            highFirst = high (midFirst);

            if constexpr (both)
                highSecond = high (midSecond);
        }

        if (runs (midBand))
        {
            midFirst = mid (lowFirst);

            if constexpr (both)
                midSecond = mid (lowSecond);
        }

        if (runs (lowBand))
        {
            lowFirst = low (run.midrangeFactor * V2 { loadPair (frames + 2 * n) });

            if constexpr (both)
                lowSecond = low (run.midrangeFactor * V2 { loadPair (second + 2 * n) });
        }
    };

    runSkewed<depth> (numFrames, pass);

    low.storeBack();
    mid.storeBack();
    high.storeBack();
    program.storeBack();
}

void equalisers (const EqualiserRun& run, double* frames, double* second, int numFrames) noexcept
{
    if (run.oversampled)
        equaliserPasses<true> (run, frames, second, numFrames);
    else
        equaliserPasses<false> (run, frames, second, numFrames);
}

// ---- The parts of eight lanes, per instruction set --------------------------------------------

// Scalar coefficients meet an eight-lane value, which names its instruction set as `Isa`.
template <typename V, typename Isa = typename V::Isa>
V operator+ (V a, double b) noexcept
{
    return a + Isa::splat8 (b);
}

template <typename V, typename Isa = typename V::Isa>
V operator- (V a, double b) noexcept
{
    return a - Isa::splat8 (b);
}

template <typename V, typename Isa = typename V::Isa>
V operator* (double a, V b) noexcept
{
    return Isa::splat8 (a) * b;
}

template <typename Isa>
struct EightLanes
{
    using V8 = typename Isa::V8;

    // One frame of sub-samples of both channels: four pairs in a V8, two in a V4.
    template <std::size_t Factor>
    struct FrameOf
    {
        static_assert (Factor == 2 || Factor == 4);
        using Type = std::conditional_t<Factor == 4, V8, V4>;

        static Type row (const blockform::Row& r) noexcept
        {
            if constexpr (Factor == 4)
                return Isa::load8 (r.value);
            else
                return load4 (r.value);
        }

        static Type load (const double* p) noexcept
        {
            if constexpr (Factor == 4)
                return Isa::loadFrame8 (p);
            else
                return loadFrame4 (p);
        }

        static Type spread (Pair pair) noexcept
        {
            if constexpr (Factor == 4)
                return Isa::spread8 (pair);
            else
                return spread4 (pair);
        }
    };

    template <std::size_t Factor>
    using Frame = typename FrameOf<Factor>::Type;

    // Pair j of a frame in every position of a V8.
    template <std::size_t J>
    static V8 spreadPair (V8 a) noexcept;

    template <std::size_t J>
    static V8 spreadPair (V4 a) noexcept;

    // ---- The oversampling low-passes as modes

    // A row half: modes 4h..4h+3 of both channels.
    static V8 half (const modes::Row& row, std::size_t h) noexcept { return Isa::load8 (row.value + 8 * h); }

    static V8 realProduct (const modes::Complex& c, std::size_t h, V8 re, V8 im) noexcept
    {
        return mulSub (half (c.re, h), re, half (c.im, h) * im);
    }

    static V8 imaginaryProduct (const modes::Complex& c, std::size_t h, V8 re, V8 im) noexcept
    {
        return mulAdd (half (c.re, h), im, half (c.im, h) * re);
    }

    // Mode states held in registers over a run of frames.
    struct ModeState
    {
        explicit ModeState (modes::State& stored) noexcept : home (stored)
        {
            for (std::size_t h = 0; h < 2; ++h)
            {
                re[h] = half (stored.re, h);
                im[h] = half (stored.im, h);
            }
        }

        void storeBack() noexcept
        {
            for (std::size_t h = 0; h < 2; ++h)
            {
                store (home.re.value + 8 * h, re[h]);
                store (home.im.value + 8 * h, im[h]);
            }
        }

        modes::State& home;
        V8 re[2], im[2];
    };

    // y(0) = b0 x + Re sum weight w; u = p w + x; y(k) = Re sum weight p^(k-1) u; the next frame starts
    // from p^(factor-1) u, with the 1e-20 step. The sums of the modes come out as one frame.
    template <std::size_t Factor>
    [[gnu::always_inline]] static Frame<Factor> interpolateFrameInline (const modes::InterpolatorTables& t, ModeState& s, Pair x) noexcept
    {
        const V8 everywhere = Isa::spread8 (x);
        V8 sums[Factor];

        for (std::size_t h = 0; h < 2; ++h)
        {
            const V8 wRe = s.re[h], wIm = s.im[h];
            const V8 part0 = realProduct (t.weight[0], h, wRe, wIm);
            sums[0] = h == 0 ? part0 : sums[0] + part0;

            const V8 uRe = realProduct (t.pole, h, wRe, wIm) + everywhere;
            const V8 uIm = imaginaryProduct (t.pole, h, wRe, wIm);

            for (std::size_t k = 1; k < Factor; ++k)
            {
                const V8 part = realProduct (t.weight[k], h, uRe, uIm);
                sums[k] = h == 0 ? part : sums[k] + part;
            }

            s.re[h] = withoutDenormals (realProduct (t.lastStep, h, uRe, uIm));
            s.im[h] = withoutDenormals (imaginaryProduct (t.lastStep, h, uRe, uIm));
        }

        // The direct path adds to sub-sample 0 alone.
        return addToFirstPair (totals (sums), multiplyPairs (splatPair (t.direct), x));
    }

    // y(0) = b0 x(0) + Re sum weight w; the next frame starts from p^F w + p^(F-1) x(0) + ... + x(F-1).
    template <std::size_t Factor, std::size_t... K>
    [[gnu::always_inline]] static Pair decimateFrameInline (const modes::DecimatorTables& t, ModeState& s, Frame<Factor> in, std::index_sequence<K...>) noexcept
    {
        const V8 everywhere[Factor] { spreadPair<K> (in)... };
        V8 sum = Isa::splat8 (0.0);

        for (std::size_t h = 0; h < 2; ++h)
        {
            const V8 wRe = s.re[h], wIm = s.im[h];
            sum = sum + realProduct (t.weight, h, wRe, wIm);

            V8 nextRe = realProduct (t.power[Factor], h, wRe, wIm);
            V8 nextIm = imaginaryProduct (t.power[Factor], h, wRe, wIm);

            for (std::size_t k = 0; k + 1 < Factor; ++k)
            {
                nextRe = mulAdd (half (t.power[Factor - 1 - k].re, h), everywhere[k], nextRe);
                nextIm = mulAdd (half (t.power[Factor - 1 - k].im, h), everywhere[k], nextIm);
            }

            s.re[h] = withoutDenormals (nextRe + everywhere[Factor - 1]);
            s.im[h] = withoutDenormals (nextIm);
        }

        return addPairs (multiplyPairs (splatPair (t.direct), pairOf<0> (in)), total (fold (sum)));
    }

    // The frame steps as the instruction set has them: inlined into their caller, or called.
    template <std::size_t Factor>
    static Frame<Factor> interpolateFrameCalled (const modes::InterpolatorTables& t, ModeState& s, Pair x) noexcept;

    template <std::size_t Factor>
    [[gnu::always_inline]] static Frame<Factor> interpolateFrame (const modes::InterpolatorTables& t, ModeState& s, Pair x) noexcept
    {
        if constexpr (Isa::inlinesModeFrames)
            return interpolateFrameInline<Factor> (t, s, x);
        else
            return interpolateFrameCalled<Factor> (t, s, x);
    }

    template <std::size_t Factor>
    static Pair decimateFrameCalled (const modes::DecimatorTables& t, ModeState& s, Frame<Factor> in) noexcept;

    template <std::size_t Factor>
    static Pair decimateFrame (const modes::DecimatorTables& t, ModeState& s, Frame<Factor> in) noexcept;

    template <std::size_t Factor>
    static void interpolateOne (const modes::InterpolatorTables& t, modes::State& state, const double* input, double* out) noexcept;

    template <std::size_t Factor>
    static void decimateOne (const modes::DecimatorTables& t, modes::State& state, const double* in, double* out) noexcept;

    static void interpolate (const modes::InterpolatorTables& t, modes::State& state, const double* input, double* out) noexcept;

    static void decimate (const modes::DecimatorTables& t, modes::State& state, const double* in, double* out) noexcept;

    // ---- High: the zone without the saturation stage, and the decimation to the host rate, over a run

    template <std::size_t Factor>
    static void programZone (const ProgramZone& zone, double* samples, int numSamples) noexcept;

    static void programZone4x (const ProgramZone& zone, double* samples, int numSamples) noexcept;
    static void programZone2x (const ProgramZone& zone, double* samples, int numSamples) noexcept;
    static void decimateRun2x (const modes::DecimatorTables& t, modes::State& state, const double* in, double* out, int numFrames) noexcept;

    // ---- The saturation stage over a run of frames

    template <std::size_t Factor, std::size_t... Pair>
    static Frame<Factor> sumOfInputs (const blockform::Row (&rows)[blockform::maxFactor], Frame<Factor> x, std::index_sequence<Pair...>) noexcept;

    // A shelf (or its inverse) in block form, its history held in registers as pairs in every position.
    template <std::size_t Factor>
    struct ShelfRun
    {
        using F = FrameOf<Factor>;
        using Frame = typename F::Type;

        ShelfRun (const blockform::Biquad& r, double* h) noexcept
            : rows (r), history (h),
              y1 (F::spread (loadPair (h))), y2 (F::spread (loadPair (h + 2))),
              x1 (F::spread (loadPair (h + 4))), x2 (F::spread (loadPair (h + 6)))
        {
        }

        Frame operator() (Frame x) noexcept
        {
            const Frame inputs = sumOfInputs<Factor> (rows.input, x, std::make_index_sequence<Factor> {});
            const Frame past = mulAdd (F::row (rows.previousInput[1]), x2, F::row (rows.previousInput[0]) * x1);
            const Frame fed = mulAdd (F::row (rows.previousOutput[0]), y1, F::row (rows.previousOutput[1]) * y2);
            const Frame y = withoutDenormals ((inputs + past) + fed);
            x1 = broadcastPair<Factor - 1> (x);
            x2 = broadcastPair<Factor - 2> (x);
            y1 = broadcastPair<Factor - 1> (y);
            y2 = broadcastPair<Factor - 2> (y);
            return y;
        }

        void storeBack() noexcept
        {
            storePair (history, pairOf<0> (y1));
            storePair (history + 2, pairOf<0> (y2));
            storePair (history + 4, pairOf<0> (x1));
            storePair (history + 6, pairOf<0> (x2));
        }

        const blockform::Biquad& rows;
        double* history;
        Frame y1, y2, x1, x2;
    };

    // The DC high-pass in block form; no 1e-20 step, as in its per-sample form.
    template <std::size_t Factor>
    struct HighPassRun
    {
        using F = FrameOf<Factor>;
        using Frame = typename F::Type;

        HighPassRun (const blockform::OnePole& r, double* s) noexcept : rows (r), home (s), state (F::spread (loadPair (s))) {}

        Frame operator() (Frame x) noexcept
        {
            const Frame out = mulAdd (F::row (rows.state), state, sumOfInputs<Factor> (rows.input, x, std::make_index_sequence<Factor> {}));
            state = mulAdd (F::row (rows.nextFromState), state, sumOfInputs<Factor> (rows.nextFromInput, x, std::make_index_sequence<Factor> {}));
            return out;
        }

        void storeBack() noexcept { storePair (home, pairOf<0> (state)); }

        const blockform::OnePole& rows;
        double* home;
        Frame state;
    };

    // Zero-stuffing (the frame's input times the factor), interpolation, shelves, curve, inverse
    // shelves, high-pass, decimation. The loop is skewed: in one
    // pass each stage works on a frame one behind the stage before it, so the stages' recursions run
    // side by side instead of waiting on each other within a frame.
    // With the program stage (High, both sections at rest), the program core (its per-sample
    // arithmetic) runs on every sub-sample between the interpolation and the shelves.
    template <std::size_t Factor, bool withProgram = false>
    static void saturate (const SaturationStage& stage, const double* dry, double* wet, int numFrames) noexcept;

    template <std::size_t Factor>
    static Frame<Factor> programmed (AnalogPrototypeCore<5>::Run<V2>& program, double inputFactor, Frame<Factor> x) noexcept;

    static void saturateWithProgram4x (const SaturationStage& stage, const double* dry, double* wet, int numFrames) noexcept;
    static void saturateWithProgram2x (const SaturationStage& stage, const double* dry, double* wet, int numFrames) noexcept;

    static void saturate4x (const SaturationStage& stage, const double* dry, double* wet, int numFrames) noexcept;

    static void saturate2x (const SaturationStage& stage, const double* dry, double* wet, int numFrames) noexcept;
};


// Out of the class, so that, as plain function templates, the compiler weighs inlining them on
// their merits (a function defined in its class counts as inline).

template <typename Isa>
template <std::size_t J>
auto EightLanes<Isa>::spreadPair (V8 a) noexcept -> V8
{
    return broadcastPair<J> (a);
}

template <typename Isa>
template <std::size_t J>
auto EightLanes<Isa>::spreadPair (V4 a) noexcept -> V8
{
    return Isa::spread8 (pairOf<J> (a));
}

template <typename Isa>
template <std::size_t Factor>
auto EightLanes<Isa>::interpolateFrameCalled (const modes::InterpolatorTables& t, ModeState& s, Pair x) noexcept -> Frame<Factor>
{
    return interpolateFrameInline<Factor> (t, s, x);
}

template <typename Isa>
template <std::size_t Factor>
Pair EightLanes<Isa>::decimateFrameCalled (const modes::DecimatorTables& t, ModeState& s, Frame<Factor> in) noexcept
{
    return decimateFrameInline<Factor> (t, s, in, std::make_index_sequence<Factor> {});
}

template <typename Isa>
template <std::size_t Factor>
Pair EightLanes<Isa>::decimateFrame (const modes::DecimatorTables& t, ModeState& s, Frame<Factor> in) noexcept
{
    if constexpr (Isa::inlinesModeFrames)
        return decimateFrameInline<Factor> (t, s, in, std::make_index_sequence<Factor> {});
    else
        return decimateFrameCalled<Factor> (t, s, in);
}

template <typename Isa>
template <std::size_t Factor>
void EightLanes<Isa>::interpolateOne (const modes::InterpolatorTables& t, modes::State& state, const double* input, double* out) noexcept
{
    ModeState s (state);
    storeFrame (out, interpolateFrame<Factor> (t, s, loadPair (input)));
    s.storeBack();
}

template <typename Isa>
template <std::size_t Factor>
void EightLanes<Isa>::decimateOne (const modes::DecimatorTables& t, modes::State& state, const double* in, double* out) noexcept
{
    ModeState s (state);
    storePair (out, decimateFrame<Factor> (t, s, FrameOf<Factor>::load (in)));
    s.storeBack();
}

template <typename Isa>
void EightLanes<Isa>::interpolate (const modes::InterpolatorTables& t, modes::State& state, const double* input, double* out) noexcept
{
    if (t.factor == 4)
        interpolateOne<4> (t, state, input, out);
    else
        interpolateOne<2> (t, state, input, out);
}

template <typename Isa>
void EightLanes<Isa>::decimate (const modes::DecimatorTables& t, modes::State& state, const double* in, double* out) noexcept
{
    if (t.factor == 4)
        decimateOne<4> (t, state, in, out);
    else
        decimateOne<2> (t, state, in, out);
}

template <typename Isa>
template <std::size_t Factor, std::size_t... Pair>
auto EightLanes<Isa>::sumOfInputs (const blockform::Row (&rows)[blockform::maxFactor], Frame<Factor> x, std::index_sequence<Pair...>) noexcept -> Frame<Factor>
{
    using F = FrameOf<Factor>;
    Frame<Factor> sum = F::row (rows[0]) * broadcastPair<0> (x);
    ((sum = Pair == 0 ? sum : mulAdd (F::row (rows[Pair]), broadcastPair<Pair> (x), sum)), ...);
    return sum;
}

template <typename Isa>
template <std::size_t Factor>
auto EightLanes<Isa>::programmed (AnalogPrototypeCore<5>::Run<V2>& program, double inputFactor, Frame<Factor> x) noexcept -> Frame<Factor>
{
    alignas (64) double subSamples[2 * Factor];
    storeFrame (subSamples, x);

    for (std::size_t k = 0; k < Factor; ++k)
        storeAlignedPair (subSamples + 2 * k, program (inputFactor * V2 { loadAlignedPair (subSamples + 2 * k) }).v);

    return FrameOf<Factor>::load (subSamples);
}

template <typename Isa>
template <std::size_t Factor, bool withProgram>
void EightLanes<Isa>::saturate (const SaturationStage& stage, const double* dry, double* wet, int numFrames) noexcept
{
    using F = FrameOf<Factor>;
    using Frame = typename F::Type;

    ModeState up (*stage.upState), down (*stage.downState);
    ShelfRun<Factor> lowEmphasis (*stage.shelves[0], stage.shelfHistories[0]);
    ShelfRun<Factor> highEmphasis (*stage.shelves[1], stage.shelfHistories[1]);
    ShelfRun<Factor> lowDeEmphasis (*stage.shelves[2], stage.shelfHistories[2]);
    ShelfRun<Factor> highDeEmphasis (*stage.shelves[3], stage.shelfHistories[3]);
    HighPassRun<Factor> highPass (*stage.highPass, stage.highPassState);

    Frame interpolated {}, withEq {}, emphasisedLow {}, emphasised {}, curved {}, deEmphasisedLow {}, deEmphasised {}, highPassed {};

    // The program core's history stays in registers too; without the stage it is never touched.
    std::optional<AnalogPrototypeCore<5>::Run<V2>> program;

    if constexpr (withProgram)
        program.emplace (*stage.program);

    // How many frames each stage works behind the interpolation in a pass.
    constexpr int p = withProgram ? 1 : 0;
    enum Behind : int { interpolation, programStage, lowShelf = 1 + p, highShelf, curve, lowInverseShelf, highInverseShelf, dcHighPass, decimation };
    constexpr int depth = decimation;

    const auto pass = [&] (int n, auto stages) {
        const auto runs = [&] (Behind behind) { return stages.runs (n, behind); };

        if (runs (decimation))
            storePair (wet + 2 * (n - decimation), decimateFrame<Factor> (*stage.downTables, down, highPassed));

        if (runs (dcHighPass)) highPassed = highPass (deEmphasised);
        if (runs (highInverseShelf)) deEmphasised = highDeEmphasis (deEmphasisedLow);
        if (runs (lowInverseShelf)) deEmphasisedLow = lowDeEmphasis (curved);
        if (runs (curve)) curved = valveCurve (emphasised);
        if (runs (highShelf)) emphasised = highEmphasis (emphasisedLow);
        if constexpr (withProgram)
        {
            if (runs (lowShelf)) emphasisedLow = lowEmphasis (withEq);
            if (runs (programStage)) withEq = programmed<Factor> (*program, stage.programFactor, interpolated);
        }
        else
        {
            if (runs (lowShelf)) emphasisedLow = lowEmphasis (interpolated);
        }

        if (runs (interpolation))
        {
            const Pair stuffed = multiplyPairs (splatPair (static_cast<double> (Factor)), loadPair (dry + 2 * n));
            interpolated = interpolateFrame<Factor> (*stage.upTables, up, stuffed);
        }
    };

    runSkewed<depth> (numFrames, pass);

    up.storeBack();
    down.storeBack();
    lowEmphasis.storeBack();
    highEmphasis.storeBack();
    lowDeEmphasis.storeBack();
    highDeEmphasis.storeBack();
    highPass.storeBack();

    if constexpr (withProgram)
        program->storeBack();
}

template <typename Isa>
void EightLanes<Isa>::saturate4x (const SaturationStage& stage, const double* dry, double* wet, int numFrames) noexcept
{
    saturate<4> (stage, dry, wet, numFrames);
}

template <typename Isa>
void EightLanes<Isa>::saturate2x (const SaturationStage& stage, const double* dry, double* wet, int numFrames) noexcept
{
    saturate<2> (stage, dry, wet, numFrames);
}

template <typename Isa>
void EightLanes<Isa>::saturateWithProgram4x (const SaturationStage& stage, const double* dry, double* wet, int numFrames) noexcept
{
    saturate<4, true> (stage, dry, wet, numFrames);
}

template <typename Isa>
void EightLanes<Isa>::saturateWithProgram2x (const SaturationStage& stage, const double* dry, double* wet, int numFrames) noexcept
{
    saturate<2, true> (stage, dry, wet, numFrames);
}

template <typename Isa>
template <std::size_t Factor>
void EightLanes<Isa>::programZone (const ProgramZone& zone, double* samples, int numSamples) noexcept
{
    ModeState up (*zone.upState), down (*zone.downState);
    const Pair stuffing = splatPair (static_cast<double> (Factor));

    if (zone.program == nullptr)
    {
        for (int j = 0; j < numSamples; ++j)
        {
            const auto interpolated = interpolateFrame<Factor> (*zone.upTables, up, multiplyPairs (stuffing, loadPair (samples + 2 * j)));
            storePair (samples + 2 * j, decimateFrame<Factor> (*zone.downTables, down, interpolated));
        }
    }
    else
    {
        AnalogPrototypeCore<5>::Run<V2> program (*zone.program);

        for (int j = 0; j < numSamples; ++j)
        {
            const auto interpolated = interpolateFrame<Factor> (*zone.upTables, up, multiplyPairs (stuffing, loadPair (samples + 2 * j)));
            storePair (samples + 2 * j, decimateFrame<Factor> (*zone.downTables, down, programmed<Factor> (program, zone.inputFactor, interpolated)));
        }

        program.storeBack();
    }

    up.storeBack();
    down.storeBack();
}

template <typename Isa>
void EightLanes<Isa>::programZone4x (const ProgramZone& zone, double* samples, int numSamples) noexcept
{
    programZone<4> (zone, samples, numSamples);
}

template <typename Isa>
void EightLanes<Isa>::programZone2x (const ProgramZone& zone, double* samples, int numSamples) noexcept
{
    programZone<2> (zone, samples, numSamples);
}

template <typename Isa>
void EightLanes<Isa>::decimateRun2x (const modes::DecimatorTables& t, modes::State& state, const double* in, double* out, int numFrames) noexcept
{
    ModeState s (state);

    for (int i = 0; i < numFrames; ++i)
        storePair (out + 2 * i, decimateFrame<2> (t, s, FrameOf<2>::load (in + 4 * i)));

    s.storeBack();
}

template <typename Isa>
constexpr Kernels kernelsOf() noexcept
{
    using Lanes8 = EightLanes<Isa>;
    return { Lanes8::interpolate, Lanes8::decimate, Lanes8::saturate4x, Lanes8::saturate2x, halfBandFrames, halfBandSamples, equalisers,
             Lanes8::programZone4x, Lanes8::programZone2x, Lanes8::saturateWithProgram4x, Lanes8::saturateWithProgram2x, Lanes8::decimateRun2x };
}
} // namespace
} // namespace osk::vector
