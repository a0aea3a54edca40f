// The editor without a window: built on a processor whose host reports are recorded, driven by direct
// calls to its timer and listeners, and painted into images compared with the compiled-in artwork.
#include "editor/ArtworkImages.h"
#include "editor/OSK_QX3AudioProcessorEditor.h"
#include "ProductIdentity.h"
#include "core/PresetLibrary.h"

#include "SyntheticMouse.h"

#include <gtest/gtest.h>

#include <vector>

namespace osk
{
namespace
{
// What the host hears: every parameter change the processor reports.
class HostRecorder : public juce::AudioProcessorListener
{
public:
    // Reports are appended as they arrive, so a test can check the order of the indices as well as
    // the last value sent.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { reports.push_back ({ index, value }); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    struct Report
    {
        int index;
        float value;
    };

    // Grows until a test clears it. Tests clear it after their own setup, so that what is left was
    // caused by the step being checked.
    std::vector<Report> reports;
};

// The editor is not built with the fixture: a test first puts the processor into the state it
// wants and then calls open(). The helpers control() and tick() use the editor without a check, so
// open() has to come before them.
class EditorTest : public ::testing::Test
{
protected:
    EditorTest()
    {
        // Listening starts before any editor exists, so anything the editor sends while it is
        // being constructed is recorded too.
        processor.addListener (&host);
    }

    ~EditorTest() override
    {
        // The editor refers to the processor, so it goes first. The recorder is declared after the
        // processor and is therefore destroyed before it; without the removal below, the processor
        // would be left holding a pointer to a dead listener.
        editor.reset();
        processor.removeListener (&host);
    }

    OSK_QX3AudioProcessorEditor& open()
    {
        editor = std::make_unique<OSK_QX3AudioProcessorEditor> (processor);
        return *editor;
    }

    template <typename Widget>
    Widget& control (panel::ControlId id)
    {
        auto* widget = dynamic_cast<Widget*> (editor->findControl (id));
        EXPECT_NE (widget, nullptr) << static_cast<int> (id);
        return *widget;
    }

    // Calls the timer's callback directly, so the test decides when the editor picks up the
    // processor's state and can look at the controls just before and just after.
    void tick() { editor->timerCallback(); }

