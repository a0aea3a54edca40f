// The processing chain. Per host sample: mid-range bands, program section, saturation stage, each
// blended with its dry input while it fades. One code path serves mono and stereo frames.
#include "TarvikPtc.h"

#include "ValveCurve.h"

#include <algorithm>
#include <cmath>

namespace osk
{
namespace
{
// The saturation stage's fixed filter settings.
constexpr double dcCutoffTimesPi = 31.41592653589793; // 10 Hz x pi
constexpr float lowShelfFrequency = 100.0f, lowShelfGainDb = 3.0f;
constexpr float highShelfFrequency = 10000.0f, highShelfGainDb = 6.0f;
constexpr float shelfQ = 0.4f;
constexpr float fadeSeconds = 0.025f;

enum ChainIndex
{
    midrangeOn = 0,
    programOn = 7,
    saturationOn = 16
};

bool isSectionSwitch (int index) noexcept
{
    return index == midrangeOn || index == programOn || index == saturationOn;
}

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
    return static_cast<int> (std::floor (rate * fadeSeconds));
}

// The modules' mono and stereo operations, chosen by the frame's width.
template <typename Module>
void run (Module& module, std::array<double, 1>& frame)
{
    module.processMonoSample (&frame[0]);
}

template <typename Module>
void run (Module& module, std::array<double, 2>& frame)
{
    module.processStereoSample (&frame[0], &frame[1]);
}

void deEmphasis (EmphasisFilter& filter, std::array<double, 1>& frame)
{
    filter.deEmphasisMono (&frame[0]);
}

void deEmphasis (EmphasisFilter& filter, std::array<double, 2>& frame)
{
    filter.deEmphasisStereo (&frame[0], &frame[1]);
}

template <int Order>
void tick (OversamplingFilter<Order>& filter, std::array<double, 1>& frame)
{
    filter.tickMono (&frame[0]);
}

template <int Order>
void tick (OversamplingFilter<Order>& filter, std::array<double, 2>& frame)
{
    filter.tickStereo (&frame[0], &frame[1]);
}

template <std::size_t NumChannels>
std::array<double, NumChannels> scaled (std::array<double, NumChannels> frame, double factor) noexcept
{
    for (auto& sample : frame)
        sample *= factor;

    return frame;
}
} // namespace

TarvikPtc::TarvikPtc()
{
    name = "Tarvik Pultec";
    allocateParameters (numChainParameters);
    TarvikPtc::clearState();
    TarvikPtc::resetCoefficients();

    for (auto* fade : { &midrangeFade, &programFade, &saturationFade })
        fade->rewind();
}

//==============================================================================
// Lifecycle

void TarvikPtc::setSampleRate (float rate)
{
    DspBase::setSampleRate (rate);
    oversampled = rate < oversamplingBelowRate;
    const float eqRate = oversampled ? 2.0f * rate : rate;
    const float saturationRate = oversampled ? 4.0f * rate : 2.0f * rate;

    for (SZBase* section : { static_cast<SZBase*> (&meqLow), static_cast<SZBase*> (&meqMid),
                             static_cast<SZBase*> (&meqHigh), static_cast<SZBase*> (&eqp) })
        section->setSampleRate (eqRate);

    highPass.setSampleRate (saturationRate);
    setDcCutoff();
    lowEmphasis.setSampleRate (saturationRate);
    highEmphasis.setSampleRate (saturationRate);
    setEmphasisShelves();

    // The EQ fades step once per EQ-rate sample, the saturation fade once per host sample.
    midrangeFade.setLength (fadeLength (eqRate));
    programFade.setLength (fadeLength (eqRate));
    saturationFade.setLength (fadeLength (rate));
}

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
    leftInterpolator.clearState();
    rightInterpolator.clearState();
}

void TarvikPtc::resetCoefficients()
{
    meqLow.resetCoefficients();
    meqMid.resetCoefficients();
    meqHigh.resetCoefficients();
    eqp.resetCoefficients();
    resetSaturationFilters();
}

