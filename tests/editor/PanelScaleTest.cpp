// The panel in windows of any size: one transform for the artwork, the controls, the overlays and
// their hit areas, centred on the enamel; the user's zoom, kept in a settings file of its own; the
// processing plan, chosen in the same menu and kept by the processor.
#include "editor/OSK_QX3AudioProcessorEditor.h"

#include "core/DocumentInput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <optional>
#include <string>

namespace osk
{
namespace
{
TEST (PanelFit, LargestUniformScaleCentredInTheWindow)
{
    // The expected transform: one scale for both directions, and the offset of the panel's top
    // left corner in window pixels.
    struct Case
    {
        int width, height;
        float scale, left, top;
    };

    // The smaller of width / 800 and height / 450 wins and the rest is split in two. For 600 x 450
    // that is 0.75; the panel is then 337.5 high, 112.5 are left over, and half of that, 56.25,
    // becomes a whole 56.
    for (const auto& c : { Case { 800, 450, 1.0f, 0.0f, 0.0f }, Case { 1600, 900, 2.0f, 0.0f, 0.0f }, Case { 1000, 450, 1.0f, 100.0f, 0.0f },
                           Case { 800, 600, 1.0f, 0.0f, 75.0f }, Case { 600, 450, 0.75f, 0.0f, 56.0f }, Case { 1200, 675, 1.5f, 0.0f, 0.0f } })
    {
        const auto fit = panelFit ({ c.width, c.height });
        // mat00 and mat11 scale across and down, mat02 and mat12 move, and mat01 and mat10 would
        // slant or turn the panel, so they must be 0.
        EXPECT_FLOAT_EQ (fit.mat00, c.scale) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ (fit.mat11, c.scale) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ (fit.mat02, c.left) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ (fit.mat12, c.top) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ (fit.mat01, 0.0f);
        EXPECT_FLOAT_EQ (fit.mat10, 0.0f);
    }

    // The zoom steps rounded to whole pixels (125 %: 1000 x 563) are filled to the edge.
    const auto rounded = panelFit ({ 1000, 563 });
    // A uniform 1.25 would give a height of 562.5 and leave half a pixel row uncovered. So the two
    // scales may differ slightly here: 563 / 450 is about 1.2511, with no offset.
    EXPECT_FLOAT_EQ (rounded.mat00, 1.25f);
    EXPECT_FLOAT_EQ (rounded.mat11, 563.0f / 450.0f);
    EXPECT_FLOAT_EQ (rounded.mat12, 0.0f);
}

// Each test its own configuration folder, so the zoom it stores is its own.
class PanelScaleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Copied into a string before the variable is changed, as the pointer from getenv() need
        // not stay valid after setenv().
        if (const char* previous = std::getenv ("XDG_CONFIG_HOME"))
            previousConfig = previous;

        // createTempFile() just picks an unused name and creates nothing, so the folder has to be
        // made here.
        config = juce::File::createTempFile ("panel-scale-config");
        ASSERT_TRUE (config.createDirectory().wasOk());
        ::setenv ("XDG_CONFIG_HOME", config.getFullPathName().toRawUTF8(), 1);
    }

    void TearDown() override
    {
        config.deleteRecursively();

        // A variable that was not set before is removed again, not left empty, so the tests that
        // follow see the environment as it was.
        if (previousConfig.has_value())
            ::setenv ("XDG_CONFIG_HOME", previousConfig->c_str(), 1);
        else
            ::unsetenv ("XDG_CONFIG_HOME");
    }

    // Holds nothing when the variable was not set at all, which is kept apart from a variable set
    // to an empty string.
    std::optional<std::string> previousConfig;

    // Gives the largest difference in red, green or blue between a and the part of b that starts
    // at the area's top left corner; a's size sets how far it looks. 0 means the same colours at
    // each pixel, 255 is the most there can be.
    static int largestDifference (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> areaOfB)
    {
        int largest = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y);
                const auto q = b.getPixelAt (x + areaOfB.getX(), y + areaOfB.getY());
                largest = juce::jmax (largest, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                      std::abs (p.getBlue() - q.getBlue()));
            }

        return largest;
    }

    // A click in the middle of each control's picture finds that control.
    static void expectEveryControlTakesItsClicks (OSK_QX3AudioProcessorEditor& editor, const juce::String& where)
    {
        // Goes by the table of controls in panel units and takes each centre through the panel's
        // transform into the editor's pixels. At 1.5 times without an offset, a centre at (100,
        // 40) is looked for at (150, 60).
        for (const auto& row : panel::controls)
        {
            const auto centre = juce::Rectangle<int> (row.bounds.x, row.bounds.y, row.bounds.width, row.bounds.height)
                                    .toFloat()
                                    .getCentre()
                                    .transformedBy (editor.getPanel().getTransform())
                                    .roundToInt();
            auto* hit = editor.getComponentAt (centre);
            auto* control = editor.findControl (row.id);
            // getComponentAt() returns the innermost component, so a control built from parts may
            // be hit on one of its children; that counts as the control.
            EXPECT_TRUE (hit == control || (control != nullptr && control->isParentOf (hit))) << panel::accessibleName (row) << " at " << where;
        }
    }

    juce::File config;
    // Built with the fixture, before SetUp() changes the configuration folder. The editors are
    // made in the test bodies and so find the new one.
    OSK_QX3AudioProcessor processor;
};

