// The about panel: a bitmap with the product's logo, names and credits, and the version written
// right of its printed "Version:" caption. Modal while shown; any click on it closes it.
#pragma once

#include "ArtworkImages.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace osk
{
class TarvikSplashScreen : public juce::Component
{
public:
    explicit TarvikSplashScreen (const juce::String& name);

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    virtual void show();
    virtual void hide();

    void setVersionText (const juce::String& text);
    juce::String getVersionText() const { return versionLabel_.getText(); }
    const juce::Label& getVersionLabel() const noexcept { return versionLabel_; }

private:
    ArtworkImage background;
    juce::Label versionLabel_ { "versionLabel_" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarvikSplashScreen)
};
} // namespace osk