void TarvikPtc::reset()
{
    clearState();
    resetCoefficients();

    for (auto* fade : { &midrangeFade, &programFade, &saturationFade })
        fade->rewind();
}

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
    highPass.cutoff = 10.0f;
    highPass.g = std::tan (dcCutoffTimesPi / static_cast<double> (highPass.sampleRate));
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
// Parameters and section updates

void TarvikPtc::setParameter (int index, float value)
{
    if (index < 0 || index >= numChainParameters)
        return;

    parameters[static_cast<std::size_t> (index)] = value;

    if (isSectionSwitch (index))
    {
        auto& fade = index == midrangeOn ? midrangeFade : index == programOn ? programFade : saturationFade;
        auto& active = index == midrangeOn ? midrangeActive : index == programOn ? programActive : saturationActive;
        const bool on = value > 0.0f;
        fade.target = on ? 1.0 : 0.0;

        if (on)
            active = true; // switching off leaves the flag to the fade

        return;
    }

    // Controls in the chain's parameter order; the low band alone takes amounts down to -1.
    float* const controls[numChainParameters] = {
        nullptr,
        &meqLow.frequencyControl, &meqLow.amountControl,
        &meqMid.frequencyControl, &meqMid.amountControl,
        &meqHigh.frequencyControl, &meqHigh.amountControl,
        nullptr,
        &eqp.lowFrequencyControl, &eqp.lowBoostControl, &eqp.lowAttenControl,
        &eqp.highBoostFrequencyControl, &eqp.highBoostControl, &eqp.bandwidthControl,
        &eqp.highAttenFrequencyControl, &eqp.highAttenControl,
        nullptr,
    };

    const float lowest = index == 2 ? -1.0f : 0.0f;
    *controls[index] = std::clamp (value, lowest, 1.0f);
}

void TarvikPtc::updateMidrangeSection()
{
    midrangeFade.jumpIfPending (midrangeActive);

    if (midrangeFade.target > 0.5)
    {
        // Switched on: the bands restart from silence and land on their targets at once.
        for (PultecMeq5Band* band : { static_cast<PultecMeq5Band*> (&meqLow), static_cast<PultecMeq5Band*> (&meqMid),
                                      static_cast<PultecMeq5Band*> (&meqHigh) })
        {
            band->resetCoefficients();
            band->clearState();
        }

        for (int index = 1; index <= 6; ++index)
            setParameter (index, parameters[static_cast<std::size_t> (index)]);

        meqLow.updateCoefficients();
        meqMid.updateCoefficients();
        meqHigh.updateCoefficients();
    }

    midrangeFade.beginFade();
}

void TarvikPtc::updateProgramSection()
{
    programFade.jumpIfPending (programActive);

    if (programFade.target > 0.5)
    {
        eqp.resetCoefficients();
        eqp.clearState();

        for (int index = 8; index <= 15; ++index)
            setParameter (index, parameters[static_cast<std::size_t> (index)]);

        eqp.updateCoefficients();
    }

    programFade.beginFade();
}

void TarvikPtc::updateSaturationSection()
{
    saturationFade.jumpIfPending (saturationActive);

    if (saturationFade.target > 0.5)
    {
        // The oversampling filters keep their history.
        resetSaturationFilters();
        highPass.clearState();
        lowEmphasis.clearState();
        highEmphasis.clearState();
    }

    saturationFade.beginFade();
}

//==============================================================================
// Block processing

void TarvikPtc::processStereoBlock (float* left, float* right, int numSamples)
{
    float* const channels[] = { left, right };
    processBlock<2> (channels, numSamples);
}

void TarvikPtc::processMonoBlock (float* samples, int numSamples)
{
    float* const channels[] = { samples };
    processBlock<1> (channels, numSamples);
}

template <std::size_t NumChannels>
void TarvikPtc::processBlock (float* const* channels, int numSamples)
{
    HalfBandInterpolator* const interpolators[] = { &leftInterpolator, &rightInterpolator };

    for (int i = 0; i < numSamples; ++i)
    {
        const bool lastSample = i == numSamples - 1;
        Frame<NumChannels> frame;

        if (oversampled)
        {
            Frame<NumChannels> second;

            for (std::size_t c = 0; c < NumChannels; ++c)
            {
                frame[c] = interpolators[c]->process (static_cast<double> (2.0f * channels[c][i]));
                second[c] = interpolators[c]->process (0.0);
            }

            processFramesOversampled (frame, second, lastSample);
        }
        else
        {
            for (std::size_t c = 0; c < NumChannels; ++c)
                frame[c] = static_cast<double> (channels[c][i]);

            processFrameAtHostRate (frame, lastSample);
        }

        for (std::size_t c = 0; c < NumChannels; ++c)
            channels[c][i] = static_cast<float> (frame[c]);
    }
}

