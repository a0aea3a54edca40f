// The factory the plug-in wrappers call: a processor that makes the product's own editor.
#include "OSK_QX3AudioProcessorEditor.h"

namespace
{
juce::AudioProcessorEditor* createProductEditor (osk::OSK_QX3AudioProcessor& processor)
{
    return new osk::OSK_QX3AudioProcessorEditor (processor); // the host takes ownership
}
} // namespace

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto processor = std::make_unique<osk::OSK_QX3AudioProcessor>();
    processor->setEditorFactory (createProductEditor);
    return processor.release(); // the wrapper takes ownership
}
