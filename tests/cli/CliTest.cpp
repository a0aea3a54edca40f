// osk-qx3 end to end: the built program against the same processor in-process, its refusals, batch
// rendering, and the response it measures.
#include "cli/Renderer.h"
#include "cli/Settings.h"
#include "core/PresetLibrary.h"
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <tuple>

#include <cmath>
#include <random>

namespace osk::cli
{
namespace
{
using Run = test::ProgramRun;

// Runs the built program with the test's folder as its working folder, which is why the tests pass
// bare file names and then look for the results through file().
Run runProgram (const juce::StringArray& arguments, const juce::File& folder)
{
    juce::StringArray command { OSK_CLI_PATH };
    command.addArray (arguments);
    return test::runInFolder (command, folder);
}

// A sine per channel, the second at twice the frequency of the first, with noise up to 0.2 either
// way on top. The seed is fixed, so two calls with the same arguments give the same samples; one
// generator runs on through the channels, so their noise differs.
juce::AudioBuffer<float> testSignal (int channels, double rate, double seconds, float amplitude = 0.4f)
{
    juce::AudioBuffer<float> buffer (channels, static_cast<int> (rate * seconds));
    std::mt19937 random { 17 };
    std::uniform_real_distribution<float> noise { -0.2f, 0.2f };

    for (int channel = 0; channel < channels; ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (channel, i, amplitude * static_cast<float> (std::sin (0.05 * i * (channel + 1))) + noise (random));

    return buffer;
}

// A file that cannot be read gives an empty buffer. Two empty buffers count as identical, so the
// tests assert the program's exit status before they compare its files.
juce::AudioBuffer<float> readWav (const juce::File& file)
{
    juce::AudioBuffer<float> buffer;
    return readAudioFile (file, buffer) ? buffer : juce::AudioBuffer<float>();
}

// What the program should produce: the processor in-process, same settings, 512-sample blocks.
juce::AudioBuffer<float> processedInProcess (juce::AudioBuffer<float> buffer, double rate, const Settings& settings)
{
    // The buffer came in by value and is processed in place, so the caller's input stays as it was
    // and can serve for a second comparison.
    OSK_QX3AudioProcessor processor;
    std::string error, warning;
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
    // stand in a function that returns a buffer.
    EXPECT_TRUE (applySettings (processor, settings, error, warning)) << error;
    processor.setPlayConfigDetails (buffer.getNumChannels(), buffer.getNumChannels(), rate, 512);
    processor.prepareToPlay (rate, 512);
    juce::MidiBuffer midi;

    // The last block is shorter when the length is no multiple of 512: 1.5 s at 44100 Hz is 66150
    // samples, which makes 129 full blocks and one of 102.
    for (int start = 0; start < buffer.getNumSamples(); start += 512)
    {
        // This constructor refers to the samples of `buffer` without copying them, so processBlock
        // writes its result straight into what is returned.
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start,
                                        std::min (512, buffer.getNumSamples() - start));
        processor.processBlock (block, midi);
    }

    return buffer;
}

// Compares sample by sample with no tolerance, after the sizes, so that the loops stay inside both
// buffers. A NaN differs from itself, so output containing one never matches.
bool identical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;

    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (a.getSample (channel, i) != b.getSample (channel, i))
                return false;

    return true;
}

// GoogleTest builds a new fixture for each test, so each gets a folder of its own and files of the
// same name in two tests cannot meet.
class CliTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // createTempFile picks a name that is not in use but creates nothing, so the folder still
        // has to be made.
        folder = juce::File::createTempFile ("osk-cli");
        ASSERT_TRUE (folder.createDirectory().wasOk());
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::File file (const char* name) const { return folder.getChildFile (name); }

    juce::File folder;
};

