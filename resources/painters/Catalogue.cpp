// Which painter draws which bitmap: the names and sizes come from the panel layout only.
#include "Canvas.h"
#include "Painters.h"

#include <map>
#include <set>
#include <stdexcept>

namespace osk::artwork
{
namespace
{
using Paint = std::function<juce::Image (int scale)>;

// The painters keep a reference to the control and run after this call returns, so they rely on
// the entries of panel::controls staying alive. Widgets without a painter yield an empty function,
// which add rejects if the control names an image.
Paint controlPainter (const panel::Control& control)
{
    switch (control.widget)
    {
        case panel::Widget::knob: return [&control] (int s) { return paintKnob (control, s); };
        case panel::Widget::selector: return [&control] (int s) { return paintSelector (control, s); };
        case panel::Widget::toggle: return [&control] (int s) { return paintToggle (control, s); };
        case panel::Widget::kick:
            // A kick's strip holds two frames, so half the image height is the height of one
            // button.
            return [&control] (int s) { return paintKick (control.imageWidth, control.imageHeight / 2, control.caption, s); };
        case panel::Widget::presetMenu:
        case panel::Widget::hotSpot: break;
    }
    return {};
}

Paint otherPainter (const panel::Bitmap& bitmap)
{
    // Sizes are captured by value below, so these painters don't depend on the bitmap entry once
    // they are made.
    const int w = bitmap.width, h = bitmap.height, frameHeight = bitmap.height / bitmap.frames;
    const auto button = [w, frameHeight] (juce::String caption)
    { return Paint ([w, frameHeight, caption] (int s) { return paintDialogButton (w, frameHeight, caption, s); }); };

    using panel::BitmapId;
    switch (bitmap.id)
    {
        case BitmapId::background: return [] (int s) { return paintBackground (s); };
        // Drawn by the same painter as the kick controls, with its own caption, so it can stand in
        // for the copy button's image.
        case BitmapId::copyBToA: return [w, frameHeight] (int s) { return paintKick (w, frameHeight, "B > A", s); };
        case BitmapId::about: return [w, h] (int s) { return paintAbout (w, h, s); };
        case BitmapId::dialog: return [w, h] (int s) { return paintDialogBackground (w, h, s); };
        case BitmapId::browser: return [w, h] (int s) { return paintBrowserBackground (w, h, s); };
        case BitmapId::browserTitleSaveAs: return [w, h] (int s) { return paintBrowserTitle (w, h, "SAVE AS", s); };
        case BitmapId::buttonOk: return button ("OK");
        case BitmapId::buttonCancel: return button ("CANCEL");
        case BitmapId::buttonSave: return button ("SAVE");
        case BitmapId::buttonNewFolder: return button ("NEW FOLDER");
        case BitmapId::iconWarning: return [w, h] (int s) { return paintIcon (Icon::warning, w, h, s); };
        case BitmapId::iconSmile: return [w, h] (int s) { return paintIcon (Icon::smile, w, h, s); };
        case BitmapId::iconSad: return [w, h] (int s) { return paintIcon (Icon::sad, w, h, s); };
    }
    return {};
}
} // namespace

std::vector<Artwork> catalogue()
{
    std::vector<Artwork> list;
    // Controls may share a bitmap. The first one to name it supplies its size and painter, and
    // later ones are dropped without a check that they agree.
    std::set<std::string> seen;
    const auto add = [&] (const char* name, int w, int h, int frames, Paint paint)
    {
        // The null test must come first, as a std::string can't be built from a null name.
        // Controls without an image leave here, before their empty painter could throw.
        if (name == nullptr || ! seen.insert (name).second)
            return;
        // A bitmap the layout names but nobody can draw is a build error, not a missing picture.
        if (! paint)
            throw std::runtime_error (std::string ("no painter for ") + name);
        list.push_back ({ name, w, h, frames, std::move (paint) });
    };

    // Nothing is drawn yet: the list only stores painters, to be called with a scale later.
    // Controls go before the other bitmaps, so they win when a name occurs in both.
    for (const auto& control : panel::controls)
        add (control.image, control.imageWidth, control.imageHeight, control.frames, controlPainter (control));
    for (const auto& bitmap : panel::otherBitmaps)
        add (bitmap.image, bitmap.width, bitmap.height, bitmap.frames, otherPainter (bitmap));
    return list;
}
} // namespace osk::artwork
