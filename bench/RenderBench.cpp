// What osk-qx3 render costs on top of the processing itself: ten minutes of stereo 44100 Hz audio
// with every section on, rendered from and to 32-bit float WAV, against the same audio processed in
// memory; and two such files at once on two cores against one.
#include "cli/Renderer.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
using namespace osk::cli;

constexpr double rate = 44100.0;
constexpr int blockSize = 512;

RenderOptions everySectionOn()
{
    RenderOptions options;
    std::string error;

    // Each string must be one that parseSetting accepts, because its result is dereferenced at
    // once and the error text is not read.
    for (const char* setting : { "saturationOn=1", "meqLowPeak=0.5", "meqMidDip=0.5", "meqHighPeak=0.5", "eqpLowBoost=0.5",
                                 "eqpHighBoost=0.5", "eqpHighAtten=0.3", "inputVol=0.6" })
        options.settings.values.push_back (*parseSetting (setting, error));

    return options;
}

juce::AudioBuffer<float> programme (double seconds)
{
    juce::AudioBuffer<float> buffer (2, static_cast<int> (rate * seconds));

    // Two sines whose sum peaks below 0.45. At 44100 Hz the slow one is about 70 Hz on the left
    // and 140 Hz on the right, so the channels differ; the other is about 962 Hz on both.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (channel, i, 0.3f * static_cast<float> (std::sin (0.01 * i * (channel + 1)) + 0.5 * std::sin (0.137 * i)));

    return buffer;
}

// Copy is 0 or 1. The first call creates both files and later calls only return them, so callers
// fetch their inputs before the timed loop.
const juce::File& tenMinuteFile (int copy)
{
    static const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("osk-render-bench");
    static const juce::File files[] = { folder.getChildFile ("ten-minutes-a.wav"), folder.getChildFile ("ten-minutes-b.wav") };
    // Statics are initialised in the order they stand, so the folder and paths exist before this
    // lambda uses them. The second file is a plain copy, which gives both renders equal work.
    static const bool written = [] {
        folder.createDirectory();
        const auto audio = programme (600.0);
        return writeWav (files[0], audio, rate, SampleFormat::float32) && files[0].copyFileTo (files[1]);
    }();
    juce::ignoreUnused (written);
    return files[copy];
}

// The same ten minutes through the processor with no file work: blocks copied from a short
// programme that stays in the cache.
void processInMemory (benchmark::State& state)
{
    const auto source = programme (1.0);
    const auto totalFrames = static_cast<int> (rate * 600.0);
    juce::AudioBuffer<float> audio (2, blockSize);
    const auto options = everySectionOn();

    for (auto _ : state)
    {
        // Construction, settings and preparation fall inside the timed pass, and each pass starts
        // with fresh filter state.
        osk::OSK_QX3AudioProcessor processor;
        std::string error, warning;
        applySettings (processor, options.settings, error, warning);
        processor.setPlayConfigDetails (2, 2, rate, blockSize);
        processor.prepareToPlay (rate, blockSize);
        juce::MidiBuffer midi;

        for (int start = 0; start < totalFrames; start += blockSize)
        {
            // The last block is short: 26,460,000 frames are 51,679 full blocks and 352 frames.
            const auto count = std::min (blockSize, totalFrames - start);
            // Wrapping at 44100 - 512 = 43588 keeps a full block inside the source: start 43520
            // reads from 43520, and the next, 44032, from 444.
            const auto from = start % (source.getNumSamples() - blockSize);

            for (int channel = 0; channel < 2; ++channel)
                audio.copyFrom (channel, 0, source, channel, from, count);

            // Refers to the memory of audio without copying, so the processor gets exactly count
            // frames and its output lands in audio.
            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, 0, count);
            processor.processBlock (block, midi);
        }

        benchmark::DoNotOptimize (audio.getReadPointer (0)[0]);
    }
}

// One iteration is the whole ten minutes, repeated three times to show the spread. Wall-clock time
// is used here as in the file renders, so the figures compare directly.
BENCHMARK (processInMemory)->Unit (benchmark::kMillisecond)->Iterations (1)->Repetitions (3)->UseRealTime();

void renderOneFile (benchmark::State& state)
{
    const auto& input = tenMinuteFile (0);
    const auto output = input.getSiblingFile ("rendered-a.wav");

    for (auto _ : state)
    {
        std::atomic<juce::int64> done { 0 };
        benchmark::DoNotOptimize (renderFile ({ input, output }, everySectionOn(), done).ok);
    }
}

BENCHMARK (renderOneFile)->Unit (benchmark::kMillisecond)->Iterations (1)->Repetitions (3)->UseRealTime();

// The file work alone: the same render with the power switch off, so the processor returns at once.
void renderFileWorkOnly (benchmark::State& state)
{
    const auto& input = tenMinuteFile (0);
    const auto output = input.getSiblingFile ("rendered-a.wav");
    auto options = everySectionOn();
    std::string error;
    // Despite the name, the value 0 is the one that switches the processing off.
    options.settings.values.push_back (*parseSetting ("bypass=0", error));

    for (auto _ : state)
    {
        std::atomic<juce::int64> done { 0 };
        benchmark::DoNotOptimize (renderFile ({ input, output }, options, done).ok);
    }
}

BENCHMARK (renderFileWorkOnly)->Unit (benchmark::kMillisecond)->Iterations (1)->Repetitions (3)->UseRealTime();

void renderTwoFilesAtOnce (benchmark::State& state)
{
    // Each job has its own input and output, so the two renders never touch the same file.
    const std::vector<RenderJob> jobs { { tenMinuteFile (0), tenMinuteFile (0).getSiblingFile ("rendered-a.wav") },
                                        { tenMinuteFile (1), tenMinuteFile (1).getSiblingFile ("rendered-b.wav") } };

    for (auto _ : state)
    {
        std::atomic<juce::int64> done { 0 };
        // The 2 asks for two renders at once, with one counter shared by both. If they scaled
        // perfectly, this would take as long as renderOneFile.
        benchmark::DoNotOptimize (renderFiles (jobs, everySectionOn(), 2, done).size());
    }
}

// Real time matters most here: the library's default CPU time covers the calling thread only and
// would miss work done on others.
BENCHMARK (renderTwoFilesAtOnce)->Unit (benchmark::kMillisecond)->Iterations (1)->Repetitions (3)->UseRealTime();
} // namespace