// Renders a file with the program and the same samples through a processor in this process, then
// requires equal output for mono and stereo, each at both qualities.
TEST_F (CliTest, RenderEqualsTheProcessorInProcessBitForBit)
{
    struct Case
    {
        int channels;
        double rate;
        const char* quality;
    };

    for (const auto& c : { Case { 2, 44100.0, "standard" }, Case { 1, 96000.0, "standard" }, Case { 2, 44100.0, "high" }, Case { 1, 96000.0, "high" } })
    {
        const auto input = testSignal (c.channels, c.rate, 1.5);
        ASSERT_TRUE (writeWav (file ("in.wav"), input, c.rate, SampleFormat::float32));

        // These options must name the same values as `settings` below; a change to one side needs
        // the same change to the other.
        const auto run = runProgram ({ "render", "in.wav", "-o", "out.wav", "--set", "meqLowPeak=0.7", "--set", "saturationOn=1",
                                       "--set", "eqpHighBoost=0.5", "--quality", c.quality, "--quiet" }, folder);
        ASSERT_EQ (run.status, 0) << run.output;

        Settings settings;
        settings.values = { { meqLowPeakIndex, 0.7f }, { saturationOnIndex, 1.0f }, { eqpHighBoostIndex, 0.5f } };
        settings.quality = juce::String (c.quality) == "high" ? Quality::high : Quality::standard;
        // The in-process side starts from the samples in memory. The 32-bit float file holds them
        // exactly, so a difference cannot come from rounding in the input file.
        EXPECT_TRUE (identical (readWav (file ("out.wav")), processedInProcess (input, c.rate, settings))) << c.rate << ", " << c.quality;

        // The same values at the other quality must give different output. Without this check the
        // test would also pass if the quality made no difference to the sound.
        auto otherPlan = settings;
        otherPlan.quality = settings.quality == Quality::high ? Quality::standard : Quality::high;
        EXPECT_FALSE (identical (readWav (file ("out.wav")), processedInProcess (input, c.rate, otherPlan))) << c.rate << ", " << c.quality;
    }
}

// One setting reaches the program by several routes: a preset written by the processor, --set
// options and a preset saved by the program. a.wav is the reference that the later renders are
// compared with.
TEST_F (CliTest, PresetAndSetGiveTheSameOutput)
{
    ASSERT_TRUE (writeWav (file ("in.wav"), testSignal (2, 48000.0, 1.0), 48000.0, SampleFormat::float32));

    OSK_QX3AudioProcessor source;
    Settings values;
    values.values = { { meqMidDipIndex, 0.6f }, { eqpLowBoostIndex, 0.35f }, { phaseOnIndex, 1.0f } };
    std::string error, warning;
    ASSERT_TRUE (applySettings (source, values, error, warning));
    // The preset file is made from a processor holding the values that the --set options of b.wav
    // repeat, so both renders start from the same setting.
    ASSERT_TRUE (source.createPatch (true)->writeTo (file ("mine.to3p")));

    ASSERT_EQ (runProgram ({ "render", "in.wav", "-o", "a.wav", "--preset", "mine.to3p", "--quiet" }, folder).status, 0);
    ASSERT_EQ (runProgram ({ "render", "in.wav", "-o", "b.wav", "--set", "meqMidDip=0.6", "--set", "eqpLowBoost=0.35",
                             "--set", "phaseOn=1", "--quiet" }, folder).status, 0);
    EXPECT_TRUE (identical (readWav (file ("a.wav")), readWav (file ("b.wav"))));

    // A preset of a newer version renders, with a warning.
    auto newer = source.createPatch (true);
    // Only the version attribute changes; the values stay those of mine.to3p. The run must still
    // end with status 0, as the newer version is worth a warning and not a refusal.
    newer->getChildByName ("Properties")->setAttribute ("presetVersion", "1.1");
    ASSERT_TRUE (newer->writeTo (file ("newer.to3p")));
    const auto run = runProgram ({ "render", "in.wav", "-o", "c.wav", "--preset", "newer.to3p", "--quiet" }, folder);
    EXPECT_EQ (run.status, 0);
    EXPECT_TRUE (run.output.contains ("newer version")) << run.output;

    // params --save writes the setting as a preset file that renders the same.
    ASSERT_EQ (runProgram ({ "params", "--set", "meqMidDip=0.6", "--set", "eqpLowBoost=0.35", "--set", "phaseOn=1", "--save", "saved.to3p" }, folder).status, 0);
    ASSERT_EQ (runProgram ({ "render", "in.wav", "-o", "d.wav", "--preset", "saved.to3p", "--quiet" }, folder).status, 0);
    EXPECT_TRUE (identical (readWav (file ("a.wav")), readWav (file ("d.wav"))));

    // A factory preset by its folder and name renders as its document does; a file of that name
    // comes first.
    OSK_QX3AudioProcessor factory;
    // Loads the factory document into a second processor and writes it out as a file, which gives
    // the render by name something independent to be compared with.
    ASSERT_EQ (factory.loadPatch (FactoryPresets::document (*FactoryPresets::findNamed ("Vocals/Vocal Air")), true), patch::presetLoaded);
    ASSERT_TRUE (factory.createPatch (true)->writeTo (file ("vocal-air.to3p")));
    ASSERT_EQ (runProgram ({ "render", "in.wav", "-o", "e.wav", "--preset", "Vocals/Vocal Air", "--quiet" }, folder).status, 0);
    ASSERT_EQ (runProgram ({ "render", "in.wav", "-o", "f.wav", "--preset", "vocal-air.to3p", "--quiet" }, folder).status, 0);
    EXPECT_TRUE (identical (readWav (file ("e.wav")), readWav (file ("f.wav"))));
    // Shows that the factory preset and the first setting sound different. The check on g.wav
    // depends on this, since it tells by the sound which of the two was loaded.
    EXPECT_FALSE (identical (readWav (file ("a.wav")), readWav (file ("e.wav"))));
    ASSERT_TRUE (file ("Vocals").createDirectory().wasOk());
    // Puts the first setting at a path spelled exactly like the factory preset's name. If the
    // factory preset still won, g.wav would match e.wav instead of a.wav.
    ASSERT_TRUE (file ("saved.to3p").copyFileTo (file ("Vocals/Vocal Air")));
    ASSERT_EQ (runProgram ({ "render", "in.wav", "-o", "g.wav", "--preset", "Vocals/Vocal Air", "--quiet" }, folder).status, 0);
    EXPECT_TRUE (identical (readWav (file ("a.wav")), readWav (file ("g.wav"))));

    // osk-qx3 presets names each factory preset as --preset takes it.
    const auto listed = runProgram ({ "presets" }, folder);
    ASSERT_EQ (listed.status, 0);
    // The trim removes the final line break, which could otherwise add an empty entry and spoil
    // the count below.
    const auto names = juce::StringArray::fromLines (listed.output.trim());
    EXPECT_EQ (names.size(), static_cast<int> (FactoryPresets::all().size()));
    for (const auto& name : names)
        EXPECT_NE (FactoryPresets::findNamed (name), nullptr) << name;
    EXPECT_TRUE (names.contains ("Vocals/Vocal Air"));

    // And where the user's own presets are kept, in the home it runs in.
    const auto previousHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
    ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    // The program inherits this process's environment, so HOME is changed just for this run. It is
    // put back before the assertions, because a failing ASSERT leaves the test at once and would
    // otherwise pass the changed HOME on to later tests.
    const auto where = runProgram ({ "presets", "--folder" }, folder);
    ::setenv ("HOME", previousHome.toRawUTF8(), 1);
    ASSERT_EQ (where.status, 0) << where.output;
    EXPECT_EQ (where.output.trim(), PresetLibrary::defaultFolderIn (folder.getChildFile ("Documents")).getFullPathName());
}

