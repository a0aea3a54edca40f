// The VST3 preset file format (.vstpreset): a header naming the plug-in's processor class, the
// component state as the plug-in's getState writes it, and the list of chunks. Hosts read these
// from the VST3 preset folders, and JUCE's hosting loads them with setStateFromVSTPresetFile.
#pragma once

#include <juce_core/juce_core.h>

namespace osk::cli
{
// The VST3 processor's class ID as the format writes it: 32 hex digits. JUCE makes the ID of two
// constants of its own and the four-letter manufacturer and plug-in codes.
juce::String vst3ComponentClassId();

// A preset file holding `componentState`.
juce::MemoryBlock vstPresetFile (const juce::MemoryBlock& componentState);
} // namespace osk::cli