// A window 1.5 times the panel shows what a 1.5x screen shows of the panel at its own size, and a
// wider window the same between two bands of enamel.
TEST_F (PanelScaleTest, AnyWindowSizeShowsThePanelThroughOneTransform)
{
    // Two values are moved first, so that the pictures compared are not just those of the default
    // settings.
    processor.setParameterNotifyingHost (meqLowPeakIndex, 0.6f);
    processor.setParameterNotifyingHost (saturationOnIndex, 1.0f);

    OSK_QX3AudioProcessorEditor editor (processor);
    editor.timerCallback();
    // Drawn from the 800 x 450 editor at 1.5 pixels to the unit, which gives 1200 x 675. The timer
    // was called once before, so this picture and the later ones show the same values.
    const auto reference = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.5f);
    ASSERT_EQ (reference.getWidth(), 1200);

    editor.setSize (1200, 675);
    // The window itself is now 1200 x 675 and drawn at one pixel to the unit. A difference of 0
    // asks for identical drawing, not for a similar one.
    EXPECT_EQ (largestDifference (reference, editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f), { 0, 0, 1200, 675 }), 0);

    // The height still limits the scale to 675 / 450 = 1.5, so the panel stays 1200 wide and the
    // 300 columns left over become two bands of 150.
    editor.setSize (1500, 675);
    const auto wide = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
    EXPECT_EQ (largestDifference (reference, wide, { 150, 0, 1200, 675 }), 0);

    // The outer and inner edges of both bands: the left one covers columns 0 to 149, and the right
    // one starts at 150 + 1200 = 1350.
    for (const int x : { 0, 149, 1350, 1499 })
        EXPECT_EQ (wide.getPixelAt (x, 300).getARGB(), panel::enamelArgb) << "column " << x;
}

// Every control takes the clicks over its own picture, whatever the window's size.
TEST_F (PanelScaleTest, ClicksFindTheControlUnderThemAtAnySize)
{
    OSK_QX3AudioProcessorEditor editor (processor);
    // An editor starts hidden, and getComponentAt() finds nothing in a hidden component.
    editor.setVisible (true);

    // A size with a rounded height, one with bands at the sides, and one exactly twice the panel.
    for (const auto& size : { juce::Point<int> (600, 338), juce::Point<int> (1000, 450), juce::Point<int> (1600, 900) })
    {
        editor.setSize (size.x, size.y);

        expectEveryControlTakesItsClicks (editor, juce::String (size.x) + " x " + juce::String (size.y));
    }
}

// With the response view below, at every zoom: each control still takes the clicks over its picture,
// the view none, and the dialogs lie over the panel.
TEST_F (PanelScaleTest, WithTheResponseViewControlsAndDialogsKeepTheirPlacesAtEveryZoom)
{
    OSK_QX3AudioProcessorEditor editor (processor);
    editor.setVisible (true);
    editor.setShowResponse (true, false);

    for (const int zoom : UserSettings::zoomSteps)
    {
        editor.setZoom (zoom);
        // Read after setZoom(), as both areas change with it. getBoundsInParent() takes the
        // panel's transform into account, so these are pixels of the window.
        const auto panelArea = editor.getPanel().getBoundsInParent();
        const auto viewArea = editor.getResponseView().getBoundsInParent();
        ASSERT_TRUE (editor.getResponseView().isVisible()) << zoom << " %";

        expectEveryControlTakesItsClicks (editor, juce::String (zoom) + " %");

        // The hit in the middle of the view is the view itself, so neither the panel nor one of
        // its controls reaches down over it.
        EXPECT_EQ (editor.getComponentAt (viewArea.getCentre()), &editor.getResponseView()) << zoom << " %";

        // All three are opened before any is measured, so they are laid out together; the loop
        // below looks at their places, not at which one is modal.
        editor.optionAction (OSK_QX3AudioProcessorEditor::savePresetAsItem);
        editor.showAbout();
        editor.showMessage ("A message", 0);

        // The casts give the list one element type; the three dialogs are of different classes.
        for (juce::Component* dialog : { static_cast<juce::Component*> (&editor.getSavePresetBrowser()), static_cast<juce::Component*> (&editor.getAboutPanel()),
                                         static_cast<juce::Component*> (&editor.getAlert()) })
        {
            ASSERT_TRUE (dialog->isVisible()) << dialog->getName() << " at " << zoom << " %";
            // Converts the dialog's area into the editor's pixels. The browser fills the panel
            // exactly, so rounding may put an edge one pixel outside, which expanded (1) allows
            // for.
            const auto onWindow = editor.getLocalArea (dialog, dialog->getLocalBounds());
            EXPECT_TRUE (panelArea.expanded (1).contains (onWindow)) << dialog->getName() << " at " << zoom << " %: " << onWindow.toString()
                                                                     << " outside the panel's " << panelArea.toString();
            // Hidden before the next zoom, whose click checks would otherwise find the browser,
            // which covers the whole panel, in place of the controls.
            dialog->setVisible (false);
        }
    }
}

