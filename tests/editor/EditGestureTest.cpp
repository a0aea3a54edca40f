// Every edit the user makes in the editor reaches the host as one gesture (begin, the values, end),
// so a host in touch or latch mode records it; and the knobs' fine control: Shift-drag without a
// jump, fixed wheel and key steps, and the value readout.
#include "editor/OSK_QX3AudioProcessorEditor.h"

#include "SyntheticMouse.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace osk
{
namespace
{
using test::mouseAt;

// What the host hears, in order: "b<index>" a gesture's start, "v<index>" a value, "e<index>" its end.
class GestureRecorder : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { add ('v', index); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { add ('b', index); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { add ('e', index); }

    // One gesture per edit for `index`: b, at least one v, e; nothing else of that parameter.
    static std::string gesture (int index, int values = 1)
    {
        std::string text = "b" + std::to_string (index);
        for (int v = 0; v < values; ++v)
            text += " v" + std::to_string (index);
        return text + " e" + std::to_string (index);
    }

    std::string take()
    {
        auto text = events;
        events.clear();
        return text;
    }

private:
    void add (char kind, int index) { events += (events.empty() ? "" : " ") + std::string (1, kind) + std::to_string (index); }

    std::string events;
};

class EditGestureTest : public ::testing::Test
{
protected:
    EditGestureTest()
    {
        processor.addListener (&host);
        editor = std::make_unique<OSK_QX3AudioProcessorEditor> (processor);
        editor->timerCallback();
        host.take();
    }

    ~EditGestureTest() override
    {
        editor.reset();
        processor.removeListener (&host);
    }

    template <typename Widget>
    Widget& control (panel::ControlId id)
    {
        auto* widget = dynamic_cast<Widget*> (editor->findControl (id));
        if (widget == nullptr)
            throw std::runtime_error ("no control " + std::to_string (static_cast<int> (id)));
        return *widget;
    }

    juce::String hostText (int index) const
    {
        const auto* parameter = processor.getParameters()[index];
        return parameter != nullptr ? parameter->getCurrentValueAsText() : juce::String();
    }

    static void runMessages (int milliseconds = 30) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }

    static juce::MouseWheelDetails notch (float deltaY)
    {
        juce::MouseWheelDetails wheel {};
        wheel.deltaY = deltaY;
        return wheel;
    }

    OSK_QX3AudioProcessor processor;
    GestureRecorder host;
    std::unique_ptr<OSK_QX3AudioProcessorEditor> editor;
};

TEST_F (EditGestureTest, EveryKindOfEditIsOneGesture)
{
    // A drag: from mouse-down to mouse-up, however many values between.
    auto& input = control<TarvikKnob> (panel::ControlId::inputVolKnob);
    input.mouseDown (mouseAt (input, { 24.0f, 24.0f }));
    input.mouseDrag (mouseAt (input, { 24.0f, 14.0f }, juce::ModifierKeys::leftButtonModifier, 1, juce::Point<float> (24.0f, 24.0f)));
    input.mouseDrag (mouseAt (input, { 24.0f, 4.0f }, juce::ModifierKeys::leftButtonModifier, 1, juce::Point<float> (24.0f, 24.0f)));
    input.mouseUp (mouseAt (input, { 24.0f, 4.0f }));
    EXPECT_EQ (host.take(), GestureRecorder::gesture (inputVolIndex, 2)) << "drag";

    // A step legend: the value is heard asynchronously, inside the gesture.
    auto& selector = control<TarvikOskKnob> (panel::ControlId::eqpLowFreqKnob);
    const auto& area = panel::control (panel::ControlId::eqpLowFreqKnob).stepAreas[2];
    const juce::Point<float> legend (static_cast<float> (area.x) + 1.0f, static_cast<float> (area.y) + 1.0f);
    selector.mouseDown (mouseAt (selector, legend));
    selector.mouseUp (mouseAt (selector, legend));
    runMessages();
    EXPECT_EQ (host.take(), GestureRecorder::gesture (eqpLowFreqIndex)) << "step legend";

    // A switch.
    control<Tarvik2StateButton> (panel::ControlId::saturationOnButton).triggerClick();
    runMessages();
    EXPECT_EQ (host.take(), GestureRecorder::gesture (saturationOnIndex)) << "switch";

    // A double-click: JUCE calls it after the second release; its return value is a gesture of its
    // own, after the press's valueless one.
    auto& peak = control<TarvikKnob> (panel::ControlId::meqLowPeakKnob);
    processor.setParameterNotifyingHost (meqLowPeakIndex, 0.7f);
    editor->timerCallback();
    host.take();
    peak.mouseDown (mouseAt (peak, { 29.0f, 28.0f }, juce::ModifierKeys::leftButtonModifier, 2));
    peak.mouseUp (mouseAt (peak, { 29.0f, 28.0f }, juce::ModifierKeys::leftButtonModifier, 2));
    peak.mouseDoubleClick (mouseAt (peak, { 29.0f, 28.0f }, {}, 2));
    const auto peakIndex = std::to_string (meqLowPeakIndex);
    EXPECT_EQ (host.take(), "b" + peakIndex + " e" + peakIndex + " " + GestureRecorder::gesture (meqLowPeakIndex)) << "double-click";
    EXPECT_FLOAT_EQ (processor.getParameter (meqLowPeakIndex), 0.0f);

    // A wheel movement: one gesture over its notches, ended after a short pause.
    auto& output = control<TarvikKnob> (panel::ControlId::outputVolKnob);
    output.mouseWheelMove (mouseAt (output, { 24.0f, 24.0f }, {}), notch (0.2f));
    output.mouseWheelMove (mouseAt (output, { 24.0f, 24.0f }, {}), notch (0.2f));
    EXPECT_EQ (host.take(), "b20 v20 v20") << "still turning";
    std::string afterPause;
    for (int wait = 0; wait < 100 && afterPause.empty(); ++wait) // the pause, and time to spare on a busy machine
        afterPause = (runMessages (50), host.take());
    EXPECT_EQ (afterPause, "e20") << "after the pause";

    // A key press on a focused knob.
    EXPECT_TRUE (output.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_EQ (host.take(), GestureRecorder::gesture (outputVolIndex)) << "key";

    // A/B: every value re-sent in index order, each inside a gesture of its own.
    control<Tarvik2StateButton> (panel::ControlId::abButton).triggerClick();
    runMessages();
    std::string begins, values, ends;
    for (int index = 0; index < numParameters; ++index)
    {
        const auto separator = index == 0 ? "" : " ";
        begins += separator + std::string ("b") + std::to_string (index);
        values += separator + std::string ("v") + std::to_string (index);
        ends += separator + std::string ("e") + std::to_string (index);
    }
    EXPECT_EQ (host.take(), begins + " " + values + " " + ends) << "A/B";
}

// Closed while a wheel movement or a drag is still open: each gesture ends once, and nothing calls
// back into the editor as it goes.
TEST_F (EditGestureTest, AGestureStillOpenEndsOnceWhenTheEditorCloses)
{
    auto& output = control<TarvikKnob> (panel::ControlId::outputVolKnob);
    output.mouseWheelMove (mouseAt (output, { 24.0f, 24.0f }, {}), notch (0.2f));
    auto& input = control<TarvikKnob> (panel::ControlId::inputVolKnob);
    input.mouseDown (mouseAt (input, { 24.0f, 24.0f }));
    input.mouseDrag (mouseAt (input, { 24.0f, 14.0f }, juce::ModifierKeys::leftButtonModifier, 1, juce::Point<float> (24.0f, 24.0f)));
    editor.reset();
    EXPECT_EQ (host.take(), "b20 v20 b1 v1 e20 e1");
}

// Shift divides the drag by ten and is taken up mid-drag where the knob stands.
TEST (FineControl, ShiftDragIsTenTimesFinerAndNeverJumps)
{
    TarvikKnob knob ("knob");
    knob.setBounds (0, 0, 50, 50);
    knob.setValue (0.5, juce::dontSendNotification);
    const double perPixel = 1.0 / knob.getMouseDragSensitivity();
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    const auto plain = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const auto drag = [&] (float y, juce::ModifierKeys mods) { knob.mouseDrag (mouseAt (knob, { 25.0f, y }, mods, 1, juce::Point<float> (25.0f, 40.0f))); };

    knob.mouseDown (mouseAt (knob, { 25.0f, 40.0f }));
    drag (30.0f, plain);
    EXPECT_NEAR (knob.getValue(), 0.5 + 10 * perPixel, 1e-9);
    drag (30.0f, shift);
    EXPECT_NEAR (knob.getValue(), 0.5 + 10 * perPixel, 1e-9) << "pressing Shift moves nothing";
    drag (20.0f, shift);
    EXPECT_NEAR (knob.getValue(), 0.5 + 11 * perPixel, 1e-9);
    drag (20.0f, plain);
    EXPECT_NEAR (knob.getValue(), 0.5 + 11 * perPixel, 1e-9) << "releasing Shift moves nothing";
    drag (-400.0f, plain);
    EXPECT_DOUBLE_EQ (knob.getValue(), 1.0);
    drag (-390.0f, plain);
    EXPECT_NEAR (knob.getValue(), 1.0 - 10 * perPixel, 1e-9) << "turning back from the limit moves at once";
    knob.mouseUp (mouseAt (knob, { 25.0f, -390.0f }));
}

TEST (FineControl, WheelAndKeysMoveByFixedSteps)
{
    TarvikKnob knob ("knob");
    knob.setValue (0.5, juce::dontSendNotification);
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.3f; // however far a notch says it goes
    knob.mouseWheelMove (mouseAt (knob, {}, {}), wheel);
    EXPECT_NEAR (knob.getValue(), 0.5 + TarvikKnob::wheelStep, 1e-12);
    knob.mouseWheelMove (mouseAt (knob, {}, juce::ModifierKeys::shiftModifier), wheel);
    EXPECT_NEAR (knob.getValue(), 0.5 + TarvikKnob::wheelStep + TarvikKnob::fineWheelStep, 1e-12);
    wheel.deltaY = -0.05f;
    knob.mouseWheelMove (mouseAt (knob, {}, {}), wheel);
    EXPECT_NEAR (knob.getValue(), 0.5 + TarvikKnob::fineWheelStep, 1e-12);
    knob.keyPressed (juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0));
    EXPECT_NEAR (knob.getValue(), 0.5 + 2 * TarvikKnob::fineWheelStep, 1e-12);

    TarvikOskKnob selector ("selector");
    selector.setRange (0.0, 1.0, 0.25);
    wheel.deltaY = 0.3f;
    selector.mouseWheelMove (mouseAt (selector, {}, juce::ModifierKeys::shiftModifier), wheel);
    EXPECT_DOUBLE_EQ (selector.getValue(), 0.25) << "a selector moves one step a notch, Shift or not";
    selector.keyPressed (juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_DOUBLE_EQ (selector.getValue(), 0.5);
    knob.finishGestures();
    selector.finishGestures();
}

// The readout shows the host's own text for the knob under the mouse and follows it while turned.
TEST_F (EditGestureTest, ReadoutShowsTheHostsTextWhileHoveredOrTurned)
{
    auto& output = control<TarvikKnob> (panel::ControlId::outputVolKnob);
    const auto hostText = [this] { return this->hostText (outputVolIndex); };
    EXPECT_FALSE (editor->getValueReadout().isVisible());

    editor->mouseEnter (mouseAt (output, { 24.0f, 24.0f }, {}));
    ASSERT_TRUE (editor->getValueReadout().isShowingFor (output));
    EXPECT_EQ (editor->getValueReadout().getText(), hostText());
    EXPECT_LT (editor->getValueReadout().getBottom(), output.getY()) << "above the knob";

    output.keyPressed (juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_EQ (editor->getValueReadout().getText(), hostText());
    EXPECT_EQ (hostText(), "0.80db");

    processor.setParameterNotifyingHost (outputVolIndex, 0.25f); // automation
    editor->timerCallback();
    EXPECT_EQ (editor->getValueReadout().getText(), "-10.00db");

    editor->mouseExit (mouseAt (output, { 60.0f, 24.0f }, {}));
    EXPECT_FALSE (editor->getValueReadout().isVisible());
}
} // namespace
} // namespace osk
