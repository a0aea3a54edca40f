// The processor: parameter storage, host programs and the block path around the chain.
#include "OSK_QX3AudioProcessor.h"

#include "HostParameter.h"
#include "DocumentInput.h"
#include "FactoryPresets.h"
#include "PatchDocument.h"
#include "ProductIdentity.h"
#include "dsp/RampedGain.h"
#include "dsp/RateLengths.h"

#include <algorithm>
#include <limits>
#include <cmath>

namespace osk
{
namespace
{
constexpr float qualityFadeSeconds = 0.01f; // each way

// The result is a factor for the samples: -1 turns the signal over, 1 leaves it.
float polarityFor (float phaseOnValue) noexcept
{
    return isSwitchOn (phaseOnValue) ? -1.0f : 1.0f;
}
} // namespace

OSK_QX3AudioProcessor::OSK_QX3AudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    // The bank reaches the host through these two callbacks. They hold this processor's address,
    // so the bank must not call them after the processor is gone.
    bank.reportToHost = [this] (int index, float value) { setParameterNotifyingHost (index, value); };
    bank.refreshHostDisplay = [this] { updateHostDisplay(); };

    // Until the host prepares: everything at rest at the defaults, with the lengths of 44100 Hz.
    setRampLengths (44100.0f);
    inputGainRamp.restAt (levelGain (parameterDefault (inputVolIndex)));
    autoLevelRamp.restAt (1.0f);
    outputGainRamp.restAt (levelGain (parameterDefault (outputVolIndex)));
    polarityRamp.restAt (polarityFor (parameterDefault (phaseOnIndex)));
    qualityFade.restAt (1.0f);

    // Parameters are added in table order, so a parameter's index is also its place in
    // getParameters(), which the notifying and gesture methods below rely on.
    for (int index = 0; index < numParameters; ++index)
        addParameter (std::make_unique<HostParameter> (*this, index).release()); // JUCE takes ownership
}

OSK_QX3AudioProcessor::~OSK_QX3AudioProcessor() = default;

const juce::String OSK_QX3AudioProcessor::getName() const
{
    return identity::productName;
}

//==============================================================================
// Preparation and the block path

void OSK_QX3AudioProcessor::prepareToPlay (double sampleRate, int)
{
    // The rate and the ramp lengths come first: applyAllValues then resets the chain and rests
    // every ramp, so playback starts on the current values without a glide.
    const auto rate = static_cast<float> (sampleRate);
    chain.setSampleRate (rate);
    setRampLengths (rate);
    feed.prepare();
    applyAllValues();
}

// Clears what the chain remembers and drops glides in progress; the sample rate and the ramp
// lengths stay.
void OSK_QX3AudioProcessor::reset()
{
    applyAllValues();
}

// Every ramp is finished after its length changes, so none goes on with steps worked out for the
// old length. The callers then rest the ramps on real values.
void OSK_QX3AudioProcessor::setRampLengths (float sampleRate)
{
    const auto& band = lengthsForRate (sampleRate);
    inputGainRamp.length = band.gainRamp;
    autoLevelRamp.length = band.gainRamp;
    outputGainRamp.length = band.gainRamp;
    polarityRamp.length = band.polarityRamp();

    // 441 samples at 44100 Hz; the lower limit keeps the length from reaching zero.
    qualityFade.length = std::max (1, static_cast<int> (sampleRate * qualityFadeSeconds));

    for (auto* ramp : { &inputGainRamp, &autoLevelRamp, &outputGainRamp, &polarityRamp, &qualityFade })
        ramp->finish();
}

