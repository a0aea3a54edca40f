// The factory the plug-in wrappers call: a processor that makes the product's own editor.
#include "OSK_QX3AudioProcessorEditor.h"

namespace
{
juce::AudioProcessorEditor* createProductEditor (osk::OSK_QX3AudioProcessor& processor)
{
    return new osk::OSK_QX3AudioProcessorEditor (processor); // the host takes ownership
}
} // namespace

// The LV2 wrapper's control ports carry each continuous parameter in the units its texts read
// (decibels, a scale of 0 to 10), which hosts' generic controls show; switches and selectors
// keep their normalised steps.
extern "C" bool juceLV2ParameterPortUnits (int parameterIndex, float* minimum, float* maximum, const char** unitUri)
{
    if (! osk::isValidParameterIndex (parameterIndex))
        return false;

    const auto kind = osk::parameterTable[static_cast<std::size_t> (parameterIndex)].kind;

    if (kind != osk::ParameterKind::level && kind != osk::ParameterKind::amount)
        return false;

    const auto range = osk::displayRange (parameterIndex);
    *minimum = range.minimum;
    *maximum = range.maximum;
    *unitUri = kind == osk::ParameterKind::level ? "http://lv2plug.in/ns/extensions/units#db" : nullptr;
    return true;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto processor = std::make_unique<osk::OSK_QX3AudioProcessor>();
    processor->setEditorFactory (createProductEditor);
    return processor.release(); // the wrapper takes ownership
}
