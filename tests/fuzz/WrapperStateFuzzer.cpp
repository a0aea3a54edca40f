// libFuzzer target: wrapper-format states handed to this build's VST3 and LV2 through JUCE's own
// plug-in hosting, as a host restores a session, so the wrappers' state code and the processor's
// reader behind it are fuzzed together. The first byte chooses the way in:
//   0  the VST3 component state: the processor's state block and the wrapper's private data
//   1  the LV2 state string: "<size>.<base64>" of the processor's state block
//   2  the LV2 program number, the wrapper's other state property (four bytes)
//   3  the LV2 factory preset property: the path a preset's state names it by
// Whatever arrives, the host must survive, the plug-in must keep processing to finite output, and
// every value it reports must stay within 0..1.
//
// With OSK_WRAPPER_SEED_DIR set, it writes seeds there as it starts: the states both plug-ins save
// in a few settings, in the forms above.
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace
{
constexpr const char* lv2Uri = "urn:tarvik:osk-qx3";
constexpr const char* lv2StateProperty = "<urn:tarvik:osk-qx3:StateString>";
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 64;

enum Way : std::uint8_t { vst3ComponentState = 0, lv2StateString = 1, lv2Program = 2, lv2FactoryPreset = 3, numWays = 4 };

struct HostedPlugins
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::AudioPluginFormatManager formats;
    std::unique_ptr<juce::AudioPluginInstance> vst3, lv2;
    juce::String lv2TurtleBefore, lv2TurtleAfter; // a saved LV2 state around its state string's characters
    juce::AudioBuffer<float> buffer { 2, blockSize };
    juce::MidiBuffer midi;
    int inputsSinceMessages = 0;
};

juce::AudioPluginFormat* findFormat (juce::AudioPluginFormatManager& formats, const juce::String& name)
{
    for (auto* format : formats.getFormats())
        if (format->getName() == name)
            return format;

    return nullptr;
}

std::unique_ptr<juce::AudioPluginInstance> load (HostedPlugins& hosted, const juce::String& formatName, const juce::String& identifier)
{
    juce::OwnedArray<juce::PluginDescription> types;

    if (auto* format = findFormat (hosted.formats, formatName))
    {
        if (formatName == "LV2")
            format->searchPathsForPlugins (juce::FileSearchPath (juce::File (OSK_LV2_BUNDLE).getParentDirectory().getFullPathName()), true, false);

        format->findAllTypesForFile (types, identifier);
    }

    if (types.isEmpty())
        return nullptr;

    juce::String error;
    auto instance = hosted.formats.createPluginInstance (*types[0], sampleRate, blockSize, error);

    if (instance != nullptr)
        instance->prepareToPlay (sampleRate, blockSize);

    return instance;
}

juce::MemoryBlock stateOf (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    return state;
}

// JUCE's VST3 host keeps the component's state base64-encoded in an XML document.
juce::MemoryBlock vst3HostState (const void* componentState, std::size_t size)
{
    juce::XmlElement document ("VST3PluginState");
    document.createNewChildElement ("IComponent")->addTextElement (juce::MemoryBlock (componentState, size).toBase64Encoding());
    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary (document, state);
    return state;
}

juce::MemoryBlock vst3ComponentStateOf (juce::AudioPluginInstance& plugin)
{
    const auto state = stateOf (plugin);
    juce::MemoryBlock component;

    if (const auto document = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize())))
        if (const auto* element = document->getChildByName ("IComponent"))
            component.fromBase64Encoding (element->getAllSubText());

    return component;
}

// JUCE's LV2 host keeps the state as Turtle: the bytes become a string literal there, escaped where
// Turtle needs it. The host's parser refuses text that is not UTF-8, so bytes from 0x7f up are
// written as the characters of those numbers: the wrapper receives every input, those bytes as UTF-8.
juce::String turtleStringCharacters (const std::uint8_t* data, std::size_t size)
{
    juce::MemoryOutputStream text;

    for (std::size_t i = 0; i < size; ++i)
    {
        const auto byte = data[i];

        if (byte == '"' || byte == '\\' || byte < 0x20 || byte >= 0x7f)
            text << "\\u00" << juce::String::toHexString (static_cast<int> (byte)).paddedLeft ('0', 2);
        else
            text.writeByte (static_cast<char> (byte));
    }

    return text.toUTF8();
}

juce::MemoryBlock lv2HostState (const HostedPlugins& hosted, const juce::String& stateProperty)
{
    const auto turtle = hosted.lv2TurtleBefore + stateProperty + hosted.lv2TurtleAfter;
    return { turtle.toRawUTF8(), turtle.getNumBytesAsUTF8() };
}

// The saved Turtle split around the state property, so a state can be put in its place.
bool splitLv2Turtle (HostedPlugins& hosted)
{
    const auto turtle = stateOf (*hosted.lv2).toString();
    const auto property = turtle.indexOf (lv2StateProperty);
    const auto literalEnd = turtle.indexOfChar (turtle.indexOfChar (property, '"') + 1, '"');

    if (property < 0 || literalEnd < 0)
        return false;

    hosted.lv2TurtleBefore = turtle.substring (0, property);
    hosted.lv2TurtleAfter = turtle.substring (literalEnd + 1);
    return true;
}

