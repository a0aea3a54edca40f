// The VST3 as a host loads it, built for Linux and for Windows (run under Wine): its parameters and
// their texts, its sound and its state. Run on Linux first, it writes the samples it played
// (OSK_PROBE_OUTPUT); run under Wine, it compares its own with those (OSK_PROBE_REFERENCE).
// OSK_VST3 names the plug-in: the bundle on Linux, the binary inside it on Windows (JUCE's Windows
// hosting loads the path it is given).
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "host/Vst3State.h"

#if JUCE_WINDOWS
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>
#endif

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <cstdlib>

namespace
{
// Loads a VST3 through JUCE's hosting and checks it as a host would: parameter texts, processed
// audio, saved state and editor. The fixture gives each of its tests a fresh instance, and the
// tests then reach parameters by index, so their order matters throughout. Environment variables
// name the files that pass between runs: the playing test writes raw samples or compares with
// those of an earlier run, so the writing run has to come first. The two tests outside the fixture
// load no plug-in; they compare finished files and skip themselves when a path is not given.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int channels = 2;

// An unset variable and an empty one both come back as an empty string, so callers need only one
// test to treat a path as not given.
juce::String environment (const char* name)
{
    const char* value = std::getenv (name);
    return value != nullptr ? juce::String (value) : juce::String();
}

// Null stands for both failures, no plug-in type found at the path and an instance that could not
// be created; SetUp turns either into a failed assertion.
std::unique_ptr<juce::AudioPluginInstance> loadPlugin()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    // JUCE's hosting takes the path as it is written: no ".." steps.
    auto path = std::filesystem::u8path (environment ("OSK_VST3").toRawUTF8()).lexically_normal();
    // Normalizing keeps a trailing separator: "/a/b/../X.vst3/" becomes "/a/X.vst3/", whose file
    // name is empty, and its parent path is then "/a/X.vst3".
    if (! path.has_filename())
        path = path.parent_path(); // nor a trailing separator
    format.findAllTypesForFile (types, juce::String::fromUTF8 (path.u8string().c_str()));
    if (types.isEmpty())
        return nullptr;
    juce::String error;
    return format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
}

class Vst3Probe : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plugin = loadPlugin();
        ASSERT_NE (plugin, nullptr) << "no VST3 at OSK_VST3=" << environment ("OSK_VST3");
    }

    void TearDown() override
    {
        // GoogleTest runs TearDown even after a fatal failure in SetUp, so the pointer can still
        // be null here.
        if (plugin != nullptr)
            plugin->releaseResources();
    }

    // The index is not reliably range-checked, so it has to be below the number of parameters.
    juce::AudioProcessorParameter& parameter (int index) { return *plugin->getParameters().getUnchecked (index); }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
};

TEST_F (Vst3Probe, TwentyTwoParametersWithTheirNamesAndTexts)
{
    // Name and the text of a fresh instance's value, in the parameters' order.
    const std::pair<const char*, const char*> expected[] = {
        { "bypass", "On" }, { "inputVol", "0.00db" }, { "saturationOn", "Off" }, { "saturationAutoLevelOn", "Off" },
        { "meqOn", "On" }, { "meqLowFreq", "200 Hz" }, { "meqLowPeak", "0.00" }, { "meqMidFreq", "0.2 kHz" },
        { "meqMidDip", "0.00" }, { "meqHighFreq", "1.5 kHz" }, { "meqHighPeak", "0.00" }, { "eqpOn", "On" },
        { "eqpLowFreq", "20 Hz" }, { "eqpLowBoost", "0.00" }, { "eqpLowAtten", "0.00" }, { "eqpHighBoostFreq", "3 kHz" },
        { "eqpHighBoost", "0.00" }, { "eqpHighBoostBandwidth", "5.00" }, { "eqpHighAttenFreq", "5 kHz" },
        { "eqpHighAtten", "0.00" }, { "outputVol", "0.00db" }, { "phaseOn", "Off" },
    };
    // More parameters than the table lists are accepted; fewer stop the test here, before the loop
    // indexes past the end.
    ASSERT_GE (plugin->getParameters().size(), 22);
    for (int index = 0; index < 22; ++index)
    {
        EXPECT_EQ (parameter (index).getName (64), expected[index].first) << index;
        EXPECT_EQ (parameter (index).getCurrentValueAsText(), expected[index].second) << index;
    }
    // 0.5625 is 9/16, exact in a float, so no rounding of the input can tip the second decimal of
    // the text.
    parameter (1).setValue (0.5625f);
    EXPECT_EQ (parameter (1).getCurrentValueAsText(), "2.50db");
}

