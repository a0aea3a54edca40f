// Cost of the whole processor per block: every section on, EQ only, saturation only, everything
// off; stereo and mono; at 44100 and 96000 Hz; every section on in each realisation and plan. Also silence after loud input, where filter tails
// could otherwise turn subnormal, and the value texts hosts ask for.
#include "core/OSK_QX3AudioProcessor.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{
constexpr int blockSize = 512;

enum Sections
{
    everything,
    eqOnly,
    saturationOnly,
    nothing
};

void setParameter (osk::OSK_QX3AudioProcessor& processor, int index, float value)
{
    processor.setParameter (index, value);
}

// A busy setting: every band and control away from its neutral point.
void configure (osk::OSK_QX3AudioProcessor& processor, Sections sections)
{
    using namespace osk;
    const bool eq = sections == everything || sections == eqOnly;
    const bool saturation = sections == everything || sections == saturationOnly;
    setParameter (processor, meqOnIndex, eq ? 1.0f : 0.0f);
    setParameter (processor, eqpOnIndex, eq ? 1.0f : 0.0f);
    setParameter (processor, saturationOnIndex, saturation ? 1.0f : 0.0f);
    setParameter (processor, saturationAutoLevelOnIndex, 1.0f);
    setParameter (processor, inputVolIndex, 0.7f);

    for (int index : { meqLowPeakIndex, meqMidDipIndex, meqHighPeakIndex, eqpLowBoostIndex, eqpLowAttenIndex,
                       eqpHighBoostIndex, eqpHighAttenIndex })
        setParameter (processor, index, 0.5f);
}

void fillWithNoise (juce::AudioBuffer<float>& buffer, std::mt19937& random)
{
    std::uniform_real_distribution<float> noise { -0.5f, 0.5f };

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (channel, i, noise (random));
}

void reportPerFrame (benchmark::State& state, double rate)
{
    const auto frames = static_cast<double> (state.iterations()) * blockSize;
    // Seconds of audio per CPU second, and CPU time per sample frame.
    state.counters["realtime_x"] = benchmark::Counter (frames / rate, benchmark::Counter::kIsRate);
    state.counters["per_frame"] = benchmark::Counter (frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Noise through a prepared processor, one block per iteration; `beforeBlock` acts as a host would
// between blocks.
template <typename BeforeBlock>
void measureBlocks (benchmark::State& state, osk::OSK_QX3AudioProcessor& processor, int channels, double rate, BeforeBlock&& beforeBlock)
{
    processor.setPlayConfigDetails (channels, channels, rate, blockSize);
    processor.prepareToPlay (rate, blockSize);

    std::mt19937 random { 1 };
    juce::AudioBuffer<float> source (channels, blockSize);
    fillWithNoise (source, random);
    juce::AudioBuffer<float> buffer (channels, blockSize);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        beforeBlock();
        buffer.makeCopyOf (source, true);
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0)[blockSize - 1]);
    }

    reportPerFrame (state, rate);
}

void measureBlocks (benchmark::State& state, osk::OSK_QX3AudioProcessor& processor, int channels, double rate)
{
    measureBlocks (state, processor, channels, rate, [] {});
}

// Arguments: sections, channels, sample rate, plan (0 Standard, 1 High).
void processBlock (benchmark::State& state)
{
    osk::OSK_QX3AudioProcessor processor;
    processor.setQuality (state.range (3) != 0 ? osk::Quality::high : osk::Quality::standard);
    configure (processor, static_cast<Sections> (state.range (0)));
    measureBlocks (state, processor, static_cast<int> (state.range (1)), static_cast<double> (state.range (2)));
}

BENCHMARK (processBlock)
    ->ArgNames ({ "sections", "channels", "rate", "quality" })
    ->ArgsProduct ({ { everything, eqOnly, saturationOnly, nothing }, { 2, 1 }, { 44100, 96000 }, { 0, 1 } });

// Every section on with the realisation forced: the per-sample forms (arg 0), AVX2 (1), AVX-512 (2),
// NEON (3); in the Standard (quality 0) and the High plan (1).
void processBlockRealisation (benchmark::State& state)
{
    const auto realisation = static_cast<osk::Realisation> (state.range (0));

    if (! osk::canRun (realisation))
    {
        state.SkipWithError ("this processor cannot run this realisation");
        return;
    }

    osk::OSK_QX3AudioProcessor processor;
    processor.selectRealisation (realisation);
    processor.setQuality (state.range (3) != 0 ? osk::Quality::high : osk::Quality::standard);
    configure (processor, everything);
    measureBlocks (state, processor, static_cast<int> (state.range (1)), static_cast<double> (state.range (2)));
    state.SetLabel (osk::nameOf (realisation));
}

