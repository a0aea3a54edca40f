// The factory library in the save browser, read-only: each folder's presets under its name. A click
// on a preset offers its name for the user's copy (the browser's file name box); nothing here can
// change or remove a factory preset. Message thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace osk
{
class TarvikFactoryList : public juce::Component,
                          private juce::ListBoxModel
{
public:
    TarvikFactoryList();

    // Called with a preset's name when the user clicks it.
    std::function<void (const juce::String& name)> onNameChosen;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The rows as shown: a folder's name, then its presets' names (for tests).
    int getNumRows() override;
    juce::String rowText (int row) const;
    bool isFolderRow (int row) const;

    // What a click on a row does.
    void chooseRow (int row);

    static constexpr int headingHeight = 20, rowHeight = 17;

private:
    struct Row
    {
        juce::String text;
        bool folder;
    };

    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    juce::Font fontOfHeight (float height);

    std::vector<Row> rows;
    juce::ListBox list;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarvikFactoryList)
};
} // namespace osk