// Every section on, saturation driven: the same input, setting and blocks on both systems.
juce::AudioBuffer<float> play (juce::AudioPluginInstance& plugin)
{
    // Pairs of parameter index and normalized value. Indices left out keep the fresh instance's
    // values: 4 (meqOn) and 11 (eqpOn), for example, which the test above expects to read "On".
    const std::pair<int, float> setting[] = { { 1, 0.7f }, { 2, 1.0f }, { 3, 1.0f }, { 5, 0.25f }, { 6, 0.6f }, { 7, 0.4f },
                                              { 8, 0.5f }, { 10, 0.3f }, { 12, 0.6667f }, { 13, 0.7f }, { 14, 0.4f },
                                              { 15, 0.6667f }, { 16, 0.5f }, { 19, 0.3f }, { 20, 0.45f } };
    const auto apply = [&] { for (const auto& [index, value] : setting) plugin.getParameters().getUnchecked (index)->setValue (value); };
    apply();
    plugin.prepareToPlay (sampleRate, blockSize);
    // Set a second time so that the first block starts from these values, whatever prepareToPlay
    // did with them.
    apply();

    const int length = static_cast<int> (sampleRate) * 2;
    juce::AudioBuffer<float> audio (channels, length);
    juce::uint32 noise = 12345;
    for (int i = 0; i < length; ++i)
    {
        // Unsigned arithmetic wraps modulo 2^32 by definition, so both systems get the same
        // sequence, which the library's random distributions would not promise.
        noise = noise * 1664525u + 1013904223u;
        const double t = i / sampleRate;
        const double tone = 0.35 * std::sin (2.0 * juce::MathConstants<double>::pi * 110.0 * t)
                            + 0.15 * std::sin (2.0 * juce::MathConstants<double>::pi * 1300.0 * t);
        // The top 24 bits, divided by 2^23 and less one, lie in [-1, 1). The first step gives
        // noise = 87628868, shifted 342300, which becomes about -0.959 and a hiss of about
        // -0.0288.
        const double hiss = 0.03 * (static_cast<double> (noise >> 8) / 8388608.0 - 1.0);
        audio.setSample (0, i, static_cast<float> (tone + hiss));
        // The second channel has a quieter tone and inverted hiss, so swapped or duplicated
        // channels would show up in the comparison.
        audio.setSample (1, i, static_cast<float> (0.8 * tone - hiss));
    }

    juce::MidiBuffer midi;
    // 96000 samples make 187 full blocks and a last one of 256, so a block shorter than the
    // prepared size is played too.
    for (int start = 0; start < length; start += blockSize)
    {
        // This buffer refers to the samples in audio rather than copying them, so processBlock
        // overwrites the input in place and audio ends up holding the output.
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), channels, start, std::min (blockSize, length - start));
        plugin.processBlock (block, midi);
    }
    return audio;
}

TEST_F (Vst3Probe, PlaysTheSameSamplesOnEverySystem)
{
    const auto output = play (*plugin);
    for (int channel = 0; channel < channels; ++channel)
        for (int i = 0; i < output.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (output.getSample (channel, i)));
    // Silence is finite and would pass the loop above; this asks for a peak that can be heard.
    EXPECT_GT (output.getMagnitude (0, output.getNumSamples()), 0.05f);

    if (const auto path = environment ("OSK_PROBE_OUTPUT"); path.isNotEmpty())
    {
        // A FileOutputStream on an existing file appends to it, so an older run's samples would
        // stay in front of the new ones and the size check of the comparing run would fail.
        juce::File (path).deleteFile();
        juce::FileOutputStream out { juce::File (path) };
        ASSERT_TRUE (out.openedOk()) << path;
        for (int channel = 0; channel < channels; ++channel)
            for (int i = 0; i < output.getNumSamples(); ++i)
                out.writeFloat (output.getSample (channel, i));
    }

    if (const auto path = environment ("OSK_PROBE_REFERENCE"); path.isNotEmpty())
    {
        juce::FileInputStream in { juce::File (path) };
        ASSERT_TRUE (in.openedOk()) << path;
        // Two channels of 96000 four-byte floats are 768000 bytes; a reference of another length
        // stops here instead of being compared out of step.
        ASSERT_EQ (in.getTotalLength(), static_cast<juce::int64> (sizeof (float)) * channels * output.getNumSamples());
        double largest = 0.0;
        // The file has no header and holds the whole first channel, then the second, so this loop
        // order must match that of the writer above.
        for (int channel = 0; channel < channels; ++channel)
            for (int i = 0; i < output.getNumSamples(); ++i)
                largest = std::max (largest, std::abs (static_cast<double> (in.readFloat()) - static_cast<double> (output.getSample (channel, i))));
        std::printf ("largest difference from the Linux build: %.3g\n", largest);
        EXPECT_LT (largest, 1e-5) << "float rounding at most";
    }
}

