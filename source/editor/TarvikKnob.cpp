// The continuous knob.
#include "TarvikKnob.h"

#include <cmath>

namespace osk
{
// Turns mouse drags, wheel movement and arrow keys into slider values and draws the value as a
// filmstrip frame. A drag is measured from an anchor that mouseDown sets, mouseDrag moves and
// mouseUp clears. Wheel and keys share keyStep for their step size. A wheel movement holds its
// drag notification open until the timer, or a direct call to finishGestures, ends it.
TarvikKnob::TarvikKnob (const juce::String& name) : juce::Slider (name)
{
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setRange (0.0, 1.0);
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    // Arrow keys once a knob has the focus (by Tab), but a click leaves the focus where it is, so
    // the host's shortcuts keep working while the user turns knobs.
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);
}

void TarvikKnob::setImage (const ArtworkImage& image)
{
    // Built first and compared, so setting the same image again causes no repaint.
    Filmstrip next (image, knobFrames);

    if (next != strip)
    {
        strip = std::move (next);
        repaint();
    }
}

void TarvikKnob::setParameter (int parameterIndex)
{
    parameter = parameterIndex;
    setTitle (parameterIdentifier (parameterIndex));
}

double TarvikKnob::normalisedValue() const
{
    const auto range = getMaximum() - getMinimum();
    // An empty range counts as 0, which avoids dividing by zero.
    return range > 0.0 ? (getValue() - getMinimum()) / range : 0.0;
}

int TarvikKnob::currentFrame() const
{
    // Rounding up keeps frame 0 for the exact minimum: 0.001 gives 0.1 and so frame 1, while 1.0
    // gives frame 100, the last.
    return static_cast<int> (std::ceil (normalisedValue() * (knobFrames - 1)));
}

void TarvikKnob::paint (juce::Graphics& g)
{
    strip.drawFrame (g, currentFrame(), getLocalBounds());
}

double TarvikKnob::keyStep (bool fine) const
{
    // A stepped knob moves by its interval whether or not Shift is down.
    if (getInterval() > 0.0)
        return getInterval();

    return (getMaximum() - getMinimum()) * (fine ? fineWheelStep : wheelStep);
}

void TarvikKnob::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isPopupMenu())
        return; // the panel's menu, not a drag

    juce::Slider::mouseDown (event);
    // Taken after the base class has handled the click, so the anchor holds the value that call
    // leaves.
    anchor = DragAnchor { event.position.y, valueToProportionOfLength (getValue()), event.mods.isShiftDown() };
}

void TarvikKnob::mouseDrag (const juce::MouseEvent& event)
{
    if (! anchor.has_value() || ! isEnabled())
        return;

    const bool fine = event.mods.isShiftDown();

    // Measuring afresh from here makes this event's distance zero, so the new scale applies only
    // to later movement.
    if (fine != anchor->fine)
        anchor = DragAnchor { event.position.y, valueToProportionOfLength (getValue()), fine };

    // At a sensitivity of 250, moving up 50 pixels adds 0.2 of the travel, or 0.02 with Shift. The
    // jmax guards the division against zero.
    const double perPixel = 1.0 / juce::jmax (1, getMouseDragSensitivity()) / (fine ? fineDragDivisor : 1.0);
    const double wanted = anchor->proportion + static_cast<double> (anchor->y - event.position.y) * perPixel;
    const double proportion = juce::jlimit (0.0, 1.0, wanted);

    // Past a limit the anchor follows the mouse, so turning back moves the knob at once.
    if (proportion != wanted)
        anchor = DragAnchor { event.position.y, proportion, fine };

    setValue (proportionOfLengthToValue (proportion), juce::sendNotificationSync);
}

void TarvikKnob::mouseUp (const juce::MouseEvent& event)
{
    // The anchor test still lets a drag in progress end when its release counts as a popup click;
    // otherwise its end would not reach the base class.
    if (event.mods.isPopupMenu() && ! anchor.has_value())
        return;

    anchor.reset();
    juce::Slider::mouseUp (event);
}

void TarvikKnob::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (! isEnabled() || event.mods.isAnyMouseButtonDown())
        return;

    // The stronger axis wins, with horizontal movement negated.
    float delta = std::abs (wheel.deltaX) > std::abs (wheel.deltaY) ? -wheel.deltaX : wheel.deltaY;
    delta = wheel.isReversed ? -delta : delta;
    int notches = 0;

    if (wheel.isSmooth)
    {
        // A touchpad scrolls in small amounts: about a mouse's notch of them makes one step.
        constexpr float notch = 0.14f;
        pendingWheel += delta;
        // The cast truncates toward zero in both directions and the rest is kept: 0.35 gives two
        // steps and leaves 0.07.
        notches = static_cast<int> (pendingWheel / notch);
        pendingWheel -= static_cast<float> (notches) * notch;
    }
    else if (delta != 0.0f)
    {
        // Only the sign counts here, so a large delta is still one step.
        notches = delta > 0.0f ? 1 : -1;
    }

    if (notches == 0)
        return;

    // The gesture opens before the value changes, and each step restarts the timer, so the pause
    // runs from the last step.
    holdGesture();
    startTimer (wheelGesturePauseMs);
    setValue (getValue() + notches * keyStep (event.mods.isShiftDown()), juce::sendNotificationSync);
}

bool TarvikKnob::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();

    // Returning false leaves the key unused, so it can travel on to other handlers.
    if (! isEnabled() || mods.isCommandDown() || mods.isAltDown() || mods.isCtrlDown())
        return false;

    double direction = 0.0;

    if (key.isKeyCode (juce::KeyPress::upKey) || key.isKeyCode (juce::KeyPress::rightKey))
        direction = 1.0;
    else if (key.isKeyCode (juce::KeyPress::downKey) || key.isKeyCode (juce::KeyPress::leftKey))
        direction = -1.0;
    else
        return false;

    // Lives to the end of the function, so each key press is a complete gesture around its value
    // change.
    const ScopedDragNotification gesture (*this);
    setValue (getValue() + direction * keyStep (mods.isShiftDown()), juce::sendNotificationSync);
    return true;
}

void TarvikKnob::holdGesture()
{
    // A gesture already held is kept, so further steps join it instead of starting another.
    if (heldGesture == nullptr)
        heldGesture = std::make_unique<ScopedDragNotification> (*this);
}

// After the messages already queued (an asynchronous value change among them) have been delivered.
void TarvikKnob::releaseGestureLater()
{
    // The safe pointer covers a knob deleted before the message arrives.
    juce::MessageManager::callAsync ([knob = juce::Component::SafePointer<TarvikKnob> (this)] {
        if (knob != nullptr)
            knob->finishGestures();
    });
}

void TarvikKnob::finishGestures()
{
    stopTimer();
    // Destroying the notification is what tells listeners the drag has ended; with none held this
    // does nothing.
    heldGesture.reset();
    pendingWheel = 0.0f;
}

void TarvikKnob::timerCallback()
{
    finishGestures();
}

juce::String TarvikKnob::getTextFromValue (double value)
{
    if (parameter < 0)
        return juce::Slider::getTextFromValue (value);

    return parameterValueText (parameter, static_cast<float> (value));
}

double TarvikKnob::getValueFromText (const juce::String& text)
{
    // Until setParameter is called the index is -1 and the slider's own conversion applies, as in
    // getTextFromValue.
    if (parameter < 0)
        return juce::Slider::getValueFromText (text);

    return static_cast<double> (parameterValueFromText (parameter, text.toStdString()));
}
} // namespace osk
