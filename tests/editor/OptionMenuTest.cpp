// The option menu behind the File button, the about panel, the modal state of every overlay and
// failed writes, headless: choices are handed to the editor's option action as the menu would.
#include "EditorSandbox.h"
#include "UnwritableFolder.h"

#include "ProductIdentity.h"
#include "editor/DesktopOpener.h"
#include "editor/UserManual.h"
#include "support/Vst3Architecture.h"

#include <functional>

namespace osk
{
namespace
{
using OptionMenuTest = EditorSandbox;

// The overlays start hidden, above every control, in the order that lets a message cover the rest.
TEST_F (OptionMenuTest, OverlaysStartHiddenAboveThePanelInTheirOrder)
{
    // Bounds are relative to the panel, the overlays' parent, so they hold whatever the window's
    // size. The name is there to tell the rows apart in a failure message.
    struct Case
    {
        const char* name;
        juce::Component* overlay;
        juce::Rectangle<int> bounds;
    };

    // The about button's place in the panel's child list is the floor for the first overlay; from
    // then on the floor is the overlay checked before.
    int previous = editor->getPanel().getIndexOfChildComponent (editor->findControl (panel::ControlId::aboutShowButton));

    // The browser covers the whole 800 x 450 panel, while the overwrite question and the alert
    // share one rectangle, so between those two the child order alone decides which is seen.
    for (const auto& c : { Case { "about", &editor->getAboutPanel(), { 186, 106, 430, 240 } },
                           Case { "browser", &editor->getSavePresetBrowser(), { 0, 0, 800, 450 } },
                           Case { "overwrite", &editor->getOverwriteComponent(), { 158, 126, 486, 200 } },
                           Case { "alert", &editor->getAlert(), { 158, 126, 486, 200 } } })
    {
        EXPECT_FALSE (c.overlay->isVisible()) << c.name;
        EXPECT_EQ (c.overlay->getBounds(), c.bounds) << c.name;
        // A higher child index is painted later and gets clicks first. JUCE answers -1 for a
        // component that is no direct child, so an overlay with another parent fails here too.
        EXPECT_GT (editor->getPanel().getIndexOfChildComponent (c.overlay), previous) << c.name;
        previous = editor->getPanel().getIndexOfChildComponent (c.overlay);
    }

    EXPECT_EQ (modal(), nullptr);
}

TEST_F (OptionMenuTest, MenuHoldsTheFourItemsWithTheirSeparators)
{
    juce::StringArray shown;
    const auto menu = editor->createOptionMenu();

    // Flattens the menu to one string of "id text" entries with "-" for a separator, so a changed
    // id, text, order or separator shows up in a single comparison.
    for (juce::PopupMenu::MenuItemIterator item (menu); item.next();)
        shown.add (item.getItem().isSeparator ? juce::String ("-") : juce::String (item.getItem().itemID) + " " + item.getItem().text);

    EXPECT_EQ (shown.joinIntoString ("|"), "1 Save Preset|2 Save Preset As...|-|3 User Manual|-|4 Tarvik Website");

    // JUCE reports 0 as the result of a menu closed without a choice, so 0 must stay free of any
    // item and open nothing.
    editor->optionAction (0); // dismissed
    EXPECT_EQ (modal(), nullptr);
}

// Save Preset asks before writing over the current preset's file; without one it opens the browser,
// and so does Save Preset As..., both making the preset folder first when it has gone.
TEST_F (OptionMenuTest, SavePresetConfirmsOverItsFileOrFallsBackToTheBrowser)
{
    // The path is relative to the preset folder with backslashes between its parts, the form in
    // which the processor keeps the current preset's name.
    struct Case
    {
        const char* presetPath;
        bool fileExists;
        bool folderDeleted;
        int item;
    };

    // The rows are: no file behind the name, the same with the folder gone, Save As although the
    // file exists, a plain overwrite, and a factory name. The fourth alone leads to the question.
    const Case cases[] = {
        { "Init.to3p", false, false, OSK_QX3AudioProcessorEditor::savePresetItem },
        { "Init.to3p", false, true, OSK_QX3AudioProcessorEditor::savePresetItem },
        { "Vintage\\Warm.to3p", true, true, OSK_QX3AudioProcessorEditor::savePresetAsItem },
        { "Vintage\\Warm.to3p", true, false, OSK_QX3AudioProcessorEditor::savePresetItem },
        // A factory preset cannot be overwritten, even where a file passes for it: Save As.
        { "<Factory>\\Drums\\Kick Weight.to3p", true, false, OSK_QX3AudioProcessorEditor::savePresetItem },
    };

    for (const auto& c : cases)
    {
        // Deletes two levels above the preset folder, so nothing of the previous row is left and a
        // folder made later needs its parents made as well.
        presets.getParentDirectory().getParentDirectory().deleteRecursively();
        ASSERT_FALSE (presets.exists());

        if (! c.folderDeleted)
            presets.createDirectory();
        // The stored name uses backslashes, which Linux would take as part of a file name, so they
        // become slashes before the file is written.
        if (c.fileExists)
            writePreset (juce::String (c.presetPath).replaceCharacter ('\\', '/'));

        processor.setCurrentPresetName (c.presetPath);
        editor->optionAction (c.item);

        // Three conditions together lead to the question. "Vintage\Warm.to3p" with Save As has the
        // file but the wrong item, so it is false; with Save Preset it is true; the factory row
        // fails on its prefix.
        const bool confirms = c.fileExists && c.item == OSK_QX3AudioProcessorEditor::savePresetItem && ! juce::String (c.presetPath).startsWith ("<Factory>");
        auto& confirmation = editor->getOverwriteComponent();
        EXPECT_EQ (confirmation.isVisible(), confirms) << c.presetPath;
        EXPECT_EQ (browser().isVisible(), ! confirms) << c.presetPath;
        // This comes to true in all five rows: the two that start without the folder both lead to
        // the browser, which needs a folder to show.
        EXPECT_EQ (presets.isDirectory(), ! c.folderDeleted || ! confirms) << "made before the browser opens";
        // The cast gives both arms of the conditional a common pointer type, as the confirmation
        // and the browser are of different classes.
        EXPECT_EQ (modal(), confirms ? static_cast<juce::Component*> (&confirmation) : &browser());
        if (juce::String (c.presetPath).startsWith ("<Factory>"))
        {
            // Neither the "<Factory>\Drums" folder nor the extension is offered, just the bare
            // name, so the copy can go among the user's presets.
            EXPECT_EQ (browser().getBrowser().getSelectedFile (0).getFileName(), "Kick Weight") << "the copy offered the preset's name";
        }

        if (confirms)
        {
            EXPECT_EQ (confirmation.getMessage(), "Are you sure you want to overwrite \"Warm.to3p\"?") << "the file's name only";
            EXPECT_EQ (confirmation.getIconKind(), TarvikAlertComponent::warningIcon);
            EXPECT_TRUE (confirmation.getCancelButton().isVisible());
            // Hidden by hand at the end of the row, or the next row would start with this overlay
            // still up and holding the modal state.
            confirmation.hide();
        }
        else
        {
            EXPECT_EQ (browser().getBrowser().getRoot(), presets);
            browser().hide();
        }

        // Hiding must also give the modal state back, not just take the overlay off the screen.
        EXPECT_EQ (modal(), nullptr);
    }
}

TEST_F (OptionMenuTest, ConfirmedSavePresetRewritesTheFileAndCancelKeepsIt)
{
    const auto file = writePreset ("Vintage/Warm.to3p", 0.2f);
    editor->getPresetMenu().setCurrentName ("Vintage\\Warm.to3p");
    processor.setCurrentPresetName ("Vintage\\Warm.to3p");
    editor->loadChosenPreset();
    // Moves one value after the preset was loaded, so a save has something different to write and
    // the file's bytes can tell a save from a cancel.
    processor.setParameterNotifyingHost (inputVolIndex, 0.7f);
    editor->timerCallback();
    editor->timerCallback();
    // Taken after the load and the change of value, so a later difference can come from the save
    // alone.
    const auto before = bytesOf (file);
    auto& confirmation = editor->getOverwriteComponent();

    editor->optionAction (OSK_QX3AudioProcessorEditor::savePresetItem);
    // triggerClick() just posts a message; the button's action happens when runMessages() delivers
    // it, so checks made before that would see the old state.
    confirmation.getCancelButton().triggerClick();
    runMessages();
    EXPECT_EQ (bytesOf (file), before);
    EXPECT_EQ (modal(), nullptr);

    // Asks a second time with the same confirmation component, which shows that the cancel left
    // the question usable.
    editor->optionAction (OSK_QX3AudioProcessorEditor::savePresetItem);
    confirmation.getOkButton().triggerClick();
    runMessages();
    EXPECT_NE (bytesOf (file), before);
    EXPECT_FALSE (confirmation.isVisible());
    EXPECT_EQ (modal(), nullptr);
    EXPECT_EQ (processor.getCurrentPresetName(), "Vintage\\Warm.to3p");

    // The timer is called by hand, as the test does not wait for real ticks. The preset menu's
    // text is compared after these calls, not straight after the save.
    for (int tick = 0; tick < 4; ++tick)
        editor->timerCallback();

    EXPECT_EQ (editor->getPresetMenu().getText(), "Warm") << "no mark: the sound is the file's";
}

TEST_F (OptionMenuTest, MissingManualIsToldWithItsFullPath)
{
    const auto manual = OSK_QX3AudioProcessorEditor::userManual();
    EXPECT_EQ (manual, juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Tarvik/User Manuals/OSK-QX3 Manual.pdf"));
    // A precondition: with a manual in that place the action would open it, and the alert expected
    // below would not come.
    ASSERT_FALSE (manual.exists());

    editor->optionAction (OSK_QX3AudioProcessorEditor::userManualItem);
    ASSERT_TRUE (alert().isVisible());
    EXPECT_EQ (alert().getMessage(), "User manual on: \"" + manual.getFullPathName() + "\" is not available.");
    EXPECT_EQ (alert().getIconKind(), TarvikAlertComponent::sadIcon);
    EXPECT_FALSE (alert().getCancelButton().isVisible());
    // With Cancel hidden, OK sits in the middle of the alert, which is 486 wide: 189 + 108 / 2 =
    // 243, half of 486.
    EXPECT_EQ (alert().getOkButton().getBounds(), juce::Rectangle<int> (189, 154, 108, 30));
    alert().getOkButton().triggerClick();
    runMessages();
    EXPECT_FALSE (alert().isVisible());
    EXPECT_EQ (modal(), nullptr);
}

// A stand-in for the desktop's opener, first on PATH while it lives: it writes what it was asked to
// open into a file, so a test sees exactly the argument the editor handed over.
class OpenerStandIn
{
public:
    // Needs an existing folder to work in; the script goes into a subfolder of its own, so that
    // nothing but the opener is added to PATH.
    explicit OpenerStandIn (const juce::File& folder) : bin (folder.getChildFile ("opener-bin")), log (folder.getChildFile ("opened.txt"))
    {
        EXPECT_TRUE (bin.createDirectory().wasOk());
        const auto opener = bin.getChildFile ("xdg-open");
        // The script writes to a ".part" file and renames it, so whoever polls for the log finds
        // it complete or not at all. The quoted "$1" and '%s' keep spaces and add no line end. The
        // last arguments ask for no byte order mark and plain "\n" line ends; either extra would
        // spoil the "#!" line.
        EXPECT_TRUE (opener.replaceWithText ("#!/bin/sh\nprintf '%s' \"$1\" > '" + log.getFullPathName() + ".part' && mv '"
                                             + log.getFullPathName() + ".part' '" + log.getFullPathName() + "'\n",
                                             false, false, "\n"));
        // Without the execute permission the search along PATH would pass over the script and go
        // on to the desktop's real opener.
        EXPECT_TRUE (opener.setExecutePermission (true));
        // Kept so the destructor can put it back. The old folders stay on PATH behind the new one,
        // as the script itself needs mv from there.
        previousPath = std::getenv ("PATH");
        ::setenv ("PATH", (bin.getFullPathName() + ":" + previousPath).toRawUTF8(), 1);
    }

    ~OpenerStandIn() { ::setenv ("PATH", previousPath.toRawUTF8(), 1); }

    // What the opener was given, once it has run; empty if it never ran within a few seconds.
    juce::String opened() const
    {
        // The opener runs as a process of its own, so its result has to be waited for: at most 100
        // times 50 ms, 5 seconds, and no longer than it takes the log to appear. A missing file
        // loads as an empty string.
        for (int wait = 0; wait < 100 && ! log.existsAsFile(); ++wait)
            juce::Thread::sleep (50);
        return log.loadFileAsString();
    }

private:
    juce::File bin, log;
    juce::String previousPath;
};

TEST_F (OptionMenuTest, UserManualOpensTheDocumentsFolderCopy)
{
    // Made before the action, since the program is looked up on PATH at the moment it is started.
    OpenerStandIn opener (home);
    const auto manual = OSK_QX3AudioProcessorEditor::userManual();
    ASSERT_TRUE (manual.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (manual.replaceWithText ("%PDF-1.7"));

    editor->optionAction (OSK_QX3AudioProcessorEditor::userManualItem);
    EXPECT_FALSE (alert().isVisible());
    EXPECT_EQ (opener.opened(), manual.getFullPathName());
}

// In a plug-in the message goes on to name where its install would have put the manual.
TEST_F (OptionMenuTest, MissingManualNamesTheInstalledPlaceToo)
{
    OpenerStandIn opener (home);
    // JUCE's AudioProcessor constructor picks its wrapperType up from this setting. It is set back
    // right after, or processors built later would also count as VST3.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
    // A local of this test, while the editor belongs to the fixture and would outlive it; that is
    // why the editor has to be destroyed before the test's end.
    OSK_QX3AudioProcessor vst3;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    ASSERT_EQ (vst3.wrapperType, juce::AudioProcessor::wrapperType_VST3);
    // Destroys the fixture's editor first. Assigning alone would build the new editor while the
    // old one still exists.
    editor.reset();
    editor = std::make_unique<OSK_QX3AudioProcessorEditor> (vst3);

    // Worked out with the editor's own helper, since it depends on where this test program lies;
    // the layout itself is checked against fixed paths in UserManualPlaces.
    const auto installed = userManual::installedCopy (vst3.wrapperType, userManual::binaryFolder (vst3.wrapperType));
    ASSERT_TRUE (installed.has_value());
    // A manual lying there would be opened instead of reported, so its absence is a precondition
    // of the message.
    ASSERT_FALSE (installed->exists()) << installed->getFullPathName();

    editor->optionAction (OSK_QX3AudioProcessorEditor::userManualItem);
    ASSERT_TRUE (alert().isVisible());
    // The first place is named with the file, the second by its folder alone, on a line of its
    // own.
    EXPECT_EQ (alert().getMessage(), "User manual on: \"" + OSK_QX3AudioProcessorEditor::userManual().getFullPathName()
                                         + "\" is not available.\nNor in \"" + installed->getParentDirectory().getFullPathName() + "\".");
    // The installed place is found by climbing from the binary's folder, so this catches a path
    // shown with its steps upwards still in it.
    EXPECT_FALSE (alert().getMessage().contains ("..")) << "places are shown as plain paths";
    alert().getOkButton().triggerClick();
    runMessages();
    editor.reset(); // before the processor it shows
}

// Where each format finds the copy its install put there, for both kinds of install: the layout is
// written out here by hand, as a user would find it on disk.
TEST (UserManualPlaces, InstalledCopyFollowsEachFormatAndKindOfInstall)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    // Any prefix outside the home folder would do. The folders need not exist, as paths are
    // compared here and no file is looked for.
    const auto system = juce::File ("/opt/studio");
    const auto manual = juce::String ("OSK-QX3 Manual.pdf");
    // Rows come in pairs, a system prefix and then the home folder. /opt/studio/bin leads to
    // /opt/studio/share/doc/osk-qx3, beside bin; ~/.vst3 and ~/.lv2 have no share beside them, so
    // their documents are expected under ~/.local/share.
    struct Case
    {
        juce::AudioProcessor::WrapperType wrapper;
        juce::File binaryFolder, expected;
    } cases[] = {
        { juce::AudioProcessor::wrapperType_VST3, system.getChildFile ("lib/vst3").getChildFile (test::vst3LinuxBinaryFolder), system.getChildFile ("share/doc/osk-qx3") },
        { juce::AudioProcessor::wrapperType_VST3, home.getChildFile (".vst3").getChildFile (test::vst3LinuxBinaryFolder), home.getChildFile (".local/share/doc/osk-qx3") },
        { juce::AudioProcessor::wrapperType_LV2, system.getChildFile ("lib/lv2/OSK-QX3.lv2"), system.getChildFile ("share/doc/osk-qx3") },
        { juce::AudioProcessor::wrapperType_LV2, home.getChildFile (".lv2/OSK-QX3.lv2"), home.getChildFile (".local/share/doc/osk-qx3") },
        { juce::AudioProcessor::wrapperType_Standalone, system.getChildFile ("bin"), system.getChildFile ("share/doc/osk-qx3") },
        { juce::AudioProcessor::wrapperType_Standalone, home.getChildFile (".local/bin"), home.getChildFile (".local/share/doc/osk-qx3") },
    };
    for (const auto& c : cases)
    {
        const auto found = userManual::installedCopy (c.wrapper, c.binaryFolder);
        ASSERT_TRUE (found.has_value()) << c.binaryFolder.getFullPathName();
        EXPECT_EQ (found->getFullPathName(), c.expected.getChildFile (manual).getFullPathName()) << c.binaryFolder.getFullPathName();
    }
    // An unknown format gives no place at all, even with a folder that would suit the standalone
    // program.
    EXPECT_FALSE (userManual::installedCopy (juce::AudioProcessor::wrapperType_Undefined, system.getChildFile ("bin")).has_value());
}

// The desktop's opener gets the path as one argument, whatever characters it holds.
TEST (DesktopOpener, TargetIsOneArgumentAndNoShellIsInvolved)
{
    // Spaces, a command substitution, backquotes, a semicolon and both kinds of quotes would each
    // be changed or acted on by a shell; the web address shows that targets other than files take
    // the same way.
    for (const char* target : { "/home/a b/Tarvik/User Manuals/OSK-QX3 Manual.pdf", "/tmp/$(touch x); `id` \"q\" 'r'.pdf", "https://tarvik.audio" })
    {
        const auto command = DesktopOpener::commandFor (target);
        // Asserted rather than expected, because the next lines index both entries.
        ASSERT_EQ (command.size(), 2) << target;
        EXPECT_EQ (command[0], "xdg-open");
        // Compared character for character: with no shell to strip them, added quotes or escapes
        // would become part of the path.
        EXPECT_EQ (command[1], target);
    }
}

TEST_F (OptionMenuTest, AboutPanelShowsTheVersionRightOfItsCaptionAndAnyClickClosesIt)
{
    auto& about = editor->getAboutPanel();
    EXPECT_FALSE (about.isVisible());
    EXPECT_EQ (about.getBounds(), juce::Rectangle<int> (186, 106, 430, 240));

    // The cast is to a reference, so a control that is no button ends the test with an exception
    // instead of passing a null pointer on.
    dynamic_cast<juce::Button&> (*editor->findControl (panel::ControlId::aboutShowButton)).triggerClick();
    runMessages();
    ASSERT_TRUE (about.isVisible());
    EXPECT_EQ (about.getVersionText(), juce::String (identity::version) + " (64bit)");
    // The line above holds for any value of identity::version; the literal pins the number itself
    // and has to be changed along with it.
    EXPECT_EQ (about.getVersionText(), "1.0.5 (64bit)");
    EXPECT_EQ (about.getVersionLabel().getBounds(), juce::Rectangle<int> (75, 18, 360, 16));
    EXPECT_EQ (about.getVersionLabel().getJustificationType(), juce::Justification::bottomLeft);
    EXPECT_EQ (about.getVersionLabel().findColour (juce::Label::textColourId), juce::Colour (0xff323232));
    EXPECT_EQ (modal(), &about);

    // The label lets clicks through, so a click anywhere, on the version too, reaches the panel.
    bool labelTakesClicks = true, labelChildrenTakeClicks = true;
    // Both flags start as true, so the check below cannot pass on a value that was never written.
    about.getVersionLabel().getInterceptsMouseClicks (labelTakesClicks, labelChildrenTakeClicks);
    EXPECT_FALSE (labelTakesClicks);
    // The point (100, 25) lies inside the label, which spans 75 to 435 across and 18 to 34 down,
    // yet the hit is the panel behind it.
    EXPECT_EQ (about.getComponentAt (100, 25), &about);
    const auto now = juce::Time::getCurrentTime();
    // Calls the handler directly with a hand-made single click, which goes round JUCE's own search
    // for the component under the mouse; the line above covers that part.
    about.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 100.0f, 25.0f }, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                       &about, &about, now, { 100.0f, 25.0f }, now, 1, false));
    EXPECT_FALSE (about.isVisible());
    EXPECT_EQ (modal(), nullptr);
}

