// The browser's overwrite confirmation.
#include "TarvikOskQX3OverwriteComponent2.h"

#include "TarvikFileBrowser.h"

namespace osk
{
void TarvikOskQX3OverwriteComponent2::okClicked()
{
    const auto result = writeTarget();
    hide(); // gives the browser its modal state back

    if (result.wasOk())
    {
        if (auto* owner = dynamic_cast<TarvikFileBrowser*> (getParentComponent()))
            owner->hide();
    }

    reportFailure (result);
}
} // namespace osk