juce::String lv2StateStringOf (juce::AudioPluginInstance& plugin)
{
    return stateOf (plugin).toString().fromFirstOccurrenceOf (lv2StateProperty, false, false)
                                      .fromFirstOccurrenceOf ("\"", false, false)
                                      .upToFirstOccurrenceOf ("\"", false, false);
}

void writeSeed (const juce::File& folder, const juce::String& name, Way way, const void* data, std::size_t size)
{
    juce::MemoryBlock seed;
    seed.append (&way, 1);
    seed.append (data, size);
    folder.getChildFile (name).replaceWithData (seed.getData(), seed.getSize());
}

// The states both plug-ins save in three settings: as loaded, with values changed, on another program.
void writeSeeds (HostedPlugins& hosted, const juce::File& folder)
{
    folder.createDirectory();

    for (int setting = 0; setting < 3; ++setting)
    {
        for (auto* plugin : { hosted.vst3.get(), hosted.lv2.get() })
        {
            if (setting == 1)
                for (auto* parameter : plugin->getParameters())
                    parameter->setValueNotifyingHost (0.3f + 0.4f * parameter->getDefaultValue());

            if (setting == 2)
                plugin->setCurrentProgram (5);

            plugin->processBlock (hosted.buffer, hosted.midi);
        }

        const auto component = vst3ComponentStateOf (*hosted.vst3);
        writeSeed (folder, "vst3-" + juce::String (setting), vst3ComponentState, component.getData(), component.getSize());

        const auto text = lv2StateStringOf (*hosted.lv2);
        writeSeed (folder, "lv2-" + juce::String (setting), lv2StateString, text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    const std::int32_t program = 7;
    writeSeed (folder, "lv2-program", lv2Program, &program, sizeof (program));

    const juce::String preset ("<Factory>\\Drums\\Kick Weight.to3p");
    writeSeed (folder, "lv2-factory-preset", lv2FactoryPreset, preset.toRawUTF8(), preset.getNumBytesAsUTF8());
}

HostedPlugins* setUp()
{
    auto hosted = std::make_unique<HostedPlugins>();
    hosted->formats.addDefaultFormats();
    const auto vst3Bundle = juce::File (OSK_VST3_BINARY_DIR).getParentDirectory().getParentDirectory();
    hosted->vst3 = load (*hosted, "VST3", vst3Bundle.getFullPathName());
    hosted->lv2 = load (*hosted, "LV2", lv2Uri);

    if (hosted->vst3 == nullptr || hosted->lv2 == nullptr || ! splitLv2Turtle (*hosted))
        return nullptr;

    hosted->buffer.clear();

    if (const char* seedFolder = std::getenv ("OSK_WRAPPER_SEED_DIR"))
        writeSeeds (*hosted, juce::File (seedFolder));

    return hosted.release(); // lives for the process, like a host's session
}

void restore (HostedPlugins& hosted, Way way, const std::uint8_t* data, std::size_t size)
{
    if (way == vst3ComponentState)
    {
        const auto state = vst3HostState (data, size);
        hosted.vst3->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    }
    else if (way == lv2StateString)
    {
        const auto state = lv2HostState (hosted, juce::String (lv2StateProperty) + " \"" + turtleStringCharacters (data, size) + "\"");
        hosted.lv2->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    }
    else if (way == lv2FactoryPreset)
    {
        const auto property = "<" + juce::String (lv2Uri) + ":FactoryPreset> \"" + turtleStringCharacters (data, size) + "\"";
        const auto state = lv2HostState (hosted, property);
        hosted.lv2->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    }
    else if (size >= sizeof (std::int32_t))
    {
        const auto program = static_cast<int> (juce::ByteOrder::littleEndianInt (data));
        const auto property = "<" + juce::String (lv2Uri) + ":Program> \"" + juce::String (program) + "\"^^<http://www.w3.org/2001/XMLSchema#int>";
        const auto state = lv2HostState (hosted, property);
        hosted.lv2->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    }
}

// A block of noise through the plug-in: the output is finite and every value it reports in 0..1.
bool playsWithinRange (HostedPlugins& hosted, juce::AudioPluginInstance& plugin)
{
    juce::Random random (1);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            hosted.buffer.setSample (channel, i, random.nextFloat() * 2.0f - 1.0f);

    plugin.processBlock (hosted.buffer, hosted.midi);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            if (! std::isfinite (hosted.buffer.getSample (channel, i)))
                return false;

    for (auto* parameter : plugin.getParameters())
        if (! (parameter->getValue() >= 0.0f && parameter->getValue() <= 1.0f))
            return false;

    return true;
}
} // namespace

namespace
{
HostedPlugins* hosted = nullptr;
} // namespace

// Before libFuzzer reads its corpus, so the seeds written here are read in the same run.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    hosted = setUp();

    if (hosted == nullptr)
        __builtin_trap(); // the plug-ins did not load: nothing would be fuzzed

    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || data[0] >= numWays)
        return 0;

    const auto way = static_cast<Way> (data[0]);
    restore (*hosted, way, data + 1, size - 1);

    if (! playsWithinRange (*hosted, way == vst3ComponentState ? *hosted->vst3 : *hosted->lv2))
        __builtin_trap();

    // What the hosts post to the message thread is delivered now and then, as a host's loop would.
    if (++hosted->inputsSinceMessages >= 64)
    {
        hosted->inputsSinceMessages = 0;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    return 0;
}