TEST_F (PanelScaleTest, ZoomIsTheUsersAndEveryNewEditorTakesIt)
{
    {
        OSK_QX3AudioProcessorEditor editor (processor);
        EXPECT_EQ (editor.getZoom(), 100);
        EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 800, 450));

        editor.setZoom (130); // not a step
        EXPECT_EQ (editor.getZoom(), 100);
        editor.setZoom (75);
        // 450 x 0.75 is 337.5, which becomes 338.
        EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 600, 338));
        editor.setZoom (125);
        EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 1000, 563)) << "half a pixel rounds up";
        editor.setZoom (150);
        EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 1200, 675));
        EXPECT_FLOAT_EQ (editor.getPanel().getTransform().mat00, 1.5f);

        const auto menu = editor.createPanelMenu();
        juce::StringArray items;
        // Separators have the id 0 and are left out; a tick is written behind the text, so the
        // choice in force is compared along with the items.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().itemID != 0)
                items.add (it.getItem().text + (it.getItem().isTicked ? " (ticked)" : ""));
        EXPECT_EQ (items.joinIntoString (", "), "75 %, 100 %, 125 %, 150 % (ticked), 175 %, 200 %, Show response, Standard (ticked), High, High when the host renders offline");
    }

    EXPECT_TRUE (config.getChildFile ("Tarvik/OSK-QX3/settings.xml").existsAsFile());
    OSK_QX3AudioProcessorEditor next (processor);
    // The first editor is gone by now, so the 150 it set last can reach this one through the
    // stored settings alone. It opens at that size without a call to setZoom().
    EXPECT_EQ (next.getZoom(), 150);
    EXPECT_EQ (next.getBounds(), juce::Rectangle<int> (0, 0, 1200, 675));
}

// The plan is chosen in the same menu and kept by the processor's state, not by the user's settings
// and not as a parameter.
TEST_F (PanelScaleTest, ThePanelMenuChoosesTheProcessingPlan)
{
    OSK_QX3AudioProcessorEditor editor (processor);
    // Leaves out the zoom steps, known by their "%", and the response item, so that what remains
    // is the ticked part of the plan.
    const auto ticked = [&editor] {
        juce::StringArray items;
        const auto menu = editor.createPanelMenu();
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().isTicked && ! it.getItem().text.endsWith ("%") && it.getItem().text != "Show response")
                items.add (it.getItem().text);
        return items.joinIntoString (", ");
    };

    // Looks an item's id up by its text, so the test does not depend on the numbers. An unknown
    // text gives 0, the same as a menu dismissed.
    const auto idOf = [&editor] (const juce::String& text) {
        const auto menu = editor.createPanelMenu();
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().text == text)
                return it.getItem().itemID;
        return 0;
    };

    EXPECT_EQ (ticked(), "Standard");
    editor.choosePanelMenuItem (idOf ("High"));
    EXPECT_EQ (processor.getQuality(), Quality::high);
    editor.choosePanelMenuItem (idOf ("High when the host renders offline"));
    // The plan has two parts that are ticked separately: the quality in use, and the one for
    // offline rendering, which is added to it and does not replace it.
    EXPECT_EQ (ticked(), "High, High when the host renders offline");
    // The plan's items and the zoom steps share one menu, so an id taken for the wrong kind would
    // show as a changed zoom.
    EXPECT_EQ (editor.getZoom(), 100) << "no zoom step changed";

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    const auto document = patch::documentFromStateBlock (state.getData(), static_cast<int> (state.getSize()));
    // Asserted, as the lines below read through the pointer.
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getChildByName ("Properties")->getStringAttribute ("quality"), "high");
    EXPECT_EQ (document->getChildByName ("Properties")->getStringAttribute ("offlineQuality"), "high");
    EXPECT_EQ (processor.getParameters().size(), numParameters);

    // "Standard" takes the place of "High", while the offline item is a switch: choosing it a
    // second time turns it off. So one tick is left.
    editor.choosePanelMenuItem (idOf ("Standard"));
    editor.choosePanelMenuItem (idOf ("High when the host renders offline"));
    EXPECT_EQ (ticked(), "Standard");
    EXPECT_FALSE (UserSettings().getFile().loadFileAsString().contains ("quality"));
}

