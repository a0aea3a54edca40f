// A filter module driven one sample (or one left/right pair) at a time, in double precision, in place.
// Both channels share the coefficients; each channel keeps its own history.
#pragma once

#include "DspBase.h"

namespace osk
{
class ModuleBase : public DspBase
{
public:
    virtual void processStereoSample (double* left, double* right) = 0;
    virtual void processMonoSample (double* sample) = 0;
};
} // namespace osk
