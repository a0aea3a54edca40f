// One of the 22 parameters as a host sees it: ID and name are the parameter's identifier, and every
// read, write and text goes through the processor's own index-based operations.
#pragma once

#include "Parameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace osk
{
class OSK_QX3AudioProcessor;

class HostParameter : public juce::AudioProcessorParameterWithID
{
public:
    HostParameter (OSK_QX3AudioProcessor& owningProcessor, int indexInTable);

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    juce::String getText (float value, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;

    // Switches are two-state toggles and selectors have one step per label, so hosts draw switches
    // and menus, automation snaps to the steps and hosts send exact step values.
    bool isBoolean() const override;
    bool isDiscrete() const override;
    int getNumSteps() const override;
    juce::StringArray getAllValueStrings() const override;

private:
    ParameterKind kind() const noexcept;

    OSK_QX3AudioProcessor& owner;
    const int index;
};
} // namespace osk