// A host state saved by the processor renders like the same values given with --set.
TEST_F (CliTest, SavedHostStateGivesTheSameOutput)
{
    ASSERT_TRUE (writeWav (file ("in.wav"), testSignal (2, 48000.0, 1.0), 48000.0, SampleFormat::float32));

    OSK_QX3AudioProcessor source;
    Settings values;
    values.values = { { meqHighPeakIndex, 0.8f }, { saturationOnIndex, 1.0f }, { outputVolIndex, 0.4f } };
    std::string error, warning;
    ASSERT_TRUE (applySettings (source, values, error, warning));
    juce::MemoryBlock state;
    source.getStateInformation (state);
    // The bytes go to the file exactly as getStateInformation delivered them, with nothing added
    // around them.
    ASSERT_TRUE (file ("session.state").replaceWithData (state.getData(), state.getSize()));

    ASSERT_EQ (runProgram ({ "render", "in.wav", "-o", "a.wav", "--state", "session.state", "--quiet" }, folder).status, 0);
    ASSERT_EQ (runProgram ({ "render", "in.wav", "-o", "b.wav", "--set", "meqHighPeak=0.8", "--set", "saturationOn=1",
                             "--set", "outputVol=0.4", "--quiet" }, folder).status, 0);
    EXPECT_TRUE (identical (readWav (file ("a.wav")), readWav (file ("b.wav"))));

    // Text that is no state at all must be refused with status 2, and before any output file
    // appears.
    ASSERT_TRUE (file ("broken.state").replaceWithText ("not a state"));
    const auto run = runProgram ({ "render", "in.wav", "-o", "c.wav", "--state", "broken.state" }, folder);
    EXPECT_EQ (run.status, 2);
    EXPECT_TRUE (run.output.contains ("not an OSK-QX3 state")) << run.output;
    EXPECT_FALSE (file ("c.wav").exists());
}

