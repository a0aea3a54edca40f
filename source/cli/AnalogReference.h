// What the analog networks make of a setting, the reference the equaliser is measured against: the
// sections' transfer functions in s with the component values of each table's highest rate band
// (where the bilinear transform warps least; the lower bands' factors compensate its warping at
// lower rates), the sections' input factors, and the input and output levels. The saturation stage
// counts at its small-signal gain, 1; the section switches, the power switch, the levels and the
// auto level compensation as set.
#pragma once

#include "core/Parameters.h"
#include "dsp/Polynomial.h"

#include <array>
#include <complex>

namespace osk::cli
{
class AnalogReference
{
public:
    explicit AnalogReference (const std::array<float, numParameters>& values);

    std::complex<double> at (double frequency) const;

private:
    std::array<AnalogTransfer<2>, 3> bands {};
    AnalogTransfer<5> program {};
    bool midrangeOn = true, programOn = true, powerOn = true;
    double levelGain = 1.0;
};
} // namespace osk::cli
