// The modal hand-over shared by every overlay of the editor. An overlay that borrows from its
// parent takes the parent's modal state while it is shown and gives it back when it closes, so the
// nesting editor, browser, dialog, message never leaves two overlays taking clicks at once.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace osk::overlay
{
// Makes the overlay modal (and visible), after ending its parent's modal state when it borrows.
void enterModalFromParent (juce::Component& overlay, bool borrowsFromParent);

// Ends the overlay's modal state and, when it borrowed, makes its parent modal again.
void returnModalToParent (juce::Component& overlay, bool borrowsFromParent);

// A button the overlay's timer allows or refuses: refused ones are drawn half transparent.
void setUsable (juce::Button& button, bool usable);
} // namespace osk::overlay
