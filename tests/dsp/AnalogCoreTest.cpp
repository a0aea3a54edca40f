// The analog-prototype core: bilinear image, normalisation, glide and the direct-form-I filter.
#include "FilterResponse.h"
#include "support/AllocationCounter.h"

#include "dsp/BilinearTransform.h"
#include "dsp/SZBase2x.h"
#include "dsp/SZBase5x.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

namespace osk
{
namespace
{
using test::Complex;

// Roots in the left half-plane: (s + 1000)(s + 3000) and (s + 2000)(s + 20000)(s + 60000)(s^2 + 40000 s + 1e9).
constexpr std::array<double, 3> stableSecondOrder { 3.0e6, 4000.0, 1.0 };
// Stored from the constant term up, so index i belongs to s^i: 2000 x 20000 x 60000 x 1e9 gives
// 2.4e21 at index 0, and 2000 + 20000 + 60000 + 40000 gives 122000 at index 4.
constexpr std::array<double, 6> stableFifthOrder { 2.4e21, 1.456e18, 1.388e14, 5.64e9, 122000.0, 1.0 };

// Any polynomial that is not a multiple of the ones above.
constexpr std::array<double, 3> otherSecondOrder { 1.0e6, 500.0, 2.0 };
constexpr std::array<double, 6> otherFifthOrder { 1.0e16, 3.0e13, 1.0e11, 5.0e6, 900.0, 0.5 };

// Left without a body, so a core added to Cores without its own specialisation fails to compile.
template <typename Core>
struct Fixture;

template <>
struct Fixture<SZBase2x>
{
    // The tests hand over data(), which drops the length, so the arrays of a specialisation must
    // hold order + 1 values for its core.
    static constexpr const auto& stable = stableSecondOrder;
    static constexpr const auto& other = otherSecondOrder;
};

template <>
struct Fixture<SZBase5x>
{
    static constexpr const auto& stable = stableFifthOrder;
    static constexpr const auto& other = otherFifthOrder;
};

// GoogleTest builds a new fixture object for each test, so the core starts untouched and the noise
// restarts from the same seed, which makes a failure repeatable.
template <typename Core>
class AnalogCore : public ::testing::Test
{
protected:
    // At this rate a glide lasts 4096 samples; the tests below that split a glide into parts
    // depend on it.
    void SetUp() override { core.setSampleRate (96000.0f); }

    // Runs `count` samples of noise through processMonoSample.
    void runNoise (int count)
    {
        for (int n = 0; n < count; ++n)
        {
            // The call overwrites its argument. The output is dropped because callers inspect
            // coefficients and history instead; during a glide each call also advances it by one
            // step.
            double sample = noise (random);
            core.processMonoSample (&sample);
        }
    }

