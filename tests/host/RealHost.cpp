// Loading the built bundles through JUCE's plug-in hosting, and the run of every RealHost test.
#include "host/RealHost.h"

#include <string>

namespace realhost
{
juce::PluginDescription lastLoadedDescription;

namespace
{
// One format manager for the whole run: hosted instances must not outlive their format.
juce::AudioPluginFormatManager& formatManager()
{
    static juce::AudioPluginFormatManager manager;
    if (manager.getNumFormats() == 0)
        manager.addDefaultFormats();
    return manager;
}

juce::AudioPluginFormat* findFormat (const juce::String& name)
{
    for (auto* format : formatManager().getFormats())
        if (format->getName() == name)
            return format;
    return nullptr;
}
} // namespace

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const juce::String& formatName)
{
    auto* format = findFormat (formatName);
    if (format == nullptr)
        return nullptr;

    juce::OwnedArray<juce::PluginDescription> types;

    if (formatName == "LV2")
    {
        static const bool bundleLoaded = [format] {
            format->searchPathsForPlugins (juce::FileSearchPath (juce::File (OSK_LV2_BUNDLE).getParentDirectory().getFullPathName()), true, false);
            return true;
        }();
        juce::ignoreUnused (bundleLoaded);
        format->findAllTypesForFile (types, lv2Uri);
    }
    else
    {
        // The bundle is the .vst3 folder two levels above its binary (Contents/<architecture>).
        const auto bundle = juce::File (OSK_VST3_BINARY_DIR).getParentDirectory().getParentDirectory();
        format->findAllTypesForFile (types, bundle.getFullPathName());
    }

    if (types.isEmpty())
        return nullptr;

    lastLoadedDescription = *types[0];
    juce::String error;
    auto instance = formatManager().createPluginInstance (*types[0], sampleRate, blockSize, error);
    EXPECT_TRUE (error.isEmpty()) << error;
    return instance;
}

juce::MemoryBlock withoutLv2PortValues (const juce::MemoryBlock& hostState)
{
    const auto turtle = hostState.toString();
    const auto ports = turtle.indexOf ("\tlv2:port [");
    const auto rest = turtle.indexOf (ports, "\tstate:state");

    if (ports < 0 || rest < 0)
        return hostState;

    const auto stripped = turtle.substring (0, ports) + turtle.substring (rest);
    return { stripped.toRawUTF8(), stripped.getNumBytesAsUTF8() };
}

juce::MemoryBlock withOnlyHostPortValues (const juce::MemoryBlock& hostState, bool withFreeWheeling)
{
    const auto turtle = withoutLv2PortValues (hostState).toString();
    const auto rest = turtle.indexOf ("\tstate:state");
    juce::String ports = "\tlv2:port [\n\t\tlv2:symbol \"enabled\" ;\n\t\tpset:value 1.0\n\t]";
    if (withFreeWheeling)
        ports << " , [\n\t\tlv2:symbol \"freeWheeling\" ;\n\t\tpset:value 0.0\n\t]";
    const auto document = turtle.substring (0, rest) + ports + " ;\n" + turtle.substring (rest);
    return { document.toRawUTF8(), document.getNumBytesAsUTF8() };
}

// Our parameters by index. VST3 keeps the processor's order; an LV2 host lists them by URI,
// so there each is found by its name, which is its identifier in both formats.
juce::AudioProcessorParameter& RealHost::parameter (int index)
{
    if (isVst3())
        return *plugin->getParameters()[index];

    for (auto* hosted : plugin->getParameters())
        if (hosted->getName (100) == expectedParameters[index].identifier)
            return *hosted;

    ADD_FAILURE() << "no parameter " << expectedParameters[index].identifier;
    return *plugin->getParameters()[0];
}
} // namespace realhost

using realhost::RealHost;

INSTANTIATE_TEST_SUITE_P (Formats, RealHost, ::testing::Values ("VST3", "LV2"),
                          [] (const auto& testInfo) { return std::string (testInfo.param); });

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
