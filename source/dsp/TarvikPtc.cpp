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

// Rounded down to whole steps of the rate given, so 44100 Hz yields 1102 (from 1102.5) and 96000
// Hz yields 2400.
int fadeLength (float rate) noexcept
{
    return static_cast<int> (std::floor (rate * fadeSeconds));
}
} // namespace

// setSampleRate is not called here, so the fades keep their default length of 220 steps until the
// owner sets a rate.
TarvikPtc::TarvikPtc()
{
    name = "Tarvik Pultec";
    allocateParameters (numChainParameters);
    TarvikPtc::clearState();
    TarvikPtc::resetCoefficients();

    for (auto* fade : { &midrangeFade, &programFade, &saturationFade })
        fade->rewind();

    selectRealisation (fastestRealisation());
}

void TarvikPtc::selectRealisation (Realisation wanted) noexcept
{
    // Without a kernel table the chain runs per sample, whatever was wanted. The oversampling
    // stages are given `running`, not `wanted`, so they follow that fallback.
    kernels = vector::kernelsFor (wanted);
    running = kernels != nullptr ? wanted : Realisation::perSample;
    forEachOversamplingStage ([this] (auto& stage) { stage.select (running); });
}

void TarvikPtc::selectOversamplingRealisation (Realisation wanted) noexcept
{
    forEachOversamplingStage ([wanted] (auto& stage) { stage.select (wanted); });
}

template <typename Stage>
void TarvikPtc::forEachOversamplingStage (Stage&& stage) noexcept
{
    // The stages come in two template sizes, so the callable must accept both. The casts to a
    // shared base give each braced list the single element type the range-for needs.
    for (auto* fourTimes : { static_cast<OversamplingStage<15>*> (&up4x), static_cast<OversamplingStage<15>*> (&down4x) })
        stage (*fourTimes);

    for (auto* twoTimes : { static_cast<OversamplingStage<14>*> (&up2x), static_cast<OversamplingStage<14>*> (&down2x),
                            static_cast<OversamplingStage<14>*> (&hostDown) })
        stage (*twoTimes);
}

void TarvikPtc::setQuality (Quality wanted) noexcept
{
    plan = wanted;
    setSampleRate (sampleRate);
}

//==============================================================================
// Lifecycle

void TarvikPtc::setSampleRate (float rate)
{
    DspBase::setSampleRate (rate);
    oversampled = rate < oversamplingBelowRate;
    const bool high = plan == Quality::high;
    // At 48000 Hz the EQ rate is 96000 and the zone rate 4 x 96000 = 384000; the saturation runs
    // at 384000 in High and at 4 x 48000 = 192000 otherwise. At 192000 Hz nothing is doubled and
    // the factor is 2, so the zone rate is 384000 again.
    zoneFactor = rate < highZoneTwiceFromRate ? 4 : 2;
    const float eqRate = oversampled ? 2.0f * rate : rate;
    const float zoneRate = eqRate * static_cast<float> (zoneFactor);
    const float saturationRate = high ? zoneRate : oversampled ? 4.0f * rate : 2.0f * rate;

    for (auto* band : { static_cast<PultecMeq5Band*> (&meqLow), static_cast<PultecMeq5Band*> (&meqMid), static_cast<PultecMeq5Band*> (&meqHigh) })
    {
        band->exactNetwork = high;
        band->setSampleRate (eqRate);
    }

    eqp.exactNetwork = high;
    eqp.setSampleRate (high ? zoneRate : eqRate);

    highPass.setSampleRate (saturationRate);
    // Must follow highPass.setSampleRate, because the cutoff is computed from the rate the filter
    // holds.
    setDcCutoff();
    lowEmphasis.setSampleRate (saturationRate);
    highEmphasis.setSampleRate (saturationRate);
    setEmphasisShelves();

    // The EQ fades step once per EQ-rate sample, the saturation fade once per host sample (High:
    // the program and saturation fades once per sub-sample of the zone).
    midrangeFade.setLength (fadeLength (eqRate));
    programFade.setLength (fadeLength (high ? zoneRate : eqRate));
    saturationFade.setLength (fadeLength (high ? zoneRate : rate));
}

// Fades and activity flags are left alone; reset rewinds the fades. The interpolator is not one of
// the stages the loop visits, so it is cleared separately.
void TarvikPtc::clearState()
{
    meqLow.clearState();
    meqMid.clearState();
    meqHigh.clearState();
    eqp.clearState();
    highPass.clearState();
    lowEmphasis.clearState();
    highEmphasis.clearState();
    forEachOversamplingStage ([] (auto& stage) { stage.clearState(); });
    interpolator.clearState();
}

void TarvikPtc::resetCoefficients()
{
    meqLow.resetCoefficients();
    meqMid.resetCoefficients();
    meqHigh.resetCoefficients();
    eqp.resetCoefficients();
    // A reset alone would leave the high-pass passing everything, and no parameter sets these
    // filters, so their fixed settings are put back at once.
    resetSaturationFilters();
}

void TarvikPtc::reset()
{
    clearState();
    resetCoefficients();

    // Rewinding keeps each fade's target: a section whose target is 1 becomes fully wet and active
    // at its next update.
    for (auto* fade : { &midrangeFade, &programFade, &saturationFade })
        fade->rewind();
}

void TarvikPtc::updateCoefficients()
{
    // Each equaliser section update comes before its filters are recomputed, since it may restart
    // them when the section is switched on.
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
    // At 192000 Hz g is about 0.0001636 and G about 0.999836. The integrator state is not touched.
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

    // The run functions dereference the kernel table, so they are chosen only when it is not null.
    // Plan and table are read once per block.
    if (plan == Quality::high)
        return kernels != nullptr ? processRunsHigh<Lanes> (channels, numSamples) : processBlockHigh<Lanes> (channels, numSamples);

    if (kernels != nullptr)
        processRuns<Lanes> (channels, numSamples);
    else
        processBlock<Lanes> (channels, numSamples);
}

void TarvikPtc::processMonoBlock (float* samples, int numSamples)
{
    float* const channels[] = { samples };

    if (plan == Quality::high)
        return kernels != nullptr ? processRunsHigh<double> (channels, numSamples) : processBlockHigh<double> (channels, numSamples);

    if (kernels != nullptr)
        processRuns<double> (channels, numSamples);
    else
        processBlock<double> (channels, numSamples);
}
} // namespace osk