    Core core;
    std::mt19937 random { 7 };
    std::uniform_real_distribution<double> noise { -1.0, 1.0 };
};

using Cores = ::testing::Types<SZBase2x, SZBase5x>;
TYPED_TEST_SUITE (AnalogCore, Cores, ::testing::internal::DefaultNameGenerator);

TYPED_TEST (AnalogCore, IsSilentUntilGivenCoefficients)
{
    // Round one checks a new core. Round two starts from the core that was loaded, run and reset
    // at the end of round one, so the same assertions cover both states.
    for (int round = 0; round < 2; ++round)
    {
        for (int n = 0; n < 100; ++n)
        {
            double left = this->noise (this->random);
            double right = this->noise (this->random);
            double mono = this->noise (this->random);
            this->core.processStereoSample (&left, &right);
            this->core.processMonoSample (&mono);
            ASSERT_EQ (left, 0.0);
            ASSERT_EQ (right, 0.0);
            ASSERT_EQ (mono, 0.0);
        }

        // A reset core is silent again, whatever it ran before.
        this->core.setAnalogCoefficients (Fixture<TypeParam>::stable.data(), Fixture<TypeParam>::stable.data());
        this->runNoise (10);
        this->core.resetCoefficients();
        EXPECT_TRUE (this->core.firstUpdate);
    }
}

TYPED_TEST (AnalogCore, EqualPolynomialsGiveTheIdentity)
{
    // The first argument is the denominator and the second the numerator, both in rising powers of
    // s. Being the first update, it takes effect at once, so the identity holds from the first
    // sample with no glide to wait for.
    this->core.setAnalogCoefficients (Fixture<TypeParam>::stable.data(), Fixture<TypeParam>::stable.data());

    for (int n = 0; n < 3000; ++n)
    {
        const double input = this->noise (this->random);
        double left = input;
        double right = -input;
        this->core.processStereoSample (&left, &right);
        // Not an exact comparison: the recursion still runs with poles and zeros that cancel, so
        // rounding errors circulate through the output history.
        ASSERT_NEAR (left, input, 1e-9);
        ASSERT_NEAR (right, -input, 1e-9);
    }
}

TYPED_TEST (AnalogCore, FirstUpdateJumpsLaterUpdatesGlide)
{
    const auto& stable = Fixture<TypeParam>::stable;
    const auto& other = Fixture<TypeParam>::other;
    auto& filter = this->core;
    const int length = filter.rampLength;
    ASSERT_EQ (length, 4096);

    filter.setAnalogCoefficients (stable.data(), other.data());
    // Kept as the starting point of the glide, because the next update overwrites the targets.
    const auto first = filter.targetCoefficients;
    EXPECT_EQ (filter.currentCoefficients, first);
    EXPECT_FALSE (filter.firstUpdate);

    // The second update glides in straight steps; the last one lands on (5x) or next to (2x) the targets.
    filter.setAnalogCoefficients (stable.data(), stable.data());
    const auto second = filter.targetCoefficients;
    // A quarter of 4096 is 1024 steps, so a straight glide has covered 0.25 of the distance from
    // first to second.
    this->runNoise (length / 4);

    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_NEAR (filter.currentCoefficients[i], first[i] + 0.25 * (second[i] - first[i]), 1e-9 * (1.0 + std::abs (first[i])));

    // 4096 - 1024 - 1 = 3071 further samples bring the counter to 4095, one step short, which
    // shows that the targets are not reached early.
    this->runNoise (length - length / 4 - 1);
    EXPECT_EQ (filter.rampCounter, length - 1);
    EXPECT_NE (filter.currentCoefficients, second);
    this->runNoise (1);
    EXPECT_EQ (filter.rampCounter, length);

    const auto landed = filter.currentCoefficients;

    for (std::size_t i = 0; i < second.size(); ++i)
        EXPECT_NEAR (landed[i], second[i], 1e-12 * (1.0 + std::abs (second[i])));

    // Bit-for-bit equality is required of the fifth-order core alone; for the second-order core
    // the sum of 4096 rounded increments may differ from the target in the last digits.
    if constexpr (TypeParam::order == 5)
    {
        EXPECT_EQ (landed, second);
    }

    // No step is taken once the glide is over.
    this->runNoise (100);
    EXPECT_EQ (filter.rampCounter, length);
    EXPECT_EQ (filter.currentCoefficients, landed);
}

TYPED_TEST (AnalogCore, UpdateDuringGlideRestartsFromCoefficientsReached)
{
    auto& filter = this->core;
    const int length = filter.rampLength;
    filter.setAnalogCoefficients (Fixture<TypeParam>::stable.data(), Fixture<TypeParam>::other.data());
    // The first update jumped, so this second one is what starts a glide to interrupt. Half of it,
    // 2048 steps, is run before the third update arrives.
    filter.setAnalogCoefficients (Fixture<TypeParam>::stable.data(), Fixture<TypeParam>::stable.data());
    this->runNoise (length / 2);

    const auto reached = filter.currentCoefficients;
    filter.setAnalogCoefficients (Fixture<TypeParam>::other.data(), Fixture<TypeParam>::stable.data());
    // The counter goes back to zero while the running coefficients stay put; a jump here would be
    // a step in the filter's response.
    EXPECT_EQ (filter.rampCounter, 0);
    EXPECT_EQ (filter.currentCoefficients, reached);

    // The remaining distance is spread over a full glide length again, not over the 2048 steps
    // that were left of the old one.
    for (std::size_t i = 0; i < reached.size(); ++i)
        EXPECT_DOUBLE_EQ (filter.coefficientIncrements[i], (filter.targetCoefficients[i] - reached[i]) / length);

    this->runNoise (length);
    EXPECT_EQ (filter.rampCounter, length);
}

TYPED_TEST (AnalogCore, MonoUsesOnlyTheLeftHistory)
{
    this->core.setAnalogCoefficients (Fixture<TypeParam>::stable.data(), Fixture<TypeParam>::other.data());
    // Fifty samples are more than the history of either order can hold, so every slot of channel 0
    // has been filled with noise or its response.
    this->runNoise (50);

    for (double value : this->core.channelHistory (1))
        EXPECT_EQ (value, 0.0);

    for (double value : this->core.channelHistory (0))
        EXPECT_NE (value, 0.0);

    // Nor does mono move what stereo left in channel 1.
    double left = 0.5, right = -0.25;
    this->core.processStereoSample (&left, &right);
    const auto rightBefore = this->core.channelHistory (1);
    this->runNoise (3);
    EXPECT_EQ (this->core.channelHistory (1), rightBefore);

    // Run after both channels were used; the check that follows looks at channel 0.
    this->core.clearState();

    for (double value : this->core.channelHistory (0))
        EXPECT_EQ (value, 0.0);
}

TYPED_TEST (AnalogCore, ProcessingAndUpdatesAllocateNothing)
{
    // Counting starts here, after the fixture has built the core, so construction is not included.
    const test::AllocationsDuring allocations;
    this->core.setAnalogCoefficients (Fixture<TypeParam>::stable.data(), Fixture<TypeParam>::other.data());
    this->core.setAnalogCoefficients (Fixture<TypeParam>::other.data(), Fixture<TypeParam>::stable.data());
    // More than the 4096 samples of a glide, so the count covers gliding, the final step and
    // steady running.
    this->runNoise (5000);
    double left = 0.5, right = -0.5;
    this->core.processStereoSample (&left, &right);
    EXPECT_EQ (allocations.count(), 0u);
}

TEST (BilinearTransform, Factorial)
{
    // The empty product is 1. These values are whole numbers well inside the exact range of a
    // double, so equality is fair.
    EXPECT_EQ (factorial (0), 1.0);
    EXPECT_EQ (factorial (1), 1.0);
    EXPECT_EQ (factorial (5), 120.0);
    EXPECT_EQ (factorial (10), 3628800.0);
}

TEST (BilinearTransform, SecondOrderFigures)
{
    // The constant 1 becomes (1 + z^-1)^2, giving 1, 2, 1, and s^2 becomes K^2 (1 - z^-1)^2,
    // giving K^2, -2 K^2, K^2.
    const std::array<double, 3> one { 1.0, 0.0, 0.0 };
    const std::array<double, 3> sSquared { 0.0, 0.0, 1.0 };

    for (float rate : { 44100.0f, 96000.0f, 192000.0f })
    {
        SZBase2x core;
        core.setSampleRate (rate);
        core.setAnalogCoefficients (one.data(), sSquared.data());

        const double k = 2.0 * static_cast<double> (rate);
        // This is the leading denominator value that normalisation divides by. At exactly 1 it
        // leaves the others unchanged, so the whole numbers below can be compared without
        // tolerance.
        EXPECT_EQ (bilinearCoefficient (one.data(), 2, 0, static_cast<double> (rate)), 1.0);
        EXPECT_EQ (SZBase2x::a (core.targetCoefficients, 1), 2.0);
        EXPECT_EQ (SZBase2x::a (core.targetCoefficients, 2), 1.0);
        EXPECT_EQ (SZBase2x::b (core.targetCoefficients, 0), k * k);
        EXPECT_EQ (SZBase2x::b (core.targetCoefficients, 1), -2.0 * k * k);
        EXPECT_EQ (SZBase2x::b (core.targetCoefficients, 2), k * k);
    }
}

// sum c(n) z^-n must equal (1 + z^-1)^N p(K (1 - z^-1) / (1 + z^-1)) at any z.
TEST (BilinearTransform, ImageIsTheSubstitution)
{
    std::mt19937 random { 3 };
    std::uniform_real_distribution<double> coefficient { -1.0, 1.0 };
    std::uniform_real_distribution<double> angle { 0.0, 3.0 };
    const double rate = 48000.0;
    const long double k = 2.0L * static_cast<long double> (rate);

    for (int order : { 1, 2, 3, 5, 7 })
    {
        for (int trial = 0; trial < 20; ++trial)
        {
            std::array<double, 8> p {};

            // Since s is of the order of K, dividing by K^i keeps the terms of similar size;
            // otherwise the highest power would swamp the rest and hide errors in the lower
            // coefficients.
            for (int i = 0; i <= order; ++i)
                p[static_cast<std::size_t> (i)] = coefficient (random) / std::pow (static_cast<double> (k), i);

            // A radius of 0.9 keeps 1 + z^-1 at least 0.1 from zero, so the division for s stays
            // well conditioned.
            const Complex zInverse = std::polar (0.9L, static_cast<long double> (angle (random)));
            const Complex s = k * (1.0L - zInverse) / (1.0L + zInverse);
            Complex expected = 0.0L, sPower = 1.0L, image = 0.0L, zPower = 1.0L;

            for (int i = 0; i <= order; ++i, sPower *= s, zPower *= zInverse)
            {
                expected += static_cast<long double> (p[static_cast<std::size_t> (i)]) * sPower;
                image += static_cast<long double> (bilinearCoefficient (p.data(), order, i, rate)) * zPower;
            }

            // Clears the denominators that the substitution puts under s, leaving a polynomial in
            // z^-1 to compare with the image.
            expected *= std::pow (1.0L + zInverse, order);
            EXPECT_LT (std::abs (image - expected), 1e-12L * (1.0L + std::abs (expected))) << "order " << order;
        }
    }
}

// A sample rate in Hz and the glide length in samples expected of both cores.
struct GlideLengthCase
{
    float rate;
    int coreLength;
};

TEST (AnalogCoreGlide, LengthFollowsTheRate)
{
    // The fractional rates are the nearest floats below 34050, 68000 and 136000, so each pair pins
    // a boundary that belongs to the longer glide. Doubling the length keeps the time similar:
    // 2048 / 44100 is about 46 ms and 4096 / 96000 about 43 ms. Above 136000 the length stays at
    // 8192.
    const GlideLengthCase cases[] = {
        { 22050.0f, 1024 }, { 34049.996f, 1024 }, { 34050.0f, 2048 }, { 44100.0f, 2048 },
        { 67999.996f, 2048 }, { 68000.0f, 4096 }, { 96000.0f, 4096 }, { 135999.98f, 4096 },
        { 136000.0f, 8192 }, { 192000.0f, 8192 }, { 384000.0f, 8192 },
    };

    // A core that was never given a rate already has a usable glide length.
    SZBase5x fresh;
    EXPECT_EQ (fresh.rampLength, 2048);
    EXPECT_EQ (fresh.rampLengthReal, 2048.0);

    for (const auto& c : cases)
    {
        SZBase2x second;
        SZBase5x fifth;
        second.setSampleRate (c.rate);
        fifth.setSampleRate (c.rate);
        EXPECT_EQ (second.rampLength, c.coreLength) << c.rate;
        EXPECT_EQ (fifth.rampLength, c.coreLength) << c.rate;
        EXPECT_EQ (fifth.rampLengthReal, c.coreLength) << c.rate;
    }
}
} // namespace
} // namespace osk
