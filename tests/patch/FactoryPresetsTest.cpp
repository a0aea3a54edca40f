// The factory library: every preset compiled in loads as a preset file and does what its row says,
// so a later change to a section cannot silently alter one; the library's shape (folders, sizes of
// moves, matched levels); presets found by their folder and name.
#include "core/FactoryPresets.h"
#include "core/OSK_QX3AudioProcessor.h"
#include "core/ResponseModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace osk;

namespace
{
// What a preset must do: its largest boost or cut of the two equaliser sections together (dB, by
// sign) and where (Hz, 20 Hz to 20 kHz), and its level change on pink noise, loudness-weighted (dB).
struct Row
{
    const char* path;
    double moveDb, atHz, levelDb;
};

const Row rows[] = {
    { R"(<Factory>\Bass\Bass Body.to3p)", 6.05, 20, 0.14 },
    { R"(<Factory>\Bass\Bass Definition.to3p)", 2.58, 2000, -0.96 },
    { R"(<Factory>\Bass\Bass Growl.to3p)", 3.86, 1465, 0.27 },
    { R"(<Factory>\Bass\Bass Tight.to3p)", -7.16, 255, -0.96 },
    { R"(<Factory>\Bass\Sub Bass Weight.to3p)", 8.06, 20, 1.18 },
    { R"(<Factory>\Drums\Drum Bus Punch.to3p)", 3.44, 20, 0.80 },
    { R"(<Factory>\Drums\Kick Click.to3p)", 4.22, 3030, 0.95 },
    { R"(<Factory>\Drums\Kick Weight.to3p)", 6.04, 20, 0.60 },
    { R"(<Factory>\Drums\Overheads Air.to3p)", -3.53, 20, 0.90 },
    { R"(<Factory>\Drums\Room Crunch.to3p)", 4.24, 20, -0.68 },
    { R"(<Factory>\Drums\Snare Body.to3p)", 3.85, 200, -0.01 },
    { R"(<Factory>\Drums\Snare Crack.to3p)", -5.59, 492, -0.74 },
    { R"(<Factory>\Drums\Tom Thump.to3p)", 4.23, 20, 0.92 },
    { R"(<Factory>\Effects\AM Radio.to3p)", -13.84, 20000, -0.87 },
    { R"(<Factory>\Effects\Big Low End.to3p)", 14.29, 20, 0.01 },
    { R"(<Factory>\Effects\Lo-Fi Crunch.to3p)", -9.95, 20000, -0.88 },
    { R"(<Factory>\Effects\Megaphone.to3p)", -19.22, 20, -0.30 },
    { R"(<Factory>\Effects\Next Room.to3p)", -20.29, 20000, -0.58 },
    { R"(<Factory>\Effects\Telephone.to3p)", -20.27, 20000, -0.49 },
    { R"(<Factory>\Guitars & Keys\Acoustic Sparkle.to3p)", -5.62, 200, 0.87 },
    { R"(<Factory>\Guitars & Keys\Clean Guitar Chime.to3p)", 3.62, 7990, 0.15 },
    { R"(<Factory>\Guitars & Keys\Electric Guitar Bite.to3p)", -5.64, 459, -1.01 },
    { R"(<Factory>\Guitars & Keys\Keys Warm.to3p)", -2.97, 20000, -1.28 },
    { R"(<Factory>\Guitars & Keys\Piano Bright.to3p)", 2.63, 5006, 0.82 },
    { R"(<Factory>\Guitars & Keys\Strings Sheen.to3p)", 2.90, 12106, 1.12 },
    { R"(<Factory>\Init.to3p)", 0.00, 20, 0.00 },
    { R"(<Factory>\Mastering\Master Air.to3p)", 1.50, 15969, 0.52 },
    { R"(<Factory>\Mastering\Master De-Harsh.to3p)", -1.84, 2978, -0.56 },
    { R"(<Factory>\Mastering\Master Gentle Lift.to3p)", 1.53, 20, 0.83 },
    { R"(<Factory>\Mastering\Master Low End Tighten.to3p)", -1.00, 238, -0.22 },
    { R"(<Factory>\Mastering\Master Warm Colour.to3p)", 0.99, 200, -0.63 },
    { R"(<Factory>\Mix Bus\Mix Bus Clarity.to3p)", -2.35, 303, -0.23 },
    { R"(<Factory>\Mix Bus\Mix Bus Glue.to3p)", 1.53, 20, 0.20 },
    { R"(<Factory>\Mix Bus\Mix Bus Smile.to3p)", 3.43, 20, 0.12 },
    { R"(<Factory>\Mix Bus\Mix Bus Warmth.to3p)", 1.71, 200, -0.70 },
    { R"(<Factory>\Vocals\Backing Vocals Thin.to3p)", -8.61, 354, -0.46 },
    { R"(<Factory>\Vocals\Vocal Air.to3p)", 3.51, 16248, 0.63 },
    { R"(<Factory>\Vocals\Vocal De-Harsh.to3p)", -3.59, 2927, -0.19 },
    { R"(<Factory>\Vocals\Vocal De-Mud.to3p)", -5.11, 303, 0.31 },
    { R"(<Factory>\Vocals\Vocal Presence.to3p)", 2.78, 3030, -0.37 },
    { R"(<Factory>\Vocals\Vocal Warmth.to3p)", 2.92, 200, -0.40 },
};

constexpr double sampleRate = 48000.0;

// 400 points from 20 Hz to 20 kHz, evenly spaced in log frequency.
std::vector<double> logGrid()
{
    std::vector<double> frequencies;
    for (int i = 0; i < 400; ++i)
        frequencies.push_back (20.0 * std::pow (1000.0, i / 399.0));
    return frequencies;
}

struct Move
{
    double db = 0.0, hz = 0.0;
};

// The largest move of the sections' product, by magnitude, for the processor's current values.
Move largestMove (const OSK_QX3AudioProcessor& processor)
{
    ParameterValues values;
    for (int index = 0; index < numParameters; ++index)
        values[static_cast<std::size_t> (index)].store (processor.getCurrentValue (index));

    ResponseModel model;
    model.prepare (sampleRate, Quality::standard);
    const auto grid = logGrid();
    const auto curves = model.compute (values, grid);
    Move largest;

    for (std::size_t i = 0; i < grid.size(); ++i)
    {
        const double db = 20.0 * std::log10 (std::abs (curves.midrange[i] * curves.program[i]));
        if (std::abs (db) > std::abs (largest.db))
            largest = { db, grid[i] };
    }

    return largest;
}

// ITU-R BS.1770's K-weighting at 48 kHz (its published coefficients): a high shelf, then a high-pass.
class KWeighting
{
public:
    double operator() (double x)
    {
        return stage (hp, stage (shelf, x));
    }

private:
    struct Biquad
    {
        double b0, b1, b2, a1, a2, z1 = 0.0, z2 = 0.0;
    };