// The order matters: the quality is chosen, the chain is reset, and only then does the feed write
// its values, since applyAll expects a chain that has just been reset.
void OSK_QX3AudioProcessor::applyAllValues()
{
    const auto inputGain = levelGain (getCurrentValue (inputVolIndex));
    inputGainRamp.restAt (inputGain);
    // With auto level on, this ramp rests on the input gain itself. applyOutputGains divides by
    // it, so the compensation is complete from the first sample.
    autoLevelRamp.restAt (isSwitchOn (getCurrentValue (saturationAutoLevelOnIndex)) ? inputGain : 1.0f);
    // Recorded here so that followQuality does not take the present mode for a change at the next
    // block.
    renderingOffline = isNonRealtime();
    chain.setQuality (wantedQuality());
    chain.reset();
    feed.applyAll (chain, bank.getCurrentValues());
    outputGainRamp.restAt (levelGain (getCurrentValue (outputVolIndex)));
    polarityRamp.restAt (polarityFor (getCurrentValue (phaseOnIndex)));
    qualityFade.restAt (1.0f);
}

// The offline setting only ever raises the quality to high; in real time, or with the setting off,
// the chosen quality counts.
Quality OSK_QX3AudioProcessor::wantedQuality() const noexcept
{
    return bank.highWhenOffline.load (std::memory_order_relaxed) && isNonRealtime() ? Quality::high : bank.quality.load (std::memory_order_relaxed);
}

// The new plan's filters start from silence, as a section switched on does: the output fades out
// on the old plan, the plan changes between blocks in the silence, and the output fades back in.
// A host that starts or stops rendering offline starts a render (or playback after it): the plan
// changes at once, so a render's first samples are never faded.
void OSK_QX3AudioProcessor::followQuality()
{
    // A change of mode that leaves the wanted quality as it is only updates the record and goes on
    // to the fade logic below. One that changes it also ends any fade in progress, by resting the
    // gain at 1.
    if (const bool offline = isNonRealtime(); offline != renderingOffline)
    {
        renderingOffline = offline;

        if (wantedQuality() != chain.quality())
        {
            chain.setQuality (wantedQuality());
            chain.reset();
            feed.applyAll (chain, bank.getCurrentValues());
            qualityFade.restAt (1.0f);
            return;
        }
    }

    // The output has reached silence, so the plan can change here, before this block runs through
    // the chain. The wanted quality is read again: if it was changed once more during the
    // fade-out, the newest choice is taken.
    if (qualityFade.target <= 0.0f && qualityFade.isFinished())
    {
        chain.setQuality (wantedQuality());
        chain.reset();
        feed.applyAll (chain, bank.getCurrentValues());
        qualityFade.setTarget (1.0f);
        return;
    }

    // Only starts the fade-out; the old plan keeps running. At 44100 Hz with blocks of 512
    // samples, the fade ends after 441 samples, the rest of the block is silent, and the next
    // block makes the change.
    if (qualityFade.target > 0.0f && wantedQuality() != chain.quality())
        qualityFade.setTarget (0.0f);
}

void OSK_QX3AudioProcessor::applyQualityFade (const ChannelPointers& channels, int numSamples)
{
    // At rest on 1 the gain would change nothing, so the pass over the samples is saved.
    if (qualityFade.isFinished() && qualityFade.current == qualityFade.target && qualityFade.target > 0.0f)
        return;

    applyRampedGain (channels.first, channels.ownSecond(), numSamples, { &qualityFade }, [this] { return qualityFade.current; });

    // The summed steps stop a rounding error short: a finished fade rests exactly on its target.
    if (qualityFade.isFinished())
        qualityFade.restAt (qualityFade.target);
}

// With no channels the first pointer stays null, and processBlock returns on that. A one-channel
// buffer counts as mono both ways, whatever the buses say, so channel 1 is never asked for where
// it does not exist.
OSK_QX3AudioProcessor::ChannelPointers OSK_QX3AudioProcessor::channelPointers (juce::AudioBuffer<float>& buffer) const
{
    ChannelPointers channels;

    if (buffer.getNumChannels() < 1)
        return channels;

    channels.first = buffer.getWritePointer (0);
    const bool hasSecond = buffer.getNumChannels() > 1;
    channels.stereoIn = hasSecond && getTotalNumInputChannels() > 1;
    channels.stereoOut = hasSecond && getTotalNumOutputChannels() > 1;

    // Also set for mono in and stereo out, where the second channel holds no input but receives
    // the copy at the end of processBlock.
    if (channels.stereoIn || channels.stereoOut)
        channels.second = buffer.getWritePointer (1);

    return channels;
}