    OSK_QX3AudioProcessor processor;
    HostRecorder host;
    std::unique_ptr<OSK_QX3AudioProcessorEditor> editor;
};

TEST_F (EditorTest, EveryControlStandsWhereTheLayoutPutsItWithItsValueAndNothingIsSentToTheHost)
{
    // Set before the editor is opened and never followed by a tick, so the values compared below
    // must have been picked up during construction.
    processor.setParameter (meqLowPeakIndex, 0.3f);
    processor.setParameter (eqpHighBoostFreqIndex, 0.5f);
    processor.setParameter (phaseOnIndex, 1.0f);
    host.reports.clear();
    auto& window = open();

    EXPECT_EQ (window.getWidth(), panel::width);
    EXPECT_EQ (window.getHeight(), panel::height);
    // Starts below any child index, so the first control may stand at 0. JUCE also returns -1 for
    // a component that is not a direct child, so a control placed elsewhere than on the panel
    // fails the comparison as well.
    int previousOrder = -1;

    for (const auto& row : panel::controls)
    {
        auto* component = window.findControl (row.id);
        ASSERT_NE (component, nullptr) << panel::accessibleName (row);
        EXPECT_EQ (component->getBounds(), juce::Rectangle<int> (row.bounds.x, row.bounds.y, row.bounds.width, row.bounds.height)) << panel::accessibleName (row);
        EXPECT_GT (window.getPanel().getIndexOfChildComponent (component), previousOrder) << panel::accessibleName (row) << ": later controls lie above";
        previousOrder = window.getPanel().getIndexOfChildComponent (component);

        if (auto* knob = dynamic_cast<TarvikKnob*> (component))
        {
            EXPECT_FLOAT_EQ (static_cast<float> (knob->getValue()), processor.getParameter (row.parameter)) << panel::accessibleName (row);
            EXPECT_EQ (knob->getDoubleClickReturnValue(), static_cast<double> (row.doubleClickValue)) << panel::accessibleName (row);
            EXPECT_EQ (knob->getTitle(), juce::String (parameterIdentifier (row.parameter)));
        }

        if (row.widget == panel::Widget::selector)
        {
            // The range 0 to 1 is divided into one gap fewer than there are frames: eleven frames
            // would give an interval of 0.1.
            EXPECT_EQ (dynamic_cast<juce::Slider*> (component)->getInterval(), 1.0 / (row.frames - 1)) << panel::accessibleName (row);
        }

        // A toggle without a parameter has no processor value to be compared with. For the others,
        // exactly 0 is off and anything above it is on.
        if (row.widget == panel::Widget::toggle && row.parameter != panel::noParameter)
        {
            EXPECT_EQ (dynamic_cast<juce::Button*> (component)->getToggleState(), processor.getParameter (row.parameter) > 0.0f) << panel::accessibleName (row);
        }
    }

    // The list was cleared just before the editor was opened, so an entry here would mean that
    // filling the controls with their first values had echoed them to the host.
    EXPECT_TRUE (host.reports.empty());
    EXPECT_FALSE (window.getAlert().isVisible());
}

// Knobs show the frame of their value and selectors the frame of their step, pixel for pixel as
// the artwork draws it.
TEST_F (EditorTest, ControlsShowTheArtworkFrameOfTheirValue)
{
    open();

    struct Case
    {
        panel::ControlId control;
        int parameter;
        float value;
        int frame;
    };

    // Includes the values where simple rounding would go wrong. On a knob, 0.001 is 0.1 of a frame
    // but must already leave frame 0, while 0.5 gives frame 50 and 1.0 the last one, 100. The low
    // frequency selector has four steps, so 0.4 lies at 1.2 steps, yet step 2 is expected and not
    // the nearer 1.
    const Case cases[] = {
        { panel::ControlId::inputVolKnob, inputVolIndex, 0.0f, 0 },       { panel::ControlId::inputVolKnob, inputVolIndex, 0.001f, 1 },
        { panel::ControlId::inputVolKnob, inputVolIndex, 0.5f, 50 },      { panel::ControlId::inputVolKnob, inputVolIndex, 1.0f, 100 },
        { panel::ControlId::meqLowPeakKnob, meqLowPeakIndex, 0.25f, 25 }, { panel::ControlId::meqMidFreqKnob, meqMidFreqIndex, 0.3f, 3 },
        { panel::ControlId::meqMidFreqKnob, meqMidFreqIndex, 1.0f, 10 },  { panel::ControlId::eqpHighBoostFreqKnob, eqpHighBoostFreqIndex, 5.0f / 6.0f, 5 },
        { panel::ControlId::eqpLowFreqKnob, eqpLowFreqIndex, 0.4f, 2 },   // between steps: the step that is heard
        { panel::ControlId::phaseOnButton, phaseOnIndex, 1.0f, 1 },       { panel::ControlId::meqOnButton, meqOnIndex, 0.0f, 0 },
    };

    for (const auto& c : cases)
    {
        processor.setParameter (c.parameter, c.value);
        tick();
        const auto& row = panel::control (c.control);
        auto* component = editor->findControl (row.id);
        // A snapshot paints the component without a window. At scale 1 it has one pixel per unit
        // of the component's size, which matches the image built below.
        const auto shown = component->createComponentSnapshot (component->getLocalBounds(), false, 1.0f);

        const auto strip = artworkImage (row.image).at (1);
        ASSERT_TRUE (strip.isValid()) << row.image;
        // The frames are stacked from top to bottom at equal height, so frame n starts n frame
        // heights down the strip.
        const int frameHeight = strip.getHeight() / row.frames;
        // A selector draws its frame only into a part of its bounds, the other controls into all
        // of them.
        const auto draw = row.widget == panel::Widget::selector ? juce::Rectangle<int> (row.drawArea.x, row.drawArea.y, row.drawArea.width, row.drawArea.height)
                                                                 : component->getLocalBounds();
        // Starts out fully transparent. What lies outside the draw area stays so, which means a
        // control that painted anything there would be counted as differing.
        juce::Image expected (juce::Image::ARGB, component->getWidth(), component->getHeight(), true);
        {
            // The inner scope ends the graphics context before the pixels are read, so that all
            // drawing has reached the image.
            juce::Graphics g (expected);
            // Pixels are compared for equality, so where a frame is scaled to fit its area,
            // another resampling quality here could show up as differences.
            g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
            g.drawImage (strip, draw.getX(), draw.getY(), draw.getWidth(), draw.getHeight(), 0, c.frame * frameHeight, strip.getWidth(), frameHeight);
        }

        // Counted over the whole image and checked once, so a wrong frame gives one message for
        // its case and not one for each pixel.
        int differing = 0;

        for (int y = 0; y < expected.getHeight(); ++y)
            for (int x = 0; x < expected.getWidth(); ++x)
                differing += shown.getPixelAt (x, y) != expected.getPixelAt (x, y) ? 1 : 0;

        EXPECT_EQ (differing, 0) << panel::accessibleName (row) << " at " << c.value << " should show frame " << c.frame;
    }
}

// Automation and program changes reach the controls at the next tick, without being sent back; the
// preset label gains one "*" however many values change.
TEST_F (EditorTest, HostChangesShowAtTheNextTickWithoutBeingSentBack)
{
    open();
    tick();
    const auto name = editor->getPresetMenu().getText();
    host.reports.clear();

    processor.setParameter (meqMidDipIndex, 0.7f);
    processor.setParameter (saturationOnIndex, 1.0f);
    // setParameter changes only the processor; the knob keeps its old value until the timer
    // callback fetches the new one.
    EXPECT_EQ (control<TarvikKnob> (panel::ControlId::meqMidDipKnob).getValue(), 0.0) << "not before the tick";
    tick();
    EXPECT_FLOAT_EQ (static_cast<float> (control<TarvikKnob> (panel::ControlId::meqMidDipKnob).getValue()), 0.7f);
    EXPECT_TRUE (control<juce::Button> (panel::ControlId::saturationOnButton).getToggleState());
    // A further change when the label is already marked, followed by two ticks: neither may add a
    // second star.
    processor.setParameter (meqMidDipIndex, 0.2f);
    tick();
    tick();
    // Any star already in the first text is trimmed before one is added, so the expectation holds
    // whether or not the label was marked at the start.
    EXPECT_EQ (editor->getPresetMenu().getText(), name.trimCharactersAtEnd ("*") + "*");
    EXPECT_TRUE (host.reports.empty());

    // A host program change: the slot, the copy direction and the label follow.
    processor.getProgram (5).activeSlot = 1;
    // The name goes into slot 1 alone, so the label can show it only by following the active slot
    // of the new program.
    processor.getProgram (5).presetPath[1] = "Other.to3p";
    processor.setCurrentProgram (5);
    host.reports.clear();
    tick();
    EXPECT_TRUE (control<juce::Button> (panel::ControlId::abButton).getToggleState());
    EXPECT_EQ (editor->getPresetMenu().getCurrentName(), "Other.to3p");
    EXPECT_TRUE (host.reports.empty());
}

TEST_F (EditorTest, PresetLabelIsRewrittenOnExactlyThreeTicksAfterAPresetChange)
{
    open();
    processor.setCurrentProgram (2);
    int rewrites = 0;

    for (int t = 0; t < 6; ++t)
    {
        // Overwriting the label before each tick makes a rewrite visible even when it would put
        // back the same name. Six ticks leave room to notice a fourth rewrite; the count does not
        // say which ticks they were.
        editor->getPresetMenu().setText ("scribble", juce::dontSendNotification);
        tick();
        rewrites += editor->getPresetMenu().getText() != "scribble" ? 1 : 0;
    }

    EXPECT_EQ (rewrites, 3);
}

// A/B sends all 22 values of the new slot in index order, even when both slots hold the same; the
// copy button changes nothing that is heard, sends nothing and sets no flag.
TEST_F (EditorTest, SlotSwitchResendsEveryValueInOrderAndCopySendsNothing)
{
    open();
    tick();
    host.reports.clear();
    auto& ab = control<juce::Button> (panel::ControlId::abButton);
    // With a synchronous notification the listeners have run by the time this returns, so the
    // reports are complete without running the message loop.
    ab.setToggleState (true, juce::sendNotificationSync);

    // Stops the test on a wrong count, because the loop below indexes the reports and would read
    // past the end of a shorter list.
    ASSERT_EQ (host.reports.size(), static_cast<std::size_t> (numParameters));
    for (int index = 0; index < numParameters; ++index)
        EXPECT_EQ (host.reports[static_cast<std::size_t> (index)].index, index);
    EXPECT_EQ (processor.getProgram (0).activeSlot.load(), 1);

    // Goes into the active slot, which is now B, so the two slots differ and the direction of the
    // copy can be told.
    processor.setParameter (meqLowPeakIndex, 0.9f); // slot B now differs
    tick();
    host.reports.clear();
    // Both flags are lowered by hand, so that one found raised after the click was raised by the
    // copy and not by the change before it.
    processor.parametersChanged = false;
    processor.presetChanged = false;
    control<juce::Button> (panel::ControlId::abCopyButton).triggerClick();
    // triggerClick only posts the click; it is delivered while the message loop runs.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_TRUE (host.reports.empty());
    EXPECT_FALSE (processor.parametersChanged.load());
    EXPECT_FALSE (processor.presetChanged.load());
    EXPECT_FLOAT_EQ (processor.getProgram (0).values[0][meqLowPeakIndex].load(), 0.9f) << "B copied over A";

    ab.setToggleState (false, juce::sendNotificationSync);
    tick();
    EXPECT_FLOAT_EQ (static_cast<float> (control<TarvikKnob> (panel::ControlId::meqLowPeakKnob).getValue()), 0.9f);
}

using test::pressAt;

// A click on a printed step legend selects that step: k / (steps - 1) reaches the host.
TEST_F (EditorTest, ClickingAStepLegendSendsItsStep)
{
    open();
    auto& selector = control<TarvikOskKnob> (panel::ControlId::eqpLowFreqKnob);
    const auto& row = panel::control (panel::ControlId::eqpLowFreqKnob);

    // Each step differs from the one before it, so that each click has a change to report.
    for (int step : { 2, 0, 3, 1 })
    {
        const auto& area = row.stepAreas[static_cast<std::size_t> (step)];
        host.reports.clear();
        // One pixel in from the corner, to be inside the legend's area and not on its edge.
        selector.mouseDown (pressAt (selector, { static_cast<float> (area.x) + 1.0f, static_cast<float> (area.y) + 1.0f }));
        selector.mouseUp (pressAt (selector, { static_cast<float> (area.x) + 1.0f, static_cast<float> (area.y) + 1.0f }));
        // The value of a legend click arrives asynchronously, so the loop must run before the
        // reports are read.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        ASSERT_FALSE (host.reports.empty()) << step;
        EXPECT_EQ (host.reports.back().index, eqpLowFreqIndex);
        // The four steps are spread evenly from 0 to 1: step 2 is sent as 2/3, step 3 as 1.
        EXPECT_FLOAT_EQ (host.reports.back().value, static_cast<float> (step / 3.0));
    }
}

TEST_F (EditorTest, DoubleClickReturnsKnobsToTheirRestingValues)
{
    open();

    for (const auto& row : panel::controls)
    {
        // Only knobs and selectors are sliders; for other widgets the cast below would give a null
        // pointer.
        if (row.widget != panel::Widget::knob && row.widget != panel::Widget::selector)
            continue;

        const bool restsInTheMiddle = row.parameter == inputVolIndex || row.parameter == outputVolIndex || row.parameter == eqpHighBoostBandwidthIndex;
        EXPECT_EQ (dynamic_cast<juce::Slider*> (editor->findControl (row.id))->getDoubleClickReturnValue(), restsInTheMiddle ? 0.5 : 0.0) << panel::accessibleName (row);
    }
}
} // namespace
} // namespace osk

