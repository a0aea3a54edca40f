// The overlays' modal hand-over.
#include "OverlayModality.h"

namespace osk::overlay
{
void enterModalFromParent (juce::Component& overlay, bool borrowsFromParent)
{
    auto* parent = overlay.getParentComponent();

    if (borrowsFromParent && parent != nullptr && parent->isCurrentlyModal (false))
        parent->exitModalState (1);

    // Modal anywhere in the stack counts: entering twice would stack the overlay over itself.
    if (! overlay.isCurrentlyModal (false))
        overlay.enterModalState (true);

    overlay.setVisible (true);
}

void returnModalToParent (juce::Component& overlay, bool borrowsFromParent)
{
    overlay.exitModalState (1);
    auto* parent = overlay.getParentComponent();

    if (borrowsFromParent && parent != nullptr && ! parent->isCurrentlyModal (false))
        parent->enterModalState (true);
}

void setUsable (juce::Button& button, bool usable)
{
    button.setEnabled (usable);
    button.setAlpha (usable ? 1.0f : 0.5f);
}
} // namespace osk::overlay
