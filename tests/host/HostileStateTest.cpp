// States a host may hand over that the plug-in never wrote, each made from a state it did write,
// in the form the format's wrapper receives it: the wrappers refuse what the plug-in's reader would.
#include "core/DocumentInput.h"
#include "host/RealHost.h"
#include "host/Vst3State.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace realhost;

namespace
{
// The wrappers refuse what the plug-in's reader would: its limit, on the bytes they receive.
constexpr std::size_t maximumStateBytes = osk::patch::largestDocument;
using namespace osk::vst3_state;

// JUCE's LV2 host keeps the state as Turtle; the wrapper's part is a string property holding the
// processor's state block in JUCE's base64 form, "<size>.<characters>".
constexpr const char* lv2StateProperty = "<urn:tarvik:osk-qx3:StateString> \"";

juce::String lv2StateString (const juce::MemoryBlock& hostState)
{
    return hostState.toString().fromFirstOccurrenceOf (lv2StateProperty, false, false).upToFirstOccurrenceOf ("\"", false, false);
}

juce::MemoryBlock withLv2StateString (const juce::MemoryBlock& hostState, const juce::String& stateString)
{
    const auto turtle = hostState.toString();
    const auto start = turtle.indexOf (lv2StateProperty) + static_cast<int> (std::strlen (lv2StateProperty));
    const auto end = turtle.indexOfChar (start, '"');
    const auto replaced = turtle.substring (0, start) + stateString + turtle.substring (end);
    return { replaced.toRawUTF8(), replaced.getNumBytesAsUTF8() };
}

juce::MemoryBlock withLv2SizePrefix (const juce::MemoryBlock& hostState, const juce::String& prefix)
{
    return withLv2StateString (hostState, prefix + "." + lv2StateString (hostState).fromFirstOccurrenceOf (".", false, false));
}

// The processor's state block as the format carries it.
juce::MemoryBlock stateBlock (const juce::MemoryBlock& hostState, bool vst3)
{
    if (vst3)
    {
        const auto component = vst3ComponentState (hostState);
        return { component.getData(), component.getSize() - vst3TrailerLength (component) };
    }

    juce::MemoryBlock block;
    block.fromBase64Encoding (lv2StateString (hostState));
    return block;
}

// The same state block, `size` bytes long: the document gets a comment after its declaration. The
// block is JUCE's copyXmlToBinary form: a magic number, the text's length, the text and a zero byte.
juce::MemoryBlock paddedStateBlock (const juce::MemoryBlock& block, std::size_t size)
{
    const auto length = static_cast<int> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (block.getData(), 4)));
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, length);
    const auto fixedBytes = 8 + text.getNumBytesAsUTF8() + std::strlen ("<!---->") + 1;
    const auto padding = juce::String::repeatedString ("x", static_cast<int> (size - fixedBytes));
    const auto declarationEnd = text.indexOf ("?>") + 2;
    const auto padded = text.substring (0, declarationEnd) + "<!--" + padding + "-->" + text.substring (declarationEnd);

    juce::MemoryBlock result;
    juce::MemoryOutputStream out (result, false);
    out.write (block.getData(), 4);
    out.writeInt (static_cast<int> (padded.getNumBytesAsUTF8()));
    out.write (padded.toRawUTF8(), padded.getNumBytesAsUTF8());
    out.writeByte (0);
    out.flush(); // the block holds exactly what was written
    return result;
}

// The longest state block whose LV2 text, "<size>.<base64>" with six bits a character, fits in `bytes`.
std::size_t longestBlockForLv2Text (std::size_t bytes)
{
    const auto textLength = [] (std::size_t blockBytes) { return std::to_string (blockBytes).size() + 1 + (4 * blockBytes + 2) / 3; };
    auto blockBytes = bytes * 3 / 4;

    while (textLength (blockBytes) > bytes)
        --blockBytes;

    return blockBytes;
}

