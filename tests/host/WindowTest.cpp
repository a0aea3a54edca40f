// The plug-in's window as a user meets it: the built VST3's (and LV2's) editor, opened through JUCE's plug-in
// hosting in a real top-level window on an X display of the test's own, clicked with real pointer
// events (XTest), read back from the screen and compared with the panel as the plug-in draws it
// itself (osk-qx3 snapshot). The same at the host scale factors 1 and 2.
#include "PanelPictures.h"
#include "VirtualDisplay.h"
#include "panel/PanelLayout.h"
#include "editor/TarvikKnob.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <utility>

namespace
{
using namespace osk::window_test;

constexpr int screenWidth = 1920;
constexpr int screenHeight = 1200;
constexpr int windowOrigin = 40;   // where the host puts its window on the screen
constexpr int patienceMs = 10000;  // how long the screen may take to show something: a limit, never a measure

//==============================================================================
// The display, the client that reads it and JUCE's message thread, set up once the tests run, so
// that CTest listing them starts no X server.
class DisplayEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        display = VirtualDisplay::start (screenWidth, screenHeight, whyNot);

        if (display == nullptr && std::getenv ("DISPLAY") == nullptr)
            return;

        std::string whyNoClient;
        screen = ScreenClient::open (whyNoClient);

        if (screen == nullptr)
        {
            whyNot = whyNoClient + (whyNot.empty() ? "" : "; " + whyNot);
            return;
        }

        juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }

    void TearDown() override
    {
        juce.reset();
        screen.reset();
        display.reset();
    }

    std::unique_ptr<VirtualDisplay> display;
    std::unique_ptr<ScreenClient> screen;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;
    std::string whyNot;
};

DisplayEnvironment* environment = nullptr;

//==============================================================================
// What a host does with a plug-in's editor: a window of its own on the desktop, the editor filling it.
class HostWindow : public juce::Component
{
public:
    explicit HostWindow (juce::AudioProcessorEditor* pluginEditor) : editor (pluginEditor)
    {
        setOpaque (true);
        addAndMakeVisible (*editor);
        setBounds (windowOrigin, windowOrigin, editor->getWidth(), editor->getHeight());
        addToDesktop (0);
        setVisible (true);
    }

    ~HostWindow() override
    {
        editor.reset(); // the plug-in's view goes before the window it lives in
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
    void childBoundsChanged (juce::Component* child) override { setSize (child->getWidth(), child->getHeight()); }

    juce::AudioProcessorEditor& getEditor() { return *editor; }

    unsigned long nativeWindow() const
    {
        auto* peer = getPeer();
        return peer != nullptr ? static_cast<unsigned long> (reinterpret_cast<juce::pointer_sized_uint> (peer->getNativeHandle())) : 0;
    }

private:
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

juce::Rectangle<int> rectangleOf (const osk::panel::Rect& rect, int scale)
{
    return juce::Rectangle<int> (rect.x, rect.y, rect.width, rect.height) * scale;
}

juce::File outputFolder()
{
    return juce::File (OSK_WINDOW_TEST_OUTPUT);
}

// The share of aligned 2 x 2 pixel blocks that are not one colour: 0 for a picture drawn at half the
// size and doubled, well above it for one drawn at full density.
double detailBelowTwoPixels (const juce::Image& image)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    int blocks = 0, detailed = 0;

    for (int y = 0; y + 1 < image.getHeight(); y += 2)
    {
        for (int x = 0; x + 1 < image.getWidth(); x += 2)
        {
            const auto corner = pixels.getPixelColour (x, y);
            ++blocks;

            if (pixels.getPixelColour (x + 1, y) != corner || pixels.getPixelColour (x, y + 1) != corner
                || pixels.getPixelColour (x + 1, y + 1) != corner)
                ++detailed;
        }
    }

    return blocks > 0 ? static_cast<double> (detailed) / blocks : 0.0;
}

//==============================================================================
// A format the editor is opened in, and the host's display scale.
struct WindowCase
{
    const char* format;
    int scale;
};

class PluginWindow : public ::testing::TestWithParam<WindowCase>
{
protected:
    void SetUp() override
    {
        if (environment->screen == nullptr)
            GTEST_SKIP() << "no X server for the window test: " << environment->whyNot;

        juce::OwnedArray<juce::PluginDescription> types;

        if (isLv2())
        {
            auto* format = new juce::LV2PluginFormat();
            formats.addFormat (format);
            format->searchPathsForPlugins (juce::FileSearchPath (juce::File (OSK_LV2_BUNDLE).getParentDirectory().getFullPathName()), true, false);
            format->findAllTypesForFile (types, OSK_LV2_URI);
        }
        else
        {
            formats.addFormat (new juce::VST3PluginFormat());
            // The bundle is the .vst3 folder two levels above its binary (Contents/<architecture>).
            const auto bundle = juce::File (OSK_VST3_BINARY_DIR).getParentDirectory().getParentDirectory();
            formats.getFormat (0)->findAllTypesForFile (types, bundle.getFullPathName());
        }

        ASSERT_FALSE (types.isEmpty()) << "no " << GetParam().format << " plug-in";

        juce::String error;
        plugin = formats.createPluginInstance (*types[0], 44100.0, 512, error);
        ASSERT_NE (plugin, nullptr) << error;
        plugin->prepareToPlay (44100.0, 512);

        // An LV2 plug-in and its host exchange values only as audio runs (the ports): blocks run on
        // a thread of their own, as in a host that plays.
        if (isLv2())
        {
            audioThread = std::thread ([this] {
                juce::AudioBuffer<float> audio (2, 64);
                juce::MidiBuffer midi;

                while (! stopAudio)
                {
                    audio.clear();
                    plugin->processBlock (audio, midi);
                    std::this_thread::sleep_for (std::chrono::milliseconds (1));
                }
            });
        }
    }

