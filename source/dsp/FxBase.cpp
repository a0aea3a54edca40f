// Parameter storage shared by every effect.
#include "FxBase.h"

namespace osk
{
// Keeps the parameter array and its count in step: a count of zero or less leaves the array null,
// and a read outside the range gives 0.0f.
float FxBase::getParameter (int index) const
{
    if (parameters == nullptr || index < 0 || index >= numParameters)
        return 0.0f;

    return parameters[static_cast<std::size_t> (index)];
}

float* FxBase::getParameters()
{
    return parameters.get();
}

void FxBase::allocateParameters (int count)
{
    numParameters = count > 0 ? count : 0;
    parameters = numParameters > 0 ? std::make_unique<float[]> (static_cast<std::size_t> (numParameters))
                                   : nullptr;
}
} // namespace osk