// One refused command line, the exit status it must give and a fragment that its output must
// contain.
struct Refusal
{
    juce::StringArray arguments;
    int status;
    const char* message;
};

TEST_F (CliTest, RefusalsExplainThemselvesAndWriteNothing)
{
    ASSERT_TRUE (writeWav (file ("in.wav"), testSignal (2, 44100.0, 0.2), 44100.0, SampleFormat::float32));
    ASSERT_TRUE (writeWav (file ("three.wav"), testSignal (3, 44100.0, 0.2), 44100.0, SampleFormat::float32));
    juce::XmlElement other ("tarvikPatch");
    // The file is well-formed XML but carries a foreign product identifier, so the refusal has to
    // come from the product check and not from the parser.
    other.createNewChildElement ("Properties")->setAttribute ("deviceProductID", "com.other.Thing");
    ASSERT_TRUE (other.writeTo (file ("other.to3p")));

    // In this table status 2 goes with arguments, settings and presets that cannot be used, and
    // status 1 with audio input that cannot be rendered or a preset that cannot be written. A new
    // row needs a command line that leaves no file behind, since the folder is counted after each
    // one.
    const Refusal refusals[] = {
        { { "render", "in.wav", "-o", "out.wav", "--set", "loudness=0.5" }, 2, "valid identifiers: bypass, inputVol" },
        { { "render", "in.wav", "-o", "out.wav", "--set", "inputVol=1.5" }, 2, "from 0 to 1" },
        { { "render", "in.wav", "-o", "out.wav", "--set", "inputVol=loud" }, 2, "from 0 to 1" },
        { { "render", "in.wav", "-o", "out.wav", "--preset", "other.to3p" }, 2, "another product" },
        { { "render", "in.wav", "-o", "out.wav", "--preset", "missing.to3p" }, 2, "cannot read" },
        { { "render", "in.wav", "-o", "in.wav" }, 2, "overwrite the input" },
        { { "render", "in.wav" }, 2, "either -o" },
        { { "render", "in.wav", "three.wav", "-o", "out.wav" }, 2, "one input" },
        { { "render", "in.wav", "-o", "out.wav", "--bits", "8" }, 2, "--bits" },
        { { "render", "three.wav", "-o", "out.wav" }, 1, "only mono and stereo" },
        { { "render", "nothing.wav", "-o", "out.wav" }, 1, "not a readable" },
        { { "render", "in.wav", "-o", "out.wav", "--quality", "best" }, 2, "--quality needs standard or high" },
        { { "params", "--save", "no-such-folder/x.to3p" }, 1, "cannot write the preset" },
        { { "presets", "--vst3" }, 2, "--vst3 takes a folder" },
        { { "presets", "--folder", "--vst3", "out" }, 2, "exclude each other" },
        { { "snapshot", "-o", "x.png", "--home-shown-as", "you" }, 2, "absolute folder path" },
        { { "render", "in.wav", "-o", "out.wav", "--preset", "Drums/No Such Preset" }, 2, "cannot read" },
        { { "params", "--save" }, 2, "--save takes a file name" },
        { { "frobnicate" }, 2, "unknown command" },
    };

    for (const auto& refusal : refusals)
    {
        const auto run = runProgram (refusal.arguments, folder);
        EXPECT_EQ (run.status, refusal.status) << refusal.arguments.joinIntoString (" ") << "\n" << run.output;
        EXPECT_TRUE (run.output.contains (refusal.message)) << refusal.arguments.joinIntoString (" ") << "\n" << run.output;
        EXPECT_FALSE (file ("out.wav").exists()) << refusal.arguments.joinIntoString (" ");
        // The three entries are in.wav, three.wav and other.to3p. Counting the folder also catches
        // what the check on out.wav would miss, such as x.png, the folder "out" or a leftover
        // temporary file.
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles | juce::File::findDirectories, "*"), 3) << refusal.arguments.joinIntoString (" ");
    }

    EXPECT_EQ (readWav (file ("in.wav")).getNumSamples(), 8820); // the input untouched
}

