// Poles and weights of the oversampling low-passes, from their direct-form tables.
#include "OversamplingModes.h"

#include "AntiDenormal.h"

#if defined(__x86_64__)
 #include <immintrin.h>
#endif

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

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// GCC 12 reports the deliberately undefined pass-through registers inside its AVX-512 shuffles.
#if ! defined(__clang__)
 #pragma GCC diagnostic push
 #pragma GCC diagnostic ignored "-Wuninitialized"
 #pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace
{
// Half of a row: modes 0-3 (half 0) or 4-7 (half 1) of both channels, as one vector.
#define OSK_KERNEL __attribute__ ((target ("avx512f"), always_inline)) inline

OSK_KERNEL __m512d half (const Row& row, std::size_t h) noexcept { return _mm512_load_pd (row.value.data() + 8 * h); }

OSK_KERNEL __m512d realProduct (const Complex& c, std::size_t h, __m512d re, __m512d im) noexcept
{
    return _mm512_sub_pd (_mm512_mul_pd (half (c.re, h), re), _mm512_mul_pd (half (c.im, h), im));
}

OSK_KERNEL __m512d imaginaryProduct (const Complex& c, std::size_t h, __m512d re, __m512d im) noexcept
{
    return _mm512_add_pd (_mm512_mul_pd (half (c.re, h), im), _mm512_mul_pd (half (c.im, h), re));
}

// The 1e-20 step on every mode's state.
OSK_KERNEL void storeState (Row& row, std::size_t h, __m512d value) noexcept
{
    const __m512d offset = _mm512_set1_pd (antiDenormalOffset);
    _mm512_store_pd (row.value.data() + 8 * h, _mm512_add_pd (_mm512_sub_pd (value, offset), offset));
}

// A left/right pair in all four places of a vector.
OSK_KERNEL __m512d everyPlace (const double* pair) noexcept
{
    const __m512d v = _mm512_castpd128_pd512 (_mm_loadu_pd (pair));
    return _mm512_shuffle_f64x2 (v, v, 0);
}

// Sums of the four mode pairs in each of a and b: [sum a, sum b] as two left/right pairs in the low
// half. The order of the additions is fixed, so every channel sees the same arithmetic.
OSK_KERNEL __m512d pairSums (__m512d a, __m512d b) noexcept
{
    const __m512d x = _mm512_add_pd (_mm512_shuffle_f64x2 (a, b, 0x44), _mm512_shuffle_f64x2 (a, b, 0xEE));
    return _mm512_add_pd (_mm512_shuffle_f64x2 (x, x, 0x88), _mm512_shuffle_f64x2 (x, x, 0xDD));
}
} // namespace

bool available() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx512f");
}

// y(0) = b0 x + Re sum weight w; u = p w + x; y(k) = Re sum weight p^(k-1) u; the next frame starts
// from p^(factor-1) u.
__attribute__ ((target ("avx512f"))) void interpolate (const InterpolatorTables& t, State& s, const double* input, double* out) noexcept
{
    const __m512d x = everyPlace (input);
    __m512d sums[maxFactor];

    for (std::size_t h = 0; h < 2; ++h)
    {
        const __m512d wRe = half (s.re, h), wIm = half (s.im, h);
        const __m512d part0 = realProduct (t.weight[0], h, wRe, wIm);
        sums[0] = h == 0 ? part0 : _mm512_add_pd (sums[0], part0);

        const __m512d uRe = _mm512_add_pd (realProduct (t.pole, h, wRe, wIm), x);
        const __m512d uIm = imaginaryProduct (t.pole, h, wRe, wIm);

        for (std::size_t k = 1; k < t.factor; ++k)
        {
            const __m512d part = realProduct (t.weight[k], h, uRe, uIm);
            sums[k] = h == 0 ? part : _mm512_add_pd (sums[k], part);
        }

        storeState (s.re, h, realProduct (t.lastStep, h, uRe, uIm));
        storeState (s.im, h, imaginaryProduct (t.lastStep, h, uRe, uIm));
    }

    // The direct path adds to sub-sample 0 alone.
    const __m128d direct = _mm_mul_pd (_mm_set1_pd (t.direct), _mm_loadu_pd (input));
    const __m512d low = pairSums (sums[0], sums[1]);
    _mm_storeu_pd (out, _mm_add_pd (direct, _mm512_castpd512_pd128 (low)));
    _mm_storeu_pd (out + 2, _mm256_extractf128_pd (_mm512_castpd512_pd256 (low), 1));

    if (t.factor == 4)
    {
        const __m512d high = pairSums (sums[2], sums[3]);
        _mm256_storeu_pd (out + 4, _mm512_castpd512_pd256 (high));
    }
}

// y(0) = b0 x(0) + Re sum weight w; the next frame starts from p^F w + p^(F-1) x(0) + ... + x(F-1).
__attribute__ ((target ("avx512f"))) void decimate (const DecimatorTables& t, State& s, const double* in, double* out) noexcept
{
    const std::size_t f = t.factor;
    __m512d sum = _mm512_setzero_pd();

    for (std::size_t h = 0; h < 2; ++h)
    {
        const __m512d wRe = half (s.re, h), wIm = half (s.im, h);
        sum = _mm512_add_pd (sum, realProduct (t.weight, h, wRe, wIm));

        __m512d nextRe = realProduct (t.power[f], h, wRe, wIm);
        __m512d nextIm = imaginaryProduct (t.power[f], h, wRe, wIm);

        for (std::size_t k = 0; k + 1 < f; ++k)
        {
            const __m512d x = everyPlace (in + 2 * k);
            nextRe = _mm512_add_pd (nextRe, _mm512_mul_pd (half (t.power[f - 1 - k].re, h), x));
            nextIm = _mm512_add_pd (nextIm, _mm512_mul_pd (half (t.power[f - 1 - k].im, h), x));
        }

        storeState (s.re, h, _mm512_add_pd (nextRe, everyPlace (in + 2 * (f - 1))));
        storeState (s.im, h, nextIm);
    }

    const __m512d total = pairSums (sum, sum);
    const __m128d direct = _mm_mul_pd (_mm_set1_pd (t.direct), _mm_loadu_pd (in));
    _mm_storeu_pd (out, _mm_add_pd (direct, _mm512_castpd512_pd128 (total)));
}
#if ! defined(__clang__)
 #pragma GCC diagnostic pop
#endif

#else
bool available() noexcept
{
    return false;
}

void interpolate (const InterpolatorTables&, State&, const double*, double*) noexcept {}
void decimate (const DecimatorTables&, State&, const double*, double*) noexcept {}
#endif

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
