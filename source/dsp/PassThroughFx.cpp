// A pass-through effect with the chain's parameter array.
#include "PassThroughFx.h"

namespace osk
{
PassThroughFx::PassThroughFx()
{
    allocateParameters (numChainParameters);
}

void PassThroughFx::setParameter (int index, float value)
{
    if (index < 0 || index >= numParameters)
        return;

    parameters[static_cast<std::size_t> (index)] = value;
}

void PassThroughFx::processStereoBlock (float*, float*, int) {}

void PassThroughFx::processMonoBlock (float*, int) {}
} // namespace osk
