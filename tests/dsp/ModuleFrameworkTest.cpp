// The module framework: lifecycle order, parameter storage and the anti-denormal step.
#include "dsp/AntiDenormal.h"
#include "dsp/FxBase.h"
#include "dsp/ModuleBase.h"
#include "dsp/EmphasisFilter.h"
#include "dsp/PultecMeq5Mid.h"
#include "dsp/TarvikHighPass.h"
#include "dsp/TarvikPtc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace osk
{
namespace
{
// Records which root operations ran, in order.
class RecordingModule : public ModuleBase
{
public:
    // Both overrides append to one shared string instead of counting calls, so a missing, repeated
    // or swapped call changes the text that the reset test compares.
    void clearState() override { calls += "clear;"; }
    void resetCoefficients() override { calls += "coefficients;"; }
    void processStereoSample (double*, double*) override {}
    void processMonoSample (double*) override {}

    std::string calls;
};

// Overrides just the pure processing and storing hooks, so getParameters and getParameter run as
// inherited. With no array to read from, the inherited reader must return zero instead of
// following a null pointer.
class EffectWithoutParameters : public FxBase
{
public:
    void setParameter (int, float) override {}
    void processStereoBlock (float*, float*, int) override {}
    void processMonoBlock (float*, int) override {}
};

// A one-pole decay y[n] = a y[n-1], stored through the shared step.
double decayOnce (double state, double pole)
{
    // The flush is applied to the product before it becomes the next state, so a value cut to zero
    // is fed back as zero and the recursion stays there.
    return withoutDenormals (pole * state);
}
} // namespace

TEST (ModuleFramework, StartsAt44100WithoutName)
{
    RecordingModule module;
    EXPECT_EQ (module.sampleRate, 44100.0f);
    EXPECT_EQ (module.getName(), nullptr);

    module.setSampleRate (96000.0f);
    EXPECT_EQ (module.sampleRate, 96000.0f);
}

TEST (ModuleFramework, ResetClearsStateThenCoefficientsThroughOverrides)
{
    RecordingModule module;
    // Calling through the base reference makes the test depend on virtual dispatch: reset has to
    // reach the two overrides even though the caller knows just DspBase.
    DspBase& base = module;
    base.reset();
    EXPECT_EQ (module.calls, "clear;coefficients;");
}

TEST (ModuleFramework, EffectWithoutParameterArrayReadsZero)
{
    EffectWithoutParameters effect;
    EXPECT_EQ (effect.getParameters(), nullptr);
    EXPECT_EQ (effect.getParameter (0), 0.0f);
}

TEST (ModuleFramework, ChainEffectHasSeventeenParametersAndIgnoresOthers)
{
    TarvikPtc effect;
    ASSERT_NE (effect.getParameters(), nullptr);

    for (int index = 0; index < 17; ++index)
        EXPECT_EQ (effect.getParameter (index), 0.0f);

    effect.setParameter (16, 0.75f);
    EXPECT_EQ (effect.getParameter (16), 0.75f);

    // Covers the first index past the end, its neighbour, a negative index and one far outside.
    // The write must be dropped and the read must give zero, not the 0.5 just passed in.
    for (int index : { 17, 18, -1, 1000 })
    {
        effect.setParameter (index, 0.5f);
        EXPECT_EQ (effect.getParameter (index), 0.0f) << index;
    }

    // A stray write could have landed in a valid slot, so the others are read again. Index 16 is
    // left out because it still holds 0.75.
    for (int index = 0; index < 16; ++index)
        EXPECT_EQ (effect.getParameter (index), 0.0f);
}

TEST (ModuleFramework, FreshModulesPassOrSilenceUntilUpdated)
{
    TarvikHighPass highPass;
    EmphasisFilter emphasis;
    PultecMeq5Mid section;

    for (double input : { 0.5, -1.0, 0.25 })
    {
        // Processing works in place, so every module gets its own copy of the input.
        double a = input, b = input, c = input;
        highPass.processMonoSample (&a);
        emphasis.processMonoSample (&b);
        section.processMonoSample (&c);
        EXPECT_EQ (a, input);
        EXPECT_EQ (b, input);
        EXPECT_EQ (c, 0.0);
    }
}

// Reset leaves parameter fields alone, except the high-pass cutoff; an update restores the filter.
TEST (ModuleFramework, ResetKeepsParameterFields)
{
    EmphasisFilter emphasis;
    emphasis.gainDb = 6.0f;
    emphasis.updateCoefficients();
    const auto updated = emphasis.emphasisCoefficients;
    emphasis.reset();
    EXPECT_EQ (emphasis.gainDb, 6.0f);
    // A leading coefficient of 1.0 is the pass-through state, so after a reset the gain field
    // still says 6 dB while the filter does nothing until the next update.
    EXPECT_EQ (emphasis.emphasisCoefficients[0], 1.0);
    emphasis.updateCoefficients();
    EXPECT_EQ (emphasis.emphasisCoefficients, updated);

    TarvikHighPass highPass;
    highPass.setCutoff (10.0f);
    highPass.reset();
    EXPECT_EQ (highPass.cutoff, 0.0f);
}

TEST (AntiDenormalStep, ReturnsTinyMagnitudesAsExactZero)
{
    // The first three values are normal doubles, since the smallest normal double is about
    // 2.2e-308. The step therefore has to cut in far above the subnormal range; 4.9e-324 is the
    // smallest subnormal itself.
    for (double tiny : { 1.0e-37, -1.0e-37, 1.0e-300, 4.9e-324 })
        EXPECT_EQ (withoutDenormals (tiny), 0.0) << tiny;

    // Ordinary signal levels pass unchanged.
    for (double value : { 1.0, -0.5, 1.0e-3, 123.456 })
        EXPECT_EQ (withoutDenormals (value), value) << value;
}

TEST (AntiDenormalStep, DecayingRecursionNeverReachesSubnormalNumbers)
{
    // A fast decay lands on exact zero; a slow one may settle on a tiny normal value, never below.
    for (double pole : { 0.25, 0.5, 0.9, 0.999 })
    {
        double state = 1.0;

        // The slowest pole sets the length: 0.999 needs about 73,650 steps to fall below 1e-32, so
        // 200,000 leave ample room.
        for (int step = 0; step < 200000; ++step)
        {
            state = decayOnce (state, pole);
            // Checked at every step, because a decay could pass through subnormal values on its
            // way and still end on zero.
            ASSERT_NE (std::fpclassify (state), FP_SUBNORMAL) << "pole " << pole << ", step " << step;
        }

        EXPECT_LT (std::fabs (state), 1.0e-32) << pole;
        if (pole == 0.25)
        {
            EXPECT_EQ (state, 0.0);
        }
    }
}
} // namespace osk
