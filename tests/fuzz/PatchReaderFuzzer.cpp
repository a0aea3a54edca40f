// libFuzzer target: arbitrary bytes as host state and current-program state (raw and in JUCE's state
// block), and, once parsed, through every reader: whole state, current program, preset file and the
// comparison the preset menu makes. Whatever arrives, nothing may crash, and every stored
// value must stay finite and within 0..1.
#include "core/OSK_QX3AudioProcessor.h"
#include "core/PresetLibrary.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace
{
// The same bytes wrapped as JUCE wraps a state document, so the readers see them.
juce::MemoryBlock asStateBlock (const std::uint8_t* data, std::size_t size)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    out.writeInt (static_cast<int> (size));
    out.write (data, size);
    out.writeByte (0);
    return block;
}

bool storageInRange (osk::OSK_QX3AudioProcessor& processor)
{
    for (int program = 0; program < osk::OSK_QX3AudioProcessor::numPrograms; ++program)
        for (const auto& row : processor.getProgram (program).values)
            for (const auto& value : row)
                if (! (value.load() >= 0.0f && value.load() <= 1.0f))
                    return false;

    for (int index = 0; index < osk::numParameters; ++index)
        if (! (processor.getCurrentValue (index) >= 0.0f && processor.getCurrentValue (index) <= 1.0f))
            return false;

    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static osk::OSK_QX3AudioProcessor processor;
    const auto sizeInBytes = static_cast<int> (std::min<std::size_t> (size, std::size_t { 2 } << 20)); // past the limit too

    processor.setStateInformation (data, sizeInBytes);
    processor.setCurrentProgramStateInformation (data, sizeInBytes);

    const auto block = asStateBlock (data, static_cast<std::size_t> (sizeInBytes));
    processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    processor.setCurrentProgramStateInformation (block.getData(), static_cast<int> (block.getSize()));

    if (auto document = osk::PresetLibrary::parse (data, size))
    {
        processor.differsFromPatch (std::make_unique<juce::XmlElement> (*document));
        processor.loadProgramPatch (std::make_unique<juce::XmlElement> (*document));
        processor.loadPatch (std::make_unique<juce::XmlElement> (*document), false);
        processor.loadPatch (std::move (document), true);
    }

    if (! storageInRange (processor))
        __builtin_trap();

    return 0;
}
