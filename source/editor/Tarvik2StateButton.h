// Two-frame bitmap buttons: a latching switch (off above, on below) and a momentary push button
// (released above, pressed below). A push button without a bitmap is an invisible click area.
#pragma once

#include "Filmstrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace osk
{
class TwoFrameButton : public juce::Button
{
public:
    void setImage (const ArtworkImage& image);

    // Frame 1 shows the on or pressed look.
    virtual int currentFrame() const = 0;

protected:
    explicit TwoFrameButton (const juce::String& name) : juce::Button (name) {}
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    // A right-click opens the panel's menu; it neither presses nor switches.
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

private:
    Filmstrip strip;
};

class Tarvik2StateButton : public TwoFrameButton
{
public:
    explicit Tarvik2StateButton (const juce::String& name);
    int currentFrame() const override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tarvik2StateButton)
};

class Tarvik2StateKickButton : public TwoFrameButton
{
public:
    explicit Tarvik2StateKickButton (const juce::String& name);
    int currentFrame() const override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tarvik2StateKickButton)
};
} // namespace osk
