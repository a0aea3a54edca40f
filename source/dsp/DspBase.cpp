// Root operations of the module framework.
#include "DspBase.h"

namespace osk
{
void DspBase::setSampleRate (float rate)
{
    sampleRate = rate;
}

const char* DspBase::getName() const
{
    return name;
}

void DspBase::reset()
{
    clearState();
    resetCoefficients();
}
} // namespace osk
