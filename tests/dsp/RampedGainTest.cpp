// The ramped gain shared by the processor's input, level-compensation and output stages.
#include "dsp/RampedGain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace osk
{
namespace
{
LinearRamp rampAt (float value, int length)
{
    LinearRamp ramp;
    ramp.length = length;
    ramp.restAt (value);
    ramp.finish();
    return ramp;
}

TEST (RampedGain, RestingRampsGiveOneGainForTheBlockAndLeaveAMissingChannelAlone)
{
    auto ramp = rampAt (0.5f, 8);
    std::vector<float> left (5, 2.0f);
    applyRampedGain (left.data(), nullptr, 5, { &ramp }, [&] { return ramp.current; });

    for (float sample : left)
        EXPECT_EQ (sample, 1.0f);

    EXPECT_EQ (ramp.current, 0.5f);
}

// A ramp moves before each sample and holds once it lands: 1 -> 0 over four samples is
// 0.75, 0.5, 0.25, 0, then 0 for the rest of the block, on both channels alike.
TEST (RampedGain, AMovingRampAdvancesBeforeEachSampleAndHoldsWhenItLands)
{
    auto ramp = rampAt (1.0f, 4);
    ramp.setTarget (0.0f);
    std::vector<float> left (6, 1.0f), right (6, -2.0f);
    applyRampedGain (left.data(), right.data(), 6, { &ramp }, [&] { return ramp.current; });

    const std::array<float, 6> expected { 0.75f, 0.5f, 0.25f, 0.0f, 0.0f, 0.0f };

    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (left[i], expected[i]) << i;
        EXPECT_EQ (right[i], -2.0f * expected[i]) << i;
    }

    EXPECT_TRUE (ramp.isFinished());
}

// With two ramps the gain is formed after both have moved; one resting ramp does not stop the other.
TEST (RampedGain, SeveralRampsAllMoveBeforeTheGainIsFormed)
{
    auto gain = rampAt (2.0f, 2);
    auto sign = rampAt (1.0f, 1);
    sign.setTarget (-1.0f);
    std::vector<float> samples (3, 1.0f);
    applyRampedGain (samples.data(), nullptr, 3, { &gain, &sign }, [&] { return gain.current * sign.current; });

    EXPECT_EQ (samples[0], -2.0f);
    EXPECT_EQ (samples[1], -2.0f);
    EXPECT_EQ (samples[2], -2.0f);

    gain.setTarget (4.0f);
    std::fill (samples.begin(), samples.end(), 1.0f);
    applyRampedGain (samples.data(), nullptr, 3, { &gain, &sign }, [&] { return gain.current * sign.current; });
    EXPECT_EQ (samples[0], -3.0f);
    EXPECT_EQ (samples[1], -4.0f);
    EXPECT_EQ (samples[2], -4.0f);
}
} // namespace
} // namespace osk