// While an overlay is shown, JUCE sends the panel's controls nothing: a click on a knob, a switch, the
// preset menu or the File button changes nothing. Nested dialogs take the modal state from their
// owner and give it back.
TEST_F (OptionMenuTest, EveryOverlayIsModalAndNestedOnesBorrowFromTheirOwner)
{
    // JUCE does not count the modal component itself or its children as blocked, so a button
    // inside the dialog on top answers false and the rest of the editor true.
    const auto blocked = [] (juce::Component& component) { return component.isCurrentlyBlockedByAnotherModalComponent(); };
    const auto expectPanelBlocked = [&] (bool expected, const char* while_)
    {
        using panel::ControlId;
        for (const auto id : { ControlId::fileButton, ControlId::presetMenu, ControlId::presetIncButton, ControlId::bypassButton,
                               ControlId::inputVolKnob, ControlId::meqLowFreqKnob, ControlId::abButton, ControlId::aboutShowButton })
            EXPECT_EQ (blocked (*editor->findControl (id)), expected) << static_cast<int> (id) << " while " << while_;
    };

    auto& newFolder = *browser().getNewFolderComponent();

    // A null reachable component also says that no overlay is left after the step, so the panel
    // must be free again. The unreachable one belongs to the owner of a nested dialog.
    struct Step
    {
        const char* what;
        std::function<void()> act;
        juce::Component* reachable;   // takes clicks after the step
        juce::Component* unreachable; // takes none
    };

    // The steps are not independent: they run in order on one editor and build on each other.
    // Browser, new folder and its warning are opened one on top of the other and closed in
    // reverse, so a step added in between must leave the same overlays open.
    const Step steps[] = {
        { "about", [&] { editor->showAbout(); }, &editor->getAboutPanel(), nullptr },
        { "about closed", [&] { editor->getAboutPanel().hide(); }, nullptr, nullptr },
        { "message", [&] { editor->showMessage ("Hello", TarvikAlertComponent::smileIcon); }, &alert().getOkButton(), nullptr },
        { "message closed", [&] { alert().hide(); }, nullptr, nullptr },
        { "overwrite", [&] { editor->getOverwriteComponent().show (2, TarvikAlertComponent::warningIcon); },
          &editor->getOverwriteComponent().getCancelButton(), nullptr },
        { "overwrite closed", [&] { editor->getOverwriteComponent().hide(); }, nullptr, nullptr },
        { "browser", [&] { editor->optionAction (OSK_QX3AudioProcessorEditor::savePresetAsItem); }, &browser().getBrowser(), nullptr },
        { "new folder", [&] { newFolder.show(); }, &newFolder.getTextEditor(), &browser().getCancelButton() },
        { "its warning", [&] { newFolder.getAlert().show (1, TarvikAlertComponent::warningIcon); }, &newFolder.getAlert().getOkButton(),
          &newFolder.getOkButton() },
        { "its warning closed", [&] { newFolder.getAlert().hide(); }, &newFolder.getOkButton(), &browser().getCancelButton() },
        { "new folder closed", [&] { newFolder.hide(); }, &browser().getCancelButton(), nullptr },
        { "browser closed", [&] { browser().getCancelButton().triggerClick(); runMessages(); }, nullptr, nullptr },
    };

    for (const auto& step : steps)
    {
        step.act();
        // From this one flag follow both expectations for the step: whether the panel's controls
        // are blocked and whether anything is modal.
        const bool anyShown = step.reachable != nullptr;
        expectPanelBlocked (anyShown, step.what);
        EXPECT_EQ (modal() != nullptr, anyShown) << step.what;

        if (step.reachable != nullptr)
        {
            EXPECT_FALSE (blocked (*step.reachable)) << step.what;
        }

        if (step.unreachable != nullptr)
        {
            EXPECT_TRUE (blocked (*step.unreachable)) << step.what;
        }
    }

    EXPECT_FALSE (browser().isVisible());
    // With three dialogs nested along the way, the count shows that none of them left a modal
    // state behind.
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
}

