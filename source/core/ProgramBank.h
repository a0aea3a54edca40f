// The processor's program and slot storage: 12 host programs of two settings (A and B) each, the
// values heard and the change flags the editor polls. The patch document stores all of it.
// Values cross threads as relaxed atomics: the audio thread reads currentValues only.
#pragma once

#include "Parameters.h"
#include "ProgramRecord.h"
#include "dsp/Quality.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>

namespace osk
{
class ProgramBank
{
public:
    static constexpr int numPrograms = 12;

    ProgramBank();

    // How a value reaches the host: the processor routes it through its host parameter, which
    // comes back through setParameter. Without one, values are stored directly.
    std::function<void (int index, float value)> reportToHost;
    std::function<void()> refreshHostDisplay;

    // Values, any thread.
    float getParameter (int index) const noexcept;
    void setParameter (int index, float value) noexcept;
    void setParameterNotifyingHost (int index, float value);
    float getCurrentValue (int index) const noexcept;
    const ParameterValues& getCurrentValues() const noexcept { return currentValues; }

    // Host programs, message thread.
    int getCurrentProgram() const noexcept { return currentProgram.load (std::memory_order_relaxed); }
    void setCurrentProgram (int index);
    juce::String getProgramName (int index) const;
    ProgramRecord& getProgram (int index) noexcept;
    const ProgramRecord& getProgram (int index) const noexcept;

    // Slots of the current program, message thread.
    juce::String getCurrentPresetName() const;
    void setCurrentPresetName (const juce::String& path);
    juce::String getSlotPresetName (int slot) const;
    void copySlot (int source, int destination);
    void switchToSlot (int slot);

    // Polled and cleared by the editor's timer.
    std::atomic<bool> presetChanged { false };
    std::atomic<bool> parametersChanged { false };
    std::atomic<bool> slotChanged { false };

    // The chain's plan, and whether offline renders run High whatever it is: not parameters, kept
    // by the whole state (the plan also by preset files). Set on the message thread, read by the
    // audio thread.
    std::atomic<Quality> quality { Quality::standard };
    std::atomic<bool> highWhenOffline { false };

private:
    ProgramRecord& current() noexcept { return getProgram (getCurrentProgram()); }
    const ProgramRecord& current() const noexcept { return getProgram (getCurrentProgram()); }


    std::atomic<int> currentProgram { 0 };
    std::array<ProgramRecord, numPrograms> programs;
    ParameterValues currentValues;
};
} // namespace osk
