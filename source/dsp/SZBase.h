// Abstract base of the analog-prototype sections: a section states its network as two polynomials
// in s and hands them over; the core turns them into a digital filter and glides to it.
#pragma once

#include "ModuleBase.h"

namespace osk
{
class SZBase : public ModuleBase
{
public:
    // Called first by every section update; a hook for sections that must prepare anything.
    virtual void prepareUpdate() = 0;

    // Both arrays hold order + 1 coefficients in ascending powers of s; the denominator comes first.
    // They are read, not kept, and may share any common non-zero factor.
    virtual void setAnalogCoefficients (const double* denominator, const double* numerator) = 0;
};
} // namespace osk
