// The VST3 preset file format, as the VST3 SDK's PresetFile reads it: the header ("VST3", the
// format version 1, the class ID, the chunk list's offset), the chunks, then the list ("List", the
// number of entries, then each entry's ID, offset and size), little-endian.
#include "cli/VstPresetFile.h"

#include "ProductIdentity.h"


namespace osk::cli
{
namespace
{
constexpr int formatVersion = 1;
constexpr int classIdSize = 32;
constexpr int headerSize = 4 + 4 + classIdSize + 8;

// Four characters as the big-endian number JUCE makes of a code.
juce::String codeAsHex (const char* code)
{
    juce::uint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char> (code[i]);
    return juce::String::toHexString (static_cast<juce::int64> (value)).paddedLeft ('0', 8);
}
} // namespace

juce::String vst3ComponentClassId()
{
    // JUCE 7's JuceVST3Component (the wrapper's component, a plug-in not replacing a VST2).
    return ("ABCDEF01" "9182FAEB" + codeAsHex (identity::manufacturerCode) + codeAsHex (identity::pluginCode)).toUpperCase();
}

juce::MemoryBlock vstPresetFile (const juce::MemoryBlock& componentState)
{
    juce::MemoryOutputStream out;
    const auto classId = vst3ComponentClassId();
    out.write ("VST3", 4);
    out.writeInt (formatVersion);
    out.write (classId.toRawUTF8(), classIdSize);
    out.writeInt64 (static_cast<juce::int64> (headerSize + componentState.getSize()));
    out.write (componentState.getData(), componentState.getSize());
    out.write ("List", 4);
    out.writeInt (1);
    out.write ("Comp", 4);
    out.writeInt64 (headerSize);
    out.writeInt64 (static_cast<juce::int64> (componentState.getSize()));
    return out.getMemoryBlock();
}

} // namespace osk::cli
