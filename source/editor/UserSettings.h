// What a user chooses once for every editor: the panel's zoom and whether the response view shows. Kept in a small XML file under the
// user's configuration folder ($XDG_CONFIG_HOME, else ~/.config), read when an editor opens and
// written when the choice changes. Message thread only.
#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <memory>

namespace osk
{
class UserSettings
{
public:
    // The zoom steps the panel offers, in per cent of its 800 x 450 size.
    static constexpr std::array<int, 6> zoomSteps { 75, 100, 125, 150, 175, 200 };
    static constexpr int defaultZoom = 100;

    static bool isZoomStep (int percent) noexcept;

    // "<config>/Tarvik/OSK-QX3/settings.xml"; a relative XDG_CONFIG_HOME is ignored, as the XDG
    // rules ask.
    static juce::File defaultFile();

    explicit UserSettings (juce::File file = defaultFile());

    // The stored zoom, or 100 % when the file is missing, unreadable or holds anything else.
    int loadZoom() const;

    // Whether the response view shows below the panel: false unless the file says "true".
    bool loadShowResponse() const;

    // Each replaces the file whole (written beside it, then renamed), keeping the other choice;
    // false when it could not be written.
    bool saveZoom (int percent) const;
    bool saveShowResponse (bool show) const;

    const juce::File& getFile() const noexcept { return file; }

private:
    std::unique_ptr<juce::XmlElement> readDocument() const;
    bool write (int percent, bool showResponse) const;

    juce::File file;
};
} // namespace osk