// A selector's value plays the step LV2 hosts name for it, the nearest (the description's scale
// points once read 0.666667, which the sections play as 100 Hz); a step is also taken by its label.
TEST (CliSettings, SelectorValuesAndLabelsNameTheStepHostsName)
{
    // The text as given to --set, then the parameter and the value it must be read as. These cases
    // call parseSetting directly and start no program.
    struct Case
    {
        const char* text;
        int index;
        float value;
    };

    // A selector of n steps has its values at k / (n - 1). With four steps, 0.6 lies at 0.6 x 3 =
    // 1.8, nearest to step 2, so it becomes 2/3. With eleven steps, 0.5 is step 5, while the label
    // "0.5 kHz" names step 2 and gives 0.2.
    const Case cases[] = {
        { "eqpLowFreq=0.666667", eqpLowFreqIndex, 2.0f / 3.0f },
        { "eqpLowFreq=0.6", eqpLowFreqIndex, 2.0f / 3.0f },
        { "eqpLowFreq=60", eqpLowFreqIndex, 2.0f / 3.0f },
        { "eqpLowFreq=60 Hz", eqpLowFreqIndex, 2.0f / 3.0f },
        { "eqpLowFreq=60hz", eqpLowFreqIndex, 2.0f / 3.0f },
        { "eqpHighBoostFreq=0.166667", eqpHighBoostFreqIndex, 1.0f / 6.0f },
        { "eqpHighBoostFreq=16 kHz", eqpHighBoostFreqIndex, 1.0f },
        { "meqMidFreq=0.5", meqMidFreqIndex, 0.5f },    // a number from 0 to 1 is a value, not "0.5 kHz"
        { "meqMidFreq=0.5 kHz", meqMidFreqIndex, 0.2f },
        { "phaseOn=On", phaseOnIndex, 1.0f },
        { "phaseOn=0.3", phaseOnIndex, 0.3f },          // a switch is on above 0, as the processor plays it
        { "meqLowPeak=0.37", meqLowPeakIndex, 0.37f },
    };

    for (const auto& c : cases)
    {
        std::string error;
        const auto setting = parseSetting (c.text, error);
        ASSERT_TRUE (setting.has_value()) << c.text << ": " << error;
        EXPECT_EQ (setting->first, c.index) << c.text;
        // An exact comparison of floats: 0.666667 has to come back as the step's own 2/3, not as
        // the number typed. The switch and the knob keep the number given.
        EXPECT_EQ (setting->second, c.value) << c.text;
        EXPECT_EQ (parameterValueText (c.index, setting->second), parameterValueText (c.index, c.value)) << c.text;
    }

    // A number that is no step's label, a label with the wrong unit, a knob value above 1 and a
    // word that is no switch position. Each must also leave an error text for the user.
    for (const auto* refused : { "eqpLowFreq=61", "eqpLowFreq=60 kHz", "meqLowPeak=6", "phaseOn=maybe" })
    {
        std::string error;
        EXPECT_FALSE (parseSetting (refused, error).has_value()) << refused;
        EXPECT_FALSE (error.empty()) << refused;
    }
}

// Renders three files in one run and then each alone with the same setting; the results must be
// equal, so nothing may carry over from one file to another.
TEST_F (CliTest, BatchRenderingMatchesOneByOne)
{
    // b.wav is louder than the other two, so output exchanged between it and either of them would
    // show as a difference.
    for (const char* name : { "a.wav", "b.wav", "c.wav" })
        ASSERT_TRUE (writeWav (file (name), testSignal (2, 44100.0, 0.7, name[0] == 'b' ? 0.8f : 0.3f), 44100.0, SampleFormat::float32));

    // There are more inputs than jobs, so the batch cannot simply give each file a job of its own.
    const auto batch = runProgram ({ "render", "a.wav", "b.wav", "c.wav", "--out-dir", "batch", "--jobs", "2", "--set", "saturationOn=1", "--quiet" }, folder);
    ASSERT_EQ (batch.status, 0) << batch.output;

    for (const char* name : { "a", "b", "c" })
    {
        const juce::String input = juce::String (name) + ".wav";
        ASSERT_EQ (runProgram ({ "render", input, "-o", juce::String ("single-") + name + ".wav", "--set", "saturationOn=1", "--quiet" }, folder).status, 0);
        // A batch output keeps its input's name inside the output folder. The string built for the
        // second path is a temporary that lives until the end of this statement, so the pointer
        // handed to file() stays valid.
        EXPECT_TRUE (identical (readWav (file ("batch").getChildFile (input)), readWav (file ((juce::String ("single-") + name + ".wav").toRawUTF8())))) << name;
    }
}

