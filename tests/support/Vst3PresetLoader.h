// A VST3 preset file's state into a hosted VST3, as a host's preset browser loads it (JUCE's VST3
// extension). For the tests that host the plug-in through JUCE; header only.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace osk::test
{
inline bool loadVstPreset (juce::AudioPluginInstance& instance, const juce::MemoryBlock& file)
{
    struct Loader : juce::ExtensionsVisitor
    {
        explicit Loader (const juce::MemoryBlock& bytes) : preset (bytes) {}
        void visitVST3Client (const VST3Client& client) override { loaded = client.setPreset (preset); }

        const juce::MemoryBlock& preset;
        bool loaded = false;
    } loader (file);

    instance.getExtensions (loader);
    return loader.loaded;
}
} // namespace osk::test