    static double stage (Biquad& f, double x)
    {
        const double y = f.b0 * x + f.z1;
        f.z1 = f.b1 * x - f.a1 * y + f.z2;
        f.z2 = f.b2 * x - f.a2 * y;
        return y;
    }

    Biquad shelf { 1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585 };
    Biquad hp { 1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621 };
};

// Pink noise (Paul Kellet's refined filter over a fixed-seed white noise) at about -18 dBFS RMS,
// through the processor in 512-sample blocks: the K-weighted level out over in after the first
// second (ramps and the auto level settled).
double levelChangeDb (OSK_QX3AudioProcessor& processor)
{
    constexpr int block = 512, blocks = 4 * static_cast<int> (sampleRate) / block, settled = static_cast<int> (sampleRate) / block;
    processor.prepareToPlay (sampleRate, block);
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    juce::Random random (31);
    double b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
    KWeighting weightIn, weightOut;
    double energyIn = 0.0, energyOut = 0.0;

    for (int n = 0; n < blocks; ++n)
    {
        std::vector<double> input (block);

        for (int i = 0; i < block; ++i)
        {
            const double white = random.nextDouble() * 2.0 - 1.0;
            b0 = 0.99886 * b0 + white * 0.0555179;
            b1 = 0.99332 * b1 + white * 0.0750759;
            b2 = 0.96900 * b2 + white * 0.1538520;
            b3 = 0.86650 * b3 + white * 0.3104856;
            b4 = 0.55000 * b4 + white * 0.5329522;
            b5 = -0.7616 * b5 - white * 0.0168980;
            input[static_cast<std::size_t> (i)] = 0.04 * (b0 + b1 + b2 + b3 + b4 + b5 + b6 + white * 0.5362);
            b6 = white * 0.115926;

            for (int channel = 0; channel < 2; ++channel)
                buffer.setSample (channel, i, static_cast<float> (input[static_cast<std::size_t> (i)]));
        }

        processor.processBlock (buffer, midi);

        for (int i = 0; i < block; ++i)
        {
            const double in = weightIn (input[static_cast<std::size_t> (i)]);
            const double out = weightOut (static_cast<double> (buffer.getSample (0, i)));
            EXPECT_TRUE (std::isfinite (out));

            if (n >= settled)
            {
                energyIn += in * in;
                energyOut += out * out;
            }
        }
    }

    return 10.0 * std::log10 (energyOut / energyIn);
}

} // namespace

