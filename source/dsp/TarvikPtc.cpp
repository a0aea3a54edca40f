// The chain's lifecycle: construction, the realisation, the sample rate, state and coefficients,
// and the block calls that hand each block to the path of the realisation running.
#include "TarvikPtc.h"

#include <algorithm>
#include <cmath>

namespace osk
{
namespace
{
// The saturation stage's fixed filter settings.
constexpr float dcCutoff = 10.0f; // Hz
constexpr double pi = 3.141592653589793;
constexpr float lowShelfFrequency = 100.0f, lowShelfGainDb = 3.0f;
constexpr float highShelfFrequency = 10000.0f, highShelfGainDb = 6.0f;
constexpr float shelfQ = 0.4f;
constexpr float fadeSeconds = 0.025f;

void setShelf (EmphasisFilter& filter, bool highShelf, float frequency, float gainDb)
{
    filter.highShelf = highShelf;
    filter.frequency = frequency;
    filter.q = shelfQ;
    filter.gainDb = gainDb;
    filter.updateCoefficients();
}

int fadeLength (float rate) noexcept
{
    // Rounds down to whole steps: 44100 Hz gives 1102.5, so 1102.
    return static_cast<int> (std::floor (rate * fadeSeconds));
}
} // namespace

TarvikPtc::TarvikPtc()
{
    name = "Tarvik Pultec";
    allocateParameters (numChainParameters);
    TarvikPtc::clearState();
    TarvikPtc::resetCoefficients();

    // Arms all three fades, so the first section updates jump to their targets instead of fading
    // in.
    for (auto* fade : { &midrangeFade, &programFade, &saturationFade })
        fade->rewind();

    selectRealisation (fastestRealisation());
}

void TarvikPtc::selectRealisation (Realisation wanted) noexcept
{
    kernels = vector::kernelsFor (wanted);
    // Null kernels mean the per-sample path, whatever was asked for. The oversampling stages below
    // are given this outcome, not the request, so they stay in step with the block calls.
    running = kernels != nullptr ? wanted : Realisation::perSample;

    for (auto* stage : { static_cast<OversamplingStage<15>*> (&up4x), static_cast<OversamplingStage<15>*> (&down4x) })
        stage->select (running);

    for (auto* stage : { static_cast<OversamplingStage<14>*> (&up2x), static_cast<OversamplingStage<14>*> (&down2x) })
        stage->select (running);
}

//==============================================================================
// Lifecycle

void TarvikPtc::setSampleRate (float rate)
{
    DspBase::setSampleRate (rate);
    // 44100 Hz runs the EQs at 88200 Hz and the saturation at 176400 Hz; 96000 Hz runs them at
    // 96000 and 192000 Hz. Exactly 68100 Hz takes the second plan.
    oversampled = rate < oversamplingBelowRate;
    const float eqRate = oversampled ? 2.0f * rate : rate;
    const float saturationRate = oversampled ? 4.0f * rate : 2.0f * rate;

    for (SZBase* section : { static_cast<SZBase*> (&meqLow), static_cast<SZBase*> (&meqMid),
                             static_cast<SZBase*> (&meqHigh), static_cast<SZBase*> (&eqp) })
        section->setSampleRate (eqRate);

    highPass.setSampleRate (saturationRate);
    // Must follow the high-pass's new rate, which the cutoff calculation reads; likewise the
    // shelves are set again only once both have theirs.
    setDcCutoff();
    lowEmphasis.setSampleRate (saturationRate);
    highEmphasis.setSampleRate (saturationRate);
    setEmphasisShelves();

    // The EQ fades step once per EQ-rate sample, the saturation fade once per host sample.
    midrangeFade.setLength (fadeLength (eqRate));
    programFade.setLength (fadeLength (eqRate));
    // At 44100 Hz this is 1102 steps against 2205 for the EQ fades, the same time in both.
    saturationFade.setLength (fadeLength (rate));
}

// Clears signal history only: coefficients, controls and fades stay. The resamplers of both rate
// plans are cleared, whichever is in use.
void TarvikPtc::clearState()
{
    meqLow.clearState();
    meqMid.clearState();
    meqHigh.clearState();
    eqp.clearState();
    highPass.clearState();
    lowEmphasis.clearState();
    highEmphasis.clearState();
    up4x.clearState();
    down4x.clearState();
    up2x.clearState();
    down2x.clearState();
    interpolator.clearState();
}

void TarvikPtc::resetCoefficients()
{
    meqLow.resetCoefficients();
    meqMid.resetCoefficients();
    meqHigh.resetCoefficients();
    eqp.resetCoefficients();
    // The saturation filters have fixed settings that no parameter restores, so they are reset and
    // then set up again rather than left at their reset values.
    resetSaturationFilters();
}

void TarvikPtc::reset()
{
    clearState();
    resetCoefficients();

    // The switches' targets survive, so the next section update jumps straight to each section's
    // on or off state.
    for (auto* fade : { &midrangeFade, &programFade, &saturationFade })
        fade->rewind();
}

// A section whose target is on has its filters restarted and their history cleared on every call,
// not just at the first. The module updates that follow run for sections that are off too.
void TarvikPtc::updateCoefficients()
{
    updateMidrangeSection();
    meqLow.updateCoefficients();
    meqMid.updateCoefficients();
    meqHigh.updateCoefficients();
    updateProgramSection();
    eqp.updateCoefficients();
    updateSaturationSection();
}

void TarvikPtc::setDcCutoff() noexcept
{
    highPass.cutoff = dcCutoff;
    // The same formula as the high-pass's setCutoff, taken at the filter's own oversampled rate
    // rather than the host rate.
    highPass.g = std::tan (static_cast<double> (dcCutoff) * pi / static_cast<double> (highPass.sampleRate));
    highPass.G = 1.0 / (highPass.g + 1.0);
}

void TarvikPtc::setEmphasisShelves()
{
    setShelf (lowEmphasis, false, lowShelfFrequency, lowShelfGainDb);
    setShelf (highEmphasis, true, highShelfFrequency, highShelfGainDb);
}

void TarvikPtc::resetSaturationFilters()
{
    // The reset zeroes g and G, so the cutoff has to be set after it; the shelves follow the same
    // order.
    highPass.resetCoefficients();
    setDcCutoff();
    lowEmphasis.resetCoefficients();
    highEmphasis.resetCoefficients();
    setEmphasisShelves();
}

//==============================================================================
// Block processing

void TarvikPtc::processStereoBlock (float* left, float* right, int numSamples)
{
    float* const channels[] = { left, right };

    // The same test as in selectRealisation's outcome: kernels present means runs of frames,
    // otherwise frame after frame. Both work in place on the host's buffers.
    if (kernels != nullptr)
        processRuns<Lanes> (channels, numSamples);
    else
        processBlock<Lanes> (channels, numSamples);
}

void TarvikPtc::processMonoBlock (float* samples, int numSamples)
{
    // One entry only, so the double forms must not touch a second channel.
    float* const channels[] = { samples };

    if (kernels != nullptr)
        processRuns<double> (channels, numSamples);
    else
        processBlock<double> (channels, numSamples);
}
} // namespace osk
