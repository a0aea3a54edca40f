// A complete effect: owns its parameter array and processes whole blocks of float samples in place.
#pragma once

#include "DspBase.h"

#include <cstddef>
#include <memory>

namespace osk
{
class FxBase : public DspBase
{
public:
    // Stores a parameter and mirrors it into the effect's working fields.
    virtual void setParameter (int index, float value) = 0;
    virtual float getParameter (int index) const;
    virtual float* getParameters();
    virtual void reservedHookA() {}
    virtual void reservedHookB() {}
    virtual void processStereoBlock (float* left, float* right, int numSamples) = 0;
    virtual void processMonoBlock (float* samples, int numSamples) = 0;

    int getNumParameters() const noexcept { return numParameters; }

protected:
    FxBase() = default;

    // The only heap block of the whole hierarchy: allocated once, by the effect's constructor.
    void allocateParameters (int count);

    std::unique_ptr<float[]> parameters;
    int numParameters = 0;
};
} // namespace osk
