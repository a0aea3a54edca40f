// Coefficients of the bilinear image of a polynomial in s.
#include "BilinearTransform.h"

#include <algorithm>

namespace osk
{
namespace
{
// K^i by repeated squaring.
double power (double base, int exponent) noexcept
{
    double result = 1.0;

    while (exponent > 0)
    {
        if ((exponent & 1) != 0)
            result *= base;

        base *= base;
        exponent >>= 1;
    }

    return result;
}

// Coefficient of z^-n contributed by s^i: the sum over j of (-1)^j C(i, j) C(order - i, n - j),
// from expanding (1 - z^-1)^i (1 + z^-1)^(order - i).
double expansionCoefficient (int order, int i, int n) noexcept
{
    double sum = 0.0;

    for (int j = std::max (0, i + n - order); j <= std::min (i, n); ++j)
    {
        const double term = factorial (i) * factorial (order - i)
                          / (factorial (j) * factorial (i - j) * factorial (n - j) * factorial (order - i - n + j));
        sum += (j % 2 == 0) ? term : -term;
    }

    return sum;
}
} // namespace

double factorial (int k) noexcept
{
    double result = 1.0;

    for (int factor = 2; factor <= k; ++factor)
        result *= factor;

    return result;
}

double bilinearCoefficient (const double* polynomial, int order, int n, double rate) noexcept
{
    const double k = 2.0 * rate;
    double coefficient = 0.0;

    for (int i = 0; i <= order; ++i)
        coefficient += polynomial[i] * power (k, i) * expansionCoefficient (order, i, n);

    return coefficient;
}
} // namespace osk
