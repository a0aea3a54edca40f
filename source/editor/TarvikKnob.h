// A continuous rotary knob drawn from a 101-frame filmstrip. A vertical drag turns it (Shift for fine
// adjustment, taken up mid-drag without a jump); each wheel notch or arrow key moves it by a fixed
// step (finer with Shift), a stepped one by one step; double-click return is the slider's. Every such
// edit reaches listeners as one drag (sliderDragStarted ... sliderDragEnded), a wheel movement
// ending after a short pause, so hosts can record it as one gesture. A right-click is left to the
// panel. Screen readers hear the parameter's name and its value text.
#pragma once

#include "Filmstrip.h"
#include "core/Parameters.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

namespace osk
{
class TarvikKnob : public juce::Slider,
                   private juce::Timer
{
public:
    static constexpr int knobFrames = 101;
    static constexpr double fineDragDivisor = 10.0;   // Shift-drag: ten times finer
    static constexpr double wheelStep = 0.02;         // of the range, per notch or arrow key
    static constexpr double fineWheelStep = 0.002;    // with Shift
    static constexpr int wheelGesturePauseMs = 400;   // a wheel movement's gesture ends after this

    explicit TarvikKnob (const juce::String& name);

    // The 101-frame filmstrip (and its 2x companion); an invalid image draws nothing.
    void setImage (const ArtworkImage& image);

    // The parameter whose value texts the knob reports to accessibility clients.
    void setParameter (int parameterIndex);

    // Frame shown for the current value: ceil(normalised x (frames - 1)).
    int currentFrame() const;

    // The value a wheel notch or an arrow key moves: one step of a stepped knob, else a fixed part
    // of the range.
    double keyStep (bool fine) const;

    // Ends a wheel movement's or a step click's gesture now (before the knob's listeners go away).
    void finishGestures();

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed (const juce::KeyPress& key) override;
    juce::String getTextFromValue (double value) override;
    double getValueFromText (const juce::String& text) override;

protected:
    double normalisedValue() const;

    // A gesture that ends later than the event that began it (a wheel movement, a step click heard
    // asynchronously).
    void holdGesture();
    void releaseGestureLater();

    int parameter = -1;

private:
    void timerCallback() override;

    // Where the drag is measured from: moved whenever Shift changes or the value meets a limit, so
    // the knob never jumps.
    struct DragAnchor
    {
        float y;
        double proportion;
        bool fine;
    };

    Filmstrip strip;
    std::optional<DragAnchor> anchor;
    std::unique_ptr<juce::Slider::ScopedDragNotification> heldGesture;
    float pendingWheel = 0.0f; // smooth scrolling, short of a notch

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarvikKnob)
};
} // namespace osk