// "Show response" grows the window by the view's height at the zoom, with the panel as it was above
// it; the choice is the user's, kept with the zoom for every new editor.
TEST_F (PanelScaleTest, TheResponseViewGrowsTheWindowBelowThePanelAndIsRemembered)
{
    const auto idOf = [] (OSK_QX3AudioProcessorEditor& editor, const juce::String& text) {
        const auto menu = editor.createPanelMenu();
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().text == text)
                return it.getItem().itemID;
        return 0;
    };

    {
        OSK_QX3AudioProcessorEditor editor (processor);
        editor.setZoom (150);
        editor.choosePanelMenuItem (idOf (editor, "Show response"));
        EXPECT_TRUE (editor.isShowingResponse());
        // The view adds 150 units below the 450 of the panel. At 150 % that is 675 + 225 = 900.
        EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 1200, 900));
        EXPECT_FLOAT_EQ (editor.getPanel().getTransform().mat00, 1.5f);
        EXPECT_FLOAT_EQ (editor.getPanel().getTransform().mat12, 0.0f) << "the panel stays at the top";

        // The whole height of 600 units comes out even at these steps: 75 % gives 450, although
        // the panel's own share is 337.5 and was rounded to 338 when it stood alone.
        for (const auto& [zoom, size] : { std::pair { 75, juce::Rectangle<int> (0, 0, 600, 450) }, { 100, { 0, 0, 800, 600 } },
                                          { 125, { 0, 0, 1000, 750 } }, { 200, { 0, 0, 1600, 1200 } } })
        {
            editor.setZoom (zoom);
            EXPECT_EQ (editor.getBounds(), size) << zoom << " %";
            // The view lies below the panel, in the window.
            const auto view = editor.getResponseView().getBoundsInParent();
            const auto panelArea = editor.getPanel().getBoundsInParent();
            EXPECT_NEAR (view.getY(), panelArea.getBottom(), 1) << zoom << " %"; // both edges at 450 units, rounded
            EXPECT_LE (view.getBottom(), editor.getHeight()) << zoom << " %";
        }
    }

    // Takes over what the editor above stored: the view shown, and 200 %, the last zoom of the
    // loop.
    OSK_QX3AudioProcessorEditor next (processor);
    EXPECT_TRUE (next.isShowingResponse());

    // A host that refuses the taller window keeps the panel as it was, without the view.
    next.setSize (1600, 900);
    // 1600 x 900 has room for the panel at 2.0 but none for the view. Fitting both would shrink
    // the panel to 900 / 600 = 1.5, so the view gives way.
    EXPECT_FLOAT_EQ (next.getPanel().getTransform().mat00, 2.0f);
    EXPECT_FLOAT_EQ (next.getPanel().getTransform().mat12, 0.0f);
    EXPECT_FALSE (next.getResponseView().isVisible());
    // The view was hidden for want of room and the choice to show it was kept, so it returns as
    // soon as the height allows.
    next.setSize (1600, 1200);
    EXPECT_TRUE (next.getResponseView().isVisible());

    EXPECT_EQ (next.getZoom(), 200) << "the zoom kept beside it";
    EXPECT_EQ (next.getBounds(), juce::Rectangle<int> (0, 0, 1600, 1200));
    // The same item switches the view off again and takes its 300 pixels from the window.
    next.choosePanelMenuItem (idOf (next, "Show response"));
    EXPECT_EQ (next.getBounds(), juce::Rectangle<int> (0, 0, 1600, 900));
    // A new editor, made for this one line, shows that switching off was stored too.
    EXPECT_FALSE (OSK_QX3AudioProcessorEditor (processor).isShowingResponse());
}

