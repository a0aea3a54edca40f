// Runs the processor over a generated stereo signal in host-sized blocks and reports what it did.
#include "core/OSK_QX3AudioProcessor.h"

#include <cmath>
#include <cstdio>

namespace
{
constexpr double sampleRate = 44100.0;
// The largest block passed to processBlock; prepareToPlay is given the same figure, so no later
// call exceeds what was announced.
constexpr int blockSize = 512;
constexpr int seconds = 4;

// A 110 Hz tone with a little noise on the left, a 440 Hz tone on the right.
juce::AudioBuffer<float> testSignal()
{
    const int numSamples = static_cast<int> (sampleRate) * seconds;
    juce::AudioBuffer<float> buffer (2, numSamples);
    // The fixed seed makes the noise identical on each run, so printed peaks can be compared
    // between runs.
    juce::Random random (1);

    for (int i = 0; i < numSamples; ++i)
    {
        const double t = static_cast<double> (i) / sampleRate;
        // nextFloat gives 0 up to but not including 1, which is rescaled to -1..1 and then to
        // 0.05, so the left peak cannot exceed 0.45, about -6.9 dBFS.
        buffer.setSample (0, i, static_cast<float> (0.4 * std::sin (2.0 * juce::MathConstants<double>::pi * 110.0 * t))
                                    + 0.05f * (random.nextFloat() * 2.0f - 1.0f));
        buffer.setSample (1, i, static_cast<float> (0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * t)));
    }

    return buffer;
}

float peakDecibels (const juce::AudioBuffer<float>& buffer, int channel)
{
    // getMagnitude takes the largest absolute sample, so a polarity flip alone leaves this reading
    // unchanged.
    const float peak = buffer.getMagnitude (channel, 0, buffer.getNumSamples());
    // A silent channel has no finite level; the floor makes it print as -200 dB.
    return juce::Decibels::gainToDecibels (peak, -200.0f);
}

void setAndReport (osk::OSK_QX3AudioProcessor& processor, int index, float value)
{
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    processor.setParameter (index, value);
    // The text is read back from the processor after the set, so the line shows its own wording
    // for the value, not the raw number passed in.
    std::printf ("  %-22s %s\n", processor.getParameterName (index).toRawUTF8(), processor.getParameterText (index).toRawUTF8());
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}
} // namespace

int main()
{
    osk::OSK_QX3AudioProcessor processor;
    processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);

    std::printf ("OSK-QX3: %d s of stereo at %.0f Hz in blocks of %d\nsetting:\n", seconds, sampleRate, blockSize);
    setAndReport (processor, osk::inputVolIndex, 0.65f);
    setAndReport (processor, osk::outputVolIndex, 0.4f);
    setAndReport (processor, osk::saturationAutoLevelOnIndex, 1.0f);
    setAndReport (processor, osk::saturationOnIndex, 1.0f);
    setAndReport (processor, osk::meqLowFreqIndex, 0.25f);
    setAndReport (processor, osk::meqLowPeakIndex, 0.6f);
    setAndReport (processor, osk::meqMidDipIndex, 0.3f);
    setAndReport (processor, osk::eqpLowBoostIndex, 0.4f);
    setAndReport (processor, osk::eqpHighBoostFreqIndex, 0.5f);
    setAndReport (processor, osk::eqpHighBoostIndex, 0.5f);
    processor.prepareToPlay (sampleRate, blockSize);

    // Polarity flips half-way through, as a host automation would.
    auto buffer = testSignal();
    // A deep copy taken before the loop, because processing overwrites buffer and the input peaks
    // are printed afterwards.
    const auto input = buffer;
    juce::MidiBuffer midi;

    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        // Tested once per block, so the change lands on a block boundary: half of 176400 is 88200,
        // and the first start past it is 173 * 512 = 88576. Later blocks set the same value again.
        if (start >= buffer.getNumSamples() / 2)
            processor.setParameterNotifyingHost (osk::phaseOnIndex, 1.0f);

        // 176400 samples make 344 full blocks and a last one of 272.
        const int length = std::min (blockSize, buffer.getNumSamples() - start);
        // This block refers to buffer's own memory from start onwards and copies nothing, so the
        // processor's output lands directly in buffer.
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, start, length);
        processor.processBlock (block, midi);
    }

    std::printf ("peak in:  L %7.2f dBFS  R %7.2f dBFS\n", static_cast<double> (peakDecibels (input, 0)), static_cast<double> (peakDecibels (input, 1)));
    std::printf ("peak out: L %7.2f dBFS  R %7.2f dBFS\n", static_cast<double> (peakDecibels (buffer, 0)), static_cast<double> (peakDecibels (buffer, 1)));
    return 0;
}
