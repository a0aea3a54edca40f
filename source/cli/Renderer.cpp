// File rendering.
#include "cli/Renderer.h"

#include <algorithm>
#include <random>
#include <thread>

namespace osk::cli
{
namespace
{
// Streams audio files through a processor into WAV files, and also reads or writes whole buffers.
// For each job a reader supplies chunks, the processor changes them in place block by block,
// integer formats get their clip count and dither, and the writer appends the result to a
// temporary file. The writer must be closed before that file is moved over the target. Several
// jobs run on threads that share only the job counter, the progress count and the format manager;
// each job has its own processor, reader and writer.
int bitsOf (SampleFormat format)
{
    return format == SampleFormat::float32 ? 32 : format == SampleFormat::int24 ? 24 : 16;
}

// Gives null when the file cannot be opened or the format refuses the rate, channels or depth. In
// the second case the stream is still owned here and is freed on return.
std::unique_ptr<juce::AudioFormatWriter> createWavWriter (const juce::File& file, double rate, int channels, SampleFormat format)
{
    auto stream = std::make_unique<juce::FileOutputStream> (file);

    if (! stream->openedOk())
        return nullptr;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), rate, static_cast<unsigned int> (channels), bitsOf (format), {}, 0));

    if (writer != nullptr)
        stream.release(); // the writer owns the stream now

    return writer;
}

// Integer formats: counts samples beyond full scale (the writer clips them) and, for 16 bit, adds
// triangular dither of one least significant bit.
juce::int64 prepareForInteger (juce::AudioBuffer<float>& buffer, int numSamples, SampleFormat format, std::mt19937& random)
{
    // Floating-point files hold values beyond full scale, so nothing is clipped or counted.
    if (format == SampleFormat::float32)
        return 0;

    juce::int64 clipped = 0;
    std::uniform_real_distribution<float> half { -0.5f, 0.5f };
    constexpr float leastSignificantBit = 1.0f / 32768.0f;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);

        for (int i = 0; i < numSamples; ++i)
        {
            // Each draw lies within half a step, so their sum stays within one step, about
            // 0.00003. It is added before the test below, so a sample just under full scale can be
            // counted because of its dither.
            if (format == SampleFormat::int16)
                samples[i] += (half (random) + half (random)) * leastSignificantBit;

            if (std::abs (samples[i]) > 1.0f)
                ++clipped;
        }
    }

    return clipped;
}

// Links are resolved only when both files exist; an output that does not exist yet cannot be a
// link to the input.
bool sameFile (const juce::File& a, const juce::File& b)
{
    return a == b || (a.exists() && b.exists() && a.getLinkedTarget() == b.getLinkedTarget());
}
} // namespace

juce::AudioFormatManager& audioFormats()
{
    // Registered once, before any worker thread reads from it.
    static juce::AudioFormatManager manager;
    // The language runs a static initialiser once even when threads arrive together, so the
    // formats are never registered twice.
    static const bool registered = [] {
        manager.registerBasicFormats();
        return true;
    }();
    juce::ignoreUnused (registered);
    return manager;
}

juce::int64 lengthOf (const juce::File& input)
{
    std::unique_ptr<juce::AudioFormatReader> reader (audioFormats().createReaderFor (input));
    return reader != nullptr ? reader->lengthInSamples : -1;
}

