// The editor's message-thread costs: opening the window (again, and the first time in a process,
// with no artwork in memory yet, until its first picture at 1x and 2x), one 50 ms timer tick while the host
// automates, a full repaint of the panel at 1x and 2x, and one update of the response view (a
// value changed: the curve worked out again and the view repainted) at 1x and 2x.
#include "editor/OSK_QX3AudioProcessorEditor.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
void openEditor (benchmark::State& state)
{
    osk::OSK_QX3AudioProcessor processor;

    for (auto _ : state)
    {
        osk::OSK_QX3AudioProcessorEditor editor (processor);
        benchmark::DoNotOptimize (&editor);
    }
}

// What a user waits for when the first window of a session opens: the artwork made ready (nothing
// of it in memory) and the panel's first picture.
void openEditorFirstTime (benchmark::State& state)
{
    osk::OSK_QX3AudioProcessor processor;
    const auto scale = static_cast<float> (state.range (0));
    juce::Image target (juce::Image::ARGB, juce::roundToInt (800 * scale), juce::roundToInt (450 * scale), true);

    for (auto _ : state)
    {
        state.PauseTiming();
        juce::ImageCache::releaseUnusedImages();
        state.ResumeTiming();

        osk::OSK_QX3AudioProcessorEditor editor (processor);
        juce::Graphics g (target);
        g.addTransform (juce::AffineTransform::scale (scale));
        editor.paintEntireComponent (g, true);
    }

    state.SetLabel (scale > 1.0f ? "2x" : "1x");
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
BENCHMARK (openEditorFirstTime)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (timerTickWhileAutomating)->Unit (benchmark::kMicrosecond);
BENCHMARK (repaintPanel)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (responseUpdate)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
} // namespace

// JUCE's GUI classes need its message manager (not a display) for the whole run. It is made in
// main, not as a static: JUCE's list of objects deleted at its shutdown is a static made later,
// so it would be gone when a static initialiser's destructor walks it.
int main (int argc, char** argv)
{
    ::setenv ("DISPLAY", "none", 1); // no display wanted, and none opened by mistake
    const juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
