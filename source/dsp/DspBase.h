// Root of every signal-processing object: the sample rate, a display name and the
// lifecycle operations that owners drive in a fixed order (construct, rate, fields, update, process).
#pragma once

namespace osk
{
class DspBase
{
public:
    DspBase() = default;
    virtual ~DspBase() = default;

    DspBase (const DspBase&) = default;
    DspBase& operator= (const DspBase&) = default;

    virtual void setSampleRate (float rate);
    virtual const char* getName() const;

    // Clears the signal history, then puts the coefficients back to their initial state.
    virtual void reset();
    virtual void clearState() {}
    virtual void resetCoefficients() {}
    virtual void updateCoefficients() {}

    float sampleRate = 44100.0f;
    const char* name = nullptr;
};
} // namespace osk
