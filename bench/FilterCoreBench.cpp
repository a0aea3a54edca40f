// Cost of the analog-prototype filters: per sample while running, and per coefficient update,
// which runs on the audio thread between two samples.
#include "dsp/PultecEqp1a.h"
#include "dsp/PultecMeq5High.h"
#include "dsp/PultecMeq5Low.h"
#include "dsp/PultecMeq5Mid.h"
#include "dsp/SZBase2x.h"
#include "dsp/SZBase5x.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

namespace
{
// Length of each test signal, and the factor reportPerSample uses to turn iterations into samples.
// A benchmark that reports through it has to run exactly this many samples or stereo pairs per
// iteration.
constexpr int blockSize = 4096;

// Stable polynomials (roots in the left half-plane) of orders 2 and 5.
constexpr std::array<double, 3> secondOrder { 3.0e6, 4000.0, 1.0 };
// Read with the constant term first, the roots are -2000, -20000, -60000 and the pair -20000 ±
// 24495i, so every one has a negative real part. The array must keep static storage, because the
// benchmarks take it by reference as a template argument.
constexpr std::array<double, 6> fifthOrder { 2.4e21, 1.456e18, 1.388e14, 5.64e9, 122000.0, 1.0 };

// A sawtooth that climbs from -1 to 0.96875 in steps of 1/32 and repeats every 64 samples, so 4096
// samples hold 64 whole periods. Being the same on each call, it gives every filter the same
// input.
std::vector<double> testSignal()
{
    std::vector<double> signal (blockSize);

    for (int n = 0; n < blockSize; ++n)
        signal[static_cast<std::size_t> (n)] = (n % 64) / 32.0 - 1.0;

    return signal;
}

// Publishes time per sample: kIsRate divides the sample count by the elapsed time, and kInvert
// turns that into seconds per sample. For example, 1000 iterations are 4096000 samples, and if
// they take 4.096 ms the figure is 1 ns. A stereo pair counts as one sample here.
void reportPerSample (benchmark::State& state)
{
    state.counters["per_sample"] = benchmark::Counter (static_cast<double> (state.iterations()) * blockSize,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A core running an identity filter, its glide over.
template <typename Core, const auto& polynomial>
Core runningCore()
{
    Core core;
    core.setSampleRate (96000.0f);
    // The same polynomial serves as numerator and denominator, so the two cancel to a gain of 1 at
    // every frequency. The arithmetic is still that of a full filter of this order.
    core.setAnalogCoefficients (polynomial.data(), polynomial.data());
    return core;
}

template <typename Core, const auto& polynomial>
void processMono (benchmark::State& state)
{
    auto core = runningCore<Core, polynomial>();
    auto signal = testSignal();

    for (auto _ : state)
    {
        for (auto& sample : signal)
            core.processMonoSample (&sample);

        benchmark::DoNotOptimize (signal.data());
    }

    reportPerSample (state);
}

template <typename Core, const auto& polynomial>
void processStereo (benchmark::State& state)
{
    auto core = runningCore<Core, polynomial>();
    auto left = testSignal();
    auto right = testSignal();

    for (auto _ : state)
    {
        for (std::size_t n = 0; n < left.size(); ++n)
            core.processStereoSample (&left[n], &right[n]);

        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
    }

    reportPerSample (state);
}

BENCHMARK_TEMPLATE (processMono, osk::SZBase2x, secondOrder);
BENCHMARK_TEMPLATE (processStereo, osk::SZBase2x, secondOrder);
BENCHMARK_TEMPLATE (processMono, osk::SZBase5x, fifthOrder);
BENCHMARK_TEMPLATE (processStereo, osk::SZBase5x, fifthOrder);

// Each update moves the amount, so every one computes a new network and glide.
template <typename Band>
void updateBand (benchmark::State& state)
{
    Band band;
    band.setSampleRate (96000.0f);
    band.frequencyControl = 0.5f;
    float amount = 0.0f;

    for (auto _ : state)
    {
        // Climbs in steps of 0.01 and drops back to 0 once past 0.9, so the amount stays in the
        // controls' range however many iterations run, and no two updates in a row see the same
        // value.
        amount = amount > 0.9f ? 0.0f : amount + 0.01f;
        band.amountControl = amount;
        band.updateCoefficients();
        benchmark::DoNotOptimize (band.coefficientIncrements.data());
    }
}

BENCHMARK_TEMPLATE (updateBand, osk::PultecMeq5Low);
BENCHMARK_TEMPLATE (updateBand, osk::PultecMeq5Mid);
BENCHMARK_TEMPLATE (updateBand, osk::PultecMeq5High);

void updateProgramSection (benchmark::State& state)
{
    osk::PultecEqp1a section;
    section.setSampleRate (96000.0f);
    section.highBoostFrequencyControl = 0.5f;
    section.lowBoostControl = 0.3f;
    float amount = 0.0f;

    for (auto _ : state)
    {
        amount = amount > 0.9f ? 0.0f : amount + 0.01f;
        // Both controls move together, so a single update has two changed values to take in, while
        // the low boost stays at 0.3 and the high boost frequency at 0.5.
        section.highBoostControl = amount;
        section.lowAttenControl = amount;
        section.updateCoefficients();
        benchmark::DoNotOptimize (section.coefficientIncrements.data());
    }
}

BENCHMARK (updateProgramSection);
} // namespace

// The saturation stage's parts, per stereo tick.
#include "dsp/EmphasisFilter.h"
#include "dsp/HalfBandInterpolator.h"
#include "dsp/OversamplingFilter.h"
#include "dsp/OversamplingModes.h"
#include "dsp/TarvikHighPass.h"
#include "dsp/ValveCurve.h"

namespace
{
template <typename Filter>
void oversamplingTick (benchmark::State& state)
{
    Filter filter;
    auto left = testSignal();
    auto right = testSignal();

    for (auto _ : state)
    {
        for (std::size_t n = 0; n < left.size(); ++n)
            filter.tickStereo (&left[n], &right[n]);

        benchmark::DoNotOptimize (left.data());
    }

    reportPerSample (state);
}

BENCHMARK_TEMPLATE (oversamplingTick, osk::OversamplingFilter4x);
BENCHMARK_TEMPLATE (oversamplingTick, osk::OversamplingFilter2x);

// 4x interpolation and decimation of one stereo frame, one frame per call: the direct form
// (arg 0) against the modes in AVX2 (arg 1), AVX-512 (arg 2) and NEON (arg 3).
void oversamplingFrame (benchmark::State& state)
{
    const auto left = testSignal();
    const auto right = testSignal();
    osk::OversamplingInterpolator<15, 4> up;
    osk::OversamplingDecimator<15, 4> down;
    const auto realisation = static_cast<osk::Realisation> (state.range (0));
    up.select (realisation);
    down.select (realisation);

    // This has to come before the first frame, as executing instructions the processor lacks would
    // end the whole program. SkipWithError only marks the run as skipped, so the return is needed
    // to leave the function.
    if (! osk::canRun (realisation))
    {
        state.SkipWithError ("this processor cannot run these kernels");
        return;
    }

    double sum = 0.0;

    for (auto _ : state)
    {
        for (std::size_t n = 0; n < left.size(); ++n)
        {
            std::array<osk::Lanes, 4> s;
            // Left and right travel together as two lanes of one value. One input frame becomes
            // four in s, and the decimator brings those four back to one.
            up.run (osk::Lanes::of (4.0 * left[n], 4.0 * right[n]), s);
            // Adding every output to a sum that is observed after the pass keeps the compiler from
            // dropping the filters' work.
            sum += down.run (s).left();
        }

        benchmark::DoNotOptimize (sum);
    }

    state.SetLabel (realisation == osk::Realisation::perSample ? "direct form" : "modes");
    reportPerSample (state);
}

BENCHMARK (oversamplingFrame)->Arg (0)->Arg (1)->Arg (2)->Arg (3);

void emphasisTick (benchmark::State& state)
{
    osk::EmphasisFilter filter;
    // 176400 Hz is four times 44100 Hz, the rate inside a 4x oversampled stage.
    filter.setSampleRate (176400.0f);
    filter.updateCoefficients();
    auto left = testSignal();
    auto right = testSignal();

    for (auto _ : state)
    {
        for (std::size_t n = 0; n < left.size(); ++n)
            filter.processStereoSample (&left[n], &right[n]);

        benchmark::DoNotOptimize (left.data());
    }

    reportPerSample (state);
}

BENCHMARK (emphasisTick);

void valveCurveCall (benchmark::State& state)
{
    auto signal = testSignal();

    for (auto _ : state)
    {
        // Results go back into the buffer, so the sawtooth feeds only the first pass; each later
        // pass gets the curve's previous output times 1.5.
        for (auto& sample : signal)
            sample = osk::valveCurve (sample * 1.5);

        benchmark::DoNotOptimize (signal.data());
    }

    reportPerSample (state);
}

BENCHMARK (valveCurveCall);

void interpolatorCall (benchmark::State& state)
{
    osk::HalfBandInterpolator interpolator;
    auto signal = testSignal();

    for (auto _ : state)
    {
        for (auto& sample : signal)
            sample = interpolator.process (sample);

        benchmark::DoNotOptimize (signal.data());
    }

    reportPerSample (state);
}

BENCHMARK (interpolatorCall);
} // namespace

// The chain alone, with and without the flush-to-zero mode the processor sets for each block: one
// second of silence after one second of loud noise and `silence` seconds more. Every section on,
// stereo, 44100 Hz. Filters without the 1e-20 step (interpolator, high-pass) decay into subnormals.
#include "dsp/TarvikPtc.h"
#include "support/PreparedChain.h"

#include <random>
#include <xmmintrin.h>

namespace
{
// Times a chain at a chosen distance from its last loud input: noise first, then range(0) seconds
// of untimed silence, then the timed silence. range(1) picks the floating-point mode, set before
// the chain is built so that the lead-in runs under it too.
void chainSilenceAfterLoudInput (benchmark::State& state)
{
    const unsigned int savedMode = _mm_getcsr();

    if (state.range (1) != 0)
        _mm_setcsr (savedMode | 0x8040u); // flush to zero, denormals are zero

    constexpr int block = 512;
    // Integer division gives 86 blocks, or 44032 samples, just short of a full second.
    constexpr int blocksPerSecond = 44100 / block;
    osk::test::ChainValues values;
    values.fill (0.5f);
    values[0] = values[7] = values[16] = 1.0f; // every section on
    auto chain = osk::test::preparedChain (44100.0f, values);

    // The fixed seed gives every combination of arguments the same noise, so their figures can be
    // compared.
    std::mt19937 random { 3 };
    std::uniform_real_distribution<float> noise { -1.0f, 1.0f };
    std::vector<float> left (block), right (block);

    for (int b = 0; b < blocksPerSecond; ++b)
    {
        for (int i = 0; i < block; ++i)
        {
            left[static_cast<std::size_t> (i)] = noise (random);
            right[static_cast<std::size_t> (i)] = noise (random);
        }

        chain->processStereoBlock (left.data(), right.data(), block);
    }

    // The buffers are cleared before every call because the chain writes its output into them;
    // otherwise its own tail would be fed back as input.
    const auto silence = [&] {
        std::fill (left.begin(), left.end(), 0.0f);
        std::fill (right.begin(), right.end(), 0.0f);
        chain->processStereoBlock (left.data(), right.data(), block);
    };

    for (int b = 0; b < blocksPerSecond * state.range (0); ++b)
        silence();

    for (auto _ : state)
        silence();

    // The mode belongs to the thread, not to this function, so without this the benchmarks that
    // follow would inherit it.
    _mm_setcsr (savedMode);
    state.counters["per_frame"] = benchmark::Counter (static_cast<double> (state.iterations()) * block,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The 86 iterations are fixed to match blocksPerSecond. Left to choose a count itself, the library
// could run far longer, and the timed stretch would drift into a later part of the decay than its
// argument says.
BENCHMARK (chainSilenceAfterLoudInput)->ArgNames ({ "silence", "ftz" })->ArgsProduct ({ { 0, 1, 2, 5, 10, 30 }, { 0, 1 } })->Iterations (86);
} // namespace
