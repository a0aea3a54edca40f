// Low peak of the mid-range equaliser: 200 Hz to 1 kHz.
#pragma once

#include "PultecMeq5Band.h"

namespace osk
{
class PultecMeq5Low final : public PultecMeq5Band
{
public:
    // A negative amount would make the potentiometer a negative resistance and the filter
    // unstable; it counts as 0.
    AnalogTransfer<2> analogTransfer() const override;
    SeriesResonator resonator() const override;
};
} // namespace osk
