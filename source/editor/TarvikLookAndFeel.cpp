// Every text of the editor in the panel's typeface.
#include "TarvikLookAndFeel.h"

#include "ArtworkData.h"

namespace osk
{
namespace
{
// Replaces the typeface of JUCE's V3 look while keeping its sizes: the font overrides take a
// height from the label or the base class and pass it to fontOfHeight(), which builds the font
// from the one typeface loaded at construction. Carets are replaced by this class, which looks up
// the text colour of its editor at each paint, so a later colour change is followed.
class TextColouredCaret : public juce::CaretComponent
{
public:
    explicit TextColouredCaret (juce::Component* keyFocusOwner)
        : juce::CaretComponent (keyFocusOwner), owner (keyFocusOwner) {}

    void paint (juce::Graphics& g) override
    {
        // The owner may be gone or not be a text editor. Either way the cast gives null and the
        // normal caret colour is used.
        auto* editor = dynamic_cast<juce::TextEditor*> (owner.getComponent());
        g.setColour (editor != nullptr ? editor->findColour (juce::TextEditor::textColourId) : findColour (caretColourId));
        g.fillRect (getLocalBounds());
    }

private:
    juce::Component::SafePointer<juce::Component> owner;
};
} // namespace

juce::CaretComponent* TarvikLookAndFeel::createCaretComponent (juce::Component* keyFocusOwner)
{
    return new TextColouredCaret (keyFocusOwner); // JUCE's text editor takes ownership
}

TarvikLookAndFeel::TarvikLookAndFeel() : typeface (artwork::typeface())
{
    // Covers text that asks this look for the default sans-serif font and passes through none of
    // the overrides below.
    setDefaultSansSerifTypeface (typeface);
}

juce::Font TarvikLookAndFeel::fontOfHeight (float height) const
{
    // If the typeface did not load, JUCE's default font stands in at the same height.
    return typeface != nullptr ? juce::Font (typeface).withHeight (height) : juce::Font (height);
}

juce::Font TarvikLookAndFeel::getLabelFont (juce::Label& label)
{
    // Only the height of the label's font is kept; its typeface and style are dropped.
    return fontOfHeight (label.getFont().getHeight());
}

juce::Font TarvikLookAndFeel::getPopupMenuFont()
{
    // The base is named explicitly, as a plain call would come back to this override without end.
    return fontOfHeight (LookAndFeel_V3::getPopupMenuFont().getHeight());
}

juce::Font TarvikLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    return fontOfHeight (LookAndFeel_V3::getComboBoxFont (box).getHeight());
}

juce::Font TarvikLookAndFeel::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    return fontOfHeight (LookAndFeel_V3::getTextButtonFont (button, buttonHeight).getHeight());
}

// The base draws rows with the context's font at its own height: start it from the panel's.
void TarvikLookAndFeel::drawFileBrowserRow (juce::Graphics& g, int width, int height, const juce::File& file, const juce::String& filename,
                                            juce::Image* icon, const juce::String& fileSizeDescription, const juce::String& fileTimeDescription,
                                            bool isDirectory, bool isItemSelected, int itemIndex, juce::DirectoryContentsDisplayComponent& display)
{
    // A row 20 high gets text 14 high.
    g.setFont (fontOfHeight (static_cast<float> (height) * 0.7f));
    LookAndFeel_V3::drawFileBrowserRow (g, width, height, file, filename, icon, fileSizeDescription, fileTimeDescription,
                                        isDirectory, isItemSelected, itemIndex, display);
}
} // namespace osk
