// The vector realisations: each section over a run of frames before the next, the equalisers and
// the saturation stage in the kernels of the instruction set chosen.
#include "ChainFrames.h"
#include "TarvikPtcSteps.h"

#include <algorithm>
#include <type_traits>

namespace osk
{
using namespace chainframes;

// Each section over a whole run before the next: every filter still sees its samples in order, and
// a fade changes a section's activity only on the block's last sample, so this is the frame-by-frame
// order regrouped.
template <typename Value>
void TarvikPtc::processRuns (float* const* channels, int numSamples) noexcept
{
    // Every section off: the interpolator alone, straight on the buffers.
    if (oversampled && ! midrangeActive && ! programActive && ! saturationActive)
        return interpolator.processAlone (channels[0], std::is_same_v<Value, Lanes> ? channels[1] : nullptr, numSamples, *kernels);

    // Without oversampling nothing fills second, so code that is handed both arrays must test
    // oversampled before it reads from second.
    std::array<Value, runLength> first, second;

    for (int start = 0; start < numSamples; start += runLength)
    {
        const int numFrames = std::min (runLength, numSamples - start);
        // If runLength were 64, a block of 100 frames would split into runs of 64 and 36. The fade
        // steps then get lastSample at index 35 of the second run and nowhere in the first.
        const bool lastRun = start + numFrames == numSamples;

        readRun (channels, start, numFrames, oversampled, first.data());

        if (oversampled)
            interpolator.processFrames (first.data(), second.data(), numFrames, *kernels);

        // Tested anew for each run rather than once per block, so a ramp or glide that ends
        // partway through a block lets the next run take the shared loop.
        if (bothEqualisersRest())
        {
            runEqualisers (first.data(), second.data(), numFrames);
        }
        else
        {
            if (midrangeActive)
                runMidrange (first.data(), second.data(), numFrames, lastRun);

            if (programActive)
                runProgram (first.data(), second.data(), numFrames, lastRun);
        }

        // Takes the first sub-samples alone; second is finished with once the equalisers have run.
        if (saturationActive)
            runSaturation (first.data(), numFrames, lastRun);

        writeRun (channels, start, numFrames, first.data());
    }
}

// Both EQ sections on, no fade and no glide: one kernel loop for both.
bool TarvikPtc::bothEqualisersRest() const noexcept
{
    // The shared loop writes the wet signal unblended and advances no fade, so a ramping section
    // must take the per-frame path or its ramp would stand still.
    return midrangeActive && programActive && ! midrangeFade.ramping && ! programFade.ramping && ! meqLow.isGliding()
           && ! meqMid.isGliding() && ! meqHigh.isGliding() && ! eqp.isGliding();
}

vector::EqualiserRun TarvikPtc::equaliserRun() noexcept
{
    vector::EqualiserRun run;
    // The kernel chains the bands by index, 0 into 1 into 2 and then the program section, and
    // stores their histories back through these pointers.
    run.bands[0] = &meqLow;
    run.bands[1] = &meqMid;
    run.bands[2] = &meqHigh;
    run.program = &eqp;
    run.midrangeFactor = midrangeInputFactor;
    run.programFactor = programInputFactor;
    run.oversampled = oversampled;
    return run;
}

void TarvikPtc::runEqualisers (Lanes* first, Lanes* second, int numFrames) noexcept
{
    // The kernel steps two doubles per frame, so a Lanes must be exactly a left and a right
    // double, in that order.
    kernels->equalisers (equaliserRun(), reinterpret_cast<double*> (first), reinterpret_cast<double*> (second), numFrames);
}

template <typename Value>
void TarvikPtc::runMidrange (Value* first, Value* second, int numFrames, bool lastRun) noexcept
{
    if (! midrangeFade.ramping && ! meqLow.isGliding() && ! meqMid.isGliding() && ! meqHigh.isGliding())
    {
        using Run = AnalogPrototypeCore<2>::Run<Value>;
        Run low (meqLow), mid (meqMid), high (meqHigh);

        for (int i = 0; i < numFrames; ++i)
        {
            first[i] = high (mid (low (midrangeInputFactor * first[i])));

            if (oversampled)
                second[i] = high (mid (low (midrangeInputFactor * second[i])));
        }

        low.storeBack();
        mid.storeBack();
        high.storeBack();
        return;
    }

    for (int i = 0; i < numFrames; ++i)
    {
        const bool lastSample = lastRun && i == numFrames - 1;
        const Value firstWet = midrangeWet (first[i]);

        if (oversampled)
        {
            const Value secondWet = midrangeWet (second[i]);
            first[i] = sectionStep (midrangeFade, midrangeActive, first[i], firstWet, lastSample);

            // High plays the second sub-sample: a fade-out that ended on the first leaves it dry.
            // (Standard drops it after the program section's history, as it always has.)
            if (midrangeActive || plan != Quality::high)
                second[i] = sectionStep (midrangeFade, midrangeActive, second[i], secondWet, lastSample);
        }
        else
        {
            first[i] = sectionStep (midrangeFade, midrangeActive, first[i], firstWet, lastSample);
        }
    }
}

// The second sub-sample only moves the program section's history on.
template <typename Value>
void TarvikPtc::runProgram (Value* first, Value* second, int numFrames, bool lastRun) noexcept
{
    if (! programFade.ramping && ! eqp.isGliding())
    {
        AnalogPrototypeCore<5>::Run<Value> program (eqp);

        for (int i = 0; i < numFrames; ++i)
        {
            first[i] = program (programInputFactor * first[i]);

            // The result is dropped but the call must stay: it feeds the filter its second sample
            // of the frame, without which the recursion would run at half its rate.
            if (oversampled)
                program (programInputFactor * second[i]);
        }

        program.storeBack();
        return;
    }

    for (int i = 0; i < numFrames; ++i)
    {
        const bool lastSample = lastRun && i == numFrames - 1;
        const Value firstWet = programWet (first[i]);

        if (oversampled)
        {
            const Value secondWet = programWet (second[i]);
            first[i] = sectionStep (programFade, programActive, first[i], firstWet, lastSample);

            // The second sub-sample goes no further; its step only moves the fade on at the EQ rate.
            sectionStep (programFade, programActive, second[i], secondWet, lastSample);
        }
        else
        {
            first[i] = sectionStep (programFade, programActive, first[i], firstWet, lastSample);
        }
    }
}

// The saturation stage's filters and state for a kernel, the block forms made current.
vector::SaturationStage TarvikPtc::saturationStage() noexcept
{
    refreshBlockForms();

    vector::SaturationStage stage;
    const bool fourTimes = saturationFactor() == 4;
    stage.upTables = fourTimes ? &up4x.modeTables() : &up2x.modeTables();
    stage.upState = fourTimes ? &up4x.modeState() : &up2x.modeState();
    stage.downTables = fourTimes ? &down4x.modeTables() : &down2x.modeTables();
    stage.downState = fourTimes ? &down4x.modeState() : &down2x.modeState();

    EmphasisFilter::History* histories[] = { &lowEmphasis.emphasisHistory, &highEmphasis.emphasisHistory,
                                             &lowEmphasis.deEmphasisHistory, &highEmphasis.deEmphasisHistory };

    for (int i = 0; i < vector::SaturationStage::numShelves; ++i)
    {
        stage.shelves[i] = &shelfBlocks[i];
        stage.shelfHistories[i] = &(*histories[i])[0].left;
    }

    stage.highPass = &highPassBlock;
    stage.highPassState = &highPass.state.left;
    return stage;
}

template <typename Value>
void TarvikPtc::runSaturation (Value* frames, int numFrames, bool lastRun) noexcept
{
    const auto stage = saturationStage();
    const bool fourTimes = saturationFactor() == 4;
    alignas (64) double monoPairs[2 * runLength];
    alignas (64) double wet[2 * runLength];
    const double* dry = asPairs (frames, monoPairs, numFrames);
    (fourTimes ? kernels->saturate4x : kernels->saturate2x) (stage, dry, wet, numFrames);

    for (int i = 0; i < numFrames; ++i)
    {
        const Value wetFrame = fromPair (wet + 2 * i, Value {});
        frames[i] = sectionStep (saturationFade, saturationActive, frames[i], wetFrame, lastRun && i == numFrames - 1);
    }
}

void TarvikPtc::refreshBlockForms() noexcept
{
    const std::size_t factor = saturationFactor();
    const double* coefficients[] = { lowEmphasis.emphasisCoefficients.data(), highEmphasis.emphasisCoefficients.data(),
                                     lowEmphasis.deEmphasisCoefficients.data(), highEmphasis.deEmphasisCoefficients.data() };

    for (std::size_t i = 0; i < std::size (shelfBlocks); ++i)
        if (! blockform::madeFrom (shelfBlocks[i], coefficients[i], factor))
            shelfBlocks[i] = blockform::biquadOf (coefficients[i], factor);

    if (! blockform::madeFrom (highPassBlock, highPass.g, highPass.G, factor))
        highPassBlock = blockform::highPassOf (highPass.g, highPass.G, factor);
}

template void TarvikPtc::runMidrange<double> (double*, double*, int, bool) noexcept;
template void TarvikPtc::runMidrange<Lanes> (Lanes*, Lanes*, int, bool) noexcept;
template void TarvikPtc::processRuns<double> (float* const*, int) noexcept;
template void TarvikPtc::processRuns<Lanes> (float* const*, int) noexcept;
} // namespace osk
