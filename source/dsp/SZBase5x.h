// The fifth-order core: base of the program section. The last step of each glide lands exactly
// on the targets.
#pragma once

#include "AnalogPrototypeCore.h"

namespace osk
{
class SZBase5x : public AnalogPrototypeCore<5>
{
protected:
    void finishGlide() noexcept override { landOnTargets(); }
};
} // namespace osk