// The sine's amplitude of 1.6 lies well beyond full scale. A float file keeps such samples, but
// 16-bit output has to clip them.
TEST_F (CliTest, IntegerOutputReportsClipping)
{
    ASSERT_TRUE (writeWav (file ("hot.wav"), testSignal (2, 44100.0, 0.5, 1.6f), 44100.0, SampleFormat::float32));
    const auto run = runProgram ({ "render", "hot.wav", "-o", "hot16.wav", "--bits", "16", "--quiet" }, folder);
    EXPECT_EQ (run.status, 0);
    // Clipping is reported even with --quiet, and the run still succeeds: the status above is 0
    // and the file has its full length of 0.5 x 44100 = 22050 samples.
    EXPECT_TRUE (run.output.contains ("samples clipped")) << run.output;
    EXPECT_EQ (readWav (file ("hot16.wav")).getNumSamples(), 22050);
}

// Reads the first magnitude column of a response CSV: (frequency, dB) pairs.
std::vector<std::pair<double, double>> readResponse (const juce::File& csv)
{
    std::vector<std::pair<double, double>> points;
    juce::StringArray lines;
    lines.addLines (csv.loadFileAsString());

    // Starts at 1 because the first line holds the column headings. Lines with fewer than two
    // fields, such as an empty last one, are skipped.
    for (int i = 1; i < lines.size(); ++i)
    {
        const auto fields = juce::StringArray::fromTokens (lines[i], ",", "");
        if (fields.size() >= 2)
            points.emplace_back (fields[0].getDoubleValue(), fields[1].getDoubleValue());
    }

    return points;
}

// With no settings given, the response must stay within 0.01 dB of zero at both rates.
TEST_F (CliTest, NeutralResponseIsFlat)
{
    for (const char* rate : { "48000", "96000" })
    {
        // A prefix with a dot is kept whole.
        const auto run = runProgram ({ "response", "--rate", rate, "-o", "neutral0.5" }, folder);
        ASSERT_EQ (run.status, 0) << run.output;
        EXPECT_TRUE (file ("neutral0.5.png").existsAsFile());
        const auto points = readResponse (file ("neutral0.5.csv"));
        // Makes sure there is something to check: with an empty table the loop below would pass
        // without testing a single point.
        ASSERT_GT (points.size(), 300u);

        for (const auto& [frequency, db] : points)
        {
            // The check ends at 0.45 of the sample rate, 21600 Hz at 48000 and 43200 Hz at 96000.
            // Leaving the loop here relies on the rows being in rising order of frequency.
            if (frequency > 0.45 * juce::String (rate).getDoubleValue())
                break;

            ASSERT_NEAR (db, 0.0, 0.01) << frequency << " Hz at " << rate;
        }
    }
}

TEST_F (CliTest, BoostResponsePeaksAtItsDisplayFrequency)
{
    // The curve "boost" adds no setting of its own, while "flat" takes the peak back to 0. The
    // boost has to stay first, because readResponse takes the first magnitude column. Switching
    // eqpOn off leaves that section out of the measurement.
    const auto run = runProgram ({ "response", "--set", "meqLowFreq=0.5", "--set", "meqLowPeak=1", "--set", "eqpOn=0",
                                   "--curve", "boost:", "--curve", "flat:meqLowPeak=0", "-o", "boost" }, folder);
    ASSERT_EQ (run.status, 0) << run.output;
    const auto points = readResponse (file ("boost.csv"));
    auto peak = points.front();

    // Finds the highest point; of several equally high ones the first, at the lowest place in the
    // table, is kept.
    for (const auto& point : points)
        if (point.second > peak.second)
            peak = point;

    // Dividing by 500 makes the tolerance relative: the peak may lie from 495 to 505 Hz.
    EXPECT_NEAR (peak.first / 500.0, 1.0, 0.01);
    EXPECT_NEAR (peak.second, 10.88, 0.1);
}