void OSK_QX3AudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const int numSamples = buffer.getNumSamples();
    const auto channels = channelPointers (buffer);

    // An empty block returns before any ramp or feed step, so it uses up no part of a glide.
    if (channels.first == nullptr || numSamples < 1)
        return;

    // The parameter works as a power switch: on means processing, off passes the audio. While it
    // is off the chain does not run and the ramps do not move, so both go on from where they
    // stopped.
    if (! isSwitchOn (getCurrentValue (bypassIndex)))
    {
        passUnprocessed (buffer);
        return;
    }

    // Subnormal numbers are flushed to zero for the block, so no filter tail can slow it down.
    const juce::ScopedNoDenormals noDenormals;
    // Read once for the whole block and given to both gain stages, so the input gain and its
    // compensation head for the same value even if the parameter moves meanwhile.
    const float inputGain = levelGain (getCurrentValue (inputVolIndex));
    // Comes before the feed and the chain because it may reset the chain and write all its values
    // anew; the whole block then runs on one plan.
    followQuality();
    applyInputGain (channels, numSamples, inputGain);
    feed.feedBlock (chain, bank.getCurrentValues());
    runChain (channels, numSamples);
    applyOutputGains (channels, numSamples, inputGain);
    applyQualityFade (channels, numSamples);

    // Mono in, stereo out: the chain ran on the first channel alone. The copy comes last so that
    // the second channel carries the output gains and the quality fade too.
    if (! channels.stereoIn && channels.stereoOut)
        std::copy (channels.first, channels.first + numSamples, channels.second);
}

void OSK_QX3AudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // The host's own bypass passes audio exactly like the power switch.
    passUnprocessed (buffer);
}

// JUCE hands over input and output in one buffer, so with equal channel counts the audio is
// already in place. Only mono in with stereo out needs work: the other channels are filled from
// the first.
void OSK_QX3AudioProcessor::passUnprocessed (juce::AudioBuffer<float>& buffer) const
{
    if (getTotalNumInputChannels() != 1 || getTotalNumOutputChannels() < 2)
        return;

    for (int channel = 1; channel < buffer.getNumChannels(); ++channel)
        buffer.copyFrom (channel, 0, buffer, 0, 0, buffer.getNumSamples());
}

// A non-finite sample would live on in every recursive filter's history, and a huge one could
// overflow the float output: the former becomes silence, the latter is held at +-1e6 (+120 dBFS).
// Then the gain. Written without a branch so the loop runs in vectors.
void OSK_QX3AudioProcessor::sanitiseInput (const ChannelPointers& channels, int numSamples, float gain) noexcept
{
    constexpr float largestSample = 1.0e6f;

    for (float* samples : { channels.first, channels.ownSecond() })
    {
        if (samples == nullptr)
            continue;

        for (int i = 0; i < numSamples; ++i)
        {
            const float sample = samples[i];
            const float magnitude = std::abs (sample);
            // The comparison is false for NaN and for infinity, which gives 0; a finite sample
            // gives 1e6 with its own sign. The next line uses this only above the limit: 0.5 stays
            // 0.5, -3e7 becomes -1e6, and NaN, failing that comparison as well, becomes 0.
            const float held = magnitude <= std::numeric_limits<float>::max() ? std::copysign (largestSample, sample) : 0.0f;
            samples[i] = (magnitude <= largestSample ? sample : held) * gain;
        }
    }
}

// The input check and, while the input gain rests, the gain in the same pass (a finite sample
// times 1 is itself).
void OSK_QX3AudioProcessor::applyInputGain (const ChannelPointers& channels, int numSamples, float inputGain)
{
    // A new value starts a glide from the present gain; an unchanged one leaves the ramp alone, so
    // a steady setting takes the single-pass route.
    inputGainRamp.setTargetIfChanged (inputGain);

    if (inputGainRamp.isFinished())
        return sanitiseInput (channels, numSamples, inputGainRamp.current);

    // The check runs first with gain 1, because no gain would remove a NaN; the moving gain then
    // needs a second pass.
    sanitiseInput (channels, numSamples, 1.0f);
    applyRampedGain (channels.first, channels.ownSecond(), numSamples, { &inputGainRamp },
                     [this] { return inputGainRamp.current; });
}

