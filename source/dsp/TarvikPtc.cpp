// The processing chain. Per host sample: mid-range bands, program section, saturation stage, each
// blended with its dry input while it fades. One code path serves mono and stereo frames.
#include "TarvikPtc.h"

#include "ValveCurve.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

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
    return static_cast<int> (std::floor (rate * fadeSeconds));
}

// Frames in and out of the float buffers: channel 0 alone, or both channels.
double frameAt (float* const* channels, int i, double) noexcept
{
    return static_cast<double> (channels[0][i]);
}

Lanes frameAt (float* const* channels, int i, Lanes) noexcept
{
    return Lanes::of (static_cast<double> (channels[0][i]), static_cast<double> (channels[1][i]));
}

// The interpolator's input is doubled in single precision, before the conversion.
double doubledFrameAt (float* const* channels, int i, double) noexcept
{
    return static_cast<double> (2.0f * channels[0][i]);
}

Lanes doubledFrameAt (float* const* channels, int i, Lanes) noexcept
{
    return Lanes::of (static_cast<double> (2.0f * channels[0][i]), static_cast<double> (2.0f * channels[1][i]));
}

void writeFrame (float* const* channels, int i, double frame) noexcept
{
    channels[0][i] = static_cast<float> (frame);
}

void writeFrame (float* const* channels, int i, Lanes frame) noexcept
{
    channels[0][i] = static_cast<float> (frame.left());
    channels[1][i] = static_cast<float> (frame.right());
}

// A run of frames from the float buffers, doubled or not, and back: the same conversions frame by
// frame, two stereo frames at a time where the lanes are SSE2.
template <typename Value>
void readRun (float* const* channels, int start, int numFrames, bool doubled, Value* frames) noexcept
{
    int i = 0;

#if OSK_SSE2_LANES
    if constexpr (std::is_same_v<Value, Lanes>)
    {
        const __m128 factor = _mm_set1_ps (doubled ? 2.0f : 1.0f);

        for (; i + 2 <= numFrames; i += 2)
        {
            const auto twoOf = [&] (const float* samples) { return _mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (samples + start + i))); };
            const __m128 pairs = _mm_mul_ps (_mm_unpacklo_ps (twoOf (channels[0]), twoOf (channels[1])), factor);
            frames[i] = Lanes { _mm_cvtps_pd (pairs) };
            frames[i + 1] = Lanes { _mm_cvtps_pd (_mm_movehl_ps (pairs, pairs)) };
        }
    }
#endif

    for (; i < numFrames; ++i)
        frames[i] = doubled ? doubledFrameAt (channels, start + i, Value {}) : frameAt (channels, start + i, Value {});
}

template <typename Value>
void writeRun (float* const* channels, int start, int numFrames, const Value* frames) noexcept
{
    int i = 0;

#if OSK_SSE2_LANES
    if constexpr (std::is_same_v<Value, Lanes>)
    {
        for (; i + 2 <= numFrames; i += 2)
        {
            const __m128 leftsThenRights = _mm_unpacklo_ps (_mm_cvtpd_ps (frames[i].v), _mm_cvtpd_ps (frames[i + 1].v));
            _mm_storel_pi (reinterpret_cast<__m64*> (channels[0] + start + i), leftsThenRights);
            _mm_storeh_pi (reinterpret_cast<__m64*> (channels[1] + start + i), leftsThenRights);
        }
    }
#endif

    for (; i < numFrames; ++i)
        writeFrame (channels, start + i, frames[i]);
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

    selectRealisation (fastestRealisation());
}

