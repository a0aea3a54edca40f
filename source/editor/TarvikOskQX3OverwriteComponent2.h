// The overwrite confirmation inside the save browser: a confirmed write also closes the browser
// that owns it, while cancelling (or a failed write) returns to the browser.
#pragma once

#include "TarvikOskQX3OverwriteComponent.h"

namespace osk
{
class TarvikOskQX3OverwriteComponent2 : public TarvikOskQX3OverwriteComponent
{
public:
    using TarvikOskQX3OverwriteComponent::TarvikOskQX3OverwriteComponent;

    void okClicked() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarvikOskQX3OverwriteComponent2)
};
} // namespace osk