// The saved state with its block padded so that what the wrapper receives (the VST3 component
// state, the LV2 state string) is as long as the limit allows, or just longer.
juce::MemoryBlock stateAtTheLimit (const juce::MemoryBlock& hostState, bool vst3, bool over)
{
    const auto block = stateBlock (hostState, vst3);

    if (vst3)
    {
        const auto component = vst3ComponentState (hostState);
        const auto trailer = vst3TrailerLength (component);
        auto padded = paddedStateBlock (block, maximumStateBytes + (over ? 1 : 0) - trailer);
        padded.append (juce::addBytesToPointer (component.getData(), component.getSize() - trailer), trailer);
        return withVst3ComponentState (hostState, padded);
    }

    const auto text = paddedStateBlock (block, longestBlockForLv2Text (maximumStateBytes) + (over ? 1 : 0)).toBase64Encoding();
    EXPECT_EQ (static_cast<std::size_t> (text.length()) > maximumStateBytes, over);
    return withLv2StateString (hostState, text);
}

struct HostileState
{
    const char* what;
    bool forVst3;
    bool forLv2;
    bool loads; // false: refused, the plug-in as it was
    std::function<juce::MemoryBlock (const juce::MemoryBlock& saved, bool vst3)> make;
};

const std::vector<HostileState>& hostileStates()
{
    static const std::vector<HostileState> states {
        { "VST3 private-data size reaching a terabyte before the state", true, false, false,
          [] (const auto& saved, bool) { return withVst3TrailerSize (saved, (juce::uint64 { 1 } << 40) + 64); } },
        { "VST3 private-data size of minus eight", true, false, false,
          [] (const auto& saved, bool) { return withVst3TrailerSize (saved, ~juce::uint64 { 7 }); } },
        // Private data the wrapper never writes is ignored, and the plug-in's part loads.
        { "VST3 private data nested 150000 deep", true, false, true,
          [] (const auto& saved, bool) { return withVst3PrivateData (saved, privateDataNested (150000)); } },
        { "LV2 state string with a negative size", false, true, false,
          [] (const auto& saved, bool) { return withLv2SizePrefix (saved, "-5"); } },
        { "LV2 state string claiming far more bytes than it carries", false, true, false,
          [] (const auto& saved, bool) { return withLv2SizePrefix (saved, "2000000000"); } },
        { "just over 1 MiB", true, true, false, [] (const auto& saved, bool vst3) { return stateAtTheLimit (saved, vst3, true); } },
        { "1 MiB", true, true, true, [] (const auto& saved, bool vst3) { return stateAtTheLimit (saved, vst3, false); } },
    };
    return states;
}

struct Setting
{
    float inputVolume, lowPeak, outputVolume, polarity;
};
} // namespace

// A state the wrapper must refuse leaves the plug-in exactly as it was, and the host running; one
// within the limits loads, and so does the saved state afterwards.
TEST_P (RealHost, RefusesMalformedAndOversizedStatesAndKeepsItsValues)
{
    prepare (2, 2);
    auto block = constant (2, blockSize, 0.0f);

    const auto apply = [&] (const Setting& setting) {
        set (inputVol, setting.inputVolume);
        set (meqLowPeak, setting.lowPeak);
        set (outputVol, setting.outputVolume);
        set (phaseOn, setting.polarity);
        process (block);
    };
    const auto expectSetting = [&] (const Setting& setting) {
        process (block); // an LV2 host hears of restored values with the next block
        EXPECT_NEAR (parameter (inputVol).getValue(), setting.inputVolume, 1e-6f);
        EXPECT_NEAR (parameter (meqLowPeak).getValue(), setting.lowPeak, 1e-6f);
        EXPECT_NEAR (parameter (outputVol).getValue(), setting.outputVolume, 1e-6f);
        EXPECT_NEAR (parameter (phaseOn).getValue(), setting.polarity, 1e-6f);
    };
    const auto load = [&] (const juce::MemoryBlock& state) {
        plugin->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    };
    const auto currentState = [&] {
        juce::MemoryBlock state;
        plugin->getStateInformation (state);
        return state;
    };

    const Setting savedSetting { 0.375f, 0.875f, 0.25f, 0.0f }, liveSetting { 0.75f, 0.25f, 0.625f, 1.0f };
    apply (savedSetting);
    const auto saved = currentState();
    apply (liveSetting);
    const auto live = currentState();

    for (const auto& hostile : hostileStates())
    {
        if (! (isVst3() ? hostile.forVst3 : hostile.forLv2))
            continue;

        SCOPED_TRACE (hostile.what);
        const auto document = hostile.make (saved, isVst3());
        load (hostile.loads || isVst3() ? document : withoutLv2PortValues (document));

        if (hostile.loads)
        {
            expectSetting (savedSetting);
            load (live);
            expectSetting (liveSetting);
        }
        else
        {
            expectSetting (liveSetting);
            EXPECT_TRUE (currentState() == live) << "the refused state changed the plug-in";
        }
    }

    load (saved);
    expectSetting (savedSetting);
}