namespace osk
{
namespace
{
// A preset written by a newer version loads and says so once; one of this version says nothing.
TEST_F (EditorTest, NewerPresetLoadsAndIsAnnouncedOnce)
{
    // A subfolder of its own keeps these files apart from other presets and lets the test remove
    // them together at the end.
    const auto folder = PresetLibrary::defaultFolder().getChildFile ("Editor test");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    OSK_QX3AudioProcessor source;
    source.setParameter (meqHighPeakIndex, 0.6f);
    const auto text = source.createPatch (true)->toString();
    // The two files differ only in the version attribute. If the written text did not contain the
    // one searched for, the replacement would change nothing and the alert expected below would
    // not appear.
    ASSERT_TRUE (folder.getChildFile ("Newer.to3p").replaceWithText (text.replace ("presetVersion=\"1.0\"", "presetVersion=\"1.1\"")));
    ASSERT_TRUE (folder.getChildFile ("Current.to3p").replaceWithText (text));

    open();
    // loadChosenPreset takes the preset from the menu's current name, which is the path below the
    // preset folder, with a backslash between folder and file.
    editor->getPresetMenu().setCurrentName ("Editor test\\Newer.to3p");
    editor->loadChosenPreset();
    EXPECT_FLOAT_EQ (processor.getParameter (meqHighPeakIndex), 0.6f);
    ASSERT_TRUE (editor->getAlert().isVisible());
    EXPECT_EQ (editor->getAlert().getMessage(),
               "\"Editor test\\Newer.to3p\"\nwas made using a newer version of OSK-QX3.\nTo use this preset correctly, please install the newest version from: "
                   + juce::String (identity::downloadPage));
    EXPECT_EQ (editor->getAlert().getIconKind(), TarvikAlertComponent::warningIcon);
    EXPECT_FALSE (editor->getAlert().getCancelButton().isVisible()) << "one button";

    // Hidden first, so that an alert visible after the second load could only come from that load.
    editor->getAlert().hide();
    editor->getPresetMenu().setCurrentName ("Editor test\\Current.to3p");
    editor->loadChosenPreset();
    EXPECT_FALSE (editor->getAlert().isVisible());
    // Shows that the second preset really was loaded, so the missing alert does not merely mean
    // that nothing happened.
    EXPECT_EQ (processor.getCurrentPresetName(), "Editor test\\Current.to3p");
    folder.deleteRecursively();
}

// A save that cannot be written is reported in the editor's own dialog, and the old file stays.
TEST_F (EditorTest, FailedSaveShowsTheMessageAndKeepsTheOldFile)
{
    const auto folder = PresetLibrary::defaultFolder();
    ASSERT_TRUE (folder.createDirectory().wasOk());
    // An ordinary file takes the name of the folder the preset would need. The folder cannot be
    // created then, which makes the save fail without depending on access rights.
    const auto blocker = folder.getChildFile ("Blocked");
    ASSERT_TRUE (blocker.replaceWithText ("a file where a folder should be"));

    open();
    EXPECT_FALSE (editor->savePreset ("Blocked\\Mine.to3p"));
    EXPECT_TRUE (editor->getAlert().isVisible());
    EXPECT_TRUE (editor->getAlert().getMessage().contains ("could not be saved")) << editor->getAlert().getMessage();
    EXPECT_EQ (blocker.loadFileAsString(), "a file where a folder should be");
    // The preset folder outlasts the test, so the blocker must not stay behind in it.
    blocker.deleteFile();
}
} // namespace
} // namespace osk

