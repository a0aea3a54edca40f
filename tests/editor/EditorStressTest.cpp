// One thread processes blocks with random automation and program changes while the message thread
// runs the editor's timer, A/B switches and copies. Built with ThreadSanitizer in the test command's
// sanitizer stage, where any data race fails it; everywhere it checks that no update is lost: once
// the storm is over, one tick shows exactly what the processor holds.
#include "editor/OSK_QX3AudioProcessorEditor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

namespace osk
{
namespace
{
void processStorm (OSK_QX3AudioProcessor& processor, const std::atomic<bool>& stop)
{
    std::mt19937 random { 5 };
    std::uniform_real_distribution<float> value { 0.0f, 1.0f };
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    int block = 0;

    while (! stop.load())
    {
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (channel, i, value (random) - 0.5f);

        processor.setParameter (static_cast<int> (random() % numParameters), value (random));

        if (++block % 50 == 0)
            processor.setCurrentProgram (static_cast<int> (random() % 12));

        processor.processBlock (buffer, midi);
    }
}

TEST (EditorStress, AutomationProgramsAndSlotsFromTwoThreadsLoseNoUpdate)
{
    OSK_QX3AudioProcessor processor;
    processor.setPlayConfigDetails (2, 2, 44100.0, 64);
    processor.prepareToPlay (44100.0, 64);
    OSK_QX3AudioProcessorEditor editor (processor);
    auto* abButton = dynamic_cast<juce::Button*> (editor.findControl (panel::ControlId::abButton));
    auto* copyButton = dynamic_cast<juce::Button*> (editor.findControl (panel::ControlId::abCopyButton));
    ASSERT_NE (abButton, nullptr);
    ASSERT_NE (copyButton, nullptr);

    std::atomic<bool> stop { false };
    std::thread audio ([&] { processStorm (processor, stop); });

    for (int round = 0; round < 300; ++round)
    {
        editor.timerCallback();

        if (round % 7 == 0)
            abButton->setToggleState (! abButton->getToggleState(), juce::sendNotificationSync);

        if (round % 11 == 0)
            editor.buttonClicked (copyButton);
    }

    stop = true;
    audio.join();

    editor.timerCallback(); // what the storm left behind, shown at the next tick
    const auto& program = processor.getProgram (processor.getCurrentProgram());
    EXPECT_EQ (abButton->getToggleState(), program.activeSlot.load() != 0);

    for (const auto& row : panel::controls)
    {
        if (row.parameter == panel::noParameter)
            continue;

        auto* component = editor.findControl (row.id);
        const float value = processor.getParameter (row.parameter);

        if (auto* button = dynamic_cast<juce::Button*> (component))
            EXPECT_EQ (button->getToggleState(), isSwitchOn (value)) << panel::accessibleName (row);
        else if (row.widget == panel::Widget::selector)
            EXPECT_EQ (dynamic_cast<TarvikOskKnob*> (component)->currentFrame(), selectorPosition (row.parameter, value)) << panel::accessibleName (row);
        else
            EXPECT_FLOAT_EQ (static_cast<float> (dynamic_cast<juce::Slider*> (component)->getValue()), value) << panel::accessibleName (row);
    }
}
} // namespace
} // namespace osk
