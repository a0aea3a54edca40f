// The editor's look-and-feel: JUCE's V3 look with every text it draws in the panel's own typeface,
// and carets as visible as the text beside them.
// Fonts are made from the typeface itself: JUCE resolves a font by name through the global default
// look-and-feel, which inside a host is the host's, so naming it would not be enough.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace osk
{
class TarvikLookAndFeel : public juce::LookAndFeel_V3
{
public:
    TarvikLookAndFeel();

    juce::Font fontOfHeight (float height) const;

    juce::Font getLabelFont (juce::Label& label) override;
    juce::Font getPopupMenuFont() override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;
    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;

    // A text box's caret in the colour of its text, so it shows on the browser's dark field as on
    // the dialogs' light one.
    juce::CaretComponent* createCaretComponent (juce::Component* keyFocusOwner) override;
    void drawFileBrowserRow (juce::Graphics& g, int width, int height, const juce::File& file, const juce::String& filename,
                             juce::Image* icon, const juce::String& fileSizeDescription, const juce::String& fileTimeDescription,
                             bool isDirectory, bool isItemSelected, int itemIndex, juce::DirectoryContentsDisplayComponent& display) override;

private:
    juce::Typeface::Ptr typeface;
};
} // namespace osk
