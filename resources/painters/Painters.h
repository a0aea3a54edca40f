// The painters of each family of bitmaps. Each returns the whole bitmap (every frame) at a scale.
#pragma once

#include "panel/PanelLayout.h"

#include <juce_graphics/juce_graphics.h>

namespace osk::artwork
{
// Panel.cpp: the faceplate with every printed scale, legend and caption.
juce::Image paintBackground (int scale);

// Knob.cpp: a continuous knob's 101 frames, pointer at value frame / 100.
juce::Image paintKnob (const panel::Control& knob, int scale);

// Selector.cpp: a stepped selector's frames, pointer at each step's printed legend.
juce::Image paintSelector (const panel::Control& selector, int scale);

// Switches.cpp: latching switches (off above, on below) and momentary buttons (released above, pressed below).
juce::Image paintToggle (const panel::Control& toggle, int scale);
juce::Image paintKick (int width, int height, const juce::String& caption, int scale);

// Dialogs.cpp: the overlays' backgrounds, buttons and icons.
enum class Icon
{
    warning,
    smile,
    sad
};

juce::Image paintDialogBackground (int width, int height, int scale);
juce::Image paintBrowserBackground (int width, int height, int scale);
juce::Image paintBrowserTitle (int width, int height, const juce::String& caption, int scale);
juce::Image paintDialogButton (int width, int height, const juce::String& caption, int scale);
juce::Image paintIcon (Icon icon, int width, int height, int scale);

// About.cpp: the about panel.
juce::Image paintAbout (int width, int height, int scale);

// Icon.cpp: the Standalone's desktop icon, a square of size x size pixels.
juce::Image paintAppIcon (int size);
} // namespace osk::artwork

namespace osk::artwork
{
// Switches.cpp: the face of a push key, raised or pressed in, shared by the panel's and the dialogs' buttons.
void drawKey (juce::Graphics& g, juce::Rectangle<float> area, bool pressed);
} // namespace osk::artwork
