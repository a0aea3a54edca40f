// Cost of the processor's own block path (power, gain ramps, level compensation, polarity, output)
// around the chain, and of the value texts hosts ask for.
#include "core/OSK_QX3AudioProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int blockSize = 512;

void setParameter (osk::OSK_QX3AudioProcessor& processor, int index, float value)
{
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    processor.setParameter (index, value);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

// Arguments: channels, and whether every ramp is moving (1) or settled (0).
void processBlock (benchmark::State& state)
{
    const int channels = static_cast<int> (state.range (0));
    const bool moving = state.range (1) != 0;

    osk::OSK_QX3AudioProcessor processor;
    processor.setPlayConfigDetails (channels, channels, 44100.0, blockSize);
    processor.prepareToPlay (44100.0, blockSize);
    setParameter (processor, osk::saturationAutoLevelOnIndex, 1.0f);

    juce::AudioBuffer<float> buffer (channels, blockSize);
    juce::MidiBuffer midi;
    float value = 0.25f;

    for (auto _ : state)
    {
        if (moving)
        {
            value = value > 0.5f ? 0.25f : 0.75f;
            setParameter (processor, osk::inputVolIndex, value);
            setParameter (processor, osk::outputVolIndex, value);
            setParameter (processor, osk::phaseOnIndex, value > 0.5f ? 1.0f : 0.0f);
        }

        for (int channel = 0; channel < channels; ++channel)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 0.5f, blockSize);

        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0)[blockSize - 1]);
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
    // Frames per CPU second, divided by 44100: how many times faster than real time.
    state.counters["realtime_x"] = benchmark::Counter (static_cast<double> (state.iterations() * blockSize) / 44100.0,
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK (processBlock)->ArgNames ({ "channels", "moving" })->Args ({ 2, 0 })->Args ({ 2, 1 })->Args ({ 1, 0 })->Args ({ 1, 1 });

void valueText (benchmark::State& state)
{
    osk::OSK_QX3AudioProcessor processor;
    int index = 0;

    for (auto _ : state)
    {
        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
        benchmark::DoNotOptimize (processor.getParameterText (index));
        JUCE_END_IGNORE_WARNINGS_GCC_LIKE
        index = (index + 1) % osk::numParameters;
    }
}
BENCHMARK (valueText);
} // namespace
