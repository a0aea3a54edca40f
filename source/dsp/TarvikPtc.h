// The whole signal path between the processor's input and output gains: the mid-range section,
// the program section and the saturation section in series, each with its own switch and 25 ms
// cross-fade. Below a host rate of 68100 Hz the EQ sections run at twice the host rate behind a
// half-band interpolator and the saturation at four times; from 68100 Hz on at the host rate and twice.
//
//   processStereoBlock (Lanes frames) / processMonoBlock (double frames)
//    |
//    +- per-sample realisation: processBlock, frame after frame     (TarvikPtcPerSample.cpp)
//    |    below 68100 Hz: interpolator -> processFramesOversampled   EQs at 2x, saturate<4>
//    |    from 68100 Hz:  processFrameAtHostRate                     EQs at 1x, saturate<2>
//    |
//    +- AVX2 / AVX-512: processRuns, 128 frames a run               (TarvikPtcRuns.cpp)
//         readRun -> interpolator.processFrames (below 68100 Hz)
//                 -> runEqualisers (both EQs at rest: one kernel; mono in TarvikPtcMono.cpp)
//                    or runMidrange, runProgram (fading or gliding: the per-frame steps)
//                 -> runSaturation (kernel saturate4x below 68100 Hz, saturate2x from it)
//                 -> writeRun
//         every section off, below 68100 Hz: interpolator.processAlone on the buffers
//
// High (TarvikPtcHigh.cpp): the mid-range section where Standard runs it, then the zone: every
// mid-range-rate sample oversampled by the zone factor (four below 136000 Hz, two from it: 352.8 or
// 384 kHz at every host rate up to 192 kHz), the program section and the saturation stage there, each
// fading on the zone's sub-samples, and back; below 68100 Hz a decimator brings the mid-range rate back
// to the host's instead of dropping the second sub-sample. Every network is as drawn and prewarped.
//
//   per sample: interpolator -> processStreamSample: midrangeWet, zone -> hostDown
//   runs:       readRun -> interpolator -> runMidrange -> interleave -> runZone (at rest one kernel:
//               saturateWithProgram, saturate, or programZone; fading, zone per sample; a program
//               glide, zone per sample until it ends) -> hostDown -> writeRun
//
// Lifecycle and the block calls are in TarvikPtc.cpp, the parameters and section updates in
// TarvikPtcParameters.cpp, the frame conversions in ChainFrames.h, the steps both paths share in
// TarvikPtcSteps.h.
#pragma once

#include "BlockForms.h"
#include "ChainParameters.h"
#include "EmphasisFilter.h"
#include "FxBase.h"
#include "HalfBandInterpolator.h"
#include "OversamplingModes.h"
#include "PultecEqp1a.h"
#include "PultecMeq5High.h"
#include "PultecMeq5Low.h"
#include "PultecMeq5Mid.h"
#include "Quality.h"
#include "Realisation.h"
#include "SectionFade.h"
#include "TarvikHighPass.h"
#include "VectorKernels.h"

#include <array>
#include <cstddef>

namespace osk
{
// The chain's sections and the state between them: the chain's own, changed only through its
// operations; the response and the tests read it through TarvikPtc::state().
struct TarvikPtcState
{
    bool midrangeActive = false;
    bool programActive = false;
    bool saturationActive = false;
    PultecMeq5Low meqLow;
    PultecMeq5Mid meqMid;
    PultecMeq5High meqHigh;
    SectionFade midrangeFade;
    PultecEqp1a eqp;
    SectionFade programFade;
    TarvikHighPass highPass;
    EmphasisFilter lowEmphasis;
    EmphasisFilter highEmphasis;
    SectionFade saturationFade;
    bool oversampled = true;
    OversamplingInterpolator<15, 4> up4x;
    OversamplingDecimator<15, 4> down4x;
    OversamplingInterpolator<14, 2> up2x;
    OversamplingDecimator<14, 2> down2x;
    HalfBandInterpolator interpolator; // channel 0 (also mono) and channel 1

    // High: the zone's factor over the mid-range rate (4 or 2; the zone runs on up4x and down4x or
    // up2x and down2x), and the decimator from the mid-range rate to the host's.
    std::size_t zoneFactor = 4;
    OversamplingDecimator<14, 2> hostDown;
};

class TarvikPtc : public FxBase, private TarvikPtcState
{
public:
    static constexpr float oversamplingBelowRate = 68100.0f;
    static constexpr float highZoneTwiceFromRate = 136000.0f; // High: the zone at 2x the mid-range rate from here

    // Fixed input factors that bring the passive networks' flat loss back to unity.
    static constexpr double midrangeInputFactor = 12.475;
    static constexpr double programInputFactor = 13.1;

    TarvikPtc();

