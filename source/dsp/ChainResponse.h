// The chain's frequency response as its filters realise it, worked out from their coefficients:
// each section's digital transfer function at the rate it runs, the fixed filters of the rate plan
// (the half-band interpolator, the oversampling low-passes, the saturation stage's shelves and DC
// high-pass) and the valve curve's small-signal slope. For the editor's response view and for
// osk-qx3 response; nothing here runs on the audio thread.
#pragma once

#include "TarvikPtc.h"

#include <complex>
#include <vector>

namespace osk
{
struct ChainResponse
{
    std::vector<std::complex<double>> midrange, program, saturation;
    std::vector<std::complex<double>> path; // the plan's fixed filters: everything but the sections
    std::vector<std::complex<double>> total;
};

// At each frequency (Hz), for the chain at rest on its sections' targets (the owner has just applied
// every value at once); a section that is off is 1.
ChainResponse chainResponseOf (const TarvikPtc& chain, const std::vector<double>& frequencies);

namespace response
{
// The valve curve's slope at silence: the saturation stage's gain for small signals.
double valveSlopeAtZero() noexcept;

// e^{-j 2 pi f / rate}, the unit delay at a frequency.
std::complex<double> delayAt (double frequency, double rate) noexcept;

// b0 + b1 z^-1 + ... over 1 + a1 z^-1 + ..., at z^-1 = d.
std::complex<double> ratio (const double* b, int numB, const double* a, int numA, std::complex<double> d) noexcept;

// The half-band interpolator's gain at a host-rate frequency, its input doubled and zero-stuffed.
std::complex<double> halfBandAt (double frequency, double hostRate) noexcept;
} // namespace response
} // namespace osk
