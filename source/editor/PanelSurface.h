// The panel at its own 800 x 450 units: the background artwork, with every control and overlay as
// its children. The editor shows it through one transform (panelFit), so whatever size or scale a
// host gives, artwork, controls, overlays and their hit areas move and scale as one piece.
#pragma once

#include "ArtworkImages.h"
#include "panel/PanelLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace osk
{
// The largest uniform scale at which the panel (and what shows below it: `unitsHigh` in all) fits `area`, centred in it on whole pixels; an area
// within a pixel of the panel's shape is filled exactly.
juce::AffineTransform panelFit (juce::Rectangle<int> area, int unitsHigh = panel::height) noexcept;

class PanelSurface : public juce::Component
{
public:
    PanelSurface();

    void paint (juce::Graphics& g) override;

private:
    ArtworkImage background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelSurface)
};
} // namespace osk
