// Poles and weights of the oversampling low-passes, from their direct-form tables.
#include "OversamplingModes.h"


#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace osk
{
namespace
{
using Complex = std::complex<long double>;
using Coefficients = std::vector<long double>; // highest power first, as z^N A(1/z)

// z^N + a1 z^(N-1) + ... + aN, and z^N B(1/z), from the tables.
template <int Order>
Coefficients denominatorInZ (const OversamplingFilter<Order>& filter)
{
    return { filter.denominator.begin(), filter.denominator.end() };
}

template <int Order>
Coefficients numeratorInZ (const OversamplingFilter<Order>& filter)
{
    Coefficients b (Order + 1);

    for (std::size_t k = 0; k <= Order; ++k)
        b[k] = static_cast<long double> (filter.numerator[std::min (k, Order - k)]);

    return b;
}

Complex valueAt (const Coefficients& c, Complex z)
{
    Complex sum = 0.0L;

    for (const auto coefficient : c)
        sum = sum * z + coefficient;

    return sum;
}

Complex slopeAt (const Coefficients& c, Complex z)
{
    const auto degree = c.size() - 1;
    Complex sum = 0.0L;

    for (std::size_t k = 0; k < degree; ++k)
        sum = sum * z + c[k] * static_cast<long double> (degree - k);

    return sum;
}

// Every root of a monic polynomial at once (Weierstrass iteration), then Newton on each.
std::vector<Complex> rootsOf (const Coefficients& monic)
{
    const auto degree = monic.size() - 1;
    std::vector<Complex> roots (degree);

    // Start inside the unit circle, where a stable filter's poles are, off every symmetry axis.
    for (std::size_t i = 0; i < degree; ++i)
        roots[i] = std::polar (0.9L, 0.4L + 6.283185307179586L * static_cast<long double> (i) / static_cast<long double> (degree));

    for (int iteration = 0; iteration < 500; ++iteration)
    {
        long double largestStep = 0.0L;

        for (std::size_t i = 0; i < degree; ++i)
        {
            Complex others = 1.0L;

            for (std::size_t j = 0; j < degree; ++j)
                if (j != i)
                    others *= roots[i] - roots[j];

            const Complex step = valueAt (monic, roots[i]) / others;
            roots[i] -= step;
            largestStep = std::max (largestStep, std::abs (step));
        }

        if (largestStep < 1.0e-18L)
            break;
    }

    for (auto& root : roots)
        for (int iteration = 0; iteration < 5; ++iteration)
            root -= valueAt (monic, root) / slopeAt (monic, root);

    return roots;
}
} // namespace

template <int Order>
FilterModes<Order> modesOf (const OversamplingFilter<Order>& filter)
{
    const auto a = denominatorInZ (filter);
    const auto b = numeratorInZ (filter);

    // One representative per conjugate pair (the upper one), and the real poles; by angle.
    std::vector<Complex> poles;

    for (const auto root : rootsOf (a))
    {
        const bool real = std::abs (root.imag()) <= 1.0e-12L;

        if (real || root.imag() > 0.0L)
            poles.push_back (real ? Complex (root.real(), 0.0L) : root);
    }

    std::sort (poles.begin(), poles.end(), [] (Complex x, Complex y) { return std::arg (x) > std::arg (y); });

    // H = b0 + R(z) / A(z) with R = B - b0 A, so each weight is R(p) / A'(p) = B(p) / A'(p).
    FilterModes<Order> modes;
    modes.direct = filter.numerator[0];

    for (std::size_t m = 0; m < std::min (poles.size(), modes.count); ++m)
    {
        const bool pair = poles[m].imag() != 0.0L;
        const Complex weight = valueAt (b, poles[m]) / slopeAt (a, poles[m]) * (pair ? 2.0L : 1.0L);
        modes.poleRe[m] = static_cast<double> (poles[m].real());
        modes.poleIm[m] = static_cast<double> (poles[m].imag());
        modes.weightRe[m] = static_cast<double> (weight.real());
        modes.weightIm[m] = pair ? static_cast<double> (weight.imag()) : 0.0;
    }

    return modes;
}

namespace modes
{
namespace
{
// A mode's pole or weight (re, im), widened for working out powers and products.
std::complex<long double> widened (const double* re, const double* im, std::size_t m)
{
    return { static_cast<long double> (re[m]), static_cast<long double> (im[m]) };
}

// p^k of a mode, in extended precision.
std::complex<long double> powerOf (std::complex<long double> p, std::size_t k)
{
    std::complex<long double> power = 1.0L;

    for (std::size_t n = 0; n < k; ++n)
        power *= p;

    return power;
}

// A coefficient holds the same value for both channels of its mode.
void set (Complex& row, std::size_t mode, std::complex<long double> value) noexcept
{
    row.re.value[2 * mode] = row.re.value[2 * mode + 1] = static_cast<double> (value.real());
    row.im.value[2 * mode] = row.im.value[2 * mode + 1] = static_cast<double> (value.imag());
}
} // namespace

template <int Order>
InterpolatorTables interpolatorTables (const FilterModes<Order>& modes, std::size_t factor) noexcept
{
    InterpolatorTables t;
    t.direct = modes.direct;
    t.factor = factor;

    for (std::size_t m = 0; m < modes.count; ++m)
    {
        const auto pole = widened (modes.poleRe.data(), modes.poleIm.data(), m);
        const auto weight = widened (modes.weightRe.data(), modes.weightIm.data(), m);
        set (t.pole, m, pole);
        set (t.lastStep, m, powerOf (pole, factor - 1));

        for (std::size_t k = 0; k < factor; ++k)
            set (t.weight[k], m, weight * powerOf (pole, k == 0 ? 0 : k - 1));
    }

    return t;
}

template <int Order>
DecimatorTables decimatorTables (const FilterModes<Order>& modes, std::size_t factor) noexcept
{
    DecimatorTables t;
    t.direct = modes.direct;
    t.factor = factor;

    for (std::size_t m = 0; m < modes.count; ++m)
    {
        const auto pole = widened (modes.poleRe.data(), modes.poleIm.data(), m);
        set (t.weight, m, widened (modes.weightRe.data(), modes.weightIm.data(), m));

        for (std::size_t k = 0; k <= factor; ++k)
            set (t.power[k], m, powerOf (pole, k));
    }

    return t;
}

template InterpolatorTables interpolatorTables (const FilterModes<15>&, std::size_t) noexcept;
template InterpolatorTables interpolatorTables (const FilterModes<14>&, std::size_t) noexcept;
template DecimatorTables decimatorTables (const FilterModes<15>&, std::size_t) noexcept;
template DecimatorTables decimatorTables (const FilterModes<14>&, std::size_t) noexcept;
} // namespace modes

template FilterModes<15> modesOf (const OversamplingFilter<15>&);
template FilterModes<14> modesOf (const OversamplingFilter<14>&);

const FilterModes<15>& modes4x()
{
    static const FilterModes<15> modes = modesOf (OversamplingFilter4x {});
    return modes;
}

const FilterModes<14>& modes2x()
{
    static const FilterModes<14> modes = modesOf (OversamplingFilter2x {});
    return modes;
}
} // namespace osk
