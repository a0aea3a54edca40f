// The filmstrip widgets, painted into images and driven by direct calls: which frame each shows
// for a value, where a step legend click goes, and that a click beside the knob starts no drag.
#include "editor/Tarvik2StateButton.h"
#include "editor/TarvikKnob.h"
#include "editor/TarvikOskKnob.h"

#include "SyntheticMouse.h"

#include <gtest/gtest.h>

#include <cmath>

namespace osk
{
namespace
{
// A filmstrip whose frame k is filled with a grey level that names k, at 1x or 2x.
juce::Image numberedStrip (int width, int frameHeight, int frames, int scale = 1)
{
    juce::Image image (juce::Image::ARGB, width * scale, frameHeight * frames * scale, true);
    juce::Graphics g (image);

    for (int k = 0; k < frames; ++k)
    {
        g.setColour (juce::Colour::greyLevel (static_cast<float> (k) / 255.0f).withAlpha (scale == 2 ? 0.5f : 1.0f));
        g.fillRect (0, k * frameHeight * scale, width * scale, frameHeight * scale);
    }

    return image;
}

// The frame a component shows at a point, read back from its grey level; -1 where nothing is drawn.
int frameAt (juce::Component& component, juce::Point<int> point, float scale = 1.0f)
{
    const auto snapshot = component.createComponentSnapshot (component.getLocalBounds(), true, scale);
    const auto pixel = snapshot.getPixelAt (juce::roundToInt (static_cast<float> (point.x) * scale), juce::roundToInt (static_cast<float> (point.y) * scale));
    return pixel.getAlpha() == 0 ? -1 : juce::roundToInt (pixel.getRed() / (pixel.getFloatAlpha()));
}

struct FrameCase
{
    double value;
    int frame;
};

TEST (Widgets, KnobShowsTheCeilingFrameOfItsValue)
{
    TarvikKnob knob ("knob");
    knob.setImage (numberedStrip (10, 10, 101));
    knob.setBounds (0, 0, 20, 20); // stretched to the bounds

    for (const auto& c : { FrameCase { 0.0, 0 }, { 0.001, 1 }, { 0.5, 50 }, { 0.999, 100 }, { 1.0, 100 } })
    {
        knob.setValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (frameAt (knob, { 10, 10 }), c.frame) << c.value;
    }
}

TEST (Widgets, SelectorShowsItsStepIntoItsDrawArea)
{

    for (const int steps : { 3, 4, 5, 7, 11 })
    {
        TarvikOskKnob selector ("selector");
        selector.setRange (0.0, 1.0, 1.0 / (steps - 1));
        selector.setImage (numberedStrip (8, 8, steps), steps, 10, 5, 16, 16);
        selector.setBounds (0, 0, 40, 30);
        EXPECT_EQ (frameAt (selector, { 2, 2 }), -1) << "nothing outside the draw area";

        for (int k = 0; k < steps; ++k)
        {
            // As the host sends it (a float) and as the slider snaps it.
            selector.setValue (static_cast<double> (static_cast<float> (k) / static_cast<float> (steps - 1)), juce::dontSendNotification);
            EXPECT_EQ (frameAt (selector, { 18, 13 }), k) << steps << " steps";
        }
    }

    TarvikOskKnob eleven ("eleven");
    eleven.setRange (0.0, 1.0, 0.1);
    eleven.setImage (numberedStrip (8, 8, 11), 11, 0, 0, 8, 8);
    eleven.setBounds (0, 0, 8, 8);
    eleven.setValue (0.3);
    EXPECT_EQ (eleven.currentFrame(), 3);
}

TEST (Widgets, SwitchShowsItsStateAndPushButtonItsPress)
{
    Tarvik2StateButton toggle ("toggle");
    toggle.setImage (numberedStrip (10, 5, 2));
    toggle.setBounds (0, 0, 12, 6);
    EXPECT_EQ (frameAt (toggle, { 6, 3 }), 0);
    toggle.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (frameAt (toggle, { 6, 3 }), 1);

    Tarvik2StateKickButton kick ("kick");
    kick.setImage (numberedStrip (10, 5, 2));
    kick.setBounds (0, 0, 10, 5);
    kick.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (kick.currentFrame(), 0) << "the toggle state plays no part";
    kick.setState (juce::Button::buttonDown);
    EXPECT_EQ (frameAt (kick, { 5, 2 }), 1);
}

// The 2x strip is drawn whenever one logical pixel covers more than one physical pixel.
TEST (Widgets, HighDensityScaleDrawsTheTwiceSizedStrip)
{
    TarvikKnob knob ("knob");
    knob.setImage ({ numberedStrip (10, 10, 101), numberedStrip (10, 10, 101, 2) });
    knob.setBounds (0, 0, 10, 10);
    knob.setValue (0.5, juce::dontSendNotification);

    const auto at1x = knob.createComponentSnapshot (knob.getLocalBounds(), true, 1.0f).getPixelAt (5, 5);
    const auto at2x = knob.createComponentSnapshot (knob.getLocalBounds(), true, 2.0f).getPixelAt (10, 10);
    EXPECT_EQ (at1x.getAlpha(), 255);
    EXPECT_NEAR (at2x.getAlpha(), 128, 2) << "drawn from the 2x strip";
}

class RecordingListener : public juce::Slider::Listener
{
public:
    void sliderValueChanged (juce::Slider* slider) override { values.push_back (slider->getValue()); events += "v"; }
    void sliderDragStarted (juce::Slider*) override { ++drags; events += "["; }
    void sliderDragEnded (juce::Slider*) override { events += "]"; }
    std::vector<double> values;
    int drags = 0;
    std::string events; // "[" a drag's start, "v" a value, "]" its end
};

using test::pressAt;

// A click on step legend k selects k / (steps - 1), heard asynchronously inside one gesture that ends
// after it; the slider's own drag starts only on the knob picture. The last listed area that holds
// the point wins.
TEST (Widgets, StepLegendClickSelectsItsStepWithoutStartingADrag)
{
    TarvikOskKnob selector ("selector");
    selector.setRange (0.0, 1.0, 1.0 / 3.0);
    selector.setImage (numberedStrip (8, 8, 4), 4, 40, 40, 20, 20);
    selector.setBounds (0, 0, 100, 100);

    for (int step = 0; step < 4; ++step)
        selector.setStepArea (step * 10, 0, 12, 10, step); // overlapping by two pixels
    selector.setStepArea (90, 90, 5, 5, 5); // past the step count: ignored
    selector.setStepArea (80, 80, 5, 5, 4); // stored, never tested
    EXPECT_EQ (selector.stepAt ({ 11, 5 }), 1) << "the last area holding the point";
    EXPECT_EQ (selector.stepAt ({ 82, 82 }), -1);

    RecordingListener listener;
    selector.addListener (&listener);
    selector.mouseDown (pressAt (selector, { 25.0f, 5.0f }));
    EXPECT_TRUE (listener.values.empty()) << "the listener hears of it later, on the message thread";
    EXPECT_DOUBLE_EQ (selector.getValue(), 2.0 / 3.0);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    ASSERT_EQ (listener.values.size(), 1u);
    EXPECT_DOUBLE_EQ (listener.values[0], 2.0 / 3.0);
    EXPECT_EQ (listener.events, "[v]") << "one gesture around the step, ending after it was heard";

    listener.events.clear();
    selector.mouseDown (pressAt (selector, { 50.0f, 50.0f }));
    EXPECT_EQ (listener.events, "[") << "a press on the knob picture starts the slider's own drag";
    selector.mouseUp (pressAt (selector, { 50.0f, 50.0f }));
    EXPECT_EQ (listener.events, "[]");
    selector.removeListener (&listener);
}

TEST (Widgets, KnobsReportTheirParameterNameAndValueText)
{
    TarvikKnob knob ("Output");
    knob.setParameter (outputVolIndex);
    knob.setValue (0.75, juce::dontSendNotification);
    EXPECT_EQ (knob.getTitle(), "outputVol");
    EXPECT_EQ (knob.getTextFromValue (knob.getValue()), "10.00db");
}
} // namespace
} // namespace osk
