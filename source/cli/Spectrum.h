// The spectrum of a steady signal for the measurements: a radix-2 FFT in double precision behind
// the 7-term Blackman-Harris window, whose side lobes lie below -180 dB, so that a line 150 dB
// under a tone stands clear of the tone's skirts. Lines are read by their main lobe.
#pragma once

#include <vector>

namespace osk::cli
{
class PowerSpectrum
{
public:
    // `samples` has a power-of-two length.
    explicit PowerSpectrum (const std::vector<double>& samples);

    // The power of the line at `bin` (0 to size / 2), as a sine of amplitude A reads it: A^2 / 2.
    double linePower (int bin) const;

    // The power of one bin, on the same scale (for drawing the spectrum).
    double binPowerAt (int bin) const { return binPower[static_cast<std::size_t> (bin)] * scale; }

    // Bins either side of a line that its main lobe covers.
    static constexpr int lobeHalfWidth = 8;

    int size() const noexcept { return length; }

private:
    int length;
    std::vector<double> binPower; // |X[k]|^2 for k = 0 .. length / 2
    double scale;                 // turns a lobe's summed |X|^2 into A^2 / 2
};

// The bin nearest a frequency with an odd index: harmonics of a tone there land on bins no fold of
// another harmonic lands on, so aliases are never mistaken for harmonics.
int oddBinNear (double frequency, double sampleRate, int length);
} // namespace osk::cli
