// The panel's layout, one row per control: widget kind, parameter, bounds, bitmap and, for the
// stepped selectors, where the filmstrip is drawn and where each printed step legend lies; the
// control's name for screen readers, what is engraved on its key and its lamp's colour. The
// editor, the artwork generator and the tests all read this table (the osk_panel_layout library);
// a control is known by its ControlId, never by a name. Nothing here knows JUCE.
#pragma once

#include "core/Parameters.h"

#include <array>
#include <cstddef>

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
    const char* member;        // the component's name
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
    { ControlId::fileButton, "fileButton_", Widget::kick, noParameter, { 47, 0, 78, 33 }, "file-button.png", 78, 66, 2, 0.0f, {}, {}, "File", "FILE", Lamp::none },
    { ControlId::presetDecButton, "presetDecButton_", Widget::kick, noParameter, { 190, 0, 32, 33 }, "preset-previous.png", 32, 66, 2, 0.0f, {}, {}, "Previous preset", "<", Lamp::none },
    { ControlId::presetIncButton, "presetIncButton_", Widget::kick, noParameter, { 488, 0, 33, 33 }, "preset-next.png", 33, 66, 2, 0.0f, {}, {}, "Next preset", ">", Lamp::none },
    { ControlId::presetMenu, "presetMenu_", Widget::presetMenu, noParameter, { 228, 5, 254, 19 }, nullptr, 0, 0, 0, 0.0f, {}, {}, "Preset", nullptr, Lamp::none },
    { ControlId::abButton, "abButton_", Widget::toggle, noParameter, { 603, 7, 46, 26 }, "ab-switch.png", 46, 52, 2, 0.0f, {}, {}, "A/B", nullptr, Lamp::none },
    { ControlId::abCopyButton, "abCopyButton_", Widget::kick, noParameter, { 670, 0, 67, 33 }, "copy-a-to-b.png", 67, 66, 2, 0.0f, {}, {}, "Copy slot", "A > B", Lamp::none },
    { ControlId::bypassButton, "bypassButton_", Widget::toggle, bypassIndex, { 750, 0, 50, 33 }, "power-switch.png", 50, 66, 2, 0.0f, {}, {}, nullptr, "POWER", Lamp::red },
    { ControlId::saturationOnButton, "saturationOnButton_", Widget::toggle, saturationOnIndex, { 28, 295, 29, 21 }, "saturation-switch.png", 28, 42, 2, 0.0f, {}, {}, nullptr, nullptr, Lamp::amber },
    { ControlId::saturationAutoLevelOnButton, "saturationAutoLevelOnButton_", Widget::toggle, saturationAutoLevelOnIndex, { 58, 295, 28, 21 }, "auto-level-switch.png", 29, 42, 2, 0.0f, {}, {}, nullptr, nullptr, Lamp::green },
    { ControlId::phaseOnButton, "phaseOnButton_", Widget::toggle, phaseOnIndex, { 130, 241, 33, 35 }, "phase-switch.png", 33, 70, 2, 0.0f, {}, {}, nullptr, nullptr, Lamp::amber },
    { ControlId::inputVolKnob, "inputVolKnob_", Widget::knob, inputVolIndex, { 35, 232, 49, 49 }, "knob-49.png", 49, 4949, knobFrames, 0.5f, {}, {}, nullptr, nullptr, Lamp::none },
    { ControlId::meqLowPeakKnob, "meqLowPeakKnob_", Widget::knob, meqLowPeakIndex, { 161, 96, 58, 57 }, "knob-58x57.png", 58, 5757, knobFrames, 0.0f, {}, {}, nullptr, nullptr, Lamp::none },
    { ControlId::meqMidDipKnob, "meqMidDipKnob_", Widget::knob, meqMidDipIndex, { 434, 75, 58, 57 }, "knob-58x57.png", 58, 5757, knobFrames, 0.0f, {}, {}, nullptr, nullptr, Lamp::none },
    { ControlId::meqHighPeakKnob, "meqHighPeakKnob_", Widget::knob, meqHighPeakIndex, { 694, 96, 58, 57 }, "knob-58x57.png", 58, 5757, knobFrames, 0.0f, {}, {}, nullptr, nullptr, Lamp::none },
    { ControlId::eqpLowBoostKnob, "eqpLowBoostKnob_", Widget::knob, eqpLowBoostIndex, { 173, 336, 58, 58 }, "knob-58.png", 58, 5858, knobFrames, 0.0f, {}, {}, nullptr, nullptr, Lamp::none },
    { ControlId::eqpLowAttenKnob, "eqpLowAttenKnob_", Widget::knob, eqpLowAttenIndex, { 283, 336, 58, 58 }, "knob-58.png", 58, 5858, knobFrames, 0.0f, {}, {}, nullptr, nullptr, Lamp::none },
    { ControlId::eqpHighBoostKnob, "eqpHighBoostKnob_", Widget::knob, eqpHighBoostIndex, { 459, 336, 58, 58 }, "knob-58.png", 58, 5858, knobFrames, 0.0f, {}, {}, nullptr, nullptr, Lamp::none },
    { ControlId::eqpHighBoostBandwidthKnob, "eqpHighBoostBandwidthKnob_", Widget::knob, eqpHighBoostBandwidthIndex, { 569, 336, 59, 58 }, "knob-59x58.png", 59, 5858, knobFrames, 0.5f, {}, {}, nullptr, nullptr, Lamp::none },
    { ControlId::eqpHighAttenKnob, "eqpHighAttenKnob_", Widget::knob, eqpHighAttenIndex, { 705, 347, 59, 58 }, "knob-59x58.png", 59, 5858, knobFrames, 0.0f, {}, {}, nullptr, nullptr, Lamp::none },
    { ControlId::outputVolKnob, "outputVolKnob_", Widget::knob, outputVolIndex, { 35, 353, 49, 49 }, "knob-49.png", 49, 4949, knobFrames, 0.5f, {}, {}, nullptr, nullptr, Lamp::none },
    { ControlId::meqLowFreqKnob, "meqLowFreqKnob_", Widget::selector, meqLowFreqIndex, { 0, 80, 127, 118 }, "selector-meq-low.png", 109, 590, 5, 0.0f,
      { 0, 0, 109, 118 }, { { { 79, 4, 29, 10 }, { 92, 20, 29, 10 }, { 97, 39, 30, 10 }, { 92, 60, 28, 10 }, { 79, 74, 36, 13 } } }, nullptr, nullptr, Lamp::none },
    { ControlId::meqMidFreqKnob, "meqMidFreqKnob_", Widget::selector, meqMidFreqIndex, { 273, 54, 123, 140 }, "selector-meq-mid.png", 123, 1507, 11, 0.0f,
      { 0, 3, 123, 137 }, { { { 25, 79, 22, 13 }, { 10, 66, 23, 10 }, { 3, 43, 25, 10 }, { 9, 23, 24, 10 }, { 35, 7, 11, 13 }, { 55, 0, 16, 14 },
                              { 79, 6, 13, 13 }, { 91, 24, 12, 9 }, { 96, 44, 12, 9 }, { 92, 65, 10, 11 }, { 79, 78, 11, 13 } } }, nullptr, nullptr, Lamp::none },
    { ControlId::meqHighFreqKnob, "meqHighFreqKnob_", Widget::selector, meqHighFreqIndex, { 535, 77, 132, 118 }, "selector-meq-high.png", 132, 590, 5, 0.0f,
      { 0, 0, 132, 118 }, { { { 77, 7, 19, 10 }, { 90, 23, 13, 9 }, { 95, 43, 11, 8 }, { 90, 63, 12, 10 }, { 77, 77, 11, 13 } } }, nullptr, nullptr, Lamp::none },
    { ControlId::eqpLowFreqKnob, "eqpLowFreqKnob_", Widget::selector, eqpLowFreqIndex, { 199, 218, 115, 118 }, "selector-eqp-low.png", 115, 452, 4, 0.0f,
      { 0, 5, 115, 113 }, { { { 1, 43, 22, 11 }, { 10, 22, 19, 10 }, { 26, 4, 15, 14 }, { 47, 0, 21, 14 } } }, nullptr, nullptr, Lamp::none },
    { ControlId::eqpHighBoostFreqKnob, "eqpHighBoostFreqKnob_", Widget::selector, eqpHighBoostFreqIndex, { 488, 217, 110, 119 }, "selector-eqp-high-boost.png", 110, 819, 7, 0.0f,
      { 0, 2, 110, 117 }, { { { 6, 44, 14, 10 }, { 12, 24, 13, 9 }, { 29, 7, 9, 12 }, { 51, 0, 8, 14 }, { 72, 8, 17, 10 }, { 86, 24, 17, 10 }, { 91, 44, 18, 9 } } }, nullptr, nullptr, Lamp::none },
    { ControlId::eqpHighAttenFreqKnob, "eqpHighAttenFreqKnob_", Widget::selector, eqpHighAttenFreqIndex, { 680, 222, 118, 122 }, "selector-eqp-high-atten.png", 118, 366, 3, 0.0f,
      { 2, 0, 118, 122 }, { { { 25, 75, 12, 13 }, { 0, 38, 19, 10 }, { 18, 2, 19, 12 } } }, nullptr, nullptr, Lamp::none },
    { ControlId::meqOnButton, "meqOnButton_", Widget::toggle, meqOnIndex, { 382, 170, 36, 17 }, "meq-switch.png", 36, 34, 2, 0.0f, {}, {}, nullptr, nullptr, Lamp::amber },
    { ControlId::eqpOnButton, "eqpOnButton_", Widget::toggle, eqpOnIndex, { 380, 365, 40, 22 }, "eqp-switch.png", 40, 44, 2, 0.0f, {}, {}, nullptr, nullptr, Lamp::amber },
    { ControlId::aboutShowButton, "aboutShowButton_", Widget::hotSpot, noParameter, { 11, 4, 24, 24 }, nullptr, 0, 0, 0, 0.0f, {}, {}, "About", nullptr, Lamp::none },
} };