TEST_F (Vst3Probe, StateSavedAndRestored)
{
    plugin->prepareToPlay (sampleRate, blockSize);
    // One continuous value and one switch, so both kinds go through the saved state.
    parameter (6).setValue (0.375f);
    parameter (21).setValue (1.0f);
    juce::MemoryBlock saved;
    plugin->getStateInformation (saved);

    // Both values move away from the saved ones first; otherwise a restore that did nothing would
    // pass.
    parameter (6).setValue (0.875f);
    parameter (21).setValue (0.0f);
    plugin->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    EXPECT_NEAR (parameter (6).getValue(), 0.375f, 1e-6f);
    EXPECT_NEAR (parameter (21).getValue(), 1.0f, 1e-6f);
}
// States a host may hand over that the plug-in never wrote: each is refused, and the plug-in keeps
// its values and plays on.
TEST_F (Vst3Probe, HostileStatesAreRefused)
{
    using namespace osk::vst3_state;
    plugin->prepareToPlay (sampleRate, blockSize);
    const auto state = [this] {
        juce::MemoryBlock block;
        plugin->getStateInformation (block);
        return block;
    };
    // The altered documents are built from a state holding 0.875 while the plug-in is left at
    // 0.25, so a document that was even partly accepted could show as a jump of this parameter.
    parameter (6).setValue (0.875f);
    const auto saved = state();
    parameter (6).setValue (0.25f);
    const auto live = state();

    juce::MemoryBlock noise (4096);
    // The fixed seed gives the same noise in every run, so a failure can be repeated.
    juce::Random random (7);
    random.fillBitsRandomly (noise.getData(), noise.getSize());
    const std::pair<const char*, juce::MemoryBlock> hostile[] = {
        { "private-data size reaching a terabyte", withVst3TrailerSize (saved, (juce::uint64 { 1 } << 40) + 64) },
        { "private-data size of minus eight", withVst3TrailerSize (saved, ~juce::uint64 { 7 }) },
        { "4 kB of noise as the component state", withVst3ComponentState (saved, noise) },
    };
    for (const auto& [what, document] : hostile)
    {
        // An empty document could leave the plug-in unchanged for a trivial reason, so the test
        // first makes sure there is something to refuse.
        ASSERT_GT (document.getSize(), 0u) << what;
        plugin->setStateInformation (document.getData(), static_cast<int> (document.getSize()));
        EXPECT_NEAR (parameter (6).getValue(), 0.25f, 1e-6f) << what;
        // Comparing the whole state byte for byte also catches changes to parameters other than
        // the one checked above.
        EXPECT_TRUE (state() == live) << what << " changed the plug-in";
    }

    // A single impulse followed by silence shows whether processing still gives finite samples
    // after the refusals.
    juce::AudioBuffer<float> block (channels, blockSize);
    block.clear();
    block.setSample (0, 0, 1.0f);
    juce::MidiBuffer midi;
    plugin->processBlock (block, midi);
    for (int channel = 0; channel < channels; ++channel)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_TRUE (std::isfinite (block.getSample (channel, i)));
}

#if JUCE_WINDOWS
// What the screen shows in an area, read through GDI as any Windows program would.
juce::Image screenArea (juce::Rectangle<int> area)
{
    const int width = area.getWidth(), height = area.getHeight();
    HDC screen = GetDC (nullptr);
    HDC memory = CreateCompatibleDC (screen);
    HBITMAP bitmap = CreateCompatibleBitmap (screen, width, height);
    auto* previous = SelectObject (memory, bitmap);
    BitBlt (memory, 0, 0, width, height, screen, area.getX(), area.getY(), SRCCOPY);

    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof (BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel, rows need no padding, so pixel (x, y) is simply element y * width + x of
    // the vector.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<juce::uint32> pixels (static_cast<size_t> (width * height));
    const int rows = GetDIBits (memory, bitmap, 0, static_cast<UINT> (height), pixels.data(), &info, DIB_RGB_COLORS);

    // The old bitmap goes back into the memory context first, because GDI does not delete a bitmap
    // that is still selected into one.
    SelectObject (memory, previous);
    DeleteObject (bitmap);
    DeleteDC (memory);
    ReleaseDC (nullptr, screen);

    juce::Image image (juce::Image::RGB, width, height, true);
    // The GDI objects are already released here, so the early return leaks none; the caller sees
    // the failure as an invalid image.
    if (rows != height)
        return {};
    // BI_RGB pixels read as 0x00RRGGBB, the order juce::Colour expects, but their top byte carries
    // no alpha; setting it to 0xff makes them opaque.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt (x, y, juce::Colour (pixels[static_cast<size_t> (y * width + x)] | 0xff000000u));
    return image;
}
#endif

// The editor opens at the panel's size and, under Wine, its window shows what osk-qx3 snapshot draws:
// the probe writes what the screen shows (OSK_PROBE_SCREENSHOT) for the comparison below.
TEST_F (Vst3Probe, EditorOpensAtThePanelsSize)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 800);
    EXPECT_EQ (editor->getHeight(), 450);

