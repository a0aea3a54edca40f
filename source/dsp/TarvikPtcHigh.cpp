// The High plan, in both realisations. Every sample at the mid-range rate goes through the
// mid-range section and then through the zone: up by the zone factor, the program section and the
// saturation stage on the sub-samples, down again. The zone runs whether or not its sections are
// on, so switching one never changes the path the others' signal takes; its sections fade on its
// sub-samples. Below 68100 Hz the two mid-range-rate samples of a frame are decimated to the host rate.
#include "ChainFrames.h"
#include "TarvikPtcSteps.h"

#include <algorithm>
#include <array>
#include <type_traits>

namespace osk
{
using namespace chainframes;

template <typename Value>
void TarvikPtc::processBlockHigh (float* const* channels, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const bool lastSample = i == numSamples - 1;

        if (oversampled)
        {
            // Braced initialisers are evaluated left to right, so the interpolator takes the frame
            // before the zero that follows it. As ordinary function arguments the two calls could
            // run in either order.
            std::array<Value, 2> samples { interpolator.process (doubledFrameAt (channels, i, Value {})), interpolator.process (Value {}) };

            // Both samples of the last frame carry lastSample, so a finished fade-out may switch
            // its section off on the first; the second then passes that section dry.
            for (auto& sample : samples)
                sample = processStreamSample (sample, lastSample);

            writeFrame (channels, i, hostDown.run (samples));
        }
        else
        {
            writeFrame (channels, i, processStreamSample (frameAt (channels, i, Value {}), lastSample));
        }
    }
}

template <typename Value>
Value TarvikPtc::processStreamSample (Value sample, bool lastSample) noexcept
{
    if (midrangeActive)
        sample = sectionStep (midrangeFade, midrangeActive, sample, midrangeWet (sample), lastSample);

    return zone (sample, lastSample);
}

template <typename Value>
Value TarvikPtc::zone (Value sample, bool lastSample) noexcept
{
    // The factor sizes the sub-sample array and must be known at compile time, so the run-time
    // value picks one of two instantiations here.
    return zoneFactor == 4 ? zoneAt<Value, 4> (sample, up4x, down4x, lastSample) : zoneAt<Value, 2> (sample, up2x, down2x, lastSample);
}

// A section that finishes fading out on one sub-sample plays dry on the rest.
template <typename Value, std::size_t Factor, typename Interpolator, typename Decimator>
Value TarvikPtc::zoneAt (Value sample, Interpolator& up, Decimator& down, bool lastSample) noexcept
{
    std::array<Value, Factor> s;
    // One input sample is spread over Factor sub-samples, so it is scaled up by Factor first to
    // keep its level.
    up.run (static_cast<double> (Factor) * sample, s);

    for (auto& v : s)
        if (programActive)
            v = sectionStep (programFade, programActive, v, programWet (v), lastSample);

    if (saturationActive)
    {
        // The stage processes the whole group at once, so the wet copy is finished before the fade
        // mixes it with the dry samples still in `s`.
        auto wet = s;
        saturateSubSamples (wet);

        for (std::size_t k = 0; k < Factor; ++k)
            if (saturationActive)
                s[k] = sectionStep (saturationFade, saturationActive, s[k], wet[k], lastSample);
    }

    return down.run (s);
}

template <typename Value>
void TarvikPtc::processRunsHigh (float* const* channels, int numSamples) noexcept
{
    std::array<Value, runLength> first, second;
    std::array<Value, maxRunSamples> stream;
    const int perFrame = oversampled ? 2 : 1;

    // 300 samples make runs of 128, 128 and 44 frames, with lastRun set for the third alone.
    for (int start = 0; start < numSamples; start += runLength)
    {
        const int numFrames = std::min (runLength, numSamples - start);
        const bool lastRun = start + numFrames == numSamples;

        readRun (channels, start, numFrames, oversampled, first.data());

        if (oversampled)
            interpolator.processFrames (first.data(), second.data(), numFrames, *kernels);

        if (midrangeActive)
            runMidrange (first.data(), second.data(), numFrames, lastRun);

        Value* samples = first.data();

        if (oversampled)
        {
            // The zone takes one stream in time order: frame i lands at 2i and 2i + 1, so 128
            // frames fill all 256 places. Without oversampling the zone works on `first` itself;
            // either way the result ends in `first`.
            for (int i = 0; i < numFrames; ++i)
            {
                stream[static_cast<std::size_t> (2 * i)] = first[static_cast<std::size_t> (i)];
                stream[static_cast<std::size_t> (2 * i + 1)] = second[static_cast<std::size_t> (i)];
            }

            samples = stream.data();
        }

        runZone (samples, numFrames * perFrame, perFrame, lastRun);

        if (oversampled)
            decimateToHostRate (stream.data(), first.data(), numFrames);

        writeRun (channels, start, numFrames, first.data());
    }
}

