// Renders audio files through the processor the plug-ins run: the file's own rate and channel count,
// host-like blocks, a temporary file renamed into place when complete.
#pragma once

#include "cli/Settings.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace osk::cli
{
enum class SampleFormat
{
    float32,
    int24,
    int16 // with TPDF dither
};

struct RenderOptions
{
    Settings settings;
    int blockSize = 512;
    SampleFormat format = SampleFormat::float32;
};

struct RenderJob
{
    juce::File input;
    juce::File output;
};

struct RenderResult
{
    bool ok = false;
    std::string message;      // the error, when not ok
    std::string warning;      // for example a preset of a newer version
    juce::int64 clippedSamples = 0;
    juce::int64 frames = 0;
};

// WAV, AIFF and FLAC.
juce::AudioFormatManager& audioFormats();

// Frames in a readable audio file, or -1.
juce::int64 lengthOf (const juce::File& input);

// The whole of a readable audio file; false when it cannot be read.
bool readAudioFile (const juce::File& file, juce::AudioBuffer<float>& buffer);

// One file. `framesDone` grows as blocks are written, for a progress display.
RenderResult renderFile (const RenderJob& job, const RenderOptions& options, std::atomic<juce::int64>& framesDone);

// Several files, up to `threads` at once, one processor each.
std::vector<RenderResult> renderFiles (const std::vector<RenderJob>& jobs, const RenderOptions& options, int threads,
                                       std::atomic<juce::int64>& framesDone);

// Writes a buffer as a WAV file in the given format (used by the demo and the tests).
bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate, SampleFormat format);
} // namespace osk::cli
