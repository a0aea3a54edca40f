// Programs, slots and the values heard.
#include "ProgramBank.h"


#include <cmath>

namespace osk
{
namespace
{
// Host automation and the editor send 0 to 1; anything else (or a non-finite number) would turn
// into an unbounded or non-finite gain, so it is brought back into range here.
float sanitisedValue (int index, float value) noexcept
{
    // Tested before the clamp, which would pass NaN through because its comparisons are all false.
    if (! std::isfinite (value))
        return parameterDefault (index);

    return juce::jlimit (0.0f, 1.0f, value);
}

std::size_t slotIndex (int slot) noexcept
{
    return static_cast<std::size_t> (ProgramRecord::clampedSlot (slot));
}
} // namespace

ProgramBank::ProgramBank()
{
    for (int index = 0; index < numParameters; ++index)
        currentValues[static_cast<std::size_t> (index)].store (parameterDefault (index), std::memory_order_relaxed);
}

//==============================================================================
// Values

float ProgramBank::getParameter (int index) const noexcept
{
    if (! isValidParameterIndex (index))
        return 0.0f;

    // Reads the stored row of the active slot, so the answer changes as soon as the program or
    // slot does. getCurrentValue follows only once the values have been sent again.
    return getProgram (getCurrentProgram()).values[slotIndex (current().activeSlot.load (std::memory_order_relaxed))]
        [static_cast<std::size_t> (index)].load (std::memory_order_relaxed);
}

void ProgramBank::setParameter (int index, float value) noexcept
{
    if (! isValidParameterIndex (index))
        return;

    const auto stored = sanitisedValue (index, value);
    const auto position = static_cast<std::size_t> (index);
    // The value goes to both places: currentValues, which getCurrentValue reads, and the active
    // row, which keeps the edit with its program and slot. Writing just one would let the two
    // getters disagree.
    currentValues[position].store (stored, std::memory_order_relaxed);
    current().activeRow()[position].store (stored, std::memory_order_relaxed);
    parametersChanged.store (true, std::memory_order_relaxed);
}

void ProgramBank::setParameterNotifyingHost (int index, float value)
{
    if (! isValidParameterIndex (index))
        return;

    // With a callback set, nothing is stored here: the callback has to bring the value back
    // through setParameter. Without one, the bank stores it directly.
    if (reportToHost)
        reportToHost (index, value);
    else
        setParameter (index, value);
}

float ProgramBank::getCurrentValue (int index) const noexcept
{
    if (! isValidParameterIndex (index))
        return 0.0f;

    return currentValues[static_cast<std::size_t> (index)].load (std::memory_order_relaxed);
}

//==============================================================================
// Programs and slots

ProgramRecord& ProgramBank::getProgram (int index) noexcept
{
    // An index outside the bank gives the nearest program, so the reference is always valid.
    // setCurrentProgram ignores such an index instead.
    return programs[static_cast<std::size_t> (juce::jlimit (0, numPrograms - 1, index))];
}

const ProgramRecord& ProgramBank::getProgram (int index) const noexcept
{
    return programs[static_cast<std::size_t> (juce::jlimit (0, numPrograms - 1, index))];
}

void ProgramBank::setCurrentProgram (int index)
{
    if (index < 0 || index >= numPrograms)
        return;

    // Must come before the values are sent. setParameter writes into the active row of the current
    // program, so sending first would overwrite the program being left with the new one's values.
    currentProgram.store (index, std::memory_order_relaxed);
    auto& row = current().activeRow();

    for (int parameter = 0; parameter < numParameters; ++parameter)
        setParameterNotifyingHost (parameter, row[static_cast<std::size_t> (parameter)].load (std::memory_order_relaxed));

    // Raised here too, since setParameter may not have run when a host callback took the values.
    parametersChanged.store (true, std::memory_order_relaxed);
    slotChanged.store (true, std::memory_order_relaxed);
    presetChanged.store (true, std::memory_order_relaxed);
}

// The file name without extension of the active slot's preset path ("Vintage\Warm.to3p" is "Warm").
juce::String ProgramBank::getProgramName (int index) const
{
    if (index < 0 || index >= numPrograms)
        return {};

    const auto& program = getProgram (index);
    const auto& path = program.presetPath[slotIndex (program.activeSlot.load (std::memory_order_relaxed))];
    // Both separators are cut because a path may hold either. A name with no folder is kept whole,
    // and only the last dot ends the name: "Pads/Warm.soft.to3p" gives "Warm.soft".
    const auto fileName = path.fromLastOccurrenceOf ("\\", false, false).fromLastOccurrenceOf ("/", false, false);
    return fileName.containsChar ('.') ? fileName.upToLastOccurrenceOf (".", false, false) : fileName;
}

juce::String ProgramBank::getCurrentPresetName() const
{
    // Returns the stored path as it is, with folders and extension, unlike getProgramName.
    return getSlotPresetName (current().activeSlot.load (std::memory_order_relaxed));
}

void ProgramBank::setCurrentPresetName (const juce::String& path)
{
    auto& program = current();
    // Only records the path: no preset is loaded and no change flag is raised.
    program.presetPath[slotIndex (program.activeSlot.load (std::memory_order_relaxed))] = path;
}

juce::String ProgramBank::getSlotPresetName (int slot) const
{
    return current().presetPath[slotIndex (slot)];
}

void ProgramBank::copySlot (int source, int destination)
{
    auto& program = current();
    auto& from = program.values[slotIndex (source)];
    auto& to = program.values[slotIndex (destination)];

    // Copies values only. The destination keeps its preset path, and currentValues stays as it is
    // until the row is sent again, as switchToSlot does.
    for (std::size_t index = 0; index < from.size(); ++index)
        to[index].store (from[index].load (std::memory_order_relaxed), std::memory_order_relaxed);
}

void ProgramBank::switchToSlot (int slot)
{
    // Stored first because the loop depends on it twice: getParameter reads the active row, and
    // setParameter writes to it. Otherwise the old slot's values would be sent again.
    current().activeSlot.store (ProgramRecord::clampedSlot (slot), std::memory_order_relaxed);

    for (int index = 0; index < numParameters; ++index)
        setParameterNotifyingHost (index, getParameter (index));

    presetChanged.store (true, std::memory_order_relaxed);
    parametersChanged.store (true, std::memory_order_relaxed);

    // Called last, so a host that asks for the program name in response gets the new slot's.
    if (refreshHostDisplay)
        refreshHostDisplay();
}
} // namespace osk