// Each preset loads as a preset file of this product and meets its row: the move within 0.25 dB and
// a sixth of an octave, the level within 0.5 dB.
TEST (FactoryPresets, EveryPresetLoadsAndDoesWhatItsRowSays)
{
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.path);
        const auto* preset = FactoryPresets::find (row.path);
        ASSERT_NE (preset, nullptr);

        OSK_QX3AudioProcessor processor;
        ASSERT_EQ (processor.loadPatch (FactoryPresets::document (*preset), true), patch::presetLoaded);
        EXPECT_FALSE (processor.differsFromPatch (FactoryPresets::document (*preset)));

        const auto move = largestMove (processor);
        const auto level = levelChangeDb (processor);
        EXPECT_NEAR (move.db, row.moveDb, 0.25) << "at " << move.hz << " Hz";
        if (std::abs (row.moveDb) > 0.1)
        {
            EXPECT_NEAR (std::log2 (move.hz / row.atHz), 0.0, 1.0 / 6.0) << move.hz << " Hz";
        }
        EXPECT_NEAR (level, row.levelDb, 0.5);
    }
}

// The library as a user meets it: at least 30 presets, every one in the table, one "Init" outside
// the folders that is the defaults, folders by use; mastering moves small and effects bold; no
// preset louder or quieter than 1.5 dB (switching between them jumps by no more than 3 dB).
TEST (FactoryPresets, TheLibraryIsCuratedAndLevelMatched)
{
    const auto& presets = FactoryPresets::all();
    EXPECT_GE (presets.size(), 30u);
    EXPECT_EQ (presets.size(), std::size (rows)) << "a preset without a row, or a row without a preset";

    // Hosts list the presets by name alone (the VST3 preset files lie in one folder): no name twice.
    std::map<juce::String, int> perFolder, perName;
    for (const auto& preset : presets)
    {
        ++perFolder[preset.folder];
        EXPECT_EQ (++perName[preset.name], 1) << preset.name;
    }

    for (const char* folder : { "Drums", "Bass", "Vocals", "Guitars & Keys", "Mix Bus", "Mastering", "Effects" })
        EXPECT_GE (perFolder[folder], 3) << folder;

    ASSERT_EQ (perFolder[""], 1);
    EXPECT_EQ (presets.front().presetPath, "<Factory>\\Init.to3p");
    OSK_QX3AudioProcessor processor;
    ASSERT_EQ (processor.loadPatch (FactoryPresets::document (presets.front()), true), patch::presetLoaded);
    for (int index = 0; index < numParameters; ++index)
        EXPECT_EQ (processor.getCurrentValue (index), parameterDefault (index)) << parameterIdentifier (index);

    for (const auto& row : rows)
    {
        const juce::String path (row.path);
        if (path.startsWith ("<Factory>\\Mastering\\"))
        {
            EXPECT_LE (std::abs (row.moveDb), 3.0) << path;
        }
        if (path.startsWith ("<Factory>\\Effects\\"))
        {
            EXPECT_GE (std::abs (row.moveDb), 8.0) << path;
        }
        EXPECT_LE (std::abs (row.levelDb), 1.5) << path;
    }
}

// A person names a preset by folder and name, as the command line takes it; a user's path is never
// a factory one.
TEST (FactoryPresets, FoundByFolderAndName)
{
    const struct
    {
        const char* named;
        const char* found; // null: none
    } cases[] = {
        { "Drums/Kick Weight", "<Factory>\\Drums\\Kick Weight.to3p" },
        { "drums\\KICK WEIGHT.to3p", "<Factory>\\Drums\\Kick Weight.to3p" },
        { "<Factory>\\Guitars & Keys\\Piano Bright.to3p", "<Factory>\\Guitars & Keys\\Piano Bright.to3p" },
        { "Init", "<Factory>\\Init.to3p" },
        { "Kick Weight", nullptr },
        { "Drums", nullptr },
        { "Drums/../Init", nullptr },
        { "", nullptr },
    };

    for (const auto& c : cases)
    {
        const auto* preset = FactoryPresets::findNamed (c.named);
        EXPECT_EQ (preset != nullptr ? preset->presetPath : juce::String(), juce::String (c.found != nullptr ? c.found : "")) << c.named;
    }

    EXPECT_FALSE (FactoryPresets::isFactoryPath ("Init.to3p"));
    EXPECT_FALSE (FactoryPresets::isFactoryPath ("Factory\\Init.to3p"));
    EXPECT_TRUE (FactoryPresets::isFactoryPath ("<Factory>\\Init.to3p"));
    EXPECT_EQ (FactoryPresets::find ("Drums\\Kick Weight.to3p"), nullptr) << "a user's preset of the same name";
}