    void TearDown() override
    {
        close();
        stopAudio = true;
        if (audioThread.joinable())
            audioThread.join();
        plugin.reset();
    }

    int scale() const { return GetParam().scale; }
    bool isLv2() const { return juce::String (GetParam().format) == "LV2"; }
    ScreenClient& screen() { return *environment->screen; }

    // Runs the message loop, which also carries the plug-in's events and timers.
    static void pump (int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }

    // Runs the message loop until the condition holds.
    template <typename Condition>
    static bool pumpUntil (Condition condition)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (patienceMs);

        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() > deadline)
                return false;

            pump (20);
        }

        return true;
    }

    // A parameter as the host lists it: VST3 keeps the processor's order; JUCE's LV2 hosting lists
    // them by URI, so there each is found by its name, which is its identifier in both formats.
    juce::AudioProcessorParameter* hosted (int index, const char* identifier)
    {
        if (isLv2())
        {
            for (auto* parameter : plugin->getParameters())
                if (parameter->getName (100) == identifier)
                    return parameter;

            return nullptr;
        }

        auto* parameter = plugin->getParameters()[index];

        if (parameter != nullptr && parameter->getName (100) != identifier)
            return nullptr;

        return parameter;
    }

    // The editor in a window as a host opens it; the plug-in's own window inside, once it is shown.
    void open()
    {
        auto* editor = plugin->createEditorIfNeeded();
        ASSERT_NE (editor, nullptr) << "the plug-in has no editor";

        if (scale() != 1)
            editor->setScaleFactor (static_cast<float> (scale()));

        window = std::make_unique<HostWindow> (editor);
        view = 0;

        Box lastSeen {};
        const auto shown = pumpUntil ([this, &lastSeen] {
            const auto candidate = screen().deepestViewableChild (window->nativeWindow());
            const auto facts = screen().facts (candidate);
            lastSeen = facts.onScreen;

            if (candidate == 0 || ! facts.viewable || facts.onScreen.width != osk::panel::width * scale()
                || facts.onScreen.height != osk::panel::height * scale())
                return false;

            view = candidate;
            return true;
        });

        ASSERT_TRUE (shown) << "the plug-in's window did not appear at " << osk::panel::width * scale() << " x "
                            << osk::panel::height * scale() << " pixels (the deepest shown: " << lastSeen.width << " x "
                            << lastSeen.height << ")";
        parkPointer();
    }

    void close()
    {
        const auto native = window != nullptr ? window->nativeWindow() : 0;
        window.reset();
        view = 0;

        if (native != 0)
            pumpUntil ([&] { return ! screen().facts (native).exists; });
    }

    Box viewOnScreen() { return screen().facts (view).onScreen; }

    // The plug-in's window as the screen shows it.
    juce::Image grabView() { return imageOf (screen().grab (viewOnScreen())); }

    // A press and release of the first button where the user points, in panel units.
    void click (juce::Point<int> inPanel)
    {
        const auto origin = viewOnScreen();
        screen().movePointer (origin.x + inPanel.x * scale(), origin.y + inPanel.y * scale());
        pump (50);
        screen().pressButton (true);
        pump (50);
        screen().pressButton (false);
        pump (50);
        parkPointer();
    }

    // Off the window, so that no pointer hover is in a picture.
    void parkPointer() { screen().movePointer (windowOrigin / 2, windowOrigin / 2); }

    // The panel as the plug-in draws it for these settings, from the command-line program.
    juce::Image reference (std::initializer_list<std::pair<const char*, float>> settings)
    {
        std::vector<std::pair<juce::String, float>> list;
        for (const auto& [identifier, value] : settings)
            list.emplace_back (identifier, value);

        const auto picture = panelSnapshot (juce::File (OSK_CLI_PATH), juce::String (scale()), list, outputFolder());
        EXPECT_TRUE (picture.isValid()) << "osk-qx3 snapshot failed";
        return picture;
    }

    juce::String saved (const juce::Image& onScreen, const juce::Image& expected, const juce::String& what)
    {
        const auto name = what + "-" + GetParam().format + "-" + juce::String (scale()) + "x";
        return "\n  screen:   " + savePng (onScreen, outputFolder(), name + "-screen") + "\n  expected: " + savePng (expected, outputFolder(), name + "-expected");
    }

    juce::AudioPluginFormatManager formats;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<HostWindow> window;
    unsigned long view = 0;
    std::thread audioThread;
    std::atomic<bool> stopAudio { false };
};
} // namespace

