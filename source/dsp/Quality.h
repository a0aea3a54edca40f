// The chain's two plans. Standard is the plan every session and preset was made with; High trades
// CPU for a saturation stage at a higher rate and equaliser curves that follow the analog networks
// to the top of the band. Not a parameter: the processor's state and preset documents keep it.
#pragma once

namespace osk
{
enum class Quality
{
    standard,
    high
};
} // namespace osk