// The input decides, not the output: mono in with stereo out costs one channel of processing.
void OSK_QX3AudioProcessor::runChain (const ChannelPointers& channels, int numSamples)
{
    if (channels.stereoIn)
        chain.processStereoBlock (channels.first, channels.second, numSamples);
    else
        chain.processMonoBlock (channels.first, numSamples);
}

// Level compensation, then polarity and output gain: one pass with both gains while every ramp rests.
void OSK_QX3AudioProcessor::applyOutputGains (const ChannelPointers& channels, int numSamples, float inputGain)
{
    // The ramp follows the input gain, and its reciprocal is taken at each step. It has the same
    // length as the input ramp, so when only the input gain moves the two cancel along the glide
    // too: an input gain of 2 ends at a compensation of 0.5.
    autoLevelRamp.setTargetIfChanged (isSwitchOn (getCurrentValue (saturationAutoLevelOnIndex)) ? inputGain : 1.0f);
    polarityRamp.setTargetIfChanged (polarityFor (getCurrentValue (phaseOnIndex)));
    outputGainRamp.setTargetIfChanged (levelGain (getCurrentValue (outputVolIndex)));

    const auto levelCompensation = [this] { return 1.0f / autoLevelRamp.current; };
    const auto polarityAndOutput = [this] {
        // Summed steps can end slightly past -1 or 1, and the limit keeps polarity from adding
        // gain. A change of polarity glides through 0, so the signal dips to silence and returns
        // inverted instead of jumping.
        polarityRamp.current = std::clamp (polarityRamp.current, -1.0f, 1.0f);
        return polarityRamp.current * outputGainRamp.current;
    };

    // A single moving ramp sends the block to the two passes below; here all the factors are
    // constant.
    if (autoLevelRamp.isFinished() && polarityRamp.isFinished() && outputGainRamp.isFinished())
    {
        const float first = levelCompensation(), second = polarityAndOutput();

        // The factors are applied in the order of the two ramped passes, compensation first.
        for (float* samples : { channels.first, channels.ownSecond() })
            if (samples != nullptr)
                for (int i = 0; i < numSamples; ++i)
                    samples[i] = samples[i] * first * second;

        return;
    }

    applyRampedGain (channels.first, channels.ownSecond(), numSamples, { &autoLevelRamp }, levelCompensation);
    // Both ramps are handed to one pass because its gain is their product, so they have to move
    // together.
    applyRampedGain (channels.first, channels.ownSecond(), numSamples, { &outputGainRamp, &polarityRamp }, polarityAndOutput);
}

// Accepts stereo to stereo, mono to stereo and mono to mono. Stereo to mono is refused: nothing in
// the block path mixes two channels into one.
bool OSK_QX3AudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const int inputs = layouts.getMainInputChannels();
    const int outputs = layouts.getMainOutputChannels();
    return (inputs == 2 && outputs == 2) || (inputs == 1 && outputs == 2) || (inputs == 1 && outputs == 1);
}

// Without an editor factory there is no window, and the caller gets null.
juce::AudioProcessorEditor* OSK_QX3AudioProcessor::createEditor()
{
    return editorFactory != nullptr ? editorFactory (*this) : nullptr;
}

//==============================================================================
// Parameters

const juce::String OSK_QX3AudioProcessor::getParameterName (int index)
{
    return parameterIdentifier (index);
}

float OSK_QX3AudioProcessor::getParameter (int index)
{
    return bank.getParameter (index);
}

void OSK_QX3AudioProcessor::setParameter (int index, float value)
{
    bank.setParameter (index, value);
}

const juce::String OSK_QX3AudioProcessor::getParameterText (int index)
{
    return parameterValueText (index, getCurrentValue (index));
}

