// Host-facing parameter objects forwarding to the processor.
#include "HostParameter.h"

#include "OSK_QX3AudioProcessor.h"
#include "Parameters.h"

namespace osk
{
namespace
{
// The version hint only matters to formats that order parameters by it; all 22 date from the first release.
constexpr int firstVersion = 1;
} // namespace

// Answers a host's calls for one parameter by passing its table index on to the processor or the
// parameter functions. The object keeps no value of its own, so reads and writes meet in the
// processor, which it holds by reference and which must outlive it. The kind from the table
// decides whether the host sees a switch, a stepped menu or a continuous control.
HostParameter::HostParameter (OSK_QX3AudioProcessor& owningProcessor, int indexInTable)
    : juce::AudioProcessorParameterWithID (juce::ParameterID { parameterIdentifier (indexInTable), firstVersion },
                                           parameterIdentifier (indexInTable)),
      owner (owningProcessor),
      index (indexInTable)
{
}

float HostParameter::getValue() const
{
    return owner.getParameter (index);
}

void HostParameter::setValue (float newValue)
{
    owner.setParameter (index, newValue);
}

float HostParameter::getDefaultValue() const
{
    return parameterDefault (index);
}

juce::String HostParameter::getText (float value, int maximumStringLength) const
{
    return juce::String (parameterValueText (index, value)).substring (0, maximumStringLength);
}

float HostParameter::getValueForText (const juce::String& text) const
{
    return parameterValueFromText (index, text.toStdString());
}

bool HostParameter::isBoolean() const
{
    return kind() == ParameterKind::toggle;
}

bool HostParameter::isDiscrete() const
{
    // The same two kinds get an explicit step count in getNumSteps, so the two methods have to
    // change together.
    return kind() == ParameterKind::toggle || kind() == ParameterKind::selector;
}

int HostParameter::getNumSteps() const
{
    switch (kind())
    {
        case ParameterKind::toggle: return 2;
        case ParameterKind::selector: return selectorPositionCount (index);
        case ParameterKind::level:
        case ParameterKind::amount: break;
    }

    // Levels and amounts are continuous and take JUCE's default step count.
    return AudioProcessorParameter::getNumSteps();
}

juce::StringArray HostParameter::getAllValueStrings() const
{
    juce::StringArray texts;

    if (kind() == ParameterKind::toggle)
        texts.addArray ({ parameterValueText (index, 0.0f), parameterValueText (index, 1.0f) });

    // Labels are added in position order, as many as getNumSteps reports for a selector.
    for (int position = 0; position < selectorPositionCount (index); ++position)
        texts.add (selectorLabel (index, position));

    return texts;
}

ParameterKind HostParameter::kind() const noexcept
{
    // The index isn't range-checked, so it has to be a valid table position from construction on.
    return parameterTable[static_cast<std::size_t> (index)].kind;
}
} // namespace osk
