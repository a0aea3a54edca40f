// The user's settings file.
#include "UserSettings.h"

#include "ProductIdentity.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace osk
{
namespace
{
constexpr const char* rootTag = "oskQx3Settings";
constexpr const char* zoomAttribute = "zoom";
constexpr const char* showResponseAttribute = "showResponse";
constexpr juce::int64 largestSettingsFile = 4096; // a few attributes: anything larger is not ours
} // namespace

bool UserSettings::isZoomStep (int percent) noexcept
{
    // An exact match against the table: 125 passes, 110 does not, and nothing is rounded to a
    // neighbouring step.
    return std::find (zoomSteps.begin(), zoomSteps.end(), percent) != zoomSteps.end();
}

juce::File UserSettings::defaultFile()
{
#if JUCE_WINDOWS
    // The user's roaming application data, where Windows programs keep their settings.
    const auto base = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
#else
    const auto configured = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    // An unset variable reads as an empty string, which is not an absolute path, so it takes the
    // ~/.config branch just as a relative one does.
    const auto base = juce::File::isAbsolutePath (configured)
                          ? juce::File (configured)
                          : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config");
#endif

    return base.getChildFile (identity::manufacturer).getChildFile (identity::productName).getChildFile ("settings.xml");
}

UserSettings::UserSettings (juce::File settingsFile) : file (std::move (settingsFile)) {}

// Only a plain file: a pipe or device of that name would block the editor's thread.
std::unique_ptr<juce::XmlElement> UserSettings::readDocument() const
{
    std::error_code error;
    // The error_code overload turns a failed lookup into false instead of an exception. Both
    // checks come before the file is read, so an oversized file is never loaded into memory.
    if (! std::filesystem::is_regular_file (std::filesystem::u8path (file.getFullPathName().toRawUTF8()), error) || file.getSize() > largestSettingsFile)
        return nullptr;

    auto document = juce::parseXML (file.loadFileAsString());
    return document != nullptr && document->hasTagName (rootTag) ? std::move (document) : nullptr;
}

int UserSettings::loadZoom() const
{
    const auto document = readDocument();

    if (document == nullptr)
        return defaultZoom;

    const auto text = document->getStringAttribute (zoomAttribute).trim();

    // getIntValue would read "100abc" as 100, so the text must be digits alone. containsOnly is
    // true for an empty string, hence the separate test, and three digits are enough for the
    // largest step, 200.
    if (! text.containsOnly ("0123456789") || text.isEmpty() || text.length() > 3)
        return defaultZoom;

    const int percent = text.getIntValue();
    return isZoomStep (percent) ? percent : defaultZoom;
}

bool UserSettings::loadShowResponse() const
{
    const auto document = readDocument();
    // The comparison is exact: "TRUE" or "1" counts as false.
    return document != nullptr && document->getStringAttribute (showResponseAttribute) == "true";
}

bool UserSettings::saveZoom (int percent) const
{
    // A percentage that is not a step returns false before the file is read or written.
    return isZoomStep (percent) && write (percent, loadShowResponse());
}

bool UserSettings::saveShowResponse (bool show) const
{
    // The zoom goes through loadZoom, so a missing or invalid one is written back as 100.
    return write (loadZoom(), show);
}

bool UserSettings::write (int percent, bool showResponse) const
{
    // The first save may find no folder yet; one that already exists counts as success.
    if (! file.getParentDirectory().createDirectory().wasOk())
        return false;

    juce::XmlElement document (rootTag);
    document.setAttribute (zoomAttribute, percent);

    // False is stored by leaving the attribute out, which loadShowResponse reads as false.
    if (showResponse)
        document.setAttribute (showResponseAttribute, "true");

    return file.replaceWithText (document.toString());
}
} // namespace osk