namespace osk
{
namespace
{
// Screen readers name every control by its parameter and read knobs and selectors as the host does
// (JUCE's slider handler reads the slider's value text; handlers exist once the window is on screen).
TEST_F (EditorTest, ControlsAreNamedAndReadForScreenReaders)
{
    processor.setParameter (outputVolIndex, 0.75f);
    processor.setParameter (meqLowFreqIndex, 0.3f);
    open();
    tick();

    for (const auto& row : panel::controls)
    {
        auto* component = editor->findControl (row.id);
        EXPECT_TRUE (component->isAccessible()) << panel::accessibleName (row);
        EXPECT_TRUE (component->getTitle().isNotEmpty()) << panel::accessibleName (row);

        // Controls without a parameter need a title, but have no identifier or value text to
        // compare.
        if (row.parameter == panel::noParameter)
            continue;

        EXPECT_EQ (component->getTitle(), juce::String (parameterIdentifier (row.parameter))) << panel::accessibleName (row);

        if (auto* slider = dynamic_cast<juce::Slider*> (component))
        {
            // Compares texts and not numbers. A selector has an interval, so its own value can be
            // snapped to a step while the processor keeps the value it was given, such as the 0.3
            // above; both must still read the same.
            EXPECT_EQ (slider->getTextFromValue (slider->getValue()), juce::String (parameterValueText (row.parameter, processor.getParameter (row.parameter))))
                << panel::accessibleName (row);
        }
    }

    auto& output = control<juce::Slider> (panel::ControlId::outputVolKnob);
    auto& lowFrequency = control<juce::Slider> (panel::ControlId::meqLowFreqKnob);
    EXPECT_EQ (output.getTextFromValue (output.getValue()), "10.00db");
    EXPECT_EQ (lowFrequency.getTextFromValue (lowFrequency.getValue()), "500 Hz");
    // The opposite direction, from text to value: the selector's highest frequency has to come
    // back as the top of the range.
    EXPECT_EQ (lowFrequency.getValueFromText ("1000 Hz"), 1.0) << "a value a screen reader types";
}
} // namespace
} // namespace osk
