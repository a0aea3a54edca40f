// The program equaliser: low boost and low attenuation at one of four frequencies, a resonant
// high boost with bandwidth, and high attenuation, all from one passive fifth-order network.
#pragma once

#include "Polynomial.h"
#include "SZBase5x.h"

namespace osk
{
// logTaper(x) = (81^x - 1) / 80 in single precision: 0.1 at 0.5, the potentiometers' audio taper.
float logTaper (float x) noexcept;

class PultecEqp1a final : public SZBase5x
{
public:
    // Component values of the network (ohms, henries, farads).
    struct Components
    {
        double rbx; // input side of the 10 kohm high boost potentiometer
        double rby; // output side of it
        double rbw; // bandwidth resistor, 100 to 2200
        double lb;  // high boost inductor
        double cb;  // high boost capacitor
        double rhy; // upper part of the 1 kohm high attenuation potentiometer
        double rhx; // lower part of it
        double ca;  // high attenuation capacitor, in series with 75 ohm
        double rlb; // low boost resistance, 1 to 10000
        double rla; // low attenuation resistance, 10 to 100000
        double clb; // low boost capacitor
        double cla; // low attenuation capacitor
    };

    void setSampleRate (float rate) override;
    void updateCoefficients() override;

    Components components() const;
    AnalogTransfer<5> analogTransfer() const;

    // The controls, 0 to 1, in this order: bandwidth comes before the high boost amount.
    float lowFrequencyControl = 0.0f;       // 4 steps, k/3
    float lowBoostControl = 0.0f;
    float lowAttenControl = 0.0f;
    float highBoostFrequencyControl = 0.0f; // 7 steps, k/6
    float bandwidthControl = 0.0f;          // 0 sharp, 1 broad
    float highBoostControl = 0.0f;
    float highAttenFrequencyControl = 0.0f; // 3 steps, k/2
    float highAttenControl = 0.0f;
};
} // namespace osk
