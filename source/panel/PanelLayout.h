// The panel's layout, one row per control: widget kind, parameter, bounds, bitmap and, for the
// stepped selectors, where the filmstrip is drawn and where each printed step legend lies; the
// control's name for screen readers, what is engraved on its key and its lamp's colour. The
// editor, the artwork generator and the tests all read this table (the osk_panel_layout library);
// a control is known by its ControlId, never by a name. Nothing here knows JUCE.
#pragma once

#include "core/Parameters.h"

#include <array>
#include <cstddef>
#include <string>

namespace osk::panel
{
struct Rect
{
    int x = 0, y = 0, width = 0, height = 0;

    constexpr int right() const noexcept { return x + width; }
    constexpr int bottom() const noexcept { return y + height; }
    constexpr bool contains (int px, int py) const noexcept { return px >= x && py >= y && px < right() && py < bottom(); }
};

enum class Widget
{
    knob,       // TarvikKnob: continuous, 101 frames
    selector,   // TarvikOskKnob: one frame per step, clickable step legends
    toggle,     // Tarvik2StateButton: latching, off above and on below
    kick,       // Tarvik2StateKickButton: momentary, released above and pressed below
    presetMenu, // the preset name display
    hotSpot     // a kick button without a bitmap
};

// One per row of `controls`, in the same order.
enum class ControlId
{
    fileButton,
    presetDecButton,
    presetIncButton,
    presetMenu,
    abButton,
    abCopyButton,
    bypassButton,
    saturationOnButton,
    saturationAutoLevelOnButton,
    phaseOnButton,
    inputVolKnob,
    meqLowPeakKnob,
    meqMidDipKnob,
    meqHighPeakKnob,
    eqpLowBoostKnob,
    eqpLowAttenKnob,
    eqpHighBoostKnob,
    eqpHighBoostBandwidthKnob,
    eqpHighAttenKnob,
    outputVolKnob,
    meqLowFreqKnob,
    meqMidFreqKnob,
    meqHighFreqKnob,
    eqpLowFreqKnob,
    eqpHighBoostFreqKnob,
    eqpHighAttenFreqKnob,
    meqOnButton,
    eqpOnButton,
    aboutShowButton // the last
};

// A toggle's lamp; one without (the A/B switch) shows the slot letters instead.
enum class Lamp
{
    none,
    amber,
    red,
    green
};

inline constexpr int noParameter = -1;
inline constexpr int knobFrames = 101;
inline constexpr int maximumSteps = 11;

struct Control
{
    ControlId id;
    Widget widget;
    int parameter;             // ParameterIndex, or noParameter
    Rect bounds;               // in editor pixels
    const char* image;         // the bitmap's file name at 1x (the 2x one ends in "@2x"), or nullptr
    int imageWidth, imageHeight, frames; // of the whole 1x filmstrip
    float doubleClickValue;    // knobs and selectors
    Rect drawArea;             // selectors: where the frame is drawn, in component pixels
    std::array<Rect, maximumSteps> stepAreas; // selectors: step k's printed legend, in component pixels
    const char* title;         // the name screen readers give it, or nullptr: its parameter's identifier
    const char* caption;       // engraved on its key, or nullptr
    Lamp lamp;                 // toggles
};

// A filmstrip bitmap at 1x: its file and the size of one frame; the frames lie one below another.
struct Strip
{
    const char* image;
    int width, frameHeight;
};

// The rows, one maker per widget kind.

// A continuous knob of `knobFrames` frames the size of its bounds, returning to `restingValue` on a
// double-click.
constexpr Control knob (ControlId id, int parameter, Rect bounds, const char* image, float restingValue) noexcept
{
    return { id, Widget::knob, parameter, bounds, image, bounds.width, knobFrames * bounds.height, knobFrames, restingValue, {}, {}, nullptr, nullptr, Lamp::none };
}

// A stepped selector: a frame per step of `strip`, drawn at `drawArea`, and the printed legend of
// each step, clickable, at `stepAreas` (both in the control's own pixels).
constexpr Control selector (ControlId id, int parameter, Rect bounds, Strip strip, int steps, Rect drawArea,
                            std::array<Rect, maximumSteps> stepAreas) noexcept
{
    return { id, Widget::selector, parameter, bounds, strip.image, strip.width, steps * strip.frameHeight, steps, 0.0f, drawArea, stepAreas, nullptr, nullptr, Lamp::none };
}

// A latching switch of two frames (off above, on below), with its lamp; a parameter's switch is
// named by its parameter unless `title` says otherwise.
constexpr Control toggle (ControlId id, int parameter, Rect bounds, Strip strip, Lamp lamp, const char* title = nullptr,
                          const char* caption = nullptr) noexcept
{
    return { id, Widget::toggle, parameter, bounds, strip.image, strip.width, 2 * strip.frameHeight, 2, 0.0f, {}, {}, title, caption, lamp };
}

// A momentary key of two frames (released above, pressed below), with what is engraved on it.
constexpr Control kick (ControlId id, Rect bounds, Strip strip, const char* title, const char* caption) noexcept
{
    return { id, Widget::kick, noParameter, bounds, strip.image, strip.width, 2 * strip.frameHeight, 2, 0.0f, {}, {}, title, caption, Lamp::none };
}

// The preset name display.
constexpr Control presetMenu (ControlId id, Rect bounds, const char* title) noexcept
{
    return { id, Widget::presetMenu, noParameter, bounds, nullptr, 0, 0, 0, 0.0f, {}, {}, title, nullptr, Lamp::none };
}

// A momentary key with no bitmap of its own (the panel's artwork shows it).
constexpr Control hotSpot (ControlId id, Rect bounds, const char* title) noexcept
{
    return { id, Widget::hotSpot, noParameter, bounds, nullptr, 0, 0, 0, 0.0f, {}, {}, title, nullptr, Lamp::none };
}

inline constexpr int width = 800;
inline constexpr int height = 450;
inline constexpr int responseHeight = 150; // the response view, below the panel when shown

// The faceplate's enamel: the artwork's ground, and what surrounds the panel where a window's shape
// differs from the panel's.
inline constexpr unsigned int enamelArgb = 0xff2b3542;
// Its cream engraving: captions, scales and the value readout.
inline constexpr unsigned int engravingArgb = 0xffebe4d0;

// In the editor's order of construction; later controls lie above earlier ones.
inline constexpr std::array<Control, 29> controls { {
    kick (ControlId::fileButton, { 47, 0, 78, 33 }, { "file-button.png", 78, 33 }, "File", "FILE"),
    kick (ControlId::presetDecButton, { 190, 0, 32, 33 }, { "preset-previous.png", 32, 33 }, "Previous preset", "<"),
    kick (ControlId::presetIncButton, { 488, 0, 33, 33 }, { "preset-next.png", 33, 33 }, "Next preset", ">"),
    presetMenu (ControlId::presetMenu, { 228, 5, 254, 19 }, "Preset"),
    toggle (ControlId::abButton, noParameter, { 603, 7, 46, 26 }, { "ab-switch.png", 46, 26 }, Lamp::none, "A/B"),
    kick (ControlId::abCopyButton, { 670, 0, 67, 33 }, { "copy-a-to-b.png", 67, 33 }, "Copy slot", "A > B"),
    toggle (ControlId::bypassButton, bypassIndex, { 750, 0, 50, 33 }, { "power-switch.png", 50, 33 }, Lamp::red, nullptr, "POWER"),
    toggle (ControlId::saturationOnButton, saturationOnIndex, { 28, 295, 29, 21 }, { "saturation-switch.png", 28, 21 }, Lamp::amber),
    toggle (ControlId::saturationAutoLevelOnButton, saturationAutoLevelOnIndex, { 58, 295, 28, 21 }, { "auto-level-switch.png", 29, 21 }, Lamp::green),
    toggle (ControlId::phaseOnButton, phaseOnIndex, { 130, 241, 33, 35 }, { "phase-switch.png", 33, 35 }, Lamp::amber),
    knob (ControlId::inputVolKnob, inputVolIndex, { 35, 232, 49, 49 }, "knob-49.png", 0.5f),
    knob (ControlId::meqLowPeakKnob, meqLowPeakIndex, { 161, 96, 58, 57 }, "knob-58x57.png", 0.0f),
    knob (ControlId::meqMidDipKnob, meqMidDipIndex, { 434, 75, 58, 57 }, "knob-58x57.png", 0.0f),
    knob (ControlId::meqHighPeakKnob, meqHighPeakIndex, { 694, 96, 58, 57 }, "knob-58x57.png", 0.0f),
    knob (ControlId::eqpLowBoostKnob, eqpLowBoostIndex, { 173, 336, 58, 58 }, "knob-58.png", 0.0f),
    knob (ControlId::eqpLowAttenKnob, eqpLowAttenIndex, { 283, 336, 58, 58 }, "knob-58.png", 0.0f),
    knob (ControlId::eqpHighBoostKnob, eqpHighBoostIndex, { 459, 336, 58, 58 }, "knob-58.png", 0.0f),
    knob (ControlId::eqpHighBoostBandwidthKnob, eqpHighBoostBandwidthIndex, { 569, 336, 59, 58 }, "knob-59x58.png", 0.5f),
    knob (ControlId::eqpHighAttenKnob, eqpHighAttenIndex, { 705, 347, 59, 58 }, "knob-59x58.png", 0.0f),
    knob (ControlId::outputVolKnob, outputVolIndex, { 35, 353, 49, 49 }, "knob-49.png", 0.5f),
    selector (ControlId::meqLowFreqKnob, meqLowFreqIndex, { 0, 80, 127, 118 }, { "selector-meq-low.png", 109, 118 }, 5,
              { 0, 0, 109, 118 }, { { { 79, 4, 29, 10 }, { 92, 20, 29, 10 }, { 97, 39, 30, 10 }, { 92, 60, 28, 10 }, { 79, 74, 36, 13 } } }),
    selector (ControlId::meqMidFreqKnob, meqMidFreqIndex, { 273, 54, 123, 140 }, { "selector-meq-mid.png", 123, 137 }, 11,
              { 0, 3, 123, 137 }, { { { 25, 79, 22, 13 }, { 10, 66, 23, 10 }, { 3, 43, 25, 10 }, { 9, 23, 24, 10 }, { 35, 7, 11, 13 }, { 55, 0, 16, 14 },
                              { 79, 6, 13, 13 }, { 91, 24, 12, 9 }, { 96, 44, 12, 9 }, { 92, 65, 10, 11 }, { 79, 78, 11, 13 } } }),
    selector (ControlId::meqHighFreqKnob, meqHighFreqIndex, { 535, 77, 132, 118 }, { "selector-meq-high.png", 132, 118 }, 5,
              { 0, 0, 132, 118 }, { { { 77, 7, 19, 10 }, { 90, 23, 13, 9 }, { 95, 43, 11, 8 }, { 90, 63, 12, 10 }, { 77, 77, 11, 13 } } }),
    selector (ControlId::eqpLowFreqKnob, eqpLowFreqIndex, { 199, 218, 115, 118 }, { "selector-eqp-low.png", 115, 113 }, 4,
              { 0, 5, 115, 113 }, { { { 1, 43, 22, 11 }, { 10, 22, 19, 10 }, { 26, 4, 15, 14 }, { 47, 0, 21, 14 } } }),
    selector (ControlId::eqpHighBoostFreqKnob, eqpHighBoostFreqIndex, { 488, 217, 110, 119 }, { "selector-eqp-high-boost.png", 110, 117 }, 7,
              { 0, 2, 110, 117 }, { { { 6, 44, 14, 10 }, { 12, 24, 13, 9 }, { 29, 7, 9, 12 }, { 51, 0, 8, 14 }, { 72, 8, 17, 10 }, { 86, 24, 17, 10 }, { 91, 44, 18, 9 } } }),
    selector (ControlId::eqpHighAttenFreqKnob, eqpHighAttenFreqIndex, { 680, 222, 118, 122 }, { "selector-eqp-high-atten.png", 118, 122 }, 3,
              { 2, 0, 118, 122 }, { { { 25, 75, 12, 13 }, { 0, 38, 19, 10 }, { 18, 2, 19, 12 } } }),
    toggle (ControlId::meqOnButton, meqOnIndex, { 382, 170, 36, 17 }, { "meq-switch.png", 36, 17 }, Lamp::amber),
    toggle (ControlId::eqpOnButton, eqpOnIndex, { 380, 365, 40, 22 }, { "eqp-switch.png", 40, 22 }, Lamp::amber),
    hotSpot (ControlId::aboutShowButton, { 11, 4, 24, 24 }, "About"),
} };

// The name screen readers give a control: its row's title, else its parameter's identifier.
inline std::string accessibleName (const Control& control)
{
    return control.title != nullptr ? std::string (control.title) : parameterIdentifier (control.parameter);
}

// Bitmaps that are not a control's own (sizes at 1x; every one also exists at 2x), known by BitmapId.
enum class BitmapId
{
    background,
    copyBToA, // the copy button's second look, shown while slot B is active
    about,
    dialog,
    browser,
    browserTitleSaveAs,
    buttonOk,
    buttonCancel,
    buttonSave,
    buttonNewFolder,
    iconWarning,
    iconSmile,
    iconSad // the last
};

struct Bitmap
{
    BitmapId id;
    const char* image;
    int width, height, frames;
};

inline constexpr int dialogWidth = 486;
inline constexpr int dialogHeight = 200;
inline constexpr int aboutWidth = 430;
inline constexpr int aboutHeight = 240;

inline constexpr std::array<Bitmap, 13> otherBitmaps { {
    { BitmapId::background, "background.png", width, height, 1 },
    { BitmapId::copyBToA, "copy-b-to-a.png", 67, 66, 2 },
    { BitmapId::about, "about.png", aboutWidth, aboutHeight, 1 },
    { BitmapId::dialog, "dialog.png", dialogWidth, dialogHeight, 1 },
    { BitmapId::browser, "browser.png", 518, 226, 1 },
    { BitmapId::browserTitleSaveAs, "browser-title-save-as.png", 100, 20, 1 },
    { BitmapId::buttonOk, "button-ok.png", 108, 60, 2 },
    { BitmapId::buttonCancel, "button-cancel.png", 108, 60, 2 },
    { BitmapId::buttonSave, "button-save.png", 108, 60, 2 },
    { BitmapId::buttonNewFolder, "button-new-folder.png", 108, 60, 2 },
    { BitmapId::iconWarning, "icon-warning.png", 50, 50, 1 },
    { BitmapId::iconSmile, "icon-smile.png", 50, 50, 1 },
    { BitmapId::iconSad, "icon-sad.png", 50, 50, 1 },
} };

static_assert (otherBitmaps.size() == static_cast<std::size_t> (BitmapId::iconSad) + 1, "a row for every BitmapId");
static_assert ([] {
    for (std::size_t i = 0; i < otherBitmaps.size(); ++i)
        if (otherBitmaps[i].id != static_cast<BitmapId> (i))
            return false;
    return true;
}(), "the rows in BitmapId order");

constexpr const Bitmap& bitmap (BitmapId id) noexcept { return otherBitmaps[static_cast<std::size_t> (id)]; }

// Overlays, hidden until shown, where they lie: over the panel, and the dialogs the save browser
// opens, within it. Every dialog is the dialog bitmap's size.
constexpr Rect dialogAt (int x, int y) noexcept { return { x, y, dialogWidth, dialogHeight }; }

inline constexpr Rect aboutBounds { 186, 106, aboutWidth, aboutHeight };
inline constexpr Rect dialogBounds = dialogAt (158, 126);          // the message dialog and the overwrite question
inline constexpr Rect browserBounds { 0, 0, width, height };
inline constexpr Rect browserOverwriteBounds = dialogAt (157, 125); // in the browser
inline constexpr Rect browserNewFolderBounds = dialogAt (77, 80);   // in the browser's file pane

// The about panel's version text (a label the editor fills in), right of the panel's printed "Version:".
inline constexpr Rect aboutVersionLabel { 75, 18, 360, 16 };

// What the background prints besides scales and legends, in editor pixels. A caption's text is
// centred in its area; a section caption's area is the whole rule it sits in.
enum class CaptionStyle
{
    section, // a section's name on an engraved rule
    control  // a control's name
};

struct Caption
{
    const char* text;
    CaptionStyle style;
    Rect area;
};

inline constexpr std::array<Caption, 24> captions { {
    { "MID-RANGE EQUALIZER", CaptionStyle::section, { 132, 38, 648, 10 } },
    { "PROGRAM EQUALIZER", CaptionStyle::section, { 176, 427, 606, 10 } },
    { "SATURATION & LEVEL", CaptionStyle::section, { 18, 427, 140, 10 } },
    { "LOW FREQ Hz", CaptionStyle::control, { 34, 177, 60, 10 } },
    { "LOW PEAK", CaptionStyle::control, { 160, 158, 60, 10 } },
    { "MID FREQ kHz", CaptionStyle::control, { 302, 177, 60, 10 } },
    { "MID DIP", CaptionStyle::control, { 433, 137, 60, 10 } },
    { "HIGH FREQ kHz", CaptionStyle::control, { 558, 177, 60, 10 } },
    { "HIGH PEAK", CaptionStyle::control, { 693, 158, 60, 10 } },
    { "EQ IN", CaptionStyle::control, { 380, 157, 40, 10 } },
    { "INPUT", CaptionStyle::control, { 30, 206, 60, 10 } },
    { "OUTPUT", CaptionStyle::control, { 30, 409, 60, 10 } },
    { "SAT", CaptionStyle::control, { 27, 318, 31, 10 } },
    { "AUTO", CaptionStyle::control, { 57, 318, 30, 10 } },
    { "POLARITY", CaptionStyle::control, { 122, 280, 50, 10 } },
    { "LOW FREQ Hz", CaptionStyle::control, { 223, 295, 60, 10 } },
    { "LOW BOOST", CaptionStyle::control, { 172, 400, 60, 10 } },
    { "LOW ATTEN", CaptionStyle::control, { 282, 400, 60, 10 } },
    { "EQ IN", CaptionStyle::control, { 380, 350, 40, 10 } },
    { "HIGH FREQ kHz", CaptionStyle::control, { 515, 295, 60, 10 } },
    { "HIGH BOOST", CaptionStyle::control, { 458, 400, 60, 10 } },
    { "BANDWIDTH", CaptionStyle::control, { 568, 400, 60, 10 } },
    { "ATTEN FREQ kHz", CaptionStyle::control, { 716, 207, 68, 10 } },
    { "HIGH ATTEN", CaptionStyle::control, { 704, 411, 60, 10 } },
} };

// Where the background engraves the product's name and its maker's, beside the logo.
inline constexpr Rect productNameArea { 20, 39, 100, 16 };
inline constexpr Rect makerNameArea { 20, 57, 100, 9 };

// A row for every ControlId, in its order; every control has a name for screen readers.
static_assert (controls.size() == static_cast<std::size_t> (ControlId::aboutShowButton) + 1, "a row for every ControlId");

static_assert ([] {
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (static_cast<std::size_t> (controls[i].id) != i)
            return false;
    return true;
}(), "panel controls must stand in ControlId order");

static_assert ([] {
    for (const auto& row : controls)
        if ((row.title == nullptr) == (row.parameter == noParameter))
            return false;
    return true;
}(), "a control is named by its title or by its parameter, not both");

constexpr const Control& control (ControlId id) noexcept
{
    return controls[static_cast<std::size_t> (id)];
}
} // namespace osk::panel