float OSK_QX3AudioProcessor::getParameterDefaultValue (int index)
{
    return parameterDefault (index);
}

// Goes through the JUCE parameter, so that the host hears of the change; setParameter writes to
// the bank directly. JUCE's array gives null for an index out of range, and the call then does
// nothing. The bank's reportToHost ends here as well.
void OSK_QX3AudioProcessor::setParameterNotifyingHost (int index, float value)
{
    if (auto* parameter = getParameters()[index])
        parameter->setValueNotifyingHost (value);
}

// Each call needs a matching endParameterGesture; hosts use the pair to tell where a user's
// movement of a control begins and ends.
void OSK_QX3AudioProcessor::beginParameterGesture (int index)
{
    if (auto* parameter = getParameters()[index])
        parameter->beginChangeGesture();
}

void OSK_QX3AudioProcessor::endParameterGesture (int index)
{
    if (auto* parameter = getParameters()[index])
        parameter->endChangeGesture();
}

const juce::String OSK_QX3AudioProcessor::getInputChannelName (int index) const
{
    // Channels are named by number from one: index 0 is "1".
    return juce::String (index + 1);
}

const juce::String OSK_QX3AudioProcessor::getOutputChannelName (int index) const
{
    return juce::String (index + 1);
}

bool OSK_QX3AudioProcessor::isInputChannelStereoPair (int) const
{
    return true;
}

bool OSK_QX3AudioProcessor::isOutputChannelStereoPair (int) const
{
    return true;
}

//==============================================================================
// Programs

int OSK_QX3AudioProcessor::getNumPrograms()
{
    return numPrograms;
}

int OSK_QX3AudioProcessor::getCurrentProgram()
{
    return bank.getCurrentProgram();
}

void OSK_QX3AudioProcessor::setCurrentProgram (int index)
{
    bank.setCurrentProgram (index);
}

const juce::String OSK_QX3AudioProcessor::getProgramName (int index)
{
    return bank.getProgramName (index);
}

// A host's request to rename a program is ignored.
void OSK_QX3AudioProcessor::changeProgramName (int, const juce::String&) {}

//==============================================================================
// State

void OSK_QX3AudioProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    // Writes JUCE's binary XML form, the one documentFromStateBlock unwraps in
    // setStateInformation.
    copyXmlToBinary (*patch::createPatch (bank, false), destination);
}

// JUCE's state block, unwrapped by our own reader: its text is checked before JUCE's parser sees it.
void OSK_QX3AudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // A refused block gives null, and the bank then keeps its present state. After a load the
    // pointer is empty again, since the document is moved out of it.
    pendingStateXml = patch::documentFromStateBlock (data, sizeInBytes);

    if (pendingStateXml != nullptr)
        patch::loadPatch (bank, std::move (pendingStateXml), false);
}

bool OSK_QX3AudioProcessor::loadFactoryPreset (const juce::String& presetPath)
{
    const auto* preset = FactoryPresets::find (presetPath);

    // The lookup comes first, as the document needs a preset to read. An unknown path or a
    // document that is no patch returns here, before the preset name and the two flags are
    // touched.
    if (preset == nullptr || loadPatch (FactoryPresets::document (*preset), true) == patch::notAPatch)
        return false;

    setCurrentPresetName (presetPath);
    // Set after the values and the name are in place, so a reader that sees a flag finds the new
    // preset behind it.
    presetChanged.store (true);
    parametersChanged.store (true);
    return true;
}

void OSK_QX3AudioProcessor::getCurrentProgramStateInformation (juce::MemoryBlock& destination)
{
    copyXmlToBinary (*patch::createProgramPatch (bank), destination);
}

void OSK_QX3AudioProcessor::setCurrentProgramStateInformation (const void* data, int sizeInBytes)
{
    // The same check and the same handling of a refused block as in setStateInformation, with the
    // document going to the loader for a program patch.
    pendingStateXml = patch::documentFromStateBlock (data, sizeInBytes);

    if (pendingStateXml != nullptr)
        patch::loadProgramPatch (bank, std::move (pendingStateXml));
}
} // namespace osk
