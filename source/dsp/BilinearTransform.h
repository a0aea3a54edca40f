// The bilinear transform s = K (1 - z^-1) / (1 + z^-1), K = 2 x rate, without pre-warping:
// the sections correct the warping in their component tables instead.
#pragma once

namespace osk
{
// k! as a double; 1 for k <= 0.
double factorial (int k) noexcept;

// Coefficient of z^-n in (1 + z^-1)^order x p(K (1 - z^-1) / (1 + z^-1)),
// for p given as order + 1 coefficients in ascending powers of s.
double bilinearCoefficient (const double* polynomial, int order, int n, double rate) noexcept;
} // namespace osk