// The view works its curve out on the timer when a value changed, and only then.
TEST_F (PanelScaleTest, TheResponseViewFollowsTheValuesAndOnlyWhenOneChanged)
{
    OSK_QX3AudioProcessorEditor editor (processor);
    editor.setShowResponse (true, false);
    const auto& view = editor.getResponseView();
    // Asserted first, since front() is used below and needs a curve with points in it.
    ASSERT_EQ (view.totalDb().size(), static_cast<std::size_t> (ResponseView::numPoints));
    // A copy, so the loop below does not depend on the view's own curve.
    const auto flat = view.totalDb();

    for (const double level : flat)
        EXPECT_NEAR (level, 0.0, 0.05);

    // Values run from 0 to 1, so this is the control's full travel. The curve is compared after
    // the timer call, which is where the view takes new values up.
    processor.setParameterNotifyingHost (eqpLowBoostIndex, 1.0f);
    editor.timerCallback();
    EXPECT_GT (view.totalDb().front(), 10.0) << "a full low boost at 20 Hz";
    EXPECT_GT (view.programDb().front(), 10.0);
    // The boost belongs in the program curve and the total; the midrange curve must stay where it
    // was.
    EXPECT_NEAR (view.midrangeDb().front(), 0.0, 0.01);

    // Unchanged values: nothing worked out again.
    std::array<float, numParameters> values {};
    for (int index = 0; index < numParameters; ++index)
        values[static_cast<std::size_t> (index)] = processor.getCurrentValue (index);
    // Declared before the view that is given it, and so destroyed after it.
    TarvikLookAndFeel look;
    ResponseView another (look);
    // follow() answers whether it worked the curve out. The first call has nothing to compare
    // with, so it is true; the same values again give false; then a new rate and a new quality,
    // changed one at a time, must each give true.
    EXPECT_TRUE (another.follow (values, 48000.0, Quality::standard));
    EXPECT_FALSE (another.follow (values, 48000.0, Quality::standard));
    EXPECT_TRUE (another.follow (values, 96000.0, Quality::standard));
    EXPECT_TRUE (another.follow (values, 96000.0, Quality::high));
}

TEST_F (PanelScaleTest, ASettingsFileHoldingAnythingElseReadsAsAHundredPercent)
{
    const UserSettings settings;
    // Makes sure that the writes below land in the test's own folder and not in the user's
    // settings.
    EXPECT_TRUE (settings.getFile().isAChildOf (config));
    EXPECT_EQ (settings.loadZoom(), 100) << "no file yet";

    // No text, no XML, a number that is no step, another notation, a negative step, more digits
    // than 64 bits hold, a valid step under another root element, and the right element without a
    // zoom.
    for (const char* text : { "", "not xml", "<oskQx3Settings zoom=\"130\"/>", "<oskQx3Settings zoom=\"1e2\"/>",
                              "<oskQx3Settings zoom=\"-75\"/>", "<oskQx3Settings zoom=\"99999999999999999999\"/>",
                              "<otherSettings zoom=\"150\"/>", "<oskQx3Settings/>" })
    {
        ASSERT_TRUE (settings.getFile().getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (settings.getFile().replaceWithText (text));
        EXPECT_EQ (settings.loadZoom(), 100) << text;
    }

    // The element alone would be read as 175, and spaces after it are allowed in XML, so the
    // length is what makes it refused.
    ASSERT_TRUE (settings.getFile().replaceWithText ("<oskQx3Settings zoom=\"175\"/>" + juce::String::repeatedString (" ", 5000)));
    EXPECT_EQ (settings.loadZoom(), 100) << "larger than a settings file gets";

    // mkfifo() fails when the name is taken, so the file goes first. Opening a pipe to read waits
    // for a writer, and none comes here: a loadZoom() that opened it would hang the test.
    ASSERT_TRUE (settings.getFile().deleteFile());
    ASSERT_EQ (::mkfifo (settings.getFile().getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_EQ (settings.loadZoom(), 100) << "a pipe of that name is not read (it would block)";
    ASSERT_TRUE (settings.getFile().deleteFile());

    ASSERT_TRUE (settings.saveZoom (175));
    EXPECT_EQ (settings.loadZoom(), 175);
    // A zoom that is no step is refused before it replaces anything: the 175 saved above is still
    // there.
    EXPECT_FALSE (settings.saveZoom (180));
    EXPECT_EQ (settings.loadZoom(), 175);

    ::setenv ("XDG_CONFIG_HOME", "relative/config", 1);
    // The fallback is .config in the home folder. Just the path is compared and nothing is written
    // there; TearDown() puts the variable back.
    EXPECT_EQ (UserSettings::defaultFile(), juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config/Tarvik/OSK-QX3/settings.xml"))
        << "a relative XDG_CONFIG_HOME is ignored";
}
} // namespace
} // namespace osk