    // The widest realisation the processor can run is chosen at construction. The per-sample
    // realisation runs every module's own per-sample form, frame after frame: the reference. The
    // vector ones run the same sections in runs of frames, each section over the run before the
    // next, with the saturation stage in one vector kernel.
    void selectRealisation (Realisation wanted) noexcept;
    Realisation realisation() const noexcept { return running; }

    // The oversampling stages alone in another realisation (the tests hold the modes against the
    // direct forms inside a chain that runs its other filters per sample).
    void selectOversamplingRealisation (Realisation wanted) noexcept;

    // The sections and their state, to read.
    const TarvikPtcState& state() const noexcept { return *this; }

    // The plan for the next setSampleRate, which this also calls; the owner then resets the chain
    // and applies every value, as after a preparation. Allocates nothing.
    void setQuality (Quality wanted) noexcept;
    Quality quality() const noexcept { return plan; }

    void setSampleRate (float rate) override;
    void reset() override;
    void clearState() override;
    void resetCoefficients() override;
    void updateCoefficients() override;

    // Stores and mirrors, clamped, into the section controls; recomputes nothing and starts no fade.
    void setParameter (int index, float value) override;
    void processStereoBlock (float* left, float* right, int numSamples) override;
    void processMonoBlock (float* samples, int numSamples) override;

    // Recomputes one filter's coefficients from its controls (a band, or the program section).
    void updateCoefficientsOf (ChainFilter filter);

    // Section updates: a jump when armed by reset, a restart of the filters when switched on, then a fade.
    void updateSection (ChainSection section);
    void updateMidrangeSection();
    void updateProgramSection();
    void updateSaturationSection();
    void resetSaturationFilters();

    // The saturation stage's oversampling factor over the frames it is given.
    std::size_t saturationFactor() const noexcept { return plan == Quality::high ? zoneFactor : oversampled ? 4 : 2; }

    // Frames per run of the vector realisations.
    static constexpr int runLength = 128;
    static constexpr int maxRunSamples = 2 * runLength; // High below 68100 Hz: two mid-range-rate samples a frame

private:
    // A sample frame is a double in mono and Lanes (both channels together) in stereo.
    template <typename Value>
    void processBlock (float* const* channels, int numSamples) noexcept;

    template <typename Value>
    void processRuns (float* const* channels, int numSamples) noexcept;

    template <typename Value>
    void processBlockHigh (float* const* channels, int numSamples) noexcept;

    template <typename Value>
    void processRunsHigh (float* const* channels, int numSamples) noexcept;

    template <typename Value>
    Value processStreamSample (Value sample, bool lastSample) noexcept;

    template <typename Value>
    Value zone (Value sample, bool lastSample) noexcept;

    template <typename Value, std::size_t Factor, typename Interpolator, typename Decimator>
    Value zoneAt (Value sample, Interpolator& up, Decimator& down, bool lastSample) noexcept;

    template <typename Value>
    void runZone (Value* samples, int numSamples, int perFrame, bool lastRun) noexcept;

    template <typename Value>
    void runZoneAtRest (Value* samples, int numSamples) noexcept;

    vector::SaturationStage saturationStage() noexcept;

    template <typename Value>
    void decimateToHostRate (const Value* samples, Value* frames, int numFrames) noexcept;

    // One run of frames through a section, in place: `first` holds the frames (in the oversampled
    // plan the first EQ-rate sub-samples), `second` the second sub-samples.
    bool bothEqualisersRest() const noexcept;
    vector::EqualiserRun equaliserRun() noexcept;
    void runEqualisers (Lanes* first, Lanes* second, int numFrames) noexcept;
    void runEqualisers (double* first, double* second, int numFrames) noexcept;

    template <typename Value>
    void runMidrange (Value* first, Value* second, int numFrames, bool lastRun) noexcept;

    template <typename Value>
    void runProgram (Value* first, Value* second, int numFrames, bool lastRun) noexcept;

    template <typename Value>
    void runSaturation (Value* frames, int numFrames, bool lastRun) noexcept;

    // The block forms follow whatever coefficients the shelves and the high-pass hold now.
    void refreshBlockForms() noexcept;

    template <typename Value>
    Value processFrameAtHostRate (Value frame, bool lastSample) noexcept;

    template <typename Value>
    Value processFramesOversampled (Value first, Value second, bool lastSample) noexcept;

    template <typename Value>
    Value midrangeWet (Value dry) noexcept;

    template <typename Value>
    Value programWet (Value dry) noexcept;

    template <typename Value, std::size_t Factor, typename Interpolator, typename Decimator>
    Value saturate (Value dry, Interpolator& up, Decimator& down) noexcept;