namespace
{
// The saved state with its document changed, in the form the format carries it.
juce::MemoryBlock withDocumentChanged (const juce::MemoryBlock& hostState, bool vst3, const std::function<void (juce::XmlElement&)>& change)
{
    const auto block = stateBlock (hostState, vst3);
    auto document = juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));

    if (document == nullptr || document->getChildByName ("Properties") == nullptr)
        return {};

    change (*document->getChildByName ("Properties"));
    juce::MemoryBlock changed;
    juce::AudioProcessor::copyXmlToBinary (*document, changed);

    if (! vst3)
        return withLv2StateString (hostState, changed.toBase64Encoding());

    const auto component = vst3ComponentState (hostState);
    const auto trailer = vst3TrailerLength (component);
    changed.append (juce::addBytesToPointer (component.getData(), component.getSize() - trailer), trailer);
    return withVst3ComponentState (hostState, changed);
}
} // namespace

// Not hostile: the processing plan is no parameter, so it travels in the state alone. A state that
// names High plays High; one that asks for High when rendering offline plays High when the host
// renders offline (VST3 offline processing, LV2's freewheeling port) and Standard otherwise.
TEST_P (RealHost, ThePlanTravelsInTheStateAndOfflineRendersRunHigh)
{
    prepare (2, 2);
    set (saturationOn, 1.0f);
    set (inputVol, 0.9f);
    set (eqpHighBoost, 1.0f);
    set (eqpHighBoostFreq, 1.0f);
    auto settle = noise (2, 4 * blockSize);
    process (settle);

    juce::MemoryBlock plain;
    plugin->getStateInformation (plain);
    const auto high = withDocumentChanged (plain, isVst3(), [] (juce::XmlElement& p) { p.setAttribute ("quality", "high"); });
    const auto highOffline = withDocumentChanged (plain, isVst3(), [] (juce::XmlElement& p) { p.setAttribute ("offlineQuality", "high"); });
    ASSERT_GT (high.getSize(), 0u);
    ASSERT_GT (highOffline.getSize(), 0u);

    const auto render = [&] (const juce::MemoryBlock& state, bool offline, juce::MemoryBlock* stateAfter = nullptr) {
        auto instance = loadPlugin (GetParam());
        EXPECT_NE (instance, nullptr);
        EXPECT_TRUE (instance->setBusesLayout (plugin->getBusesLayout()));
        instance->setNonRealtime (offline);
        instance->prepareToPlay (sampleRate, blockSize);
        instance->setStateInformation (state.getData(), static_cast<int> (state.getSize()));

        auto buffer = noise (2, 24 * blockSize);
        juce::MidiBuffer midi;
        for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
        {
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, start, blockSize);
            instance->processBlock (block, midi);
        }

        if (stateAfter != nullptr)
            instance->getStateInformation (*stateAfter);

        instance->releaseResources();
        return buffer;
    };

    const auto largestDifference = [] (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b) {
        float largest = 0.0f;
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < a.getNumSamples(); ++i)
                largest = std::max (largest, std::abs (a.getSample (channel, i) - b.getSample (channel, i)));
        return largest;
    };

    juce::MemoryBlock savedAgain;
    const auto standardOut = render (plain, false);
    const auto highOut = render (high, false, &savedAgain);
    EXPECT_GT (largestDifference (highOut, standardOut), 1e-3f) << "High sounds like Standard";
    EXPECT_EQ (largestDifference (render (highOffline, true), highOut), 0.0f) << "an offline render with the option is not High";
    EXPECT_EQ (largestDifference (render (highOffline, false), standardOut), 0.0f) << "a realtime render with the option is not Standard";
    EXPECT_EQ (largestDifference (render (plain, true), standardOut), 0.0f) << "an offline render without the option is not Standard";

    // The wrapper hands the plan back as it received it.
    const auto block = stateBlock (savedAgain, isVst3());
    const auto document = juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getChildByName ("Properties")->getStringAttribute ("quality"), "high");
}
