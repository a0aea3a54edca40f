// The demonstration: a short synthesised stereo programme rendered through an audible setting.
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace osk::cli
{
// Drums, bass and a chord from simple oscillators and noise.
juce::AudioBuffer<float> synthesiseProgramme (double sampleRate, double seconds);

// The demonstration setting, as --set arguments.
const char* const* demoSettings() noexcept;
} // namespace osk::cli
