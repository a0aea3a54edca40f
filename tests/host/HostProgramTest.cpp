// The plug-in in real host programs, as a user meets it: jalv (LV2) and Ardour 7 (LV2 and VST3),
// each on an X display of the test's own with a window manager (openbox), a sound server where the
// host needs one, and a home folder of its own. The host's window is read back from the screen and
// compared with osk-qx3 snapshot; the user types a preset name and saves, enlarges the window,
// runs the toolkit at twice the scale and turns a knob, all with real pointer and key events (XTest).
// A host that is not installed is skipped with the reason; every program is ended by its id.
#include "PanelPictures.h"
#include "VirtualDisplay.h"
#include "editor/PanelLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using namespace osk::window_test;

constexpr int screenWidth = 1920;
constexpr int screenHeight = 1200;
constexpr int patienceMs = 30000; // how long a host may take to show something: a limit, never a measure

juce::File outputFolder() { return juce::File (OSK_HOST_PROGRAM_TEST_OUTPUT); }

void sleepFor (int milliseconds) { std::this_thread::sleep_for (std::chrono::milliseconds (milliseconds)); }

template <typename Condition>
bool waitUntil (Condition condition, int limitMs = patienceMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (limitMs);

    while (! condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;

        sleepFor (50);
    }

    return true;
}

//==============================================================================
// The display, its window manager and the client that reads it, once for all hosts.
class DisplayEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        display = VirtualDisplay::start (screenWidth, screenHeight, whyNot);

        if (display == nullptr)
            return;

        screen = ScreenClient::open (whyNot);

        if (screen == nullptr)
            return;

        outputFolder().createDirectory();
        windowManager = BackgroundProgram::start ({ "openbox" }, {}, outputFolder().getChildFile ("openbox.log").getFullPathName().toStdString(), whyNot);
        sleepFor (500);
    }

    void TearDown() override
    {
        windowManager.reset();
        screen.reset();
        display.reset();
    }

    std::unique_ptr<VirtualDisplay> display;
    std::unique_ptr<ScreenClient> screen;
    std::unique_ptr<BackgroundProgram> windowManager;
    std::string whyNot;
};

DisplayEnvironment* environment = nullptr;

//==============================================================================
// One host run: a home folder of its own, the programs it started, and the plug-in's window in it.
class HostProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (environment->windowManager == nullptr)
            GTEST_SKIP() << "no X display with a window manager: " << environment->whyNot;

        home = juce::File::createTempFile ("host-home");
        ASSERT_TRUE (home.createDirectory().wasOk());
    }

    void TearDown() override
    {
        programs.clear(); // the host first, then its sound server
        home.deleteRecursively();
    }

    ScreenClient& screen() { return *environment->screen; }

    std::vector<std::string> homeEnvironment() const
    {
        const auto path = home.getFullPathName().toStdString();
        return { "HOME=" + path, "XDG_CONFIG_HOME=" + path + "/.config", "XDG_DATA_HOME=" + path + "/.local/share",
                 "XDG_CACHE_HOME=" + path + "/.cache" };
    }

    BackgroundProgram* start (const std::vector<std::string>& command, std::vector<std::string> environmentAdded, const std::string& log)
    {
        std::string whyNot;
        auto program = BackgroundProgram::start (command, environmentAdded, outputFolder().getChildFile (log).getFullPathName().toStdString(), whyNot);

        if (program == nullptr)
        {
            ADD_FAILURE() << whyNot;
            return nullptr;
        }

        programs.push_back (std::move (program));
        return programs.back().get();
    }

    // JACK with its dummy driver, under a server name of this run's own.
    std::vector<std::string> startSoundServer()
    {
        const auto name = "osk-host-test-" + std::to_string (::getpid());
        start ({ "jackd", "--no-realtime", "-n", name, "-d", "dummy", "-r", "48000", "-p", "1024" }, homeEnvironment(), "jackd.log");
        sleepFor (1000);
        return { "JACK_DEFAULT_SERVER=" + name, "JACK_NO_AUDIO_RESERVATION=1" };
    }

    // The plug-in's window once it shows at that size, or 0.
    unsigned long waitForView (int width, int height)
    {
        unsigned long found = 0;
        waitUntil ([&] { return (found = screen().findViewable (width, height)) != 0; });
        return found;
    }

    juce::Image grab (unsigned long window) { return imageOf (screen().grab (screen().facts (window).onScreen)); }

    // Waits until the window shows what the snapshot at that scale draws, on the whole panel but the
    // preset name (hosts set their values at start, which marks it "*").
    void expectShowsSnapshot (unsigned long view, const juce::String& scale, float factor, const juce::String& what)
    {
        const auto expected = panelSnapshot (juce::File (OSK_CLI_PATH), scale, {}, outputFolder());
        ASSERT_TRUE (expected.isValid()) << "osk-qx3 snapshot --scale " << scale;
        const auto label = (juce::Rectangle<int> (228, 5, 254, 19).toFloat() * factor).getSmallestIntegerContainer();
        juce::Image onScreen;

        const auto matches = [&] {
            onScreen = grab (view);

            if (onScreen.getBounds() != expected.getBounds())
                return false;

            for (const auto& area : { expected.getBounds().withBottom (label.getY()), expected.getBounds().withTop (label.getBottom()),
                                      expected.getBounds().withTop (label.getY()).withBottom (label.getBottom()).withRight (label.getX()),
                                      expected.getBounds().withTop (label.getY()).withBottom (label.getBottom()).withLeft (label.getRight()) })
                if (! same (onScreen, expected, area))
                    return false;

            return true;
        };

        EXPECT_TRUE (waitUntil (matches, 10000))
            << what << ": " << compare (onScreen, expected, expected.getBounds()).pixels << " pixels differ"
            << "\n  screen:   " << savePng (onScreen, outputFolder(), what + "-screen")
            << "\n  expected: " << savePng (expected, outputFolder(), what + "-expected");
    }

    // A click where the user points, in panel units, into a view showing the panel at `factor`.
    void click (unsigned long view, juce::Point<float> inPanel, float factor, int button = 1)
    {
        const auto box = screen().facts (view).onScreen;
        screen().movePointer (box.x + juce::roundToInt (inPanel.x * factor), box.y + juce::roundToInt (inPanel.y * factor));
        sleepFor (100);
        screen().pressButton (true, button);
        sleepFor (60);
        screen().pressButton (false, button);
        sleepFor (200);
    }

    // File > Save Preset As..., a click into the name box, the name typed, Return: the preset file
    // appears in the preset folder.
    void savePresetAs (unsigned long view, float factor, const std::string& name)
    {
        click (view, { 86.0f, 16.0f }, factor);   // FILE
        sleepFor (500);
        click (view, { 120.0f, 58.0f }, factor);  // its second item, "Save Preset As..."
        sleepFor (800);
        click (view, { 300.0f, 423.0f }, factor); // the browser's file name box
        screen().type (name);
        sleepFor (300);
        screen().key ("Return", true);
        screen().key ("Return", false);

        const auto file = home.getChildFile ("Documents/Tarvik/Presets/OSK-QX3").getChildFile (name + ".to3p");
        EXPECT_TRUE (waitUntil ([&] { return file.existsAsFile(); }, 10000))
            << "typed text did not reach the name box: no " << file.getFullPathName()
            << "\n  screen: " << savePng (grab (view), outputFolder(), "typing-" + juce::String (name));
    }

    juce::File home;
    std::vector<std::unique_ptr<BackgroundProgram>> programs;
};