TEST_P (PluginWindow, ShowsWhatTheHostSetsAndSendsClicksBack)
{
    const int s = scale();
    const auto& selector = osk::panel::control (osk::panel::ControlId::eqpLowFreqKnob);
    const auto& knob = osk::panel::control (osk::panel::ControlId::meqLowPeakKnob);
    const auto panel = juce::Rectangle<int> (osk::panel::width, osk::panel::height) * s;
    constexpr int step = 2;
    const float stepValue = static_cast<float> (step) / static_cast<float> (selector.frames - 1);
    constexpr float knobValue = 0.7f;
    auto* const selectorParameter = hosted (selector.parameter, "eqpLowFreq");
    auto* const knobParameter = hosted (knob.parameter, "meqLowPeak");
    ASSERT_NE (selectorParameter, nullptr) << "no eqpLowFreq at index " << selector.parameter;
    ASSERT_NE (knobParameter, nullptr) << "no meqLowPeak at index " << knob.parameter;

    // The editor opens in a top-level window at the panel's size times the scale, and the screen
    // shows the panel as the plug-in draws it: at 2x from its dense artwork, not doubled pixels.
    ASSERT_NO_FATAL_FAILURE (open());
    const auto hostWindow = screen().facts (window->nativeWindow());
    EXPECT_TRUE (hostWindow.topLevel);
    EXPECT_TRUE (hostWindow.viewable);
    EXPECT_EQ (hostWindow.onScreen.width, osk::panel::width * s);
    EXPECT_EQ (hostWindow.onScreen.height, osk::panel::height * s);

    const auto fresh = reference ({});
    ASSERT_EQ (fresh.getBounds(), panel);
    juce::Image onScreen;
    EXPECT_TRUE (pumpUntil ([&] { return same (onScreen = grabView(), fresh, panel); }))
        << compare (onScreen, fresh, panel).pixels << " pixels differ" << saved (onScreen, fresh, "opened");

    if (s > 1)
    {
        EXPECT_GT (detailBelowTwoPixels (onScreen), 0.3) << saved (onScreen, fresh, "dense");
    }

    // A click on a printed step legend sets that step, and the host hears it.
    const auto& legend = selector.stepAreas[static_cast<std::size_t> (step)];
    click ({ selector.bounds.x + legend.x + legend.width / 2, selector.bounds.y + legend.y + legend.height / 2 });
    EXPECT_TRUE (pumpUntil ([&] { return selectorParameter->getValue() == stepValue; }));
    EXPECT_FLOAT_EQ (selectorParameter->getValue(), stepValue);

    // Host automation turns the knob on screen at one of the editor's next ticks.
    const auto beforeAutomation = grabView();
    knobParameter->setValueNotifyingHost (knobValue);
    EXPECT_TRUE (pumpUntil ([&] { return ! same (onScreen = grabView(), beforeAutomation, rectangleOf (knob.bounds, s)); }))
        << "the knob did not move" << saved (onScreen, beforeAutomation, "automation");

    // Both show as the plug-in draws these values.
    const auto changed = reference ({ { "eqpLowFreq", stepValue }, { "meqLowPeak", knobValue } });
    ASSERT_EQ (changed.getBounds(), panel);
    EXPECT_TRUE (pumpUntil ([&] {
        onScreen = grabView();
        return same (onScreen, changed, rectangleOf (knob.bounds, s)) && same (onScreen, changed, rectangleOf (selector.bounds, s));
    })) << saved (onScreen, changed, "changed");

    // Closed and opened again, the window shows the same. Not for the LV2: in JUCE's in-process LV2
    // hosting a reopened editor sometimes stays black on a loaded machine, a fault not yet traced
    // (the host's and the plug-in's copies of JUCE share this process and its display).
    if (isLv2())
        return;

    const auto beforeClosing = grabView();
    close();
    ASSERT_NO_FATAL_FAILURE (open());
    EXPECT_TRUE (pumpUntil ([&] { return same (onScreen = grabView(), beforeClosing, panel); }))
        << compare (onScreen, beforeClosing, panel).pixels << " pixels differ" << saved (onScreen, beforeClosing, "reopened");
    EXPECT_FLOAT_EQ (selectorParameter->getValue(), stepValue);
    EXPECT_FLOAT_EQ (knobParameter->getValue(), knobValue);
}