template <std::size_t NumChannels>
void TarvikPtc::processFrameAtHostRate (Frame<NumChannels>& frame, bool lastSample)
{
    if (midrangeActive)
        frame = sectionStep (midrangeFade, midrangeActive, frame, midrangeWet (frame), lastSample);

    if (programActive)
        frame = sectionStep (programFade, programActive, frame, programWet (frame), lastSample);

    if (saturationActive)
        frame = sectionStep (saturationFade, saturationActive, frame, saturate<NumChannels, 2> (frame, up2x, down2x), lastSample);
}

// The EQ sections see both sub-samples; the saturation stage only the first, whose other half of
// the EQ rate is dropped without a decimation filter.
template <std::size_t NumChannels>
void TarvikPtc::processFramesOversampled (Frame<NumChannels>& first, Frame<NumChannels>& second, bool lastSample)
{
    if (midrangeActive)
    {
        const auto firstWet = midrangeWet (first);
        const auto secondWet = midrangeWet (second);
        first = sectionStep (midrangeFade, midrangeActive, first, firstWet, lastSample);
        second = sectionStep (midrangeFade, midrangeActive, second, secondWet, lastSample);
    }

    if (programActive)
    {
        const auto firstWet = programWet (first);
        const auto secondWet = programWet (second);
        first = sectionStep (programFade, programActive, first, firstWet, lastSample);
        sectionStep (programFade, programActive, second, secondWet, lastSample);
    }

    if (saturationActive)
        first = sectionStep (saturationFade, saturationActive, first, saturate<NumChannels, 4> (first, up4x, down4x), lastSample);
}

template <std::size_t NumChannels>
TarvikPtc::Frame<NumChannels> TarvikPtc::midrangeWet (Frame<NumChannels> dry)
{
    auto wet = scaled (dry, midrangeInputFactor);
    run (meqLow, wet);
    run (meqMid, wet);
    run (meqHigh, wet);
    return wet;
}

template <std::size_t NumChannels>
TarvikPtc::Frame<NumChannels> TarvikPtc::programWet (Frame<NumChannels> dry)
{
    auto wet = scaled (dry, programInputFactor);
    run (eqp, wet);
    return wet;
}

// Zero-stuffing, interpolation, emphasis, curve, de-emphasis, high-pass, decimation; the output
// is the first sub-sample, the others only move the filters on.
template <std::size_t NumChannels, int Factor, typename Filter>
TarvikPtc::Frame<NumChannels> TarvikPtc::saturate (Frame<NumChannels> dry, Filter& up, Filter& down)
{
    Frame<NumChannels> output {};

    for (int subSample = 0; subSample < Factor; ++subSample)
    {
        auto s = subSample == 0 ? scaled (dry, static_cast<double> (Factor)) : Frame<NumChannels> {};
        tick (up, s);
        run (lowEmphasis, s);
        run (highEmphasis, s);

        for (auto& sample : s)
            sample = valveCurve (sample);

        deEmphasis (lowEmphasis, s);
        deEmphasis (highEmphasis, s);
        run (highPass, s);
        tick (down, s);

        if (subSample == 0)
            output = s;
    }

    return output;
}

template <std::size_t NumChannels>
TarvikPtc::Frame<NumChannels> TarvikPtc::sectionStep (SectionFade& fade, bool& active, const Frame<NumChannels>& dry,
                                                      const Frame<NumChannels>& wet, bool lastSample) noexcept
{
    if (! fade.ramping)
        return wet;

    fade.advance (lastSample, active);
    Frame<NumChannels> blended;

    for (std::size_t c = 0; c < NumChannels; ++c)
        blended[c] = fade.blend (dry[c], wet[c]);

    return blended;
}
} // namespace osk
