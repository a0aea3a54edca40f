// The polarity switch's fade as a constant 1 through it shows it, from the first sample after the
// switch: counted from 1, sample n of the fade is 1 - 2 n / length, silence half-way, -1 at its end.
#pragma once

#include <gtest/gtest.h>

namespace osk::test
{
template <typename Buffer>
void expectPolarityFadeOfOne (const Buffer& buffer, int channel, int length)
{
    for (int n = 1; n <= length; ++n)
        ASSERT_NEAR (buffer.getSample (channel, n - 1), 1.0f - 2.0f * static_cast<float> (n) / static_cast<float> (length), 1.0e-5f) << n;

    EXPECT_NEAR (buffer.getSample (channel, length / 2 - 1), 0.0f, 1.0e-6f) << "half-way";
    EXPECT_NEAR (buffer.getSample (channel, length - 1), -1.0f, 1.0e-6f) << "at the end";
}
} // namespace osk::test
