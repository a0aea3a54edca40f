// Coefficients of the bilinear image of a polynomial in s.
#include "BilinearTransform.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace osk
{
namespace
{
constexpr double factorialOf (int k) noexcept
{
    double result = 1.0;

    for (int factor = 2; factor <= k; ++factor)
        result *= factor;

    return result;
}

// Coefficient of z^-n contributed by s^i: the sum over j of (-1)^j i! (N-i)! / (j! (i-j)! (n-j)! (N-i-n+j)!),
// that is (-1)^j C(i, j) C(N - i, n - j), from expanding (1 - z^-1)^i (1 + z^-1)^(N - i). Always a whole number.
constexpr double expansionCoefficient (int order, int i, int n) noexcept
{
    double sum = 0.0;
    const int first = i + n - order > 0 ? i + n - order : 0;
    const int last = i < n ? i : n;

    for (int j = first; j <= last; ++j)
    {
        const double term = factorialOf (i) * factorialOf (order - i)
                          / (factorialOf (j) * factorialOf (i - j) * factorialOf (n - j) * factorialOf (order - i - n + j));
        sum += (j % 2 == 0) ? term : -term;
    }

    return sum;
}

// The whole numbers above for the orders the filters use, worked out once at compile time.
constexpr int tabulatedOrders = 5;

using ExpansionTable = std::array<std::array<std::array<double, tabulatedOrders + 1>, tabulatedOrders + 1>, tabulatedOrders + 1>;

constexpr ExpansionTable expansionTable = [] {
    ExpansionTable table {};

    for (int order = 0; order <= tabulatedOrders; ++order)
        for (int i = 0; i <= order; ++i)
            for (int n = 0; n <= order; ++n)
                table[static_cast<std::size_t> (order)][static_cast<std::size_t> (i)][static_cast<std::size_t> (n)]
                    = expansionCoefficient (order, i, n);

    return table;
}();

double expansion (int order, int i, int n) noexcept
{
    if (order <= tabulatedOrders)
        return expansionTable[static_cast<std::size_t> (order)][static_cast<std::size_t> (i)][static_cast<std::size_t> (n)];

    return expansionCoefficient (order, i, n);
}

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
} // namespace

double factorial (int k) noexcept
{
    return factorialOf (k);
}

double bilinearCoefficient (const double* polynomial, int order, int n, double rate) noexcept
{
    const double k = 2.0 * rate;
    double coefficient = 0.0;

    for (int i = 0; i <= order; ++i)
        coefficient += polynomial[i] * power (k, i) * expansion (order, i, n);

    return coefficient;
}
} // namespace osk
