// The editor's message-thread costs: opening the window, one 50 ms timer tick while the host
// automates, a full repaint of the panel at 1x and 2x, and one update of the response view (a
// value changed: the curve worked out again and the view repainted) at 1x and 2x.
#include "editor/OSK_QX3AudioProcessorEditor.h"

#include <benchmark/benchmark.h>

namespace
{
// JUCE's GUI classes need its message manager (not a display) for the whole run.
const juce::ScopedJuceInitialiser_GUI juceForTheRun;

void openEditor (benchmark::State& state)
{
    osk::OSK_QX3AudioProcessor processor;

    for (auto _ : state)
    {
        osk::OSK_QX3AudioProcessorEditor editor (processor);
        benchmark::DoNotOptimize (&editor);
    }
}

// Every tick sees all 22 values changed, the most a tick ever does.
void timerTickWhileAutomating (benchmark::State& state)
{
    osk::OSK_QX3AudioProcessor processor;
    osk::OSK_QX3AudioProcessorEditor editor (processor);
    editor.timerCallback();
    float value = 0.0f;

    for (auto _ : state)
    {
        value = value > 0.9f ? 0.0f : value + 0.01f;

        for (int index = 0; index < osk::numParameters; ++index)
            processor.setParameter (index, value);

        editor.timerCallback();
    }
}

void repaintPanel (benchmark::State& state)
{
    osk::OSK_QX3AudioProcessor processor;
    osk::OSK_QX3AudioProcessorEditor editor (processor);
    editor.timerCallback();
    const auto scale = static_cast<float> (state.range (0));
    juce::Image target (juce::Image::ARGB, juce::roundToInt (800 * scale), juce::roundToInt (450 * scale), true);

    for (auto _ : state)
    {
        juce::Graphics g (target);
        g.addTransform (juce::AffineTransform::scale (scale));
        editor.paintEntireComponent (g, true);
    }

    state.SetLabel (scale > 1.0f ? "2x" : "1x");
}

void responseUpdate (benchmark::State& state)
{
    osk::OSK_QX3AudioProcessor processor;
    osk::OSK_QX3AudioProcessorEditor editor (processor);
    editor.setShowResponse (true, false);
    editor.timerCallback();
    const auto scale = static_cast<float> (state.range (0));
    auto& view = editor.getResponseView();
    juce::Image target (juce::Image::ARGB, juce::roundToInt (osk::panel::width * scale), juce::roundToInt (osk::panel::responseHeight * scale), true);
    float value = 0.0f;

    for (auto _ : state)
    {
        value = value > 0.9f ? 0.0f : value + 0.01f;
        processor.setParameter (osk::eqpLowBoostIndex, value);
        editor.timerCallback();

        juce::Graphics g (target);
        g.addTransform (juce::AffineTransform::scale (scale));
        view.paintEntireComponent (g, true);
    }

    state.SetLabel (scale > 1.0f ? "2x" : "1x");
}

BENCHMARK (openEditor)->Unit (benchmark::kMillisecond);
BENCHMARK (timerTickWhileAutomating)->Unit (benchmark::kMicrosecond);
BENCHMARK (repaintPanel)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (responseUpdate)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
} // namespace