// The demonstration stops at a file it cannot write and names it.
TEST_F (CliTest, DemoNamesTheFileItCannotWrite)
{
    // A folder occupies the name the picture needs, and it has a folder inside, so it cannot be
    // removed as an empty one could. createDirectory also makes the missing parents, including
    // "demo" itself.
    ASSERT_TRUE (file ("demo").getChildFile ("response.png").getChildFile ("in the way").createDirectory().wasOk());
    const auto run = runProgram ({ "demo", "--out-dir", "demo" }, folder);
    EXPECT_EQ (run.status, 1);
    EXPECT_TRUE (run.output.contains ("cannot write") && run.output.contains ("response.png")) << run.output;
    // The missing CSV shows that the run ended at the picture instead of carrying on with the
    // other files.
    EXPECT_FALSE (file ("demo").getChildFile ("response.csv").exists());
}

// The browser's picture shows it as the plug-in opens it, on the preset folder with SAVE and NEW
// FOLDER usable, whether or not that folder exists yet; a missing one is never made in the user's
// documents folder.
// The window with the response view: the panel's picture above it unchanged, the view below, at
// every zoom step.
TEST_F (CliTest, SnapshotWithTheResponseViewKeepsThePanelAboveIt)
{
    // Each row has the scale, the width, the panel's height and the height with the view. At 0.75
    // the panel's 450 rows make 337.5, expected as 338, and the whole 600 make 450. The first row
    // spells out std::tuple so that the type of the list can be deduced.
    for (const auto& [scale, width, panelHeight, height] : { std::tuple { "0.75", 600, 338, 450 }, { "1", 800, 450, 600 }, { "1.5", 1200, 675, 900 }, { "2", 1600, 900, 1200 } })
    {
        ASSERT_EQ (runProgram ({ "snapshot", "--scale", scale, "-o", "panel.png", "--set", "eqpLowBoost=0.7" }, folder).status, 0);
        ASSERT_EQ (runProgram ({ "snapshot", "--scale", scale, "--response", "-o", "strip.png", "--set", "eqpLowBoost=0.7" }, folder).status, 0);
        const auto panelOnly = juce::ImageFileFormat::loadFrom (file ("panel.png"));
        const auto withStrip = juce::ImageFileFormat::loadFrom (file ("strip.png"));
        // The sizes are asserted before the pixels are read. A picture that failed to load has
        // width 0 and stops the test here.
        ASSERT_EQ (withStrip.getWidth(), width) << scale;
        ASSERT_EQ (withStrip.getHeight(), height) << scale;

        int differing = 0;
        for (int y = 0; y < panelHeight - 1; ++y) // the last row may share its pixels with the view's edge
            for (int x = 0; x < width; ++x)
                differing += panelOnly.getPixelAt (x, y) != withStrip.getPixelAt (x, y);

        EXPECT_EQ (differing, 0) << scale;
    }
}

