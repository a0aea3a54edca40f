// The object a host creates per instance: parameter values, program storage and the block path
// (power switch, input gain, chain, level compensation, polarity and output gain).
#pragma once

#include "ChainFeed.h"
#include "dsp/LinearRamp.h"
#include "Parameters.h"
#include "PatchDocument.h"
#include "ProgramBank.h"
#include "dsp/TarvikPtc.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>

namespace osk
{
class OSK_QX3AudioProcessor : public juce::AudioProcessor
{
public:
    static constexpr int numPrograms = ProgramBank::numPrograms;

    OSK_QX3AudioProcessor();
    ~OSK_QX3AudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}

    // Between blocks, never beside one: starts afresh at the current values, every value at once
    // and each section fully on or off, as a preparation does. VST3 hosts call it when processing
    // stops; the LV2 wrapper on the audio thread before the first block after activation.
    void reset() override;

    // Audio thread.
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    bool silenceInProducesSilenceOut() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }

    // Message thread. The editor lives in its own library, linked by the plug-in formats only: they
    // give each processor the function that makes its editor (the command-line program gives none).
    using EditorFactory = juce::AudioProcessorEditor* (*) (OSK_QX3AudioProcessor&);
    void setEditorFactory (EditorFactory factory) noexcept { editorFactory = factory; }

    // The chain runs the widest realisation this processor can run; benchmarks and tests may ask
    // for a narrower one before playback starts. Message thread, never while audio runs.
    void selectRealisation (Realisation realisation) noexcept { chain.selectRealisation (realisation); }

    // The processing plan (not a parameter: the state and preset documents keep it), and whether an
    // offline render (the host's non-realtime flag) runs High whatever the plan. Any thread; a
    // change while audio runs fades the output out, changes the plan in the silence and fades back.
    void setQuality (Quality quality) noexcept { bank.quality.store (quality); }
    Quality getQuality() const noexcept { return bank.quality.load(); }
    void setHighWhenOffline (bool high) noexcept { bank.highWhenOffline.store (high); }
    bool getHighWhenOffline() const noexcept { return bank.highWhenOffline.load(); }

    // The plan the chain should run now, and the plan it runs (audio thread).
    Quality wantedQuality() const noexcept;
    Quality runningQuality() const noexcept { return chain.quality(); }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return editorFactory != nullptr; }

    // The processor's own index-based parameter operations, the one way in to the values by index:
    // hosts reach them through HostParameter, the editor, tools and tests call them here. Only JUCE's
    // base declarations are deprecated, so calls on this class need no warning switches. Any thread.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    const juce::String getParameterName (int index) override;
    float getParameter (int index) override;
    void setParameter (int index, float value) override;
    const juce::String getParameterText (int index) override;
    float getParameterDefaultValue (int index) override;
    const juce::String getInputChannelName (int index) const override;
    const juce::String getOutputChannelName (int index) const override;
    bool isInputChannelStereoPair (int index) const override;
    bool isOutputChannelStereoPair (int index) const override;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    // Host programs, message thread.
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    // Host state, message thread: the whole state and the current program as patch documents.
    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void getCurrentProgramStateInformation (juce::MemoryBlock& destination) override;
    void setCurrentProgramStateInformation (const void* data, int sizeInBytes) override;

    // The patch document and the slots, for the editor; message thread.
    std::unique_ptr<juce::XmlElement> createPatch (bool isPresetFile) const { return patch::createPatch (bank, isPresetFile); }
    std::unique_ptr<juce::XmlElement> createProgramPatch() const { return patch::createProgramPatch (bank); }
    int loadPatch (std::unique_ptr<juce::XmlElement> document, bool isPresetFile) { return patch::loadPatch (bank, std::move (document), isPresetFile); }
    bool loadProgramPatch (std::unique_ptr<juce::XmlElement> document) { return patch::loadProgramPatch (bank, std::move (document)); }
    bool differsFromPatch (std::unique_ptr<juce::XmlElement> document) const { return patch::differsFromPatch (bank, std::move (document)); }
    // A factory preset (by its stored path) into the active slot, named there as the preset menu
    // names it, the editor told; false for a path that names none, which changes nothing. For hosts
    // that load the library's presets.
    bool loadFactoryPreset (const juce::String& presetPath);
    juce::String getCurrentPresetName() const { return bank.getCurrentPresetName(); }
    void setCurrentPresetName (const juce::String& path) { bank.setCurrentPresetName (path); }
    juce::String getSlotPresetName (int slot) const { return bank.getSlotPresetName (slot); }
    void copySlot (int source, int destination) { bank.copySlot (source, destination); }
    void switchToSlot (int slot) { bank.switchToSlot (slot); }

    // Stores a value and reports it to the host, as the editor and the program switch do.
    void setParameterNotifyingHost (int index, float value);

    // A user's edit from the editor, as hosts record it: begin, the values, end. Message thread.
    void beginParameterGesture (int index);
    void endParameterGesture (int index);

    float getCurrentValue (int index) const noexcept { return bank.getCurrentValue (index); }
    ProgramRecord& getProgram (int index) noexcept { return bank.getProgram (index); }

    // Smoothing state, for inspection.
    const LinearRamp& getInputGainRamp() const noexcept { return inputGainRamp; }
    const LinearRamp& getAutoLevelRamp() const noexcept { return autoLevelRamp; }
    const LinearRamp& getOutputGainRamp() const noexcept { return outputGainRamp; }
    const LinearRamp& getPolarityRamp() const noexcept { return polarityRamp; }
    const TarvikPtc& getChain() const noexcept { return chain; }

private:
    // A state document between its reader and the bank, which takes it over and deletes it.
    std::unique_ptr<juce::XmlElement> pendingStateXml;

    // Declared before the flags below, which refer into it.
    ProgramBank bank;

public:
    // Polled and cleared by the editor's timer.
    std::atomic<bool>& presetChanged = bank.presetChanged;
    std::atomic<bool>& parametersChanged = bank.parametersChanged;
    std::atomic<bool>& slotChanged = bank.slotChanged;

private:
    struct ChannelPointers
    {
        float* first = nullptr;
        float* second = nullptr;
        bool stereoIn = false;
        bool stereoOut = false;

        // Channel 1 when it carries its own input, else null: the gains and the sanitiser skip a copy.
        float* ownSecond() const noexcept { return stereoIn ? second : nullptr; }
    };

    ChannelPointers channelPointers (juce::AudioBuffer<float>& buffer) const;
    void passUnprocessed (juce::AudioBuffer<float>& buffer) const;
    static void sanitiseInput (const ChannelPointers& channels, int numSamples, float gain) noexcept;
    void applyAllValues();
    void setRampLengths (float sampleRate);
    void applyInputGain (const ChannelPointers& channels, int numSamples, float inputGain);
    void runChain (const ChannelPointers& channels, int numSamples);
    void followQuality();
    void applyQualityFade (const ChannelPointers& channels, int numSamples);
    void applyOutputGains (const ChannelPointers& channels, int numSamples, float inputGain);

    EditorFactory editorFactory = nullptr;
    TarvikPtc chain;

    LinearRamp inputGainRamp;
    LinearRamp autoLevelRamp;
    ChainFeed feed;
    LinearRamp outputGainRamp;
    LinearRamp polarityRamp;
    LinearRamp qualityFade; // the output's gain while the plan changes
    bool renderingOffline = false; // the host's non-realtime flag as the audio thread last saw it

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OSK_QX3AudioProcessor)
};
} // namespace osk