// The copy button's second look, shown while slot B is active.
inline constexpr const char* copyBToAImage = "copy-b-to-a.png";

// Overlays, hidden until shown.
inline constexpr Rect aboutBounds { 186, 106, 430, 240 };
inline constexpr Rect dialogBounds { 158, 126, 486, 200 };
inline constexpr Rect browserBounds { 0, 0, width, height };

// Bitmaps that are not a control's own (sizes at 1x; every one also exists at 2x).
struct Bitmap
{
    const char* image;
    int width, height, frames;
};

inline constexpr std::array<Bitmap, 13> otherBitmaps { {
    { "background.png", width, height, 1 },
    { "copy-b-to-a.png", 67, 66, 2 },
    { "about.png", 430, 240, 1 },
    { "dialog.png", 486, 200, 1 },
    { "browser.png", 518, 226, 1 },
    { "browser-title-save-as.png", 100, 20, 1 },
    { "button-ok.png", 108, 60, 2 },
    { "button-cancel.png", 108, 60, 2 },
    { "button-save.png", 108, 60, 2 },
    { "button-new-folder.png", 108, 60, 2 },
    { "icon-warning.png", 50, 50, 1 },
    { "icon-smile.png", 50, 50, 1 },
    { "icon-sad.png", 50, 50, 1 },
} };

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