// Draws the browser under different home folders and compares the pictures, once with the preset
// folder missing and once with it present, then with the home shown under another path.
TEST_F (CliTest, BrowserPictureShowsThePresetFolderAndWritesNothingThere)
{
    const auto previousHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
    // Sets HOME for a single run and restores it before checking anything. It returns the picture,
    // so it uses EXPECT, and the callers test the image for validity themselves.
    const auto draw = [&] (const char* home, const char* picture, juce::StringArray more = {}) {
        ::setenv ("HOME", file (home).getFullPathName().toRawUTF8(), 1);
        juce::StringArray arguments { "snapshot", "--overlay", "browser", "-o", picture };
        arguments.addArray (more);
        const auto run = runProgram (arguments, folder);
        ::setenv ("HOME", previousHome.toRawUTF8(), 1);
        EXPECT_EQ (run.status, 0) << run.output;
        return juce::ImageFileFormat::loadFrom (file (picture));
    };

    // "without" is a home with nothing in it, and "with" already has the preset folder below its
    // Documents.
    ASSERT_TRUE (file ("without").createDirectory().wasOk());
    ASSERT_TRUE (PresetLibrary::defaultFolderIn (file ("with").getChildFile ("Documents")).createDirectory().wasOk());
    const auto missing = draw ("without", "missing.png"), present = draw ("with", "present.png");
    ASSERT_TRUE (missing.isValid() && present.isValid());
    EXPECT_FALSE (file ("without").getChildFile ("Documents").exists()) << "the snapshot wrote into the documents folder";

    // The buttons and the listing are the same pixels; only the folder's path above them differs.
    const juce::Rectangle<int> belowThePath (0, 40, missing.getWidth(), missing.getHeight() - 40);
    // Differing pixels are counted and checked once, so a failure reports one number instead of a
    // message per pixel.
    int differing = 0;
    for (int y = belowThePath.getY(); y < belowThePath.getBottom(); ++y)
        for (int x = belowThePath.getX(); x < belowThePath.getRight(); ++x)
            differing += missing.getPixelAt (x, y) != present.getPixelAt (x, y);
    EXPECT_EQ (differing, 0);

    // With the home shown as another, the picture is the same whatever the real home's path.
    ASSERT_TRUE (PresetLibrary::defaultFolderIn (file ("elsewhere/deeper").getChildFile ("Documents")).createDirectory().wasOk());
    // Both homes have a preset folder, but their real paths differ in name and depth. Shown as the
    // same home, the two pictures must agree in full, the path at the top included.
    const auto here = draw ("with", "here.png", { "--home-shown-as", "/home/you" });
    const auto there = draw ("elsewhere/deeper", "there.png", { "--home-shown-as", "/home/you" });
    ASSERT_TRUE (here.isValid() && there.isValid());
    int elsewhere = 0;
    for (int y = 0; y < here.getHeight(); ++y)
        for (int x = 0; x < here.getWidth(); ++x)
            elsewhere += here.getPixelAt (x, y) != there.getPixelAt (x, y);
    EXPECT_EQ (elsewhere, 0);
    // Both pictures come from the same home, so the option is the one thing that can change the
    // top 40 rows. Without a difference here, the equality above would not show that the option
    // had any effect.
    differing = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < here.getWidth(); ++x)
            differing += here.getPixelAt (x, y) != present.getPixelAt (x, y);
    EXPECT_GT (differing, 0) << "the path is drawn as below /home/you, not as the real one";
}

// The table names every measurement, and the files take the prefix as given, a dot in it included.
TEST_F (CliTest, MeasureWritesItsTableCsvAndPlotsUnderThePrefixGiven)
{
    const auto run = runProgram ({ "measure", "--rate", "44100", "-o", "take0.5" }, folder);
    ASSERT_EQ (run.status, 0) << run.output;

    for (const char* heading : { "aliasing", "harmonic distortion", "equaliser against the analog networks", "time offset", "tail after a burst" })
        EXPECT_TRUE (run.output.contains (heading)) << heading << "\n" << run.output;

    // A missing file has size 0, so this one check covers both a file that was not written and one
    // with next to nothing in it.
    for (const char* name : { "take0.5.csv", "take0.5-aliasing.png", "take0.5-spectrum.png", "take0.5-distortion.png", "take0.5-equaliser.png" })
        EXPECT_GT (file (name).getSize(), 1000) << name;

    // 15 aliasing cases, 2 x 105 levels of 4 quantities, the equaliser's grid, offset and tail.
    const auto rows = juce::StringArray::fromLines (file ("take0.5.csv").loadFileAsString().trim());
    // Rows are told apart by their first field; headings and rows of other kinds count towards
    // neither number.
    int aliasingRows = 0, distortionRows = 0;
    for (const auto& row : rows)
    {
        aliasingRows += row.startsWith ("aliasing,") ? 1 : 0;
        distortionRows += row.startsWith ("distortion,") ? 1 : 0;
    }
    // The 15 cases take two rows each. The distortion rows come to 2 x 105 x 4 = 840, so a change
    // to the measured grid has to be followed here.
    EXPECT_EQ (aliasingRows, 30);
    EXPECT_EQ (distortionRows, 2 * 105 * 4);
}

TEST_F (CliTest, HelpDescribesEveryCommand)
{
    // Asking for help is a success, with status 0, and each of these texts has to include an
    // example.
    for (const char* command : { "render", "response", "params", "demo", "measure" })
    {
        const auto run = runProgram ({ command, "--help" }, folder);
        EXPECT_EQ (run.status, 0);
        EXPECT_TRUE (run.output.contains ("example")) << command;
    }

    const auto params = runProgram ({ "params", "--set", "meqMidDip=0.5" }, folder);
    EXPECT_TRUE (params.output.contains ("meqMidDip")) << params.output;
    // The setting 0.5 must be listed as 5.00, the text shown for the parameter, and not just as
    // the number that was typed.
    EXPECT_TRUE (params.output.contains ("5.00")) << params.output;
}
} // namespace
} // namespace osk::cli
