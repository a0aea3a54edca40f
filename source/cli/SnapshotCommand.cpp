// The snapshot command: settings options, then the panel as the editor draws it, at any of the
// editor's zoom steps.
#include "cli/SnapshotCommand.h"

#include "editor/OSK_QX3AudioProcessorEditor.h"
#include "editor/UserManual.h"
#include "InstallLayout.h"
#include "core/PresetLibrary.h"

#include <cmath>
#include <cstdlib>
#include <optional>

namespace osk::cli
{
namespace
{
const char* const snapshotHelp = R"(usage: osk-qx3 snapshot -o PANEL.png [--scale FACTOR] [--response] [--overlay NAME] [--home-shown-as DIR] [settings]

Renders the plug-in's window for a setting into a PNG, as a window of that size shows it
(--scale 2: a high-density screen or the 200 % zoom, the window twice its 800 x 450 size in pixels).

options:
  -o, --output FILE     the PNG to write
  --scale FACTOR        the window's size against 800 x 450: 0.75, 1, 1.25, 1.5, 1.75 or 2
                        (the editor's zoom steps; default 1)
  --response            the window with the response view below the panel (its curve at
                        48 kHz, the rate an editor shows before its host prepares it)
  --overlay NAME        the window with one of its overlays shown, holding a sample:
                          about      the about panel with the version
                          browser    the save-preset browser on the preset folder, a name typed
                                     (a missing preset folder is made in a home folder of the
                                     snapshot's own, never in the user's documents folder)
                          overwrite  the confirmation before a preset is saved over
                          alert      the message dialog (the missing manual's message, as
                                     the packaged VST3 shows it)
                          newfolder  the new-folder dialog over the browser, a name typed
  --home-shown-as DIR   paths below the home folder drawn as if the home were DIR (/home/you:
                        pictures that read the same wherever they are drawn, as the manual's)
)";

const char* const snapshotExamples = R"(
example:
  osk-qx3 snapshot -o panel.png --scale 2 --set meqLowPeak=0.6 --set saturationOn=1
  osk-qx3 snapshot -o about.png --overlay about
  osk-qx3 snapshot -o curve.png --response --set eqpLowBoost=0.7 --set eqpLowAtten=0.5
)";

enum class Overlay
{
    none,
    about,
    browser,
    overwrite,
    alert,
    newFolder
};

std::optional<Overlay> overlayNamed (const std::string& name)
{
    if (name == "about") return Overlay::about;
    if (name == "browser") return Overlay::browser;
    if (name == "overwrite") return Overlay::overwrite;
    if (name == "alert") return Overlay::alert;
    if (name == "newfolder") return Overlay::newFolder;
    return std::nullopt;
}

// JUCE's browser lists the folder on a thread of its own and shows the list through messages: both
// must be done before the picture is taken. Bounded, so a folder that never finishes cannot hang.
void waitForListing (juce::FileBrowserComponent& browser)
{
    auto* const messages = juce::MessageManager::getInstance();

    for (int wait = 0; wait < 300; ++wait)
    {
        const auto* display = browser.getDisplayComponent();

        if (display == nullptr || ! display->directoryContentsList.isStillLoading())
            break;

        messages->runDispatchLoopUntil (10);
    }

    messages->runDispatchLoopUntil (50);
}

// A path as the picture shows it: below the home folder, below `shownHome` instead (when given).
juce::String shownPath (const juce::String& path, const juce::String& shownHome)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName();

    if (shownHome.isEmpty() || ! (path == home || path.startsWith (home + juce::File::getSeparatorString())))
        return path;

    return shownHome + path.substring (home.length());
}

// The folder box of JUCE's browser, which shows the folder's whole path.
void showFolderPath (juce::Component& component, const juce::String& shownHome)
{
    for (auto* child : component.getChildren())
    {
        if (auto* box = dynamic_cast<juce::ComboBox*> (child))
            box->setText (shownPath (box->getText(), shownHome), juce::dontSendNotification);
        else
            showFolderPath (*child, shownHome);
    }
}

// Opened as a user would, on the preset folder.
TarvikOskQX3PresetBrowser& showBrowser (OSK_QX3AudioProcessorEditor& editor, const juce::String& typedName, const juce::String& shownHome)
{
    auto& browser = editor.getSavePresetBrowser();
    browser.show();
    browser.getBrowser().setFileName (typedName);
    waitForListing (browser.getBrowser());
    browser.timerCallback();
    showFolderPath (browser.getBrowser(), shownHome);
    return browser;
}

void showOverlay (OSK_QX3AudioProcessorEditor& editor, Overlay overlay, const juce::String& shownHome)
{
    switch (overlay)
    {
        case Overlay::none: break;
        case Overlay::about: editor.showAbout(); break;
        case Overlay::browser: showBrowser (editor, "My preset", shownHome); break;
        case Overlay::overwrite:
        {
            auto& dialog = editor.getOverwriteComponent();
            dialog.setMessage ("Are you sure you want to overwrite \"Warm.to3p\"?");
            dialog.show (2, TarvikAlertComponent::warningIcon);
            break;
        }
        case Overlay::alert:
        {
            // As the VST3 the package installs shows it when no copy of the manual is found.
            juce::Array<juce::File> places;
            for (const auto& place : userManual::places (juce::AudioProcessor::wrapperType_VST3, juce::File (installLayout::packagedVst3BinaryFolder)))
                places.add (juce::File (shownPath (place.getFullPathName(), shownHome)));
            editor.showMessage (userManual::missingMessage (places), TarvikAlertComponent::sadIcon);
            break;
        }
        case Overlay::newFolder:
        {
            auto& browser = showBrowser (editor, {}, shownHome);

            if (auto* dialog = browser.getNewFolderComponent())
            {
                dialog->show();
                dialog->getTextEditor().setText ("Vintage", false);
                dialog->timerCallback();
            }
            break;
        }
    }
}

// The zoom step a --scale value names, in per cent.
std::optional<int> zoomNamed (const std::string& text)
{
    for (const int step : UserSettings::zoomSteps)
    {
        const auto factor = juce::String (step / 100.0);

        if (text == factor.toStdString() || text == factor.trimCharactersAtEnd ("0").trimCharactersAtEnd (".").toStdString())
            return step;
    }
    return std::nullopt;
}

// The window at that size, drawn as a host shows it: the panel through the editor's own transform.
// The save browser opens in the preset folder, which the plug-in makes first when it is missing.
// A picture must not write into the user's documents folder: a missing folder is made in a home
// folder of the snapshot's own, for as long as the picture takes.
class PresetFolderForTheBrowser
{
public:
    PresetFolderForTheBrowser()
    {
#if ! JUCE_WINDOWS // there the documents folder is the shell's, whatever HOME says
        if (PresetLibrary::defaultFolder().isDirectory())
            return;

        home = juce::File::createTempFile ("osk-qx3-snapshot-home");
        previousHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
        if (home.createDirectory().wasOk() && ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1) == 0)
            PresetLibrary (PresetLibrary::defaultFolder()).createRootFolder();
#endif
    }

