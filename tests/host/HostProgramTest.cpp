// The plug-in in real host programs, as a user meets it: jalv (LV2) and Ardour 7 (LV2 and VST3),
// each on an X display of the test's own with a window manager (openbox), a sound server where the
// host needs one, and a home folder of its own. The host's window is read back from the screen and
// compared with osk-qx3 snapshot; the user types a preset name and saves, enlarges the window,
// runs the toolkit at twice the scale and turns a knob, all with real pointer and key events (XTest).
// A host that is not installed is skipped with the reason; every program is ended by its id.
#include "PanelPictures.h"
#include "VirtualDisplay.h"
#include "panel/PanelLayout.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
// Where the plug-in keeps a user's presets in a home folder, as osk-qx3 (the same library) says.
juce::File presetFolderIn (const juce::File& home)
{
    juce::ChildProcess process;
    const juce::StringArray command { "env", "HOME=" + home.getFullPathName(), OSK_CLI_PATH, "presets", "--folder" };
    if (! process.start (command))
        return {};
    const auto output = process.readAllProcessOutput().trim();
    process.waitForProcessToFinish (30000);
    return juce::File (output);
}
} // namespace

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
    // Skips unless the display and these programs are there; then makes the home folder.
    void setUpFor (std::initializer_list<const char*> needed)
    {
        if (environment->windowManager == nullptr)
            GTEST_SKIP() << "no X display with a window manager: " << environment->whyNot;

        for (const char* program : needed)
            if (findProgram (program).empty())
                GTEST_SKIP() << program << " is not installed (tools/install-deps.sh installs it)";

        home = juce::File::createTempFile ("host-home");
        ASSERT_TRUE (home.createDirectory().wasOk());
    }

    void TearDown() override
    {
        while (! programs.empty()) // the host first, then its sound server
            programs.pop_back();
        if (home != juce::File())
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

        juce::ChildProcess wait;
        EXPECT_TRUE (wait.start (juce::StringArray { "jack_wait", "-w", "-t", "20", "-s", juce::String (name) }) && wait.waitForProcessToFinish (25000)
                     && wait.getExitCode() == 0)
            << "JACK did not come up";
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
    void expectShowsSnapshot (unsigned long view, const juce::String& scale, float factor, const juce::String& what,
                              const std::vector<std::pair<juce::String, float>>& settings = {}, bool response = false)
    {
        const auto expected = panelSnapshot (juce::File (OSK_CLI_PATH), scale, settings, outputFolder(), response);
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

        const bool shown = waitUntil (matches, 10000);
        savePng (grab (screen().clientWindowOf (view) != 0 ? screen().clientWindowOf (view) : view), outputFolder(), what + "-window"); // for a person to look at
        EXPECT_TRUE (shown)
            << what << ": " << compare (onScreen, expected, expected.getBounds()).pixels << " pixels differ"
            << "\n  screen:   " << savePng (onScreen, outputFolder(), what + "-screen")
            << "\n  expected: " << savePng (expected, outputFolder(), what + "-expected");
    }

    // A click where the user points, in panel units, into a view showing the panel at `factor`.
    void click (unsigned long view, juce::Point<float> inPanel, float factor, int button = 1)
    {
        const auto box = screen().facts (view).onScreen;
        clickOnScreen (juce::Point<int> (box.x, box.y) + (inPanel * factor).roundToInt(), button);
    }

    void clickOnScreen (juce::Point<int> at, int button)
    {
        screen().movePointer (at.x, at.y);
        sleepFor (100);
        screen().pressButton (true, button);
        sleepFor (60);
        screen().pressButton (false, button);
        sleepFor (200);
    }

    // A drag upwards from the middle of a control, in ten steps, at the panel's scale `factor` (250
    // panel units turn a knob through its whole range).
    void dragUp (unsigned long view, const osk::panel::Rect& bounds, float factor, int units)
    {
        const auto box = screen().facts (view).onScreen;
        const int x = box.x + juce::roundToInt (static_cast<float> (bounds.x + bounds.width / 2) * factor);
        const int y = box.y + juce::roundToInt (static_cast<float> (bounds.y + bounds.height / 2) * factor);
        screen().movePointer (x, y);
        sleepFor (100);
        screen().pressButton (true);
        for (int step = 1; step <= 10; ++step)
        {
            screen().movePointer (x, y - juce::roundToInt (static_cast<float> (units * step) * factor / 10.0f));
            sleepFor (40);
        }
        screen().pressButton (false);
        screen().movePointer (0, 0);
    }

    // The panel's right-click menu, opened at `inPanel` of the panel shown at `factor`, and the item
    // `offset` pixels below and right of where it opened (the menu's size is the same at every zoom):
    // the zoom steps are 22 apart below a heading. The item is clicked once the menu shows (the screen
    // below the pointer changes); a busy machine may show it late, when it is closed and opened again.
    // False when it never showed.
    bool choosePanelMenuItem (unsigned long view, juce::Point<int> offset, float factor = 1.0f, juce::Point<float> inPanel = { 400.0f, 200.0f })
    {
        const auto box = screen().facts (view).onScreen;
        const auto openAt = juce::Point<int> (box.x, box.y) + (inPanel * factor).roundToInt();
        const auto menuArea = juce::Rectangle<int> (openAt, openAt + offset).expanded (4);
        const auto shown = [&] { return imageOf (screen().grab ({ menuArea.getX(), menuArea.getY(), menuArea.getWidth(), menuArea.getHeight() })); };

        for (int attempt = 0; attempt < 3; ++attempt)
        {
            const auto before = shown();
            clickOnScreen (openAt, 3);

            if (waitUntil ([&] { return ! same (shown(), before, before.getBounds()); }, 2000 + 1500 * attempt))
            {
                sleepFor (300); // its items drawn
                clickOnScreen (openAt + offset, 1);
                screen().movePointer (0, 0); // no knob hovered: its readout would show
                return true;
            }

            screen().key ("Escape", true);
            screen().key ("Escape", false);
            sleepFor (300);
        }

        return false;
    }

    // A choice the editor keeps in the user's settings (the zoom, the response view), made until
    // the settings say it was taken: a click a busy machine gave to the menu item too early (the
    // menu then shows and waits) is told apart from a host that refuses the size.
    bool chooseUntilKept (unsigned long view, juce::Point<int> item, float factor, const juce::String& attribute, bool present)
    {
        const auto settings = home.getChildFile (".config/Tarvik/OSK-QX3/settings.xml");
        const auto taken = [&] { return settings.loadFileAsString().contains (attribute) == present; };

        for (int attempt = 0; attempt < 3 && ! taken(); ++attempt)
        {
            EXPECT_TRUE (choosePanelMenuItem (view, item, factor));

            if (! waitUntil (taken, 3000))
            {
                screen().key ("Escape", true);
                screen().key ("Escape", false);
            }
        }

        return taken();
    }

    // File > Save Preset As..., a click into the name box, the name typed, Return: the preset file
    // appears in the preset folder.
    void savePresetAs (unsigned long view, float factor, const std::string& name)
    {
        // The browser is shown once its light page covers the dark panel. A busy machine may show
        // the menu late, after the click meant for it: the menu is then closed and opened again.
        const auto pageAt = juce::Point<float> (700.0f, 100.0f) * factor;
        const auto browserShown = [&] { return grab (view).getPixelAt (juce::roundToInt (pageAt.x), juce::roundToInt (pageAt.y)).getBrightness() > 0.6f; };
        bool opened = false;

        for (int attempt = 0; attempt < 3 && ! opened; ++attempt)
        {
            click (view, { 86.0f, 16.0f }, factor);   // FILE
            sleepFor (800 + 700 * attempt);
            click (view, { 120.0f, 58.0f }, factor);  // its second item, "Save Preset As..."
            opened = waitUntil (browserShown, 5000);

            if (! opened)
            {
                screen().key ("Escape", true);
                screen().key ("Escape", false);
                sleepFor (300);
            }
        }

        EXPECT_TRUE (opened) << "the save browser did not open\n  screen: "
                             << savePng (imageOf (screen().grab ({ 0, 0, screenWidth, screenHeight })), outputFolder(), "no-browser");
        sleepFor (300);
        click (view, { 300.0f, 423.0f }, factor); // the browser's file name box
        sleepFor (200);
        screen().type (name);
        sleepFor (300);
        screen().key ("Return", true);
        screen().key ("Return", false);

        const auto file = presetFolderIn (home).getChildFile (name + ".to3p");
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
    void SetUp() override { setUpFor ({ "jalv.gtk3", "jackd" }); }

    unsigned long openJalv (const std::vector<std::string>& extra, int width, int height, const std::vector<std::string>& options = {})
    {
        auto variables = homeEnvironment();
        for (const auto& v : startSoundServer())
            variables.push_back (v);
        for (const auto& v : extra)
            variables.push_back (v);
        variables.push_back ("LV2_PATH=" + juce::File (OSK_LV2_BUNDLE).getParentDirectory().getFullPathName().toStdString());

        auto command = std::vector<std::string> { "jalv.gtk3" };
        command.insert (command.end(), options.begin(), options.end());
        command.push_back (OSK_LV2_URI);
        start (command, variables, "jalv.log");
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
    const auto& input = osk::panel::control (osk::panel::ControlId::inputVolKnob).bounds;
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

// "Show response" from the panel's menu (chosen with the keyboard, wherever the menu opens): jalv
// grows the window by the view, which shows what osk-qx3 snapshot --response draws (jalv runs at
// 48 kHz, the snapshot's rate), and a drag on a knob moves its curve.
TEST_F (Jalv, ResponseViewOpensBelowThePanelAndFollowsAKnob)
{
    const auto view = openJalv ({}, osk::panel::width, osk::panel::height);
    ASSERT_NE (view, 0ul);
    click (view, { 400.0f, 200.0f }, 1.0f, 3);
    sleepFor (1000);

    for (int item = 0; item < 7; ++item) // the six zoom steps, then "Show response"
    {
        screen().key ("Down", true);
        screen().key ("Down", false);
        sleepFor (80);
    }

    screen().key ("Return", true);
    screen().key ("Return", false);
    screen().movePointer (0, 0);

    const auto grown = waitForView (osk::panel::width, osk::panel::height + osk::panel::responseHeight);
    ASSERT_NE (grown, 0ul) << "jalv did not grow the plug-in's window by the response view\n  screen: "
                           << savePng (imageOf (screen().grab ({ 0, 0, screenWidth, screenHeight })), outputFolder(), "jalv-no-response");
    expectShowsSnapshot (grown, "1", 1.0f, "jalv-response", {}, true);

    const auto& lowBoost = osk::panel::control (osk::panel::ControlId::eqpLowBoostKnob).bounds;
    const juce::Rectangle<int> strip (0, osk::panel::height, osk::panel::width, osk::panel::responseHeight);
    const auto before = grab (grown);
    const auto box = screen().facts (grown).onScreen;
    const int x = box.x + lowBoost.x + lowBoost.width / 2, y = box.y + lowBoost.y + lowBoost.height / 2;
    screen().movePointer (x, y);
    sleepFor (100);
    screen().pressButton (true);
    for (int step = 1; step <= 10; ++step)
    {
        screen().movePointer (x, y - 6 * step);
        sleepFor (40);
    }
    screen().pressButton (false);
    screen().movePointer (0, 0);

    juce::Image after;
    EXPECT_TRUE (waitUntil ([&] { return ! same (after = grab (grown), before, strip); }, 5000))
        << "the curve did not follow the knob\n  screen: " << savePng (after, outputFolder(), "jalv-response-drag");
}

// A factory preset loaded as jalv loads a preset (its --preset, which its Presets menu does too):
// the panel shows its setting, named in the preset bar without the modified mark (the ports jalv
// sets after the state agree with it), as osk-qx3 snapshot --preset draws it.
TEST_F (Jalv, FactoryPresetLoadsWithItsNameAndSetting)
{
    const auto view = openJalv ({}, osk::panel::width, osk::panel::height, { "--preset", std::string (OSK_LV2_URI) + ":preset:drums:kick-weight" });
    ASSERT_NE (view, 0ul);
    const auto expected = panelSnapshot (juce::File (OSK_CLI_PATH), "1", {}, outputFolder(), false, "Drums/Kick Weight");
    ASSERT_TRUE (expected.isValid());
    juce::Image onScreen;
    EXPECT_TRUE (waitUntil ([&] { onScreen = grab (view); return onScreen.getBounds() == expected.getBounds() && same (onScreen, expected, expected.getBounds()); }, 10000))
        << compare (onScreen, expected, expected.getBounds()).pixels << " pixels differ"
        << "\n  screen:   " << savePng (onScreen, outputFolder(), "jalv-preset-screen")
        << "\n  expected: " << savePng (expected, outputFolder(), "jalv-preset-expected");
}

TEST_F (Jalv, Lv2EditorFillsTheAreaOfAToolkitAtTwiceTheScale)
{
    const auto view = openJalv ({ "GDK_SCALE=2" }, 2 * osk::panel::width, 2 * osk::panel::height);
    ASSERT_NE (view, 0ul);
    expectShowsSnapshot (view, "2", 2.0f, "jalv-gdk-scale-2");
}
//==============================================================================
// Ardour 7 with its dummy sound back end, on a session of one track holding the plug-in (LV2 or
// VST3): no wizard, no dialog, no JACK. A Lua hook of the test's, run on Ardour's GUI timer, takes
// requests through files, so the test can read the values Ardour holds and set them as automation
// would.
class Ardour : public HostProgramTest,
               public ::testing::WithParamInterface<std::string>
{
protected:
    void SetUp() override
    {
        setUpFor ({ "ardour", "ardour7-lua" });

        if (IsSkipped() || HasFatalFailure())
            return;

        requests = home.getChildFile ("requests");
        ASSERT_TRUE (requests.createDirectory().wasOk());
    }

    const std::string& format() const { return GetParam(); }

    static juce::File resource (const char* name) { return juce::File (OSK_ARDOUR_TEST_RESOURCES).getChildFile (name); }

    std::vector<std::string> ardourEnvironment() const
    {
        auto variables = homeEnvironment();
        variables.push_back ("LV2_PATH=" + juce::File (OSK_LV2_BUNDLE).getParentDirectory().getFullPathName().toStdString());
        variables.push_back ("OSK_LUA_REQUESTS=" + requests.getFullPathName().toStdString());
        return variables;
    }

    // A program run to its end (bounded), with this run's environment.
    bool run (juce::StringArray command, int limitMs)
    {
        juce::StringArray line { "env" };
        for (const auto& variable : ardourEnvironment())
            line.add (variable);
        line.addArray (command);

        juce::ChildProcess process;

        if (! process.start (line))
            return false;

        // Bounded: reading the output first would wait for a hung program as long as it hangs.
        const bool finished = process.waitForProcessToFinish (limitMs);

        if (! finished)
            process.kill();

        const auto output = process.readAllProcessOutput();

        outputFolder().getChildFile ("ardour-" + juce::String (format()) + "-" + juce::File (command[0]).getFileName() + ".log").replaceWithText (output);
        return finished && process.getExitCode() == 0;
    }

    // What a user who ran Ardour before has: its configuration (dummy back end, no wizard), the
    // test's Lua hook, and for the VST3 the bundle in ~/.vst3, scanned.
    void prepareHome()
    {
        const auto config = home.getChildFile (".config/ardour7");
        ASSERT_TRUE (config.createDirectory().wasOk());
        ASSERT_TRUE (config.getChildFile ("config").replaceWithText (
            resource ("config.xml").loadFileAsString().replace ("@NOW@", juce::String (juce::Time::currentTimeMillis() / 1000))));
        ASSERT_TRUE (config.getChildFile ("instant.xml").replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<instant>\n  <no-memory-warning/>\n</instant>\n"));
        ASSERT_TRUE (config.getChildFile (".a7").create().wasOk()); // been here before: no first-run wizard
        ASSERT_TRUE (config.getChildFile ("ui_scripts").replaceWithText (requestHookScripts()));

        if (format() == "VST3")
        {
            const auto bundle = juce::File (OSK_VST3_BINARY_DIR).getParentDirectory().getParentDirectory();
            const auto installed = home.getChildFile (".vst3").getChildFile (bundle.getFileName());
            ASSERT_TRUE (installed.getParentDirectory().createDirectory().wasOk());
            ASSERT_TRUE (bundle.copyDirectoryTo (installed));

            // Ardour's scan cache keeps whole seconds: a bundle as new as its cache entry counts as changed.
            const auto earlier = juce::Time::getCurrentTime() - juce::RelativeTime::minutes (2);
            for (const auto& entry : juce::RangedDirectoryIterator (installed, true, "*", juce::File::findFilesAndDirectories))
                entry.getFile().setLastModificationTime (earlier);
            installed.setLastModificationTime (earlier);

            ASSERT_TRUE (run ({ "LD_LIBRARY_PATH=/usr/lib/ardour7", "/usr/lib/ardour7/ardour-vst3-scanner", "-q", "-f", installed.getFullPathName() }, 60000))
                << "Ardour's VST3 scanner failed";

            // The factory presets where a per-user install puts them.
            const auto presets = home.getChildFile (".vst3/presets/Tarvik/OSK-QX3");
            ASSERT_TRUE (presets.getParentDirectory().createDirectory().wasOk());
            ASSERT_TRUE (juce::File (OSK_VST3_PRESETS_DIR).copyDirectoryTo (presets));
        }
    }

    // ~/.config/ardour7/ui_scripts: the request hook as an action hook on the GUI's Lua timer.
    static juce::String requestHookScripts()
    {
        const auto source = resource ("request-hook.lua").loadFileAsString();
        const auto quoted = "\"" + source.replace ("\\", "\\\\").replace ("\"", "\\\"").replace ("\n", "\\n") + "\"";
        const auto state = "s = {} s[\"n\"] = \"requests\" s[\"s\"] = " + quoted + " s[\"f\"] = " + quoted + " ";
        const auto signals = "1" + juce::String::repeatedString ("0", luaTimerSignal); // bit 46: LuaTimerS in Ardour 7.3
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<UIScripts>\n  <ActionScript/>\n  <ActionHooks>\n"
               "    <LuaCallback lua=\"Lua 5.3\" id=\"424242\" name=\"requests\" signals=\"" + signals + "\">"
               + juce::Base64::toBase64 (state.toRawUTF8(), state.getNumBytesAsUTF8()) + "</LuaCallback>\n  </ActionHooks>\n</UIScripts>\n";
    }

    static constexpr int luaTimerSignal = 46;

    juce::File session() const { return home.getChildFile ("session").getChildFile ("qx3.ardour"); }

    // A session saved by an earlier version, copied in as Ardour left it.
    void copySession (const char* fixture)
    {
        ASSERT_TRUE (resource (fixture).copyDirectoryTo (session().getParentDirectory()));
        ASSERT_TRUE (session().existsAsFile());
    }

    void makeSession()
    {
        ASSERT_TRUE (run ({ "ardour7-lua", resource ("make-session.lua").getFullPathName(), session().getParentDirectory().getFullPathName(),
                            "qx3", format() }, 120000))
            << "ardour7-lua could not make the session";
        ASSERT_TRUE (session().existsAsFile());
    }

    // Lua run inside the running Ardour; what it printed, or nothing after the limit.
    juce::String ask (const juce::String& code, int limitMs = 10000)
    {
        const auto answer = requests.getChildFile ("answer.txt");
        answer.deleteFile();
        const auto part = requests.getChildFile ("request.part");
        part.replaceWithText (code);
        part.moveFileTo (requests.getChildFile ("request.lua"));

        if (! waitUntil ([&] { return answer.existsAsFile(); }, limitMs))
            return {};

        const auto text = answer.loadFileAsString();
        answer.deleteFile();
        return text;
    }

    void startArdour (const char* savedSession = nullptr)
    {
        ASSERT_NO_FATAL_FAILURE (prepareHome());
        ASSERT_NO_FATAL_FAILURE (savedSession != nullptr ? copySession (savedSession) : makeSession());
        ASSERT_NE (start ({ "ardour", "-n", "-a", session().getFullPathName().toStdString() }, ardourEnvironment(), "ardour-" + format() + ".log"), nullptr);
        ASSERT_TRUE (ask ("print ('ready')", patienceMs).contains ("ready")) << "Ardour did not load the session";
    }

    // The plug-in's editor, as a user opens it: a double-click on its entry in the mixer strip.
    unsigned long openEditor()
    {
        ask ("Editor:access_action ('Common', 'show-mixer')");
        const auto main = screen().findNamed ("qx3 - Ardour");
        EXPECT_NE (main, 0ul) << "no Ardour window";
        const auto box = screen().facts (screen().clientWindowOf (main)).onScreen;
        constexpr int entryX = 327, entryY = 206; // the first plug-in of the first strip, in a fresh layout
        screen().movePointer (box.x + entryX, box.y + entryY);
        sleepFor (200);

        for (int press = 0; press < 2; ++press)
        {
            screen().pressButton (true);
            screen().pressButton (false);
            sleepFor (60);
        }

        const auto view = waitForView (osk::panel::width, osk::panel::height);
        EXPECT_NE (view, 0ul) << "the plug-in's editor did not open\n  screen: "
                              << savePng (imageOf (screen().grab ({ 0, 0, screenWidth, screenHeight })), outputFolder(), "ardour-" + juce::String (format()) + "-no-editor");
        screen().movePointer (0, 0);
        return view;
    }

    // What Ardour holds for the parameter (its control's name is the parameter's identifier, or
    // ends in it), or a negative number when it holds nothing.
    double hostValue (const juce::String& identifier)
    {
        const auto values = juce::StringArray::fromLines (ask (resource ("plugin-values.lua").loadFileAsString()));

        for (const auto& line : values)
        {
            const auto name = line.upToFirstOccurrenceOf ("\t", false, false);

            if (name == identifier || name.endsWith (":" + identifier))
                return line.fromFirstOccurrenceOf ("\t", false, false).getDoubleValue();
        }

        return -1.0;
    }

    juce::File requests;
};

TEST_P (Ardour, EditorShowsTheSnapshotTakesTypingAndExchangesValuesWithTheHost)
{
    ASSERT_NO_FATAL_FAILURE (startArdour());
    const auto view = openEditor();
    ASSERT_NE (view, 0ul);
    expectShowsSnapshot (view, "1", 1.0f, "ardour-" + juce::String (format()) + "-1x");

    // Typing reaches the save browser's name box.
    savePresetAs (view, 1.0f, "Warm");

    // A value set in Ardour (as its automation would) shows on the panel.
    const auto& autoLevel = osk::panel::control (osk::panel::ControlId::saturationAutoLevelOnButton).bounds;
    const auto switchArea = juce::Rectangle<int> (autoLevel.x, autoLevel.y, autoLevel.width, autoLevel.height);
    const auto answer = ask (R"(
        for route in Session:get_routes ():iter () do
          local processor = route:nth_plugin (0)
          if not processor:isnil () then
            local automatable = processor:to_automatable ()
            for parameter in automatable:all_automatable_params ():iter () do
              local control = automatable:automation_control (parameter, false)
              if not control:isnil () and string.find (control:name (), "saturationAutoLevelOn") then
                control:set_value (1, PBD.GroupControlDisposition.NoGroup)
                print ("set")
              end
            end
          end
        end)");
    EXPECT_TRUE (answer.contains ("set")) << answer;
    const auto expected = panelSnapshot (juce::File (OSK_CLI_PATH), "1", { { "saturationAutoLevelOn", 1.0f } }, outputFolder());
    juce::Image onScreen;
    EXPECT_TRUE (waitUntil ([&] { return same (onScreen = grab (view), expected, switchArea); }, 5000))
        << "the AUTO switch did not follow Ardour\n  screen: " << savePng (onScreen, outputFolder(), "ardour-" + juce::String (format()) + "-host-set");

    // A drag of 50 pixels up turns the input knob from 0.5 to 0.7 (250 pixels the whole range).
    const auto& input = osk::panel::control (osk::panel::ControlId::inputVolKnob).bounds;
    const auto box = screen().facts (view).onScreen;
    const int x = box.x + input.x + input.width / 2, y = box.y + input.y + input.height / 2;
    screen().movePointer (x, y);
    sleepFor (100);
    screen().pressButton (true);
    for (int step = 1; step <= 10; ++step)
    {
        screen().movePointer (x, y - 5 * step);
        sleepFor (30);
    }
    screen().pressButton (false);
    screen().movePointer (0, 0);

    // The knob turned on the panel; what Ardour holds (its generic controls and automation show it)
    // is read back below.
    const auto knobArea = juce::Rectangle<int> (input.x, input.y, input.width, input.height);
    EXPECT_TRUE (waitUntil ([&] { return ! same (onScreen = grab (view), expected, knobArea); }, 5000)) << "the knob did not turn";

    // The user's zoom: a right-click on the panel, 150 %, and Ardour gives the editor that size.
    EXPECT_TRUE (chooseUntilKept (view, { 40, 110 }, 1.0f, "zoom=\"150\"", true)) << "the editor never took 150 %"; // below the heading and three steps
    const auto zoomed = waitForView (1200, 675);

    ASSERT_NE (zoomed, 0ul) << "the editor did not grow to 150 %\n  screen: "
                            << savePng (imageOf (screen().grab ({ 0, 0, screenWidth, screenHeight })), outputFolder(), "ardour-" + juce::String (format()) + "-zoom");
    const auto expectedZoomed = panelSnapshot (juce::File (OSK_CLI_PATH), "1.5", { { "saturationAutoLevelOn", 1.0f }, { "inputVol", 0.7f } }, outputFolder());
    const bool zoomShown = waitUntil ([&] { return same (onScreen = grab (zoomed), expectedZoomed, juce::Rectangle<int> (0, 60, 1200, 615)); }, 10000);
    const auto zoomedWindow = savePng (grab (screen().clientWindowOf (zoomed)), outputFolder(), "ardour-" + juce::String (format()) + "-zoomed-window");
    EXPECT_TRUE (zoomShown) << "the zoomed editor is not the snapshot at 1.5 (below the preset bar, whose name the test changed): "
                            << compare (onScreen, expectedZoomed, juce::Rectangle<int> (0, 60, 1200, 615)).pixels << " pixels differ"
                            << "\n  window:   " << zoomedWindow << "\n  screen:   " << savePng (onScreen, outputFolder(), "ardour-" + juce::String (format()) + "-zoomed-screen")
                            << "\n  expected: " << savePng (expectedZoomed, outputFolder(), "ardour-" + juce::String (format()) + "-zoomed-expected");

    // Ardour holds a VST3 parameter's normalised value and an LV2 control port's value in the port's
    // units, for the input level decibels (0.7 is +8 dB).
    const bool isLv2 = juce::String (format()) == "LV2";
    const double expectedHeld = isLv2 ? 8.0 : 0.7, tolerance = isLv2 ? 0.2 : 0.005;
    double held = -1.0;
    EXPECT_TRUE (waitUntil ([&] { return std::abs ((held = hostValue ("inputVol")) - expectedHeld) < tolerance; }, 5000))
        << "Ardour holds inputVol = " << held;
}

// A session saved while the LV2's parameters were properties (release 1.0.4; made by ardour7-lua,
// the values set through Ardour's controls of the properties) holds no values for the ports: the
// plug-in's own state brings its setting back, which the panel shows.
TEST_P (Ardour, SessionSavedWhileTheParametersWerePropertiesRestoresItsSetting)
{
    if (format() != "LV2")
        GTEST_SKIP() << "the properties were the LV2's";

    ASSERT_NO_FATAL_FAILURE (startArdour ("property-era-session"));
    const auto view = openEditor();
    ASSERT_NE (view, 0ul);
    expectShowsSnapshot (view, "1", 1.0f, "ardour-property-era-session",
                         { { "inputVol", 0.7f }, { "meqLowPeak", 0.8f }, { "meqLowFreq", 0.5f }, { "saturationOn", 1.0f },
                           { "eqpHighBoost", 0.6f }, { "outputVol", 0.4f } });
}

// "Show response" from the plug-in's menu: Ardour gives the window the view's height, the window
// equals osk-qx3 snapshot --response (Ardour runs the session at 48 kHz) and a knob drag moves the
// curve; at 150 % the window takes the zoomed panel and view; choosing it again takes the view away.
// The menu opens below the pointer: "Show response" is below the six zoom steps (22 units apart, as
// the zoom test finds "150 %") and a separator.
TEST_P (Ardour, ResponseViewOpensBelowThePanelFollowsAKnobZoomsAndCloses)
{
    ASSERT_NO_FATAL_FAILURE (startArdour());
    const auto view = openEditor();
    ASSERT_NE (view, 0ul);
    const auto name = "ardour-" + juce::String (format());
    const juce::Point<int> showResponseItem (40, 181), zoom150 (40, 110);


    // The plug-in's window wholly inside the host's, so none of it is cut off.
    const auto expectInsideTheHostsWindow = [&] (unsigned long window) {
        const auto own = screen().facts (window).onScreen;
        const auto host = screen().facts (screen().clientWindowOf (window)).onScreen;
        EXPECT_TRUE (own.x >= host.x && own.y >= host.y && own.x + own.width <= host.x + host.width && own.y + own.height <= host.y + host.height)
            << "the plug-in's " << own.width << " x " << own.height << " at " << own.x << ", " << own.y << " in Ardour's " << host.width << " x "
            << host.height << " at " << host.x << ", " << host.y;
    };

    ASSERT_TRUE (chooseUntilKept (view, showResponseItem, 1.0f, "showResponse=\"true\"", true)) << "the editor never took \"Show response\"";
    const auto grown = waitForView (osk::panel::width, osk::panel::height + osk::panel::responseHeight);
    ASSERT_NE (grown, 0ul) << "Ardour did not give the plug-in's window the response view's height\n  screen: "
                           << savePng (imageOf (screen().grab ({ 0, 0, screenWidth, screenHeight })), outputFolder(), name + "-no-response");
    expectInsideTheHostsWindow (grown);
    expectShowsSnapshot (grown, "1", 1.0f, name + "-response", {}, true);

    // 50 units up turn the low boost from 0 to 0.2, and the curve rises at the bottom end.
    const juce::Rectangle<int> strip (0, osk::panel::height, osk::panel::width, osk::panel::responseHeight);
    const auto flat = grab (grown);
    dragUp (grown, osk::panel::control (osk::panel::ControlId::eqpLowBoostKnob).bounds, 1.0f, 50);
    juce::Image dragged;
    EXPECT_TRUE (waitUntil ([&] { return ! same (dragged = grab (grown), flat, strip); }, 5000))
        << "the curve did not follow the knob\n  screen: " << savePng (dragged, outputFolder(), name + "-response-drag");

    // 150 % with the view: 1200 x 900, the snapshot at that zoom.
    ASSERT_TRUE (chooseUntilKept (grown, zoom150, 1.0f, "zoom=\"150\"", true)) << "the editor never took \"150 %\"";
    const auto zoomed = waitForView (1200, 900);
    ASSERT_NE (zoomed, 0ul) << "Ardour did not give the view 1200 x 900 at 150 %\n  screen: "
                            << savePng (imageOf (screen().grab ({ 0, 0, screenWidth, screenHeight })), outputFolder(), name + "-response-no-zoom");
    expectInsideTheHostsWindow (zoomed);
    expectShowsSnapshot (zoomed, "1.5", 1.5f, name + "-response-150", { { "eqpLowBoost", 0.2f } }, true);

    // Closed again: the panel alone, 1200 x 675. Ardour keeps its window's size (it shrinks no
    // plug-in window): the VST3's window takes the panel's size at the top of it, the LV2's keeps
    // Ardour's size and shows the panel centred in it, the view gone from both.
    const auto withView = grab (zoomed);
    const juce::Rectangle<int> zoomedStrip (0, 675, 1200, 225);
    ASSERT_TRUE (chooseUntilKept (zoomed, showResponseItem, 1.5f, "showResponse=\"true\"", false)) << "the editor never took \"Show response\" again";
    unsigned long closed = 0;
    juce::Image left;
    EXPECT_TRUE (waitUntil ([&] { return (closed = screen().findViewable (1200, 675)) != 0 || ! same (left = grab (zoomed), withView, zoomedStrip); }, 5000))
        << "the response view did not close\n  screen: " << savePng (imageOf (screen().grab ({ 0, 0, screenWidth, screenHeight })), outputFolder(), name + "-response-no-close");

    if (closed != 0)
        expectShowsSnapshot (closed, "1.5", 1.5f, name + "-response-closed", { { "eqpLowBoost", 0.2f } });
    else
        savePng (grab (screen().clientWindowOf (zoomed)), outputFolder(), name + "-response-closed-window"); // for a person to look at
}

// The plug-in's presets in Ardour are the factory library by name (as its preset box lists them:
// the LV2's presets, the VST3's preset files where a per-user install puts them), and the one
// chosen there loads: the panel shows it named, as osk-qx3 snapshot --preset draws it, and Ardour
// holds its values.
TEST_P (Ardour, PresetListIsTheFactoryLibraryAndLoadsTheOneChosen)
{
    ASSERT_NO_FATAL_FAILURE (startArdour());
    const auto view = openEditor();
    ASSERT_NE (view, 0ul);

    const auto files = juce::File (OSK_FACTORY_PRESETS_DIR).findChildFiles (juce::File::findFiles, true, "*.to3p");
    juce::String names;
    for (const auto& file : files)
        names << "\"" << file.getFileNameWithoutExtension() << "\", ";

    const auto listed = ask (juce::String (R"(
        for route in Session:get_routes ():iter () do
          local processor = route:nth_plugin (0)
          if not processor:isnil () then
            local plugin = processor:to_insert ():plugin (0)
            for _, name in ipairs ({ @NAMES@ }) do
              local preset = plugin:preset_by_label (name)
              if preset and preset.label == name then print ("listed\t" .. name) end
            end
          end
        end)").replace ("@NAMES@", names));
    for (const auto& file : files)
        EXPECT_TRUE (listed.contains ("listed\t" + file.getFileNameWithoutExtension())) << file.getFileNameWithoutExtension() << " not in Ardour's list\n" << listed;

    const auto loaded = ask (R"(
        for route in Session:get_routes ():iter () do
          local processor = route:nth_plugin (0)
          if not processor:isnil () then
            local plugin = processor:to_insert ():plugin (0)
            if plugin:load_preset (plugin:preset_by_label ("Kick Weight")) then print ("loaded") end
          end
        end)");
    EXPECT_TRUE (loaded.contains ("loaded")) << loaded;

    const auto expected = panelSnapshot (juce::File (OSK_CLI_PATH), "1", {}, outputFolder(), false, "Drums/Kick Weight");
    juce::Image onScreen;
    EXPECT_TRUE (waitUntil ([&] { onScreen = grab (view); return onScreen.getBounds() == expected.getBounds() && same (onScreen, expected, expected.getBounds()); }, 10000))
        << compare (onScreen, expected, expected.getBounds()).pixels << " pixels differ"
        << "\n  screen:   " << savePng (onScreen, outputFolder(), "ardour-preset-screen")
        << "\n  expected: " << savePng (expected, outputFolder(), "ardour-preset-expected");

    // The LV2 port in its units (0 to 10), the VST3 parameter normalised.
    const double expectedHeld = format() == "LV2" ? 5.5 : 0.55;
    double held = -1.0;
    EXPECT_TRUE (waitUntil ([&] { return std::abs ((held = hostValue ("eqpLowBoost")) - expectedHeld) < 0.001; }, 5000))
        << "Ardour holds eqpLowBoost = " << held;
}

namespace
{
// The level of a line at `frequency` in channel 0 from `start` on, over `length` samples, through a
// 4-term Blackman-Harris window (side lobes below -92 dB, far enough for lines 12 kHz apart).
double lineLevel (const juce::AudioBuffer<float>& buffer, double rate, double frequency, int start, int length)
{
    double inPhase = 0.0, quadrature = 0.0, windowSum = 0.0;

    for (int i = 0; i < length; ++i)
    {
        const double x = juce::MathConstants<double>::twoPi * i / (length - 1);
        const double window = 0.35875 - 0.48829 * std::cos (x) + 0.14128 * std::cos (2.0 * x) - 0.01168 * std::cos (3.0 * x);
        const double phase = juce::MathConstants<double>::twoPi * frequency * (start + i) / rate;
        const double sample = window * static_cast<double> (buffer.getSample (0, start + i));
        inPhase += sample * std::sin (phase);
        quadrature += sample * std::cos (phase);
        windowSum += window;
    }

    return 2.0 * std::hypot (inPhase, quadrature) / windowSum;
}

juce::AudioBuffer<float> readWav (const juce::File& file, double& rate)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));

    if (reader == nullptr)
        return {};

    rate = reader->sampleRate;
    juce::AudioBuffer<float> buffer (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
    reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
    return buffer;
}
} // namespace

// "High when the host renders offline", ticked in the plug-in's menu, makes Ardour's export (which
// freewheels the engine) run High: a 15 kHz tone at +20 dB of drive exports with its third
// harmonic's alias at 3 kHz some 50 dB down in Standard and out of sight in High.
TEST_P (Ardour, ExportRunsHighWhenTheMenuAsksForOfflineRenders)
{
    ASSERT_NO_FATAL_FAILURE (startArdour());
    const auto view = openEditor(); // before the generator takes the strip's first entry
    ASSERT_NE (view, 0ul);

    const auto input = juce::String (format() == "LV2" ? "20" : "1"); // +20 dB: the LV2 port's decibels, the VST3's normalised value
    const auto prepared = ask (resource ("sine-into-plugin.lua").loadFileAsString().replace ("@INPUT@", input), patienceMs);
    ASSERT_TRUE (prepared.contains ("ready")) << prepared;

    const auto folder = home.getChildFile ("exports");
    ASSERT_TRUE (folder.createDirectory().wasOk());

    const auto exported = [&] (const char* name) {
        const auto code = resource ("export-sine.lua").loadFileAsString().replace ("@FOLDER@", folder.getFullPathName()).replace ("@NAME@", name);
        const auto answer = ask (code, 4 * patienceMs);
        EXPECT_TRUE (answer.contains ("exported")) << answer;
        const auto files = folder.findChildFiles (juce::File::findFiles, false, juce::String (name) + "*.wav");
        EXPECT_EQ (files.size(), 1) << name;
        double rate = 0.0;
        const auto audio = files.isEmpty() ? juce::AudioBuffer<float>() : readWav (files[0], rate);
        EXPECT_GE (audio.getNumSamples(), static_cast<int> (2.5 * rate)) << name;

        if (audio.getNumSamples() < static_cast<int> (2.5 * rate))
            return 0.0;

        const int start = static_cast<int> (rate), length = static_cast<int> (rate);
        return 20.0 * std::log10 (lineLevel (audio, rate, 3000.0, start, length) / lineLevel (audio, rate, 15000.0, start, length));
    };

    const auto standardAlias = exported ("standard");
    EXPECT_GT (standardAlias, -75.0) << "the alias in Standard";
    EXPECT_LT (standardAlias, -30.0) << "the alias in Standard: the export clipped?";

    // The menu: a right-click on the panel, then the last item, below the zoom steps, the
    // "Quality" heading, "Standard" and "High".
    EXPECT_TRUE (choosePanelMenuItem (view, { 60, 254 }, 1.0f, { 400.0f, 150.0f }));
    sleepFor (500);

    const auto highAlias = exported ("offline-high");
    EXPECT_LT (highAlias, -100.0) << "the alias with \"High when the host renders offline\" ticked\n  screen: "
                                  << savePng (imageOf (screen().grab ({ 0, 0, screenWidth, screenHeight })), outputFolder(), "ardour-" + juce::String (format()) + "-export");
    RecordProperty ("standardAliasDb", juce::String (standardAlias, 1).toStdString());
    RecordProperty ("highAliasDb", juce::String (highAlias, 1).toStdString());
}

INSTANTIATE_TEST_SUITE_P (Formats, Ardour, ::testing::Values ("LV2", "VST3"), [] (const auto& testInfo) { return testInfo.param; });
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce; // the pictures are JUCE images
    environment = new DisplayEnvironment();
    ::testing::AddGlobalTestEnvironment (environment); // GoogleTest owns it
    return RUN_ALL_TESTS();
}