// Fading, the per-sample steps; at rest one kernel over the run. A glide of the program section
// alone (a control moving) takes the per-sample steps for its remaining sub-samples only.
template <typename Value>
void TarvikPtc::runZone (Value* samples, int numSamples, int perFrame, bool lastRun) noexcept
{
    // runZoneAtRest writes the wet output over the dry, so while an active section is ramping the
    // whole run goes per sample.
    const bool fading = (programActive && programFade.ramping) || (saturationActive && saturationFade.ramping);
    int stepped = numSamples;

    if (! fading)
    {
        const int glideLeft = eqp.rampLength - eqp.rampCounter;
        const int factor = static_cast<int> (zoneFactor);
        // Rounded up to whole zone input samples: 10 glide steps left at factor 4 give (10 + 3) /
        // 4 = 3 samples. Rounding down to 2 would hand the kernel a glide with two steps to go. A
        // glide in a switched-off program section is ignored.
        stepped = programActive && eqp.isGliding() ? std::min (numSamples, (glideLeft + factor - 1) / factor) : 0;
    }

    for (int j = 0; j < stepped; ++j)
        samples[j] = zone (samples[j], lastRun && j >= numSamples - perFrame);

    if (stepped < numSamples)
        runZoneAtRest (samples + stepped, numSamples - stepped);
}

template <typename Value>
void TarvikPtc::runZoneAtRest (Value* samples, int numSamples) noexcept
{
    // Room for 256 pairs of doubles, so numSamples must not exceed maxRunSamples. A Lanes is
    // already such a pair and is worked on in place; mono samples are widened into `pairs`, and
    // only their first lane is copied back.
    alignas (64) double pairs[2 * maxRunSamples];
    double* inPairs = pairs;

    if constexpr (std::is_same_v<Value, Lanes>)
        inPairs = reinterpret_cast<double*> (samples);
    else
        asPairs (samples, pairs, numSamples);

    const bool fourTimes = zoneFactor == 4;

    if (saturationActive)
    {
        auto stage = saturationStage();

        if (programActive)
        {
            // The combined kernel runs both sections within one oversampled pass, so the signal
            // goes up and down only once.
            stage.program = &eqp;
            stage.programFactor = programInputFactor;
        }

        const auto kernel = programActive ? (fourTimes ? kernels->saturateWithProgram4x : kernels->saturateWithProgram2x)
                                          : (fourTimes ? kernels->saturate4x : kernels->saturate2x);
        alignas (64) double wet[2 * maxRunSamples];
        kernel (stage, inPairs, wet, numSamples);
        std::copy (wet, wet + 2 * numSamples, inPairs);
    }
    else
    {
        // Tables and state belong to the stage objects that zoneAt runs, so the filter history
        // stays with them between runs. With the program section off `program` is null, yet the
        // kernel is still called.
        vector::ProgramZone zoneRun;
        zoneRun.upTables = fourTimes ? &up4x.modeTables() : &up2x.modeTables();
        zoneRun.upState = fourTimes ? &up4x.modeState() : &up2x.modeState();
        zoneRun.downTables = fourTimes ? &down4x.modeTables() : &down2x.modeTables();
        zoneRun.downState = fourTimes ? &down4x.modeState() : &down2x.modeState();
        zoneRun.program = programActive ? &eqp : nullptr;
        zoneRun.inputFactor = programInputFactor;
        (fourTimes ? kernels->programZone4x : kernels->programZone2x) (zoneRun, inPairs, numSamples);
    }

    if constexpr (! std::is_same_v<Value, Lanes>)
        for (int j = 0; j < numSamples; ++j)
            samples[j] = pairs[2 * j];
}

template <typename Value>
void TarvikPtc::decimateToHostRate (const Value* samples, Value* frames, int numFrames) noexcept
{
    if constexpr (std::is_same_v<Value, Lanes>)
    {
        kernels->decimateRun2x (hostDown.modeTables(), hostDown.modeState(), reinterpret_cast<const double*> (samples), reinterpret_cast<double*> (frames), numFrames);
    }
    else
    {
        // numFrames counts outputs, each made from two input samples: a full mono run widens 256
        // samples into 512 doubles and gets 256 back, the frames being the even entries.
        alignas (64) double pairs[2 * maxRunSamples];
        alignas (64) double out[2 * runLength];
        kernels->decimateRun2x (hostDown.modeTables(), hostDown.modeState(), asPairs (samples, pairs, 2 * numFrames), out, numFrames);

        for (int i = 0; i < numFrames; ++i)
            frames[i] = out[2 * i];
    }
}

// TarvikPtc.cpp calls these without seeing their bodies, so both frame types are instantiated
// here; the helper templates they use follow implicitly.
template void TarvikPtc::processBlockHigh<double> (float* const*, int) noexcept;
template void TarvikPtc::processBlockHigh<Lanes> (float* const*, int) noexcept;
template void TarvikPtc::processRunsHigh<double> (float* const*, int) noexcept;
template void TarvikPtc::processRunsHigh<Lanes> (float* const*, int) noexcept;
} // namespace osk
