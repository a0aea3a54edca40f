// The VST3 wrapper's component state as JUCE's VST3 hosting hands it over, and states made from a
// saved one that the plug-in never wrote: for the tests that give a VST3 hostile states (the Linux
// real-host test, and the probe that Wine runs on the Windows build).
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace osk::vst3_state
{
inline constexpr const char* privateDataMarker = "JUCEPrivateData";
inline constexpr std::size_t markerLength = std::char_traits<char>::length (privateDataMarker);

// JUCE's VST3 host keeps the component's state base64-encoded in an XML document.
inline juce::MemoryBlock vst3ComponentState (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock component;
    const auto document = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize()));

    if (document != nullptr)
        if (const auto* element = document->getChildByName ("IComponent"))
            component.fromBase64Encoding (element->getAllSubText());

    return component;
}

inline juce::MemoryBlock withVst3ComponentState (const juce::MemoryBlock& hostState, const juce::MemoryBlock& component)
{
    const auto document = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize()));
    auto* element = document != nullptr ? document->getChildByName ("IComponent") : nullptr;

    if (element == nullptr)
        return {};

    element->deleteAllTextElements();
    element->addTextElement (component.toBase64Encoding());
    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (*document, result);
    return result;
}

// The component state is the processor's state block, then the wrapper's private data: a zero
// int64, the data, its size as an int64 and the marker.
inline std::size_t vst3TrailerLength (const juce::MemoryBlock& component)
{
    const auto marker = component.getSize() - markerLength;
    EXPECT_EQ (std::memcmp (juce::addBytesToPointer (component.getData(), marker), privateDataMarker, markerLength), 0)
        << "no private data at the end of the component state";
    const auto sizeField = marker - sizeof (juce::int64);
    return static_cast<std::size_t> (juce::ByteOrder::littleEndianInt64 (juce::addBytesToPointer (component.getData(), sizeField)))
         + 2 * sizeof (juce::int64) + markerLength;
}

inline juce::MemoryBlock withVst3TrailerSize (const juce::MemoryBlock& hostState, juce::uint64 size)
{
    auto component = vst3ComponentState (hostState);
    const auto sizeField = component.getSize() - markerLength - sizeof (juce::int64);
    const auto littleEndian = juce::ByteOrder::swapIfBigEndian (size);
    component.copyFrom (&littleEndian, static_cast<int> (sizeField), sizeof (littleEndian));
    return withVst3ComponentState (hostState, component);
}

// The component state with other private data in place of the wrapper's, its size field to match.
inline juce::MemoryBlock withVst3PrivateData (const juce::MemoryBlock& hostState, const juce::MemoryBlock& privateData)
{
    const auto component = vst3ComponentState (hostState);
    juce::MemoryBlock result (component.getData(), component.getSize() - vst3TrailerLength (component));
    juce::MemoryOutputStream out (result, true);
    out.writeInt64 (0);
    out << privateData;
    out.writeInt64 (static_cast<juce::int64> (privateData.getSize()));
    out.write (privateDataMarker, markerLength);
    out.flush(); // the block holds exactly what was written
    return withVst3ComponentState (hostState, result);
}

// Private data in JUCE's ValueTree stream form (a type, a property count, properties, a child
// count, children): a chain of nested nodes, each with one child.
inline juce::MemoryBlock privateDataNested (int depth)
{
    juce::MemoryOutputStream out;

    for (int level = 0; level <= depth; ++level)
    {
        out.writeString (level == 0 ? privateDataMarker : "a");
        out.writeCompressedInt (0);
        out.writeCompressedInt (level < depth ? 1 : 0);
    }

    return out.getMemoryBlock();
}
} // namespace osk::vst3_state