namespace
{
// What the host hears of one parameter, in order: "b" a gesture's start, "v" a value, "e" its end.
class GestureLog : public juce::AudioProcessorParameter::Listener
{
public:
    void parameterValueChanged (int, float) override { add ("v"); }
    void parameterGestureChanged (int, bool starting) override { add (starting ? "b" : "e"); }

    std::string take()
    {
        const juce::SpinLock::ScopedLockType lock (guard);
        return std::exchange (events, {});
    }

private:
    // The wrapper may call from another thread than the test's.
    void add (const char* event)
    {
        const juce::SpinLock::ScopedLockType lock (guard);
        events += event;
    }

    juce::SpinLock guard;
    std::string events;
};

// One gesture: a start, at least one value, an end, and nothing after.
bool isOneGesture (const std::string& events)
{
    return events.size() >= 3 && events.front() == 'b' && events.back() == 'e'
           && events.find_first_not_of ('v', 1) == events.size() - 1;
}
} // namespace

// Every kind of edit reaches the host through the wrapper as one gesture, as a host in touch or
// latch automation records it: a drag, a step legend, a switch, a double-click, a wheel movement
// (ended after a pause) and the A/B switch's re-sending of every value. (An LV2 host hears of them
// on its idle calls, through ui:touch and the ports.)
TEST_P (PluginWindow, EveryEditReachesTheHostAsOneGesture)
{
    ASSERT_NO_FATAL_FAILURE (open());
    const int s = scale();
    const auto centreOf = [] (osk::panel::ControlId control) {
        const auto& b = osk::panel::control (control).bounds;
        return juce::Point<int> (b.x + b.width / 2, b.y + b.height / 2);
    };
    const auto onScreen = [&] (juce::Point<int> inPanel) {
        const auto origin = viewOnScreen();
        return juce::Point<int> (origin.x + inPanel.x * s, origin.y + inPanel.y * s);
    };

    // One log for each of our parameters, in our order.
    std::vector<std::unique_ptr<GestureLog>> logs;
    std::vector<juce::AudioProcessorParameter*> parameters;
    for (int index = 0; index < osk::numParameters; ++index)
    {
        parameters.push_back (hosted (index, osk::parameterIdentifier (index).c_str()));
        ASSERT_NE (parameters.back(), nullptr) << osk::parameterIdentifier (index);
        logs.push_back (std::make_unique<GestureLog>());
        parameters.back()->addListener (logs.back().get());
    }

    const auto takeAfterQuiet = [&] (int index) {
        pump (300);
        return logs[static_cast<std::size_t> (index)]->take();
    };

    // A drag on a knob.
    const auto knob = onScreen (centreOf (osk::panel::ControlId::meqLowPeakKnob));
    screen().movePointer (knob.x, knob.y);
    pump (50);
    screen().pressButton (true);
    for (int step = 1; step <= 4; ++step)
    {
        screen().movePointer (knob.x, knob.y - 10 * step);
        pump (40);
    }
    screen().pressButton (false);
    const auto drag = takeAfterQuiet (osk::meqLowPeakIndex);
    EXPECT_TRUE (isOneGesture (drag)) << drag;

    // A step legend of a selector.
    const auto& selector = osk::panel::control (osk::panel::ControlId::eqpLowFreqKnob);
    const auto& legend = selector.stepAreas[2];
    click ({ selector.bounds.x + legend.x + legend.width / 2, selector.bounds.y + legend.y + legend.height / 2 });
    const auto step = takeAfterQuiet (osk::eqpLowFreqIndex);
    EXPECT_TRUE (isOneGesture (step)) << step;

    // A switch.
    click (centreOf (osk::panel::ControlId::saturationOnButton));
    const auto toggled = takeAfterQuiet (osk::saturationOnIndex);
    EXPECT_EQ (toggled, "bve");

    // A double-click: JUCE sends it after the second release, and the resting value comes in a
    // gesture of its own after each press's (valueless) one.
    screen().movePointer (knob.x, knob.y);
    pump (50);
    for (int press = 0; press < 2; ++press)
    {
        screen().pressButton (true);
        pump (30);
        screen().pressButton (false);
        pump (30);
    }
    const auto doubleClick = takeAfterQuiet (osk::meqLowPeakIndex);
    EXPECT_EQ (doubleClick, "bebebve");
    EXPECT_FLOAT_EQ (parameters[osk::meqLowPeakIndex]->getValue(), 0.0f);

    // Three wheel notches: one gesture, ended after the pause.
    for (int notch = 0; notch < 3; ++notch)
    {
        screen().pressButton (true, 4);
        screen().pressButton (false, 4);
        pump (40);
    }
    pump (osk::TarvikKnob::wheelGesturePauseMs + 300);
    const auto wheel = logs[osk::meqLowPeakIndex]->take();
    EXPECT_EQ (wheel, "bvvve");
    parkPointer();

    // A/B: all 22 values again, each a gesture of its own.
    for (auto& log : logs)
        log->take();
    click (centreOf (osk::panel::ControlId::abButton));
    pump (300);
    for (int index = 0; index < osk::numParameters; ++index)
        EXPECT_EQ (logs[static_cast<std::size_t> (index)]->take(), "bve") << "parameter " << index;

    for (std::size_t index = 0; index < logs.size(); ++index)
        parameters[index]->removeListener (logs[index].get());
}

INSTANTIATE_TEST_SUITE_P (HostScale, PluginWindow,
                          ::testing::Values (WindowCase { "VST3", 1 }, WindowCase { "VST3", 2 }, WindowCase { "LV2", 1 }, WindowCase { "LV2", 2 }),
                          [] (const auto& testInfo) { return testInfo.param.format + std::string ("Scale") + std::to_string (testInfo.param.scale); });

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    environment = new DisplayEnvironment();
    ::testing::AddGlobalTestEnvironment (environment); // GoogleTest owns it
    return RUN_ALL_TESTS();
}