// A preset that cannot be written is told in the message dialog, above whatever asked for it, and
// the file that was there stays as it was, byte for byte.
TEST_F (OptionMenuTest, FailedWritesAreToldAndKeepTheOldFile)
{
    const auto file = writePreset ("Locked/Warm.to3p", 0.2f);
    const auto before = bytesOf (file);
    processor.setCurrentPresetName ("Locked\\Warm.to3p");
    // The sound now differs from the file's, so a write that got through would show in the bytes.
    processor.setParameterNotifyingHost (inputVolIndex, 0.9f);

    {
        const UnwritableFolder lock (file.getParentDirectory());

        // GTEST_SKIP() returns from the whole test, so the case of the file in a folder's place
        // after this block is skipped as well.
        if (! lock.isLocked())
            GTEST_SKIP() << "this file system lets the folder be written whatever its permissions";

        // Save Preset, confirmed.
        editor->optionAction (OSK_QX3AudioProcessorEditor::savePresetItem);
        editor->getOverwriteComponent().getOkButton().triggerClick();
        runMessages();
        ASSERT_TRUE (alert().isVisible());
        EXPECT_TRUE (alert().getMessage().contains ("\"Locked\\Warm.to3p\"")) << alert().getMessage();
        EXPECT_TRUE (alert().getMessage().contains ("could not be saved")) << alert().getMessage();
        EXPECT_EQ (alert().getIconKind(), TarvikAlertComponent::sadIcon);
        // The alert must have the modal state, not the confirmation whose OK button led to it.
        EXPECT_EQ (modal(), &alert());
        EXPECT_EQ (bytesOf (file), before);
        alert().hide();

        // The browser, confirmed: the message comes above the browser, which stays open for another try.
        editor->optionAction (OSK_QX3AudioProcessorEditor::savePresetAsItem);
        // The browser is pointed at the locked folder, and "Warm" without its extension still
        // means the existing Warm.to3p. That is why the browser asks through an overwrite
        // component of its own, separate from the editor's.
        browser().getBrowser().setRoot (file.getParentDirectory());
        browser().getBrowser().setFileName ("Warm");
        browser().okClicked();
        browser().getOverwriteComponent().getOkButton().triggerClick();
        runMessages();
        ASSERT_TRUE (alert().isVisible());
        EXPECT_TRUE (browser().isVisible());
        EXPECT_EQ (modal(), &alert());
        EXPECT_EQ (bytesOf (file), before);
        alert().hide();
        // Closing the message hands the modal state back to the browser instead of freeing the
        // panel.
        EXPECT_EQ (modal(), &browser());

        // A new name in the same folder.
        browser().getBrowser().setFileName ("Fresh");
        // No file has this name, so there is no question to confirm: the failure is told within
        // okClicked() itself, with no messages to run.
        browser().okClicked();
        EXPECT_TRUE (alert().isVisible());
        EXPECT_FALSE (file.getSiblingFile ("Fresh.to3p").exists());
        alert().hide();
    }

    // A file where a folder should be.
    ASSERT_TRUE (presets.getChildFile ("Blocked").replaceWithText ("in the way"));
    // The browser is still open from the block above. "Blocked" is a plain file, so no folder can
    // be made there for "Mine", and the attempt must not replace the file.
    browser().getBrowser().setRoot (presets);
    browser().getBrowser().setFileName ("Blocked/Mine");
    browser().okClicked();
    EXPECT_TRUE (alert().isVisible());
    EXPECT_EQ (presets.getChildFile ("Blocked").loadFileAsString(), "in the way");
    // The name set at the start has survived all the failed attempts; taking on a new name before
    // a write succeeds would show here.
    EXPECT_EQ (processor.getCurrentPresetName(), "Locked\\Warm.to3p") << "nothing was saved";
}
} // namespace
} // namespace osk