BENCHMARK (processBlockRealisation)
    ->ArgNames ({ "realisation", "channels", "rate", "quality" })
    ->ArgsProduct ({ { 0, 1, 2, 3 }, { 2, 1 }, { 44100, 96000 }, { 0, 1 } });

// The same, stereo at 44.1 kHz, for a fixed number of blocks: run one at a time under an emulator
// that counts the instructions executed, the difference of the two counts is 100 blocks' own (no
// set-up, no start-up), where time measured under emulation would say little.
BENCHMARK (processBlockRealisation)
    ->Name ("countedBlocks/100")
    ->ArgNames ({ "realisation", "channels", "rate", "quality" })
    ->ArgsProduct ({ { 0, 1, 2, 3 }, { 2 }, { 44100 }, { 0, 1 } })
    ->Iterations (100);
BENCHMARK (processBlockRealisation)
    ->Name ("countedBlocks/200")
    ->ArgNames ({ "realisation", "channels", "rate", "quality" })
    ->ArgsProduct ({ { 0, 1, 2, 3 }, { 2 }, { 44100 }, { 0, 1 } })
    ->Iterations (200);

// Every section on while the host automates the program section's high boost (every block a new
// value, so it glides all the time: the per-sample steps where the kernels wait for rest), in each
// plan. Arguments: plan, sample rate; stereo.
void processBlockAutomated (benchmark::State& state)
{
    osk::OSK_QX3AudioProcessor processor;
    processor.setQuality (state.range (0) != 0 ? osk::Quality::high : osk::Quality::standard);
    configure (processor, everything);
    int block = 0;
    measureBlocks (state, processor, 2, static_cast<double> (state.range (1)), [&] {
        processor.setParameter (osk::eqpHighBoostIndex, 0.3f + 0.4f * static_cast<float> (block++ % 64) / 64.0f);
    });
}

BENCHMARK (processBlockAutomated)->ArgNames ({ "quality", "rate" })->ArgsProduct ({ { 0, 1 }, { 44100, 96000 } });

// One second of silence, after one second of loud noise and `silence` seconds of silence more:
// every section on, stereo, 44100 Hz. silence -1 measures one more second of the loud noise in the
// same way, the figure the others compare with.
void silenceAfterLoudInput (benchmark::State& state)
{
    const double rate = 44100.0;
    const int blocksPerSecond = static_cast<int> (rate) / blockSize;

    osk::OSK_QX3AudioProcessor processor;
    configure (processor, everything);
    processor.setPlayConfigDetails (2, 2, rate, blockSize);
    processor.prepareToPlay (rate, blockSize);

    std::mt19937 random { 2 };
    juce::AudioBuffer<float> buffer (2, blockSize), loud (2, blockSize);
    fillWithNoise (loud, random);
    juce::MidiBuffer midi;

    for (int block = 0; block < blocksPerSecond; ++block)
    {
        fillWithNoise (buffer, random);
        processor.processBlock (buffer, midi);
    }

    for (int block = 0; block < blocksPerSecond * state.range (0); ++block)
    {
        buffer.clear();
        processor.processBlock (buffer, midi);
    }

    const bool stayLoud = state.range (0) < 0;

    for (auto _ : state)
    {
        if (stayLoud)
            buffer.makeCopyOf (loud, true);
        else
            buffer.clear();

        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0)[blockSize - 1]);
    }

    reportPerFrame (state, rate);
}

BENCHMARK (silenceAfterLoudInput)->ArgName ("silence")->Arg (-1)->Arg (0)->Arg (1)->Arg (2)->Arg (5)->Arg (10)->Arg (30)->Iterations (86);

void valueText (benchmark::State& state)
{
    osk::OSK_QX3AudioProcessor processor;
    int index = 0;

    for (auto _ : state)
    {
        benchmark::DoNotOptimize (processor.getParameterText (index));
        index = (index + 1) % osk::numParameters;
    }
}
BENCHMARK (valueText);
} // namespace
