// The factory the plug-in wrappers call: a processor that makes the product's own editor.
#include "OSK_QX3AudioProcessorEditor.h"

#include "core/HostPresets.h"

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

// The LV2 wrapper lists the factory library as the bundle's presets, their folders as banks, and
// loads one by the path its state holds (into the current slot, as the preset menu loads it).
extern "C" int juceLV2NumFactoryPresets()
{
    return static_cast<int> (osk::hostPresets::entries().size());
}

extern "C" bool juceLV2FactoryPreset (int index, const char** identifier, const char** label, const char** bankIdentifier,
                                      const char** bankLabel, const char** presetPath)
{
    const auto& entries = osk::hostPresets::entries();

    if (index < 0 || index >= static_cast<int> (entries.size()))
        return false;

    const auto& entry = entries[static_cast<std::size_t> (index)];
    *identifier = entry.identifier.c_str();
    *label = entry.label.c_str();
    *bankIdentifier = entry.bankIdentifier.c_str();
    *bankLabel = entry.bankLabel.c_str();
    *presetPath = entry.presetPath.c_str();
    return true;
}

extern "C" bool juceLV2LoadFactoryPreset (juce::AudioProcessor* processor, const char* presetPath)
{
    auto* ours = dynamic_cast<osk::OSK_QX3AudioProcessor*> (processor);
    return ours != nullptr && ours->loadFactoryPreset (juce::String::fromUTF8 (presetPath));
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto processor = std::make_unique<osk::OSK_QX3AudioProcessor>();
    processor->setEditorFactory (createProductEditor);
    return processor.release(); // the wrapper takes ownership
}
