/*
 * Pastes frames cut from the control filmstrips onto the panel background and saves the results as
 * PNG files. writePreviews goes through both scales and makes three kinds of picture: the whole
 * panel in one State, the panel with its areas outlined, and sheets with a row per control.
 * Bitmaps come through the lookup, so it must answer for the background and the controls' images
 * at 1x and 2x. Composites take their frame from frameFor and sheets from the column; both then
 * draw through drawControl.
 */
#include "Preview.h"

#include "painters/Canvas.h"
#include "panel/PanelLayout.h"

#include <cmath>

namespace osk::artwork
{
namespace
{
// One setting for the whole panel: knobs and selectors share value, and on also picks the B side
// of the copy button in composite.
struct State
{
    double value;         // knobs and selectors
    bool on, pressed;     // toggles, kicks
};

// With value from 0 to 1 the frame stays within 0 to frames - 1. Knobs round up and selectors
// round down: 0.5 over four frames gives 1.5, so a knob shows frame 2 and a selector frame 1.
int frameFor (const panel::Control& control, const State& state)
{
    switch (control.widget)
    {
        case panel::Widget::knob: return static_cast<int> (std::ceil (state.value * (control.frames - 1)));
        case panel::Widget::selector: return static_cast<int> (std::floor (state.value * (control.frames - 1)));
        case panel::Widget::toggle: return state.on ? 1 : 0;
        case panel::Widget::kick: return state.pressed ? 1 : 0;
        case panel::Widget::presetMenu:
        case panel::Widget::hotSpot: break;
    }
    return 0;
}

// Draws one control's frame where the editor would, on a panel image of the scale.
void drawControl (juce::Graphics& g, const ImageLookup& lookup, const panel::Control& control, int frame, int scale, bool slotB)
{
    if (control.image == nullptr)
        return;
    // Only the name changes for slot B. The frame is still cut with the control's own image size,
    // so both copy bitmaps must share one layout.
    const std::string name = (slotB && control.id == panel::ControlId::abCopyButton) ? panel::bitmap (panel::BitmapId::copyBToA).image : control.image;
    const auto strip = lookup (name, scale);
    const int frameHeight = control.imageHeight / control.frames;
    auto target = control.bounds;
    // A selector's picture fills only its draw area, which is stored relative to the control's
    // bounds and is moved to panel coordinates here.
    if (control.widget == panel::Widget::selector)
        target = { control.bounds.x + control.drawArea.x, control.bounds.y + control.drawArea.y, control.drawArea.width,
                   control.drawArea.height };

    // The widgets clip to their own bounds.
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (control.bounds.x * scale, control.bounds.y * scale, control.bounds.width * scale, control.bounds.height * scale);
    g.drawImage (strip, target.x * scale, target.y * scale, target.width * scale, target.height * scale, 0,
                 frame * frameHeight * scale, control.imageWidth * scale, frameHeight * scale);
}

juce::Image composite (const ImageLookup& lookup, const State& state, int scale)
{
    // Image handles share their pixels, so without the copy the controls would be painted into the
    // lookup's own background and show up in later pictures.
    auto panelImage = lookup (panel::bitmap (panel::BitmapId::background).image, scale).createCopy();
    juce::Graphics g (panelImage);
    for (const auto& control : panel::controls)
        drawControl (g, lookup, control, frameFor (control, state), scale, state.on);
    return panelImage;
}

// The panel with every control's bounds (blue), selector draw areas (green) and step areas (red)
// outlined, to check that each legend sits inside the area that selects it.
juce::Image outlined (const ImageLookup& lookup, int scale)
{
    auto image = composite (lookup, { 0.0, false, false }, scale);
    juce::Graphics g (image);
    // The outlines are given in 1x units from here on, unlike drawControl, which multiplies by the
    // scale itself.
    g.addTransform (juce::AffineTransform::scale (static_cast<float> (scale)));
    const auto rect = [] (const panel::Rect& r, int dx, int dy)
    { return juce::Rectangle<float> (static_cast<float> (r.x + dx), static_cast<float> (r.y + dy), static_cast<float> (r.width), static_cast<float> (r.height)); };
    for (const auto& control : panel::controls)
    {
        g.setColour (juce::Colours::deepskyblue.withAlpha (0.6f));
        g.drawRect (rect (control.bounds, 0, 0), 0.5f);
        if (control.widget != panel::Widget::selector)
            continue;
        g.setColour (juce::Colours::lime.withAlpha (0.5f));
        g.drawRect (rect (control.drawArea, control.bounds.x, control.bounds.y), 0.5f);
        g.setColour (juce::Colours::red);
        // Step areas run parallel to the frames, so stepAreas needs at least as many entries as
        // the selector has frames.
        for (int k = 0; k < control.frames; ++k)
            g.drawRect (rect (control.stepAreas[static_cast<std::size_t> (k)], control.bounds.x, control.bounds.y), 0.5f);
    }
    return image;
}

void save (const juce::Image& image, const juce::File& file)
{
    // FileOutputStream appends to an existing file, so a second run would leave the old picture at
    // the front.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}

// One row per control of a kind, one cell per frame shown, each cell the control on its background.
juce::Image sheet (const ImageLookup& lookup, panel::Widget widget, int scale)
{
    constexpr int cell = 150;
    constexpr int knobColumns = 5;
    // A first pass counts the rows and finds the widest one, as the image needs its size before
    // anything is drawn.
    int rows = 0, columns = 0;
    for (const auto& control : panel::controls)
        if (control.widget == widget)
        {
            ++rows;
            columns = std::max (columns, widget == panel::Widget::knob ? knobColumns : control.frames);
        }

    const auto background = lookup (panel::bitmap (panel::BitmapId::background).image, scale);
    juce::Image image (juce::Image::ARGB, columns * cell * scale, rows * cell * scale, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::darkgrey);
    int row = 0;
    for (const auto& control : panel::controls)
    {
        if (control.widget != widget)
            continue;
        const int shown = widget == panel::Widget::knob ? knobColumns : control.frames;
        for (int column = 0; column < shown; ++column)
        {
            // Spreads the five columns from the first frame to the last: 49 frames give 0, 12, 24,
            // 36 and 48. Integer division drops any remainder.
            const int frame = widget == panel::Widget::knob ? column * (control.frames - 1) / (knobColumns - 1) : column;
            juce::Graphics::ScopedSaveState saved (g);
            // Shifts the panel so the control's corner lands 4 units inside its cell, letting the
            // code below keep panel coordinates. For x = 200 in column 1 at 2x the origin is (154
            // - 200) * 2 = -92, and 400 - 92 = 308, which is 154 * 2.
            g.setOrigin ((column * cell + 4) * scale - control.bounds.x * scale, (row * cell + 4) * scale - control.bounds.y * scale);
            // Without this clip the whole background would be drawn over the neighbouring cells.
            g.reduceClipRegion (control.bounds.x * scale, control.bounds.y * scale, control.bounds.width * scale, control.bounds.height * scale);
            g.drawImageAt (background, 0, 0);
            drawControl (g, lookup, control, frame, scale, false);
        }
        ++row;
    }
    return image;
}
} // namespace

void writePreviews (const ImageLookup& lookup, const juce::File& folder)
{
    folder.createDirectory();
    const struct
    {
        const char* name;
        State state;
    } states[] = { { "preview-0", { 0.0, false, false } }, { "preview-50", { 0.5, true, false } }, { "preview-100", { 1.0, true, true } } };

    for (int scale : { 1, 2 })
    {
        for (const auto& s : states)
            save (composite (lookup, s.state, scale), folder.getChildFile (scaledName (std::string (s.name) + ".png", scale)));
        save (outlined (lookup, scale), folder.getChildFile (scaledName ("preview-areas.png", scale)));
        save (sheet (lookup, panel::Widget::selector, scale), folder.getChildFile (scaledName ("sheet-selectors.png", scale)));
        save (sheet (lookup, panel::Widget::knob, scale), folder.getChildFile (scaledName ("sheet-knobs.png", scale)));
    }
}
} // namespace osk::artwork
