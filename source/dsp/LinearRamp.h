// The processor's smoothing record: a linear glide to a target over a fixed number of advances.
// current is never snapped to target: after length advances it is the sum of the steps.
#pragma once

namespace osk
{
struct LinearRamp
{
    float target = 0.0f;
    float current = 0.0f;
    float step = 0.0f;
    int counter = 0;
    int length = 1;

    void setTarget (float newTarget) noexcept
    {
        target = newTarget;
        counter = 0;
        step = (newTarget - current) / static_cast<float> (length);
    }

    void setTargetIfChanged (float newTarget) noexcept
    {
        if (newTarget != target)
            setTarget (newTarget);
    }

    void advance() noexcept
    {
        if (counter < length)
        {
            ++counter;
            current += step;
        }
    }

    void restAt (float value) noexcept
    {
        target = value;
        current = value;
        step = 0.0f;
    }

    void finish() noexcept { counter = length; }

    bool isFinished() const noexcept { return counter >= length; }
};
} // namespace osk