    ~PresetFolderForTheBrowser()
    {
#if ! JUCE_WINDOWS
        if (home == juce::File())
            return;
        ::setenv ("HOME", previousHome.toRawUTF8(), 1);
        home.deleteRecursively();
#endif
    }

private:
    juce::File home;
    juce::String previousHome;

    JUCE_DECLARE_NON_COPYABLE (PresetFolderForTheBrowser)
};

juce::Image snapshotOf (OSK_QX3AudioProcessor& processor, int zoomPercent, bool response, Overlay overlay, const juce::String& shownHome)
{
    std::optional<PresetFolderForTheBrowser> presetFolder;
    if (overlay == Overlay::browser || overlay == Overlay::newFolder)
        presetFolder.emplace();

    OSK_QX3AudioProcessorEditor editor (processor);
    editor.setShowResponse (response, false); // what was asked for, whatever the user's editors show
    const int unitsHigh = panel::height + (response ? panel::responseHeight : 0);
    editor.setSize (static_cast<int> (std::lround (panel::width * zoomPercent / 100.0)),
                    static_cast<int> (std::lround (unitsHigh * zoomPercent / 100.0)));
    editor.timerCallback(); // the controls and the preset label as the first tick shows them
    showOverlay (editor, overlay, shownHome);
    return editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    const auto temporary = file.getSiblingFile (file.getFileName() + ".part");
    {
        juce::FileOutputStream out (temporary);

        if (! out.openedOk() || ! out.truncate().wasOk() || ! juce::PNGImageFormat().writeImageToStream (image, out))
            return false;
    }
    return temporary.moveFileTo (file);
}
} // namespace

int runSnapshot (Arguments& args)
{
    Settings settings;
    std::string output;
    int zoom = UserSettings::defaultZoom;
    auto overlay = Overlay::none;
    bool response = false;
    std::string shownHome;

    const auto readOption = [&] (const std::string& word) -> std::optional<int> {
        std::string value;

        if (word == "-o" || word == "--output")
        {
            if (! args.value (output))
                return usage ("-o takes a file name", snapshotHelp);
        }
        else if (word == "--scale")
        {
            const auto named = args.value (value) ? zoomNamed (value) : std::nullopt;

            if (! named)
                return usage ("--scale takes 0.75, 1, 1.25, 1.5, 1.75 or 2", snapshotHelp);
            zoom = *named;
        }
        else if (word == "--response")
        {
            response = true;
        }
        else if (word == "--overlay")
        {
            const auto named = args.value (value) ? overlayNamed (value) : std::nullopt;

            if (! named)
                return usage ("--overlay takes about, browser, overwrite, alert or newfolder", snapshotHelp);
            overlay = *named;
        }
        else if (word == "--home-shown-as")
        {
            if (! args.value (shownHome) || shownHome.empty() || shownHome.front() != '/')
                return usage ("--home-shown-as takes an absolute folder path", snapshotHelp);
            while (shownHome.size() > 1 && shownHome.back() == '/')
                shownHome.pop_back();
        }
        else
        {
            return usage ("unknown option " + word, snapshotHelp);
        }

        return std::nullopt;
    };

    if (const auto status = readOptions (args, { snapshotHelp, snapshotExamples }, &settings, readOption))
        return *status;

    if (output.empty())
        return usage ("no output file (-o)", snapshotHelp);

    OSK_QX3AudioProcessor processor;
    std::string error, warning;

    if (! applySettings (processor, settings, error, warning))
        return usage (error, snapshotHelp);

    const auto file = inWorkingDirectory (output);

    if (! writePng (snapshotOf (processor, zoom, response, overlay, juce::String (shownHome)), file))
        return fileError ("cannot write " + file.getFullPathName().toStdString());

    return success;
}
} // namespace osk::cli
