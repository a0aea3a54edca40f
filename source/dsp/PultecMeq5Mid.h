// Mid dip of the mid-range equaliser: 0.2 to 7 kHz.
#pragma once

#include "PultecMeq5Band.h"

namespace osk
{
// The dip potentiometer's inverted audio taper: 0 at 0, 0.9 at 0.5, 1 at 1 (single precision).
float antiLogTaper (float amount) noexcept;

class PultecMeq5Mid final : public PultecMeq5Band
{
public:
    AnalogTransfer<2> analogTransfer() const override;
    SeriesResonator resonator() const override;
};
} // namespace osk