// Resizes the caller's buffer to the file's channels and length. The length is narrowed to int, so
// this suits short files; renderFile works in chunks instead.
bool readAudioFile (const juce::File& file, juce::AudioBuffer<float>& buffer)
{
    std::unique_ptr<juce::AudioFormatReader> reader (audioFormats().createReaderFor (file));

    if (reader == nullptr)
        return false;

    buffer.setSize (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
    return reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
}

RenderResult renderFile (const RenderJob& job, const RenderOptions& options, std::atomic<juce::int64>& framesDone)
{
    RenderResult result;

    // Checked before anything is opened, because the final move would replace the source.
    if (sameFile (job.input, job.output))
    {
        result.message = job.input.getFileName().toStdString() + ": the output would overwrite the input";
        return result;
    }

    std::unique_ptr<juce::AudioFormatReader> reader (audioFormats().createReaderFor (job.input));

    if (reader == nullptr)
    {
        result.message = job.input.getFullPathName().toStdString() + ": not a readable WAV, AIFF or FLAC file";
        return result;
    }

    const auto channels = static_cast<int> (reader->numChannels);

    if (channels < 1 || channels > 2)
    {
        result.message = job.input.getFileName().toStdString() + ": " + std::to_string (channels) + " channels; only mono and stereo are rendered";
        return result;
    }

    OSK_QX3AudioProcessor processor;
    std::string error;

    // A warning is stored in the result even when the render goes on to succeed.
    if (! applySettings (processor, options.settings, error, result.warning))
    {
        result.message = error;
        return result;
    }

    const double rate = reader->sampleRate;
    processor.setPlayConfigDetails (channels, channels, rate, options.blockSize);
    processor.prepareToPlay (rate, options.blockSize);

    // Another worker may be creating the same folder at this moment: what counts is that it exists.
    const auto folder = job.output.getParentDirectory();

    if (! folder.createDirectory().wasOk() && ! folder.isDirectory())
    {
        result.message = "cannot create the folder of " + job.output.getFullPathName().toStdString();
        return result;
    }

    // Written next to the target and renamed when complete: an interrupted run leaves no partial file.
    juce::TemporaryFile temporary (job.output, juce::TemporaryFile::useHiddenFile);
    // Declared after the temporary file and so destroyed before it: on an early return the writer
    // closes first, then the temporary file is deleted.
    auto writer = createWavWriter (temporary.getFile(), rate, channels, options.format);

    if (writer == nullptr)
    {
        result.message = "cannot write " + job.output.getFullPathName().toStdString();
        return result;
    }

    // Files are read and written in large chunks; the processor sees host-sized blocks within them.
    constexpr int chunkFrames = 4096;
    // Blocks never cross a chunk boundary. With 512-frame blocks, a 10000-frame file gives chunks
    // of 4096, 4096 and 1808 frames, the last split into three blocks of 512 and one of 272. A
    // block size above 4096 still yields blocks of at most 4096.
    juce::AudioBuffer<float> chunk (channels, chunkFrames);
    juce::MidiBuffer midi;
    // The fixed seed makes the dither repeatable: the same input and settings draw the same noise
    // on every run, whichever thread does the work.
    std::mt19937 random { 1 };

    for (juce::int64 position = 0; position < reader->lengthInSamples; position += chunkFrames)
    {
        const auto count = static_cast<int> (std::min<juce::int64> (chunkFrames, reader->lengthInSamples - position));

        if (! reader->read (&chunk, 0, count, position, true, true))
        {
            result.message = job.input.getFileName().toStdString() + ": read error";
            return result;
        }

        // The block size must be positive, or this loop would not advance.
        for (int start = 0; start < count; start += options.blockSize)
        {
            // The block refers to the chunk's own memory, so the processed samples land in the
            // chunk without a copy.
            juce::AudioBuffer<float> block (chunk.getArrayOfWritePointers(), channels, start, std::min (options.blockSize, count - start));
            processor.processBlock (block, midi);
        }

        result.clippedSamples += prepareForInteger (chunk, count, options.format, random);

        if (! writer->writeFromAudioSampleBuffer (chunk, 0, count))
        {
            result.message = "cannot write " + job.output.getFullPathName().toStdString();
            return result;
        }

        // The shared count serves all running jobs and keeps the frames of a job that later fails;
        // result.frames belongs to this file alone.
        framesDone += count;
        result.frames += count;
    }

    writer.reset(); // flushes and closes the file

    if (! temporary.overwriteTargetFileWithTemporary())
    {
        result.message = "cannot move the rendered file into place: " + job.output.getFullPathName().toStdString();
        return result;
    }

    result.ok = true;
    return result;
}

// Each thread takes the next job index from a shared counter until none are left, so a long file
// does not hold up the others. A failed job only marks its own result, and the results keep the
// order of the jobs.
std::vector<RenderResult> renderFiles (const std::vector<RenderJob>& jobs, const RenderOptions& options, int threads,
                                       std::atomic<juce::int64>& framesDone)
{
    // Sized up front: each thread writes only the slots of the jobs it took, so no lock is needed
    // and the vector never moves.
    std::vector<RenderResult> results (jobs.size());
    std::atomic<std::size_t> next { 0 };

    const auto work = [&] {
        for (auto job = next++; job < jobs.size(); job = next++)
            results[job] = renderFile (jobs[job], options, framesDone);
    };

    // Between one thread and one per job: 8 threads for 3 jobs become 3, and 0 becomes 1. With no
    // jobs the single pass finds nothing to do and the result is empty.
    const auto count = static_cast<std::size_t> (std::clamp (threads, 1, static_cast<int> (std::max<std::size_t> (jobs.size(), 1))));
    std::vector<std::thread> workers;

    // Starts at 1 because the calling thread does a share of the work itself.
    for (std::size_t t = 1; t < count; ++t)
        workers.emplace_back (work);

    work();

    // The threads use this function's local variables by reference, so all must end before it
    // returns.
    for (auto& worker : workers)
        worker.join();

    return results;
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate, SampleFormat format)
{
    juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);

    {
        // The inner scope closes the writer, completing the file, before it is moved into place.
        auto writer = createWavWriter (temporary.getFile(), sampleRate, buffer.getNumChannels(), format);

        if (writer == nullptr || ! writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples()))
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}
} // namespace osk::cli
