// The save-preset browser.
#include "TarvikOskQX3PresetBrowser.h"

#include "OverlayModality.h"
#include "PanelBounds.h"

namespace osk
{
namespace
{
const juce::Rectangle<int> overwriteBounds = boundsOf (panel::browserOverwriteBounds);
// In the right column, between the title and NEW FOLDER.
const juce::Rectangle<int> factoryListBounds { 590, 58, 198, 258 };
} // namespace

TarvikOskQX3PresetBrowser::TarvikOskQX3PresetBrowser (const juce::String& name, const juce::File& folder, const juce::String& pattern,
                                                      OSK_QX3AudioProcessor& owner, TarvikOskQX3PresetMenu& menu)
    : TarvikFileBrowser (name, folder, pattern, saveMode, saveAsTitle, TarvikAlertComponent::saveImage),
      presetMenu (menu),
      processor (owner),
      overwriteComponent_ ("overwriteComponent_", owner, menu)
{
    factoryList.setBounds (factoryListBounds);
    factoryList.onNameChosen = [this] (const juce::String& presetName) { getBrowser().setFileName (presetName); };
    addAndMakeVisible (factoryList);

    addChildComponent (overwriteComponent_); // above the list
    overwriteComponent_.setParentModal (true);

    if (auto* dialog = getNewFolderComponent())
        dialog->setFolderRule ([this] (const juce::File& newFolder) { return library().contains (newFolder); });
}

void TarvikOskQX3PresetBrowser::setFailureReport (TarvikOskQX3OverwriteComponent::FailureReport report)
{
    failureReport = report;
    overwriteComponent_.setFailureReport (std::move (report));
}

// The preset menu's folder: the one its saves are confined to.
PresetLibrary TarvikOskQX3PresetBrowser::library() const
{
    return PresetLibrary (presetMenu.getRootFolder());
}

bool TarvikOskQX3PresetBrowser::browsesInsideTree() const
{
    const auto tree = library();
    return tree.isInTree (getBrowser().getRoot()) && tree.isInTree (getBrowser().getSelectedFile (0));
}

std::optional<juce::File> TarvikOskQX3PresetBrowser::chosenPresetFile() const
{
    if (! browsesInsideTree())
        return std::nullopt;

    const auto selected = getBrowser().getSelectedFile (0);
    auto path = selected.getFullPathName();

    // No name typed, or the name of a folder.
    if (path.isEmpty() || selected.isDirectory())
        return std::nullopt;

    if (! path.endsWith (PresetLibrary::extension)) // exactly: "Warm.TO3P" becomes "Warm.TO3P.to3p"
        path += PresetLibrary::extension;

    // The file the preset menu will write, with links followed: a link named like the preset must
    // not lead the write out of the tree.
    const auto file = library().fileFor (path);

    if (! file || file->isDirectory())
        return std::nullopt;

    return file;
}

void TarvikOskQX3PresetBrowser::okClicked()
{
    save();
    processor.updateHostDisplay();
}

void TarvikOskQX3PresetBrowser::cancelClicked()
{
    hide();
}

void TarvikOskQX3PresetBrowser::save()
{
    const auto file = chosenPresetFile();

    if (! file)
        return;

    if (file->existsAsFile())
        return askToOverwrite (*file);

    const auto result = presetMenu.savePreset (processor, file->getFullPathName());

    // A failed write keeps the browser open, so that another name or folder can be tried.
    if (result.failed())
    {
        if (failureReport)
            failureReport (result.getErrorMessage());
        return;
    }

    processor.setCurrentPresetName (presetMenu.getCurrentName());
    getBrowser().refresh();
    hide();
}

void TarvikOskQX3PresetBrowser::askToOverwrite (const juce::File& file)
{
    overwriteComponent_.setBounds (overwriteBounds);
    overwriteComponent_.setTargetPath (file.getFullPathName());
    overwriteComponent_.setMessage ("Are you sure you want to overwrite this preset?\n\n\"" + library().presetPathFor (file) + "\"");
    overwriteComponent_.show (2, TarvikAlertComponent::warningIcon);
}

void TarvikOskQX3PresetBrowser::timerCallback()
{
    const bool inside = browsesInsideTree();

    if (auto* newFolder = getNewFolderButton())
        overlay::setUsable (*newFolder, inside);

    overlay::setUsable (getOkButton(), inside && getBrowser().currentFileIsValid() && chosenPresetFile().has_value());
}
} // namespace osk
