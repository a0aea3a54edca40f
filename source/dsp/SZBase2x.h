// The second-order core: base of the three mid-range bands. It does not land a glide exactly;
// the bands add their own end-of-glide rule.
#pragma once

#include "AnalogPrototypeCore.h"

namespace osk
{
class SZBase2x : public AnalogPrototypeCore<2>
{
};
} // namespace osk