#if JUCE_WINDOWS
    // Set before addToDesktop, which gives a component that is not opaque a semi-transparent
    // window.
    editor->setOpaque (true);
    editor->addToDesktop (0);
    editor->setTopLeftPosition (40, 40);
    editor->setVisible (true);
    // Windows paints in answer to messages, so the loop has to run for a while, here two seconds,
    // before the screen holds the drawn editor.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (2000);

    if (const auto path = environment ("OSK_PROBE_SCREENSHOT"); path.isNotEmpty())
    {
        const auto shown = screenArea (editor->getScreenBounds());
        ASSERT_TRUE (shown.isValid());
        juce::File (path).deleteFile();
        juce::FileOutputStream out { juce::File (path) };
        ASSERT_TRUE (out.openedOk() && juce::PNGImageFormat().writeImageToStream (shown, out)) << path;
    }
#endif
}

// The editor's window under Wine (OSK_SCREENSHOT) against osk-qx3 snapshot (OSK_SNAPSHOT): the
// bitmaps are the same data, while text drawn live goes through Windows' GDI there, so pixels may
// differ by a little where letters are, and nowhere much.
TEST (Screenshots, WineShowsTheSnapshot)
{
    const auto shot = environment ("OSK_SCREENSHOT"), snapshot = environment ("OSK_SNAPSHOT");
    if (shot.isEmpty() || snapshot.isEmpty())
        GTEST_SKIP() << "OSK_SCREENSHOT and OSK_SNAPSHOT name no pictures to compare";

    const auto a = juce::ImageFileFormat::loadFrom (juce::File (shot)), b = juce::ImageFileFormat::loadFrom (juce::File (snapshot));
    ASSERT_TRUE (a.isValid() && b.isValid());
    // The loops take their limits from the first picture and read both, so the sizes must agree.
    ASSERT_EQ (a.getBounds(), b.getBounds());
    int differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            // The channel that differs most decides: (10, 20, 30) against (12, 20, 33) gives 3,
            // and the pixel counts as differing.
            const int channel = std::max ({ std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                            std::abs (p.getBlue() - q.getBlue()) });
            differing += channel > 2;
        }
    // For an editor of 800 by 450, 360000 pixels, the limit below allows fewer than 3600 that
    // differ.
    const double share = static_cast<double> (differing) / (a.getWidth() * a.getHeight());
    std::printf ("pixels that differ from the snapshot by more than 2 levels: %d (%.2f %%)\n", differing, 100.0 * share);
    EXPECT_LT (share, 0.01);
}

// Two renders of the same file by osk-qx3, on Linux and under Wine (OSK_RENDER_A and OSK_RENDER_B):
// the same samples within float rounding. Run on Linux after both.
TEST (Renders, AgreeAcrossSystems)
{
    const auto a = environment ("OSK_RENDER_A"), b = environment ("OSK_RENDER_B");
    if (a.isEmpty() || b.isEmpty())
        GTEST_SKIP() << "OSK_RENDER_A and OSK_RENDER_B name no renders to compare";

    juce::AudioFormatManager formats;
    // Without registered formats the manager has nothing to open a file with, and both readers
    // would be null.
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> first (formats.createReaderFor (juce::File (a))),
        second (formats.createReaderFor (juce::File (b)));
    ASSERT_NE (first, nullptr) << a;
    ASSERT_NE (second, nullptr) << b;
    // The sample loop below uses the first file's length and channel count for both buffers, so
    // they must match beforehand.
    ASSERT_EQ (first->lengthInSamples, second->lengthInSamples);
    ASSERT_EQ (first->numChannels, second->numChannels);
    ASSERT_GT (first->lengthInSamples, 0);

    const int length = static_cast<int> (first->lengthInSamples), count = static_cast<int> (first->numChannels);
    juce::AudioBuffer<float> x (count, length), y (count, length);
    ASSERT_TRUE (first->read (&x, 0, length, 0, true, true));
    ASSERT_TRUE (second->read (&y, 0, length, 0, true, true));
    double largest = 0.0;
    for (int channel = 0; channel < count; ++channel)
        for (int i = 0; i < length; ++i)
            largest = std::max (largest, std::abs (static_cast<double> (x.getSample (channel, i)) - static_cast<double> (y.getSample (channel, i))));
    std::printf ("largest difference between the renders: %.3g\n", largest);
    EXPECT_LT (largest, 1e-5) << "float rounding at most";
}
} // namespace

int main (int argc, char** argv)
{
    // Lives until every test has run: the editor test needs JUCE's message manager, which this
    // object sets up and takes down.
    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
