// The built manual, read as a reader gets it: its text through pdftotext, its pictures through
// pdfimages. OSK_MANUAL_PDF is the built PDF, OSK_CLI_PATH the osk-qx3 that drew its pictures.
#include "core/FactoryPresets.h"
#include "core/Parameters.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace osk
{
namespace
{
const juce::File manual (OSK_MANUAL_PDF);

// Runs a program to its end; its standard output, or nothing if it failed.
std::optional<juce::String> run (const juce::StringArray& command)
{
    juce::ChildProcess process;
    if (! process.start (command, juce::ChildProcess::wantStdOut))
        return std::nullopt;
    auto output = process.readAllProcessOutput();
    if (! process.waitForProcessToFinish (60000) || process.getExitCode() != 0)
        return std::nullopt;
    return output;
}

TEST (Manual, HasEverySectionAndNamesEveryParameter)
{
    const auto text = run ({ "pdftotext", "-layout", manual.getFullPathName(), "-" }).value_or ("");
    ASSERT_TRUE (text.isNotEmpty()) << "pdftotext read nothing from " << manual.getFullPathName();

    // The sections a person mixing a record looks for, in this order (after the contents).
    const auto body = text.fromFirstOccurrenceOf ("Version and credits", false, false);
    int from = 0;
    for (const char* heading : { "What OSK-QX3 is", "Signal flow", "The panel", "Using the controls", "The controls",
                                 "The mid-range equalizer", "The program equalizer", "Saturation and level", "Programs and A/B",
                                 "Presets", "Saving", "Factory presets", "Window size", "Quality", "The about panel and the manual", "Installing",
                                 "The command-line program", "Hosts", "Measurements", "Troubleshooting", "Version and credits" })
    {
        const int at = body.indexOf (from, heading);
        EXPECT_GE (at, 0) << heading << " is missing or out of order";
        from = juce::jmax (from, at);
    }

    // Every factory preset is named in its chapter, under its folder, with a plot of its curve.
    const auto factory = body.fromFirstOccurrenceOf ("\nFactory presets", false, false).upToFirstOccurrenceOf ("\nWindow size", false, false);
    for (const auto& preset : FactoryPresets::all())
    {
        EXPECT_TRUE (preset.folder.isEmpty() || factory.contains (preset.folder)) << preset.folder;
        EXPECT_TRUE (factory.contains (preset.name)) << preset.name << " is not in the Factory presets chapter";
    }

    // Every control is described under the name hosts show, and the version is the build's.
    for (int index = 0; index < numParameters; ++index)
        EXPECT_TRUE (body.contains (parameterIdentifier (index))) << parameterIdentifier (index);
    EXPECT_TRUE (text.contains (juce::String ("Version ") + OSK_VERSION));
}

// The text sources the manual and the manual page are made from.
juce::String source (const char* name)
{
    return juce::File (OSK_DOCS_DIR).getChildFile (name).loadFileAsString();
}

// The manual's table of controls lists each selector's steps as the program labels them: the
// numbers in order, the unit they share once at the end ("200, 300, 500, 700, 1000 Hz").
TEST (Manual, ListsEachSelectorsStepsAsTheProgramLabelsThem)
{
    const auto rows = juce::StringArray::fromLines (source ("manual.md"));

    for (int index = 0; index < numParameters; ++index)
    {
        if (parameterTable[static_cast<std::size_t> (index)].kind != ParameterKind::selector)
            continue;

        juce::StringArray numbers;
        juce::String unit;
        for (int position = 0; position < selectorPositionCount (index); ++position)
        {
            const juce::String label (selectorLabel (index, position));
            numbers.add (label.upToFirstOccurrenceOf (" ", false, false));
            unit = label.fromFirstOccurrenceOf (" ", false, false);
        }
        const auto expected = numbers.joinIntoString (", ") + " " + unit;

        const auto identifier = "`" + juce::String (parameterIdentifier (index)) + "`";
        int found = 0;
        for (const auto& row : rows)
        {
            if (! row.startsWith ("|") || ! row.contains ("| " + identifier + " |"))
                continue;
            ++found;
            juce::StringArray cells;
            cells.addTokens (row, "|", "");
            EXPECT_EQ (cells[3].trim(), expected) << identifier;
        }
        EXPECT_EQ (found, 1) << identifier << " has no row of its own in the table of controls";
    }
}

// The manual page of osk-qx3 names every option the program's help gives for its commands, and
// none that no command takes.
TEST (ManualPage, NamesTheOptionsOfEveryCommandAsTheProgramDoes)
{
    const auto page = source ("osk-qx3.1.md");
    const auto isOption = [] (const juce::String& word) { return word.startsWith ("--") && juce::CharacterFunctions::isLowerCase (word[2]); };
    std::set<juce::String> helped { "--help" };

    for (const char* command : { "render", "response", "measure", "params", "presets", "demo", "snapshot" })
    {
        const auto help = run ({ OSK_CLI_PATH, command, "--help" }).value_or ("");
        ASSERT_TRUE (help.isNotEmpty()) << command;
        juce::StringArray words;
        words.addTokens (help, " ,[]()|\n", "");
        std::set<juce::String> options;
        for (const auto& word : words)
            if (isOption (word))
                options.insert (word);

        for (const auto& option : options)
        {
            helped.insert (option);
            EXPECT_TRUE (page.contains ("\\" + option + "**")) << "the manual page does not name " << option << " (" << command << ")";
        }
    }

    juce::StringArray pageWords;
    pageWords.addTokens (page.replace ("\\--", " --").replace ("**", " "), " ,[]()|*\n", "");
    std::set<juce::String> named;
    for (const auto& word : pageWords)
        if (isOption (word))
            named.insert (word);

    for (const auto& option : named)
        EXPECT_EQ (helped.count (option), 1u) << "the manual page names " << option << ", which no command's help gives";
}

juce::Image loadImage (const juce::File& file)
{
    return juce::ImageFileFormat::loadFrom (file);
}

// The panel's picture in the manual is the one the README's command draws today, pixel for pixel.
TEST (Manual, PanelPictureIsTodaysPanel)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const juce::TemporaryFile folderName;
    const auto folder = folderName.getFile();
    ASSERT_TRUE (folder.createDirectory().wasOk());

    const auto fresh = folder.getChildFile ("panel@2x.png");
    ASSERT_TRUE (run ({ "env", "HOME=" + folder.getFullPathName(), "XDG_CONFIG_HOME=" + folder.getFullPathName(),
                        OSK_CLI_PATH, "snapshot", "-o", fresh.getFullPathName(), "--scale", "2" }));
    const auto expected = loadImage (fresh);
    ASSERT_EQ (expected.getWidth(), 1600);

    ASSERT_TRUE (run ({ "pdfimages", "-png", manual.getFullPathName(), folder.getChildFile ("image").getFullPathName() }));
    int panels = 0;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "image-*.png"))
    {
        const auto image = loadImage (file);
        if (image.getWidth() != expected.getWidth() || image.getHeight() != expected.getHeight())
            continue;
        ++panels;
        int differing = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                differing += (image.getPixelAt (x, y).getARGB() | 0xff000000) != (expected.getPixelAt (x, y).getARGB() | 0xff000000);
        EXPECT_EQ (differing, 0) << file.getFileName();
    }
    EXPECT_EQ (panels, 1) << "the manual shows the panel once at 1600 x 900";
    folder.deleteRecursively();
}
} // namespace
} // namespace osk