    template <typename Value, std::size_t Factor>
    void saturateSubSamples (std::array<Value, Factor>& subSamples) noexcept;

    template <typename Value>
    static Value sectionStep (SectionFade& fade, bool& active, Value dry, Value wet, bool lastSample) noexcept;

    SectionFade& fadeOf (ChainSection section) noexcept;
    bool& activeFlagOf (ChainSection section) noexcept;
    void reapplyControls (ChainSection section);
    void setDcCutoff() noexcept;
    void setEmphasisShelves();

    template <typename Stage>
    void forEachOversamplingStage (Stage&& stage) noexcept;

    Quality plan = Quality::standard;
    Realisation running = Realisation::perSample;
    const vector::Kernels* kernels = nullptr;
    blockform::Biquad shelfBlocks[vector::SaturationStage::numShelves];
    blockform::OnePole highPassBlock;
};
} // namespace osk

namespace osk
{
// One row per entry of the chain's `parameters`, in index order.
inline constexpr std::array<ChainParameterRow, numChainParameters> chainParameterTable { {
    { chainMeqOn, ChainSection::midrange, ChainRole::sectionSwitch, ChainFilter::none, 0.0f, nullptr },
    { chainMeqLowFreq, ChainSection::midrange, ChainRole::selector, ChainFilter::midrangeLow, 0.0f, [] (TarvikPtcState& c) -> float& { return c.meqLow.frequencyControl; } },
    { chainMeqLowPeak, ChainSection::midrange, ChainRole::amount, ChainFilter::midrangeLow, -1.0f, [] (TarvikPtcState& c) -> float& { return c.meqLow.amountControl; } }, // also cuts
    { chainMeqMidFreq, ChainSection::midrange, ChainRole::selector, ChainFilter::midrangeMid, 0.0f, [] (TarvikPtcState& c) -> float& { return c.meqMid.frequencyControl; } },
    { chainMeqMidDip, ChainSection::midrange, ChainRole::amount, ChainFilter::midrangeMid, 0.0f, [] (TarvikPtcState& c) -> float& { return c.meqMid.amountControl; } },
    { chainMeqHighFreq, ChainSection::midrange, ChainRole::selector, ChainFilter::midrangeHigh, 0.0f, [] (TarvikPtcState& c) -> float& { return c.meqHigh.frequencyControl; } },
    { chainMeqHighPeak, ChainSection::midrange, ChainRole::amount, ChainFilter::midrangeHigh, 0.0f, [] (TarvikPtcState& c) -> float& { return c.meqHigh.amountControl; } },
    { chainEqpOn, ChainSection::program, ChainRole::sectionSwitch, ChainFilter::none, 0.0f, nullptr },
    { chainEqpLowFreq, ChainSection::program, ChainRole::selector, ChainFilter::program, 0.0f, [] (TarvikPtcState& c) -> float& { return c.eqp.lowFrequencyControl; } },
    { chainEqpLowBoost, ChainSection::program, ChainRole::amount, ChainFilter::program, 0.0f, [] (TarvikPtcState& c) -> float& { return c.eqp.lowBoostControl; } },
    { chainEqpLowAtten, ChainSection::program, ChainRole::amount, ChainFilter::program, 0.0f, [] (TarvikPtcState& c) -> float& { return c.eqp.lowAttenControl; } },
    { chainEqpHighBoostFreq, ChainSection::program, ChainRole::selector, ChainFilter::program, 0.0f, [] (TarvikPtcState& c) -> float& { return c.eqp.highBoostFrequencyControl; } },
    { chainEqpHighBoost, ChainSection::program, ChainRole::amount, ChainFilter::program, 0.0f, [] (TarvikPtcState& c) -> float& { return c.eqp.highBoostControl; } },
    { chainEqpHighBoostBandwidth, ChainSection::program, ChainRole::amount, ChainFilter::program, 0.0f, [] (TarvikPtcState& c) -> float& { return c.eqp.bandwidthControl; } },
    { chainEqpHighAttenFreq, ChainSection::program, ChainRole::selector, ChainFilter::program, 0.0f, [] (TarvikPtcState& c) -> float& { return c.eqp.highAttenFrequencyControl; } },
    { chainEqpHighAtten, ChainSection::program, ChainRole::amount, ChainFilter::program, 0.0f, [] (TarvikPtcState& c) -> float& { return c.eqp.highAttenControl; } },
    { chainSaturationOn, ChainSection::saturation, ChainRole::sectionSwitch, ChainFilter::none, 0.0f, nullptr },
} };

static_assert ([] {
    for (std::size_t i = 0; i < chainParameterTable.size(); ++i)
        if (chainParameterTable[i].index != static_cast<int> (i))
            return false;
    return true;
}(), "chain parameter rows must stand in index order");
} // namespace osk
