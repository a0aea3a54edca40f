// The save-preset browser and its dialogs, headless: the browser is pointed at folders and given
// names as a user would type them, its timer is called directly, and clicks are made on its buttons.
#include "EditorSandbox.h"
#include "core/FactoryPresets.h"
#include "UnwritableFolder.h"

#include <cmath>

namespace osk
{
namespace
{
using DialogsTest = EditorSandbox;

// Types a name as a user does and presses OK once the dialog's timer has offered it.
void submitName (TarvikNewFolderComponent& dialog, const juce::String& name)
{
    dialog.getTextEditor().setText (name, false);
    dialog.timerCallback();
    dialog.getOkButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
}

bool isUsable (const juce::Button& button)
{
    return button.isEnabled() && button.getAlpha() == 1.0f;
}

bool isRefused (const juce::Button& button)
{
    return ! button.isEnabled() && std::abs (button.getAlpha() - 0.5f) < 0.01f; // kept in eight bits
}

TEST_F (DialogsTest, NewFolderDialogOffersOkOnlyForATypedNameAndAnswersWhatCannotBeMade)
{
    ASSERT_TRUE (presets.getChildFile ("Vintage").createDirectory().wasOk());
    browser().show();
    auto& dialog = *browser().getNewFolderComponent();
    browser().getNewFolderButton()->triggerClick();
    runMessages();
    ASSERT_TRUE (dialog.isVisible());
    EXPECT_EQ (dialog.getPrompt(), "Please enter the name of the new folder:");
    EXPECT_EQ (modal(), &dialog) << "borrowed from the browser";
    EXPECT_FALSE (browser().isCurrentlyModal (false));

    struct Case
    {
        const char* typed;
        bool okOffered;
    };

    for (const auto& c : { Case { "", false }, Case { "V", true }, Case { "Vintage 2", true }, Case { "", false } })
    {
        dialog.getTextEditor().setText (c.typed, false);
        dialog.timerCallback();
        EXPECT_EQ (isUsable (dialog.getOkButton()), c.okOffered) << c.typed;
        EXPECT_EQ (isRefused (dialog.getOkButton()), ! c.okOffered) << c.typed;
    }

    // A name made only of characters a file name may not hold does nothing at all.
    const auto before = presets.findChildFiles (juce::File::findFilesAndDirectories, true).size();
    submitName (dialog, "/\\:*?<>|");
    EXPECT_EQ (presets.findChildFiles (juce::File::findFilesAndDirectories, true).size(), before);
    EXPECT_TRUE (dialog.isVisible());
    EXPECT_FALSE (dialog.getAlert().isVisible());
    EXPECT_EQ (modal(), &dialog);

    // An existing name: the warning above the dialog, which stays open behind it.
    submitName (dialog, "Vintage");
    ASSERT_TRUE (dialog.getAlert().isVisible());
    EXPECT_EQ (dialog.getAlert().getMessage(), "The folder name already exist! Try different name.");
    EXPECT_EQ (dialog.getAlert().getIconKind(), TarvikAlertComponent::warningIcon);
    EXPECT_FALSE (dialog.getAlert().getCancelButton().isVisible());
    EXPECT_TRUE (dialog.isVisible());
    EXPECT_EQ (modal(), &dialog.getAlert());
    dialog.getAlert().getOkButton().triggerClick();
    runMessages();
    EXPECT_EQ (modal(), &dialog) << "the warning gives the dialog its modal state back";

    // A folder that takes no new entries.
    {
        const UnwritableFolder lock (presets);

        if (lock.isLocked())
        {
            submitName (dialog, "Fresh");
            ASSERT_TRUE (dialog.getAlert().isVisible());
            EXPECT_EQ (dialog.getAlert().getMessage(), "Couldn't create the folder! Try different name.");
            EXPECT_FALSE (presets.getChildFile ("Fresh").exists());
            dialog.getAlert().hide();
        }
    }

    // A legal name: made, and the browser takes its modal state back.
    submitName (dialog, "Modern: mixes");
    EXPECT_TRUE (presets.getChildFile ("Modern mixes").isDirectory()) << "the colon is dropped";
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_EQ (modal(), &browser());
}

TEST_F (DialogsTest, NewFolderDialogTakesReturnAsOkAndEscapeAsCancel)
{
    browser().show();
    auto& dialog = *browser().getNewFolderComponent();

    dialog.show();
    EXPECT_TRUE (dialog.getTextEditor().isEmpty()) << "each showing starts from nothing";
    dialog.getTextEditor().setText ("Keys", false);
    dialog.timerCallback();
    dialog.textEditorReturnKeyPressed (dialog.getTextEditor());
    runMessages();
    EXPECT_TRUE (presets.getChildFile ("Keys").isDirectory());
    EXPECT_FALSE (dialog.isVisible());

    dialog.show();
    dialog.getTextEditor().setText ("Not made", false);
    dialog.timerCallback();
    dialog.textEditorEscapeKeyPressed (dialog.getTextEditor());
    runMessages();
    EXPECT_FALSE (presets.getChildFile ("Not made").exists());
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_EQ (modal(), &browser());
}

// SAVE and NEW FOLDER follow where a save would land, with every link and dot step followed; a
// SAVE clicked all the same writes only where it was offered.
TEST_F (DialogsTest, BrowserOffersSaveAndNewFolderOnlyInsideThePresetFolder)
{
    const auto sibling = presets.getSiblingFile (presets.getFileName() + " Old"); // its path starts with the preset folder's
    const auto outside = home.getChildFile ("Elsewhere");
    ASSERT_TRUE (sibling.createDirectory().wasOk());
    ASSERT_TRUE (outside.createDirectory().wasOk());
    ASSERT_TRUE (presets.getChildFile ("Vintage").createDirectory().wasOk());
    ASSERT_TRUE (outside.createSymbolicLink (presets.getChildFile ("Linked"), false));
    ASSERT_TRUE (outside.getChildFile ("Trap.to3p").replaceWithText ("not a preset"));
    ASSERT_TRUE (outside.getChildFile ("Trap.to3p").createSymbolicLink (presets.getChildFile ("Trap.to3p"), false));

    struct Case
    {
        juce::File folder;
        juce::String typed;
        bool saveOffered, newFolderOffered;
        juce::File written; // where SAVE writes, or where it must not
    };

    const Case cases[] = {
        { presets, "", false, true, {} },
        { presets, "Warm", true, true, presets.getChildFile ("Warm.to3p") },
        { presets.getChildFile ("Vintage"), "Warm", true, true, presets.getChildFile ("Vintage/Warm.to3p") },
        { presets, "Vintage", false, true, presets.getChildFile ("Vintage.to3p") }, // a folder's name
        { sibling, "Warm", false, false, sibling.getChildFile ("Warm.to3p") },
        { presets, "../" + presets.getFileName() + " Old/Warm", false, false, sibling.getChildFile ("Warm.to3p") },
        { presets.getChildFile ("Vintage"), "../../Escaped", false, false, presets.getSiblingFile ("Escaped.to3p") },
        { presets.getChildFile ("Linked"), "Warm", false, false, outside.getChildFile ("Warm.to3p") },
        { presets, "Linked/Warm", false, false, outside.getChildFile ("Warm.to3p") },
        { presets, "Trap", false, true, {} }, // a link to a file outside, named as the preset would be
        { outside, "Warm", false, false, outside.getChildFile ("Warm.to3p") },
        { home, "/tmp/Escaped", false, false, juce::File ("/tmp/Escaped.to3p") },
    };

    browser().show();

    for (const auto& c : cases)
    {
        const auto description = c.folder.getFullPathName() + " + " + c.typed;
        browser().getBrowser().setRoot (c.folder);
        browser().getBrowser().setFileName (c.typed);
        browser().timerCallback();
        EXPECT_EQ (isUsable (browser().getOkButton()), c.saveOffered) << description;
        EXPECT_EQ (isRefused (browser().getOkButton()), ! c.saveOffered) << description;
        EXPECT_EQ (isUsable (*browser().getNewFolderButton()), c.newFolderOffered) << description;

        browser().okClicked();
        EXPECT_EQ (c.written.existsAsFile(), c.saveOffered) << description;
        c.written.deleteFile();

        if (! browser().isVisible())
            browser().show();
    }

    EXPECT_EQ (outside.getChildFile ("Trap.to3p").loadFileAsString(), "not a preset") << "the link's target was never written";
}

// Return pressed straight after the name is typed, before the browser's timer has looked at it,
// saves as SAVE does (hosts that forward keys deliver a typed name and its Return together).
TEST_F (DialogsTest, ReturnRightAfterTypingSaves)
{
    browser().show();
    browser().getBrowser().setRoot (presets);

    juce::TextEditor* nameBox = nullptr;
    for (auto* child : browser().getBrowser().getChildren())
        if (auto* box = dynamic_cast<juce::TextEditor*> (child))
            nameBox = box;
    ASSERT_NE (nameBox, nullptr);

    nameBox->insertTextAtCaret ("Quick");
    nameBox->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    runMessages();

    EXPECT_TRUE (presets.getChildFile ("Quick.to3p").existsAsFile());
    EXPECT_FALSE (browser().isVisible());
}

// The factory library beside the listing, read-only: every preset under its folder's name; a click
// on one offers its name for the user's copy, saved into the user's folder; a folder's row offers
// nothing, and nothing of the library is ever a file to write over.
TEST_F (DialogsTest, BrowserShowsTheFactoryLibraryReadOnlyAndOffersANameForACopy)
{
    auto& list = browser().getFactoryList();
    EXPECT_TRUE (list.isShowing() || list.isVisible());

    juce::StringArray names;
    for (int row = 0; row < list.getNumRows(); ++row)
        if (! list.isFolderRow (row))
            names.add (list.rowText (row));
    ASSERT_EQ (names.size(), static_cast<int> (FactoryPresets::all().size()));
    for (const auto& preset : FactoryPresets::all())
        EXPECT_TRUE (names.contains (preset.name)) << preset.name;

    browser().show();
    browser().getBrowser().setRoot (presets);
    browser().getBrowser().setFileName ("typed");

    int kickWeight = -1, drums = -1;
    for (int row = 0; row < list.getNumRows(); ++row)
    {
        if (list.rowText (row) == "Kick Weight")
            kickWeight = row;
        if (list.rowText (row) == "Drums" && list.isFolderRow (row))
            drums = row;
    }
    ASSERT_GE (kickWeight, 0);
    ASSERT_GE (drums, 0);

    list.chooseRow (drums);
    EXPECT_EQ (browser().getBrowser().getSelectedFile (0).getFileName(), "typed") << "a folder's row offers no name";

    list.chooseRow (kickWeight);
    browser().timerCallback();
    EXPECT_TRUE (isUsable (browser().getOkButton()));
    browser().getOkButton().triggerClick();
    runMessages();
    EXPECT_TRUE (presets.getChildFile ("Kick Weight.to3p").existsAsFile()) << "the copy in the user's folder";
    EXPECT_EQ (processor.getCurrentPresetName(), "Kick Weight.to3p");
}

TEST_F (DialogsTest, TypedNameIsSavedWithTheExtensionAppendedUnlessItEndsWithItExactly)
{
    struct Case
    {
        const char* typed;
        const char* presetPath;
    };

    for (const auto& c : { Case { "Warm", "Warm.to3p" }, Case { "Warm.TO3P", "Warm.TO3P.to3p" }, Case { "Bright.to3p", "Bright.to3p" },
                           Case { "Vintage/Tube", "Vintage\\Tube.to3p" } })
    {
        presets.getChildFile ("Vintage").createDirectory();
        browser().show();
        browser().getBrowser().setRoot (presets);
        browser().getBrowser().setFileName (c.typed);
        browser().timerCallback();
        browser().getOkButton().triggerClick();
        runMessages();

        const auto file = presets.getChildFile (juce::String (c.presetPath).replaceCharacter ('\\', '/'));
        EXPECT_TRUE (file.existsAsFile()) << c.typed;
        EXPECT_FALSE (browser().isVisible()) << c.typed;
        EXPECT_EQ (modal(), nullptr) << c.typed;
        EXPECT_EQ (editor->getPresetMenu().getCurrentName(), c.presetPath) << "selected in the preset menu";
        EXPECT_EQ (editor->getPresetMenu().getText(), file.getFileNameWithoutExtension()) << "shown without a mark";
        EXPECT_EQ (processor.getCurrentPresetName(), c.presetPath);
        EXPECT_EQ (PresetLibrary::parse (bytesOf (file).getData(), bytesOf (file).getSize())->getTagName(), "tarvikPatch");
    }
}

// Saving onto a preset asks first; cancelling returns to the browser, confirming writes and closes both.
TEST_F (DialogsTest, SavingOntoAPresetAsksWithItsPathAndEitherAnswerIsKept)
{
    const auto existing = writePreset ("Vintage/Warm.to3p", 0.2f);
    const auto before = bytesOf (existing);
    processor.setParameterNotifyingHost (inputVolIndex, 0.9f);
    auto& confirmation = browser().getOverwriteComponent();

    browser().show();
    browser().getBrowser().setRoot (presets.getChildFile ("Vintage"));
    browser().getBrowser().setFileName ("Warm");
    browser().timerCallback();
    browser().getOkButton().triggerClick();
    runMessages();
    ASSERT_TRUE (confirmation.isVisible());
    EXPECT_EQ (confirmation.getMessage(), "Are you sure you want to overwrite this preset?\n\n\"Vintage\\Warm.to3p\"");
    EXPECT_EQ (confirmation.getIconKind(), TarvikAlertComponent::warningIcon);
    EXPECT_TRUE (confirmation.getCancelButton().isVisible());
    EXPECT_EQ (confirmation.getBounds(), juce::Rectangle<int> (157, 125, 486, 200));
    EXPECT_EQ (modal(), &confirmation);

    confirmation.getCancelButton().triggerClick();
    runMessages();
    EXPECT_FALSE (confirmation.isVisible());
    EXPECT_TRUE (browser().isVisible());
    EXPECT_EQ (modal(), &browser()) << "back in the browser, still modal";
    EXPECT_EQ (bytesOf (existing), before);

    // A double-click on the file in the listing acts as SAVE.
    browser().fileDoubleClicked (existing);
    runMessages();
    ASSERT_TRUE (confirmation.isVisible());
    confirmation.getOkButton().triggerClick();
    runMessages();
    EXPECT_NE (bytesOf (existing), before);
    EXPECT_FALSE (confirmation.isVisible());
    EXPECT_FALSE (browser().isVisible());
    EXPECT_EQ (modal(), nullptr);
    EXPECT_EQ (processor.getCurrentPresetName(), "Vintage\\Warm.to3p");
    EXPECT_FALSE (editor->getPresetMenu().isModified());
}
} // namespace
} // namespace osk