void TarvikPtc::selectRealisation (Realisation wanted) noexcept
{
    kernels = vector::kernelsFor (wanted);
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
    interpolator.clearState();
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
    highPass.cutoff = dcCutoff;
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
// Parameters and section updates

void TarvikPtc::setParameter (int index, float value)
{
    if (index < 0 || index >= numChainParameters)
        return;

    parameters[static_cast<std::size_t> (index)] = value;
    const auto& row = chainParameterTable[static_cast<std::size_t> (index)];

    if (row.role == ChainRole::sectionSwitch)
    {
        const bool on = value > 0.0f;
        fadeOf (row.section).target = on ? 1.0 : 0.0;

        if (on)
            activeFlagOf (row.section) = true; // switching off leaves the flag to the fade

        return;
    }

    row.control (*this) = std::clamp (value, row.lowest, 1.0f);
}

SectionFade& TarvikPtc::fadeOf (ChainSection section) noexcept
{
    return section == ChainSection::midrange ? midrangeFade : section == ChainSection::program ? programFade : saturationFade;
}

bool& TarvikPtc::activeFlagOf (ChainSection section) noexcept
{
    return section == ChainSection::midrange ? midrangeActive : section == ChainSection::program ? programActive : saturationActive;
}

// Writes every stored entry of a section into its control again (a section restarting from silence).
void TarvikPtc::reapplyControls (ChainSection section)
{
    for (const auto& row : chainParameterTable)
        if (row.section == section && row.role != ChainRole::sectionSwitch)
            setParameter (row.index, parameters[static_cast<std::size_t> (row.index)]);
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

        reapplyControls (ChainSection::midrange);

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

        reapplyControls (ChainSection::program);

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

    if (kernels != nullptr)
        processRuns<Lanes> (channels, numSamples);
    else
        processBlock<Lanes> (channels, numSamples);
}

void TarvikPtc::processMonoBlock (float* samples, int numSamples)
{
    float* const channels[] = { samples };

    if (kernels != nullptr)
        processRuns<double> (channels, numSamples);
    else
        processBlock<double> (channels, numSamples);
}

template <typename Value>
void TarvikPtc::processBlock (float* const* channels, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const bool lastSample = i == numSamples - 1;

        if (oversampled)
        {
            const Value first = interpolator.process (doubledFrameAt (channels, i, Value {}));
            const Value second = interpolator.process (Value {});
            writeFrame (channels, i, processFramesOversampled (first, second, lastSample));
        }
        else
        {
            writeFrame (channels, i, processFrameAtHostRate (frameAt (channels, i, Value {}), lastSample));
        }
    }
}

template <typename Value>
Value TarvikPtc::processFrameAtHostRate (Value frame, bool lastSample) noexcept
{
    if (midrangeActive)
        frame = sectionStep (midrangeFade, midrangeActive, frame, midrangeWet (frame), lastSample);

    if (programActive)
        frame = sectionStep (programFade, programActive, frame, programWet (frame), lastSample);

    if (saturationActive)
        frame = sectionStep (saturationFade, saturationActive, frame, saturate<Value, 2> (frame, up2x, down2x), lastSample);

    return frame;
}

// The EQ sections see both sub-samples; the saturation stage only the first, whose other half of
// the EQ rate is dropped without a decimation filter.
template <typename Value>
Value TarvikPtc::processFramesOversampled (Value first, Value second, bool lastSample) noexcept
{
    if (midrangeActive)
    {
        const Value firstWet = midrangeWet (first);
        const Value secondWet = midrangeWet (second);
        first = sectionStep (midrangeFade, midrangeActive, first, firstWet, lastSample);
        second = sectionStep (midrangeFade, midrangeActive, second, secondWet, lastSample);
    }

    if (programActive)
    {
        const Value firstWet = programWet (first);
        const Value secondWet = programWet (second);
        first = sectionStep (programFade, programActive, first, firstWet, lastSample);
        sectionStep (programFade, programActive, second, secondWet, lastSample);
    }

    if (saturationActive)
        first = sectionStep (saturationFade, saturationActive, first, saturate<Value, 4> (first, up4x, down4x), lastSample);

    return first;
}

template <typename Value>
Value TarvikPtc::midrangeWet (Value dry) noexcept
{
    return meqHigh.process (meqMid.process (meqLow.process (midrangeInputFactor * dry)));
}

template <typename Value>
Value TarvikPtc::programWet (Value dry) noexcept
{
    return eqp.process (programInputFactor * dry);
}

// Zero-stuffing, interpolation, emphasis, curve, de-emphasis, high-pass, decimation; the output
// is the first sub-sample, the others only move the filters on. Each filter takes all sub-samples
// in turn before the next one (the same result as sub-sample by sub-sample), so the processor can
// overlap the filters' recursions.
template <typename Value, std::size_t Factor, typename Interpolator, typename Decimator>
Value TarvikPtc::saturate (Value dry, Interpolator& up, Decimator& down) noexcept
{
    std::array<Value, Factor> s;
    up.run (static_cast<double> (Factor) * dry, s);
    lowEmphasis.emphasis (s);
    highEmphasis.emphasis (s);

    for (auto& v : s)
        v = valveCurve (v);

    lowEmphasis.deEmphasis (s);
    highEmphasis.deEmphasis (s);
    highPass.process (s);
    return down.run (s);
}

