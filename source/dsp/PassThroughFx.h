// The effect the processor runs until the full chain is in place: it leaves every sample untouched.
// It keeps the chain's 17 parameter entries so the processor can already address them.
#pragma once

#include "FxBase.h"

namespace osk
{
class PassThroughFx : public FxBase
{
public:
    static constexpr int numChainParameters = 17;

    PassThroughFx();

    void setParameter (int index, float value) override;
    void processStereoBlock (float* left, float* right, int numSamples) override;
    void processMonoBlock (float* samples, int numSamples) override;
};
} // namespace osk
