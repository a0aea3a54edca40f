// The save browser's read-only list of the factory library.
#include "TarvikFactoryList.h"

#include "TarvikLookAndFeel.h"
#include "core/FactoryPresets.h"
#include "panel/PanelLayout.h"

namespace osk
{
namespace
{
constexpr const char* heading = "FACTORY PRESETS (READ-ONLY)";
const juce::Colour ink (panel::enamelArgb);
} // namespace

TarvikFactoryList::TarvikFactoryList() : juce::Component ("factoryList_")
{
    // A start value that differs from an empty folder name as well as from ordinary ones, so the
    // first preset always enters the branch below when its folder is anything but "-".
    juce::String folder = "-";

    for (const auto& preset : FactoryPresets::all())
    {
        // A heading is added whenever the folder changes from one preset to the next: folders A,
        // A, B give A, two presets, B, one preset. This relies on the library listing a folder's
        // presets together; a folder that came back later would get a second heading. Presets with
        // an empty folder name get none.
        if (preset.folder != folder)
        {
            folder = preset.folder;
            if (folder.isNotEmpty())
                rows.push_back ({ folder, true });
        }

        rows.push_back ({ preset.name, false });
    }

    // Set once the rows are complete. They do not change afterwards, so the list needs no later
    // update of its content.
    list.setModel (this);
    list.setRowHeight (rowHeight);
    list.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    list.setColour (juce::ListBox::outlineColourId, ink.withAlpha (0.35f));
    list.setOutlineThickness (1);
    list.setTitle ("Factory presets");
    addAndMakeVisible (list);
}

juce::Font TarvikFactoryList::fontOfHeight (float height)
{
    // Looked up at each use, because the look and feel is inherited from the parent and may still
    // be JUCE's default while this component stands alone. In that case a plain font of the same
    // height serves.
    if (auto* look = dynamic_cast<TarvikLookAndFeel*> (&getLookAndFeel()))
        return look->fontOfHeight (height);
    return juce::Font (height);
}

void TarvikFactoryList::paint (juce::Graphics& g)
{
    g.setColour (ink);
    g.setFont (fontOfHeight (11.0f));
    g.drawText (heading, getLocalBounds().removeFromTop (headingHeight), juce::Justification::centredLeft, true);
}

void TarvikFactoryList::resized()
{
    list.setBounds (getLocalBounds().withTrimmedTop (headingHeight));
}

int TarvikFactoryList::getNumRows()
{
    return static_cast<int> (rows.size());
}

juce::String TarvikFactoryList::rowText (int row) const
{
    return row >= 0 && row < static_cast<int> (rows.size()) ? rows[static_cast<std::size_t> (row)].text : juce::String();
}

bool TarvikFactoryList::isFolderRow (int row) const
{
    return row >= 0 && row < static_cast<int> (rows.size()) && rows[static_cast<std::size_t> (row)].folder;
}

void TarvikFactoryList::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    // JUCE may ask for rows past the last one to fill the visible area, so the index is checked
    // before it is used.
    if (row < 0 || row >= static_cast<int> (rows.size()))
        return;

    const auto& shown = rows[static_cast<std::size_t> (row)];

    if (selected && ! shown.folder)
    {
        g.setColour (ink.withAlpha (0.12f));
        g.fillRect (0, 0, width, height);
    }

    // Folders as headings, their presets indented below them.
    g.setColour (shown.folder ? ink.withAlpha (0.6f) : ink);
    g.setFont (fontOfHeight (shown.folder ? 10.5f : 12.5f));
    // The width allows for the indent: a preset's text starts at 12 and ends 4 short of the right
    // edge, a folder's starts at 4 and ends 12 short.
    g.drawText (shown.folder ? shown.text.toUpperCase() : shown.text, shown.folder ? 4 : 12, 0, width - 16, height,
                juce::Justification::centredLeft, true);
}

void TarvikFactoryList::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    chooseRow (row);
}

void TarvikFactoryList::chooseRow (int row)
{
    // Folder headings and invalid rows cannot be chosen: the selection is cleared, so no earlier
    // preset stays marked, and no name is offered.
    if (row < 0 || row >= static_cast<int> (rows.size()) || rows[static_cast<std::size_t> (row)].folder)
    {
        list.deselectAllRows();
        return;
    }

    // Needed when chooseRow is called directly, without a click that has already selected the row.
    list.selectRow (row);

    // Calling an empty std::function would throw, so the list also works with no receiver set.
    if (onNameChosen)
        onNameChosen (rows[static_cast<std::size_t> (row)].text);
}
} // namespace osk