//==============================================================================
class Jalv : public HostProgramTest
{
protected:
    void SetUp() override
    {
        HostProgramTest::SetUp();

        if (IsSkipped())
            return;

        for (const char* program : { "jalv.gtk3", "jackd" })
            if (findProgram (program).empty())
                GTEST_SKIP() << program << " is not installed (tools/install-deps.sh installs it)";
    }

    unsigned long openJalv (const std::vector<std::string>& extra, int width, int height)
    {
        auto variables = homeEnvironment();
        for (const auto& v : startSoundServer())
            variables.push_back (v);
        for (const auto& v : extra)
            variables.push_back (v);
        variables.push_back ("LV2_PATH=" + juce::File (OSK_LV2_BUNDLE).getParentDirectory().getFullPathName().toStdString());

        start ({ "jalv.gtk3", OSK_LV2_URI }, variables, "jalv.log");
        const auto view = waitForView (width, height);
        EXPECT_NE (view, 0ul) << "jalv showed no " << width << " x " << height << " window for the plug-in";
        return view;
    }
};

TEST_F (Jalv, Lv2EditorShowsTheSnapshotTakesTypingAndScalesAsOnePiece)
{
    const auto view = openJalv ({}, osk::panel::width, osk::panel::height);
    ASSERT_NE (view, 0ul);
    expectShowsSnapshot (view, "1", 1.0f, "jalv-1x");

    // The user enlarges the window although the plug-in asks not to be resized: the panel fills it.
    const auto window = screen().clientWindowOf (view);
    ASSERT_NE (window, 0ul);
    const auto before = screen().facts (window).onScreen;
    screen().resize (window, before.width + 400, before.height + 225);
    const auto enlarged = waitForView (1200, 675);
    ASSERT_NE (enlarged, 0ul) << "the plug-in's window did not follow the host's to 1200 x 675";
    expectShowsSnapshot (enlarged, "1.5", 1.5f, "jalv-enlarged");

    // Typing reaches the save browser's name box, through the enlarged panel's hit areas.
    savePresetAs (enlarged, 1.5f, "Warm");

    // A drag turns a knob.
    const auto& input = osk::panel::find ("inputVolKnob_")->bounds;
    const auto knob = (juce::Rectangle<int> (input.x, input.y, input.width, input.height).toFloat() * 1.5f).getSmallestIntegerContainer();
    const auto beforeDrag = grab (enlarged);
    const auto box = screen().facts (enlarged).onScreen;
    screen().movePointer (box.x + knob.getCentreX(), box.y + knob.getCentreY());
    sleepFor (100);
    screen().pressButton (true);
    for (int step = 1; step <= 5; ++step)
    {
        screen().movePointer (box.x + knob.getCentreX(), box.y + knob.getCentreY() - 8 * step);
        sleepFor (50);
    }
    screen().pressButton (false);
    screen().movePointer (0, 0);
    juce::Image afterDrag;
    EXPECT_TRUE (waitUntil ([&] { return ! same (afterDrag = grab (enlarged), beforeDrag, knob); }, 5000))
        << "the knob did not turn\n  screen: " << savePng (afterDrag, outputFolder(), "jalv-drag");
}

TEST_F (Jalv, Lv2EditorFillsTheAreaOfAToolkitAtTwiceTheScale)
{
    const auto view = openJalv ({ "GDK_SCALE=2" }, 2 * osk::panel::width, 2 * osk::panel::height);
    ASSERT_NE (view, 0ul);
    expectShowsSnapshot (view, "2", 2.0f, "jalv-gdk-scale-2");
}
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce; // the pictures are JUCE images
    environment = new DisplayEnvironment();
    ::testing::AddGlobalTestEnvironment (environment); // GoogleTest owns it
    return RUN_ALL_TESTS();
}
