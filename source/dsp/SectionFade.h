// The 25 ms cross-fade of one chain section between its dry input and its wet output.
#pragma once

namespace osk
{
struct SectionFade
{
    int rampLength = 220;         // fade length in steps
    double rampLengthReal = 220.0;
    double mix = 0.0;             // wet share in use
    double target = 0.0;          // 1 when the section is on, 0 when off
    double step = 0.0;            // change of mix per step
    bool ramping = false;
    int counter = 0;              // steps taken in the current fade
    bool pending = true;          // the next section update jumps to the target instead of fading

    void setLength (int length) noexcept
    {
        rampLength = length;
        rampLengthReal = length;
    }

    // Arms the next section update to jump.
    void rewind() noexcept
    {
        pending = true;
        counter = 0;
        mix = 0.0;
        step = 0.0;
    }

    // First part of a section update: when pending, jump to the target and set the section's
    // activity from it.
    void jumpIfPending (bool& active) noexcept
    {
        if (pending)
        {
            mix = target;
            pending = false;
            active = target > 0.5;
        }
    }

    // Last part of a section update: a fade towards the target (of no length after a jump).
    void beginFade() noexcept
    {
        counter = 0;
        ramping = true;
        step = (target - mix) * (1.0 / rampLengthReal);
    }

    // One fade step. A finished fade keeps `ramping` until the block's last sample; a finished
    // fade-out then also switches the section off.
    void advance (bool lastSample, bool& active) noexcept
    {
        if (counter < rampLength)
        {
            ++counter;
            mix += step;

            // The summed steps can stop a rounding error short of the target, where the tests below
            // would never finish the fade: the last step lands on it.
            if (counter == rampLength)
                mix = target;
        }

        if (mix > 0.999999999999999)
        {
            mix = 1.0;
            counter = rampLength;

            if (lastSample)
                ramping = false;
        }

        if (mix <= 1e-15)
        {
            mix = 0.0;
            counter = rampLength;

            if (lastSample)
            {
                ramping = false;
                active = false;
            }
        }
    }

    // The section output while fading; Value is a double or both channels of a frame.
    template <typename Value>
    Value blend (Value dry, Value wet) const noexcept { return (1.0 - mix) * dry + mix * wet; }
};
} // namespace osk
