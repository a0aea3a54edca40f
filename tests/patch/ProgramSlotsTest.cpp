// Host programs and the A/B slots of the current program.
#include "core/ProgramBank.h"

#include <gtest/gtest.h>

#include <vector>

namespace osk
{
namespace
{
// A bank whose host reports are recorded, as the processor's host parameters would carry them.
struct ReportingBank
{
    // The callbacks hold a pointer to this object, so it must stay where it was built and not be
    // copied or moved.
    ReportingBank()
    {
        // The value is written back through setParameter, so a report reaches the bank the way a
        // host's own change would.
        bank.reportToHost = [this] (int index, float value) {
            reported.push_back (index);
            bank.setParameter (index, value);
        };
        bank.refreshHostDisplay = [this] { ++displayRefreshes; };
    }

    ProgramBank bank;
    std::vector<int> reported;
    int displayRefreshes = 0;
};

TEST (ProgramSlots, FreshProgramsAreNamedInit)
{
    ProgramBank bank;

    for (int index = 0; index < ProgramBank::numPrograms; ++index)
        EXPECT_EQ (bank.getProgramName (index), "Init");

    EXPECT_EQ (bank.getCurrentPresetName(), "Init.to3p");
    // The name is the file name without folder or extension; a path that has neither is shown as
    // it is.
    bank.getProgram (3).presetPath[0] = "Vintage\\Warm.to3p";
    EXPECT_EQ (bank.getProgramName (3), "Warm");
    bank.getProgram (4).presetPath[0] = "No extension";
    EXPECT_EQ (bank.getProgramName (4), "No extension");
}

TEST (ProgramSlots, ProgramChangeReportsTheActiveSlotsValues)
{
    ReportingBank host;
    // Written straight into the program, so nothing is reported before the change.
    host.bank.getProgram (11).values[0][meqLowPeakIndex] = 0.4f;

    // 12 and -1 are both out of range. They must leave the program, the reports and the flags
    // alone, while 11 below is accepted.
    host.bank.setCurrentProgram (12);
    host.bank.setCurrentProgram (-1);
    EXPECT_EQ (host.bank.getCurrentProgram(), 0);
    EXPECT_TRUE (host.reported.empty());
    EXPECT_FALSE (host.bank.presetChanged.load());

    host.bank.setCurrentProgram (11);
    EXPECT_EQ (host.bank.getCurrentProgram(), 11);
    EXPECT_EQ (host.reported.size(), static_cast<std::size_t> (numParameters));
    EXPECT_EQ (host.bank.getCurrentValue (meqLowPeakIndex), 0.4f);
    EXPECT_TRUE (host.bank.presetChanged.load() && host.bank.parametersChanged.load() && host.bank.slotChanged.load());
}

TEST (ProgramSlots, SwitchingSlotsKeepsEachSlotsValues)
{
    ReportingBank host;
    auto& bank = host.bank;
    bank.setParameter (meqMidDipIndex, 0.6f);   // slot A

    // Slot B was never written, so the parameter reads 0 there and not A's 0.6.
    bank.switchToSlot (1);
    EXPECT_EQ (bank.getCurrentValue (meqMidDipIndex), 0.0f);
    EXPECT_EQ (host.reported.size(), static_cast<std::size_t> (numParameters)); // all 22, changed or not
    EXPECT_EQ (host.displayRefreshes, 1);
    EXPECT_TRUE (bank.presetChanged.load());

    // A parameter change goes to the active slot only, which is why A still holds 0.6 on the next
    // line.
    bank.setParameter (meqMidDipIndex, 0.2f);   // automated while B is active
    EXPECT_EQ (bank.getProgram (0).values[0][meqMidDipIndex].load(), 0.6f);

    bank.switchToSlot (0);
    EXPECT_EQ (bank.getCurrentValue (meqMidDipIndex), 0.6f);
    bank.switchToSlot (1);
    EXPECT_EQ (bank.getCurrentValue (meqMidDipIndex), 0.2f);
}

TEST (ProgramSlots, CopySlotCopiesValuesOnly)
{
    ReportingBank host;
    auto& bank = host.bank;
    bank.setParameter (inputVolIndex, 0.8f);
    bank.setCurrentPresetName ("Mine.to3p");
    // Cleared after the setup, so a raised flag below could only come from copySlot.
    bank.parametersChanged = false;

    // The target slot is not active, so the host has nothing to hear about until the switch.
    bank.copySlot (0, 1);
    EXPECT_TRUE (host.reported.empty());
    EXPECT_FALSE (bank.parametersChanged.load());
    EXPECT_EQ (bank.getSlotPresetName (1), "Init.to3p");

    // B now plays A's 0.8 under its own preset name, since names stay with their slots.
    bank.switchToSlot (1);
    EXPECT_EQ (bank.getCurrentValue (inputVolIndex), 0.8f);
    EXPECT_EQ (bank.getCurrentPresetName(), "Init.to3p");
    EXPECT_EQ (bank.getSlotPresetName (0), "Mine.to3p");
}
} // namespace
} // namespace osk
