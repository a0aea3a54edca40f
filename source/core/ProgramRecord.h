// One of the 12 host programs: two complete settings (slots A and B), the active slot,
// and the preset file each slot was last loaded from or saved to.
#pragma once

#include "Parameters.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

namespace osk
{
struct ProgramRecord
{
    static constexpr int numSlots = 2;
    static constexpr const char* initialPresetPath = "Init.to3p";

    ProgramRecord()
    {
        for (auto& row : values)
            for (int index = 0; index < numParameters; ++index)
                row[static_cast<std::size_t> (index)].store (parameterDefault (index), std::memory_order_relaxed);
    }

    std::atomic<int> activeSlot { 0 };
    std::array<juce::String, numSlots> presetPath { initialPresetPath, initialPresetPath };
    std::array<ParameterRow, numSlots> values;

    ParameterRow& activeRow() noexcept { return values[static_cast<std::size_t> (clampedSlot (activeSlot.load (std::memory_order_relaxed)))]; }

    static int clampedSlot (int slot) noexcept { return slot <= 0 ? 0 : 1; }
};
} // namespace osk
