// The chain's parameters: each stored entry mirrored, clamped, into its section's control, and the
// section updates that start the fades.
#include "TarvikPtc.h"

#include <algorithm>

namespace osk
{
void TarvikPtc::setParameter (int index, float value)
{
    if (index < 0 || index >= numChainParameters)
        return;

    parameters[static_cast<std::size_t> (index)] = value;
    const auto& row = chainParameterTable[static_cast<std::size_t> (index)];

    if (row.role == ChainRole::sectionSwitch)
    {
        const bool on = value > 0.0f;
        fadeOf (row.section).target = on ? 1.0 : 0.0;

        if (on)
            activeFlagOf (row.section) = true; // switching off leaves the flag to the fade

        return;
    }

    row.control (*this) = std::clamp (value, row.lowest, 1.0f);
}

void TarvikPtc::updateCoefficientsOf (ChainFilter filter)
{
    switch (filter)
    {
        case ChainFilter::midrangeLow: meqLow.updateCoefficients(); break;
        case ChainFilter::midrangeMid: meqMid.updateCoefficients(); break;
        case ChainFilter::midrangeHigh: meqHigh.updateCoefficients(); break;
        case ChainFilter::program: eqp.updateCoefficients(); break;
        case ChainFilter::none: break;
    }
}

void TarvikPtc::updateSection (ChainSection section)
{
    switch (section)
    {
        case ChainSection::midrange: updateMidrangeSection(); break;
        case ChainSection::program: updateProgramSection(); break;
        case ChainSection::saturation: updateSaturationSection(); break;
    }
}

SectionFade& TarvikPtc::fadeOf (ChainSection section) noexcept
{
    return section == ChainSection::midrange ? midrangeFade : section == ChainSection::program ? programFade : saturationFade;
}

bool& TarvikPtc::activeFlagOf (ChainSection section) noexcept
{
    return section == ChainSection::midrange ? midrangeActive : section == ChainSection::program ? programActive : saturationActive;
}

// Writes every stored entry of a section into its control again (a section restarting from silence).
void TarvikPtc::reapplyControls (ChainSection section)
{
    for (const auto& row : chainParameterTable)
        if (row.section == section && row.role != ChainRole::sectionSwitch)
            setParameter (row.index, parameters[static_cast<std::size_t> (row.index)]);
}

void TarvikPtc::updateMidrangeSection()
{
    midrangeFade.jumpIfPending (midrangeActive);

    if (midrangeFade.target > 0.5)
    {
        // Switched on: the bands restart from silence and land on their targets at once.
        for (PultecMeq5Band* band : { static_cast<PultecMeq5Band*> (&meqLow), static_cast<PultecMeq5Band*> (&meqMid),
                                      static_cast<PultecMeq5Band*> (&meqHigh) })
        {
            band->resetCoefficients();
            band->clearState();
        }

        reapplyControls (ChainSection::midrange);

        meqLow.updateCoefficients();
        meqMid.updateCoefficients();
        meqHigh.updateCoefficients();
    }

    midrangeFade.beginFade();
}

void TarvikPtc::updateProgramSection()
{
    programFade.jumpIfPending (programActive);

    if (programFade.target > 0.5)
    {
        eqp.resetCoefficients();
        eqp.clearState();

        reapplyControls (ChainSection::program);

        eqp.updateCoefficients();
    }

    programFade.beginFade();
}

void TarvikPtc::updateSaturationSection()
{
    saturationFade.jumpIfPending (saturationActive);

    if (saturationFade.target > 0.5)
    {
        // The oversampling filters keep their history.
        resetSaturationFilters();
        highPass.clearState();
        lowEmphasis.clearState();
        highEmphasis.clearState();
    }

    saturationFade.beginFade();
}
} // namespace osk