// Each section over a whole run before the next: every filter still sees its samples in order, and
// a fade changes a section's activity only on the block's last sample, so this is the frame-by-frame
// order regrouped.
template <typename Value>
void TarvikPtc::processRuns (float* const* channels, int numSamples) noexcept
{
    // Every section off: the interpolator alone, straight on the buffers.
    if (oversampled && ! midrangeActive && ! programActive && ! saturationActive)
        return interpolator.processAlone (channels[0], std::is_same_v<Value, Lanes> ? channels[1] : nullptr, numSamples, *kernels);

    std::array<Value, runLength> first, second;

    for (int start = 0; start < numSamples; start += runLength)
    {
        const int numFrames = std::min (runLength, numSamples - start);
        const bool lastRun = start + numFrames == numSamples;

        readRun (channels, start, numFrames, oversampled, first.data());

        if (oversampled)
            interpolator.processFrames (first.data(), second.data(), numFrames, *kernels);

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

        if (saturationActive)
            runSaturation (first.data(), numFrames, lastRun);

        writeRun (channels, start, numFrames, first.data());
    }
}

// Both EQ sections on, no fade and no glide: one kernel loop for both.
bool TarvikPtc::bothEqualisersRest() const noexcept
{
    return midrangeActive && programActive && ! midrangeFade.ramping && ! programFade.ramping && ! meqLow.isGliding()
           && ! meqMid.isGliding() && ! meqHigh.isGliding() && ! eqp.isGliding();
}

vector::EqualiserRun TarvikPtc::equaliserRun() noexcept
{
    vector::EqualiserRun run;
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
    kernels->equalisers (equaliserRun(), reinterpret_cast<double*> (first), reinterpret_cast<double*> (second), numFrames);
}

// Mono runs channel 0 beside silence, and channel 1's history stays as it was.
void TarvikPtc::runEqualisers (double* first, double* second, int numFrames) noexcept
{
    std::array<Lanes, runLength> firstPairs, secondPairs;

    for (int i = 0; i < numFrames; ++i)
    {
        firstPairs[static_cast<std::size_t> (i)] = Lanes::of (first[i], 0.0);
        secondPairs[static_cast<std::size_t> (i)] = Lanes::of (oversampled ? second[i] : 0.0, 0.0);
    }

    const auto lowHistory = meqLow.history, midHistory = meqMid.history, highHistory = meqHigh.history;
    const auto programHistory = eqp.history;
    runEqualisers (firstPairs.data(), secondPairs.data(), numFrames);

    for (int i = 0; i < numFrames; ++i)
        first[i] = firstPairs[static_cast<std::size_t> (i)].left();

    const auto keepChannel1 = [] (auto& history, const auto& before) {
        for (std::size_t k = 0; k < history.size(); ++k)
            history[k].right = before[k].right;
    };

    keepChannel1 (meqLow.history, lowHistory);
    keepChannel1 (meqMid.history, midHistory);
    keepChannel1 (meqHigh.history, highHistory);
    keepChannel1 (eqp.history, programHistory);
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
            sectionStep (programFade, programActive, second[i], secondWet, lastSample);
        }
        else
        {
            first[i] = sectionStep (programFade, programActive, first[i], firstWet, lastSample);
        }
    }
}

namespace
{
// The kernels take both channels as left/right pairs, which stereo frames already are; mono runs
// channel 0 beside silence.
const double* asPairs (const Lanes* frames, double*, int) noexcept
{
    return reinterpret_cast<const double*> (frames);
}

const double* asPairs (const double* frames, double* pairs, int numFrames) noexcept
{
    for (int i = 0; i < numFrames; ++i)
    {
        pairs[2 * i] = frames[i];
        pairs[2 * i + 1] = 0.0;
    }

    return pairs;
}

Lanes fromPair (const double* pair, Lanes) noexcept { return Lanes::of (pair[0], pair[1]); }
double fromPair (const double* pair, double) noexcept { return pair[0]; }
} // namespace

template <typename Value>
void TarvikPtc::runSaturation (Value* frames, int numFrames, bool lastRun) noexcept
{
    refreshBlockForms();

    vector::SaturationStage stage;
    const bool fourTimes = oversampled;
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
    const std::size_t factor = oversampled ? 4 : 2;
    const double* coefficients[] = { lowEmphasis.emphasisCoefficients.data(), highEmphasis.emphasisCoefficients.data(),
                                     lowEmphasis.deEmphasisCoefficients.data(), highEmphasis.deEmphasisCoefficients.data() };

    for (std::size_t i = 0; i < std::size (shelfBlocks); ++i)
        if (! blockform::madeFrom (shelfBlocks[i], coefficients[i], factor))
            shelfBlocks[i] = blockform::biquadOf (coefficients[i], factor);

    if (! blockform::madeFrom (highPassBlock, highPass.g, highPass.G, factor))
        highPassBlock = blockform::highPassOf (highPass.g, highPass.G, factor);
}

template <typename Value>
Value TarvikPtc::sectionStep (SectionFade& fade, bool& active, Value dry, Value wet, bool lastSample) noexcept
{
    if (! fade.ramping)
        return wet;

    fade.advance (lastSample, active);
    return fade.blend (dry, wet);
}
} // namespace osk
