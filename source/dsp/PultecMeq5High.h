// High peak of the mid-range equaliser: 1.5 to 5 kHz.
#pragma once

#include "PultecMeq5Band.h"

namespace osk
{
class PultecMeq5High final : public PultecMeq5Band
{
public:
    AnalogTransfer<2> analogTransfer() const override;
    SeriesResonator resonator() const override;
};
} // namespace osk
