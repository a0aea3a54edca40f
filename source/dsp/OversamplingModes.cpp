// Poles and weights of the oversampling low-passes, from their direct-form tables.
#include "OversamplingModes.h"

#include "AntiDenormal.h"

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
        if (root.imag() > 1.0e-12L || std::abs (root.imag()) <= 1.0e-12L)
            poles.push_back (std::abs (root.imag()) <= 1.0e-12L ? Complex (root.real(), 0.0L) : root);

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
// p^k of a mode, in extended precision.
std::complex<long double> powerOf (double re, double im, std::size_t k)
{
    const std::complex<long double> p (static_cast<long double> (re), static_cast<long double> (im));
    std::complex<long double> power = 1.0L;

    for (std::size_t n = 0; n < k; ++n)
        power *= p;

    return power;
}

void set (Complex& row, std::size_t mode, std::complex<long double> value) noexcept
{
    row.re.value[mode] = static_cast<double> (value.real());
    row.im.value[mode] = static_cast<double> (value.imag());
}

#define OSK_ALWAYS_INLINE inline __attribute__ ((always_inline))

// The vector helpers are internal and always inlined, so their calling convention never applies.
#if defined(__GNUC__)
 #pragma GCC diagnostic ignored "-Wpsabi"
#endif

// A run of modes as one vector of Width doubles; the compiler maps it onto the vector unit the
// kernel is built for. The wide kernels take a channel's eight modes at once, the portable one
// two at a time.
template <std::size_t Width>
struct VectorOf
{
    typedef double Type __attribute__ ((vector_size (Width * sizeof (double))));
};

template <std::size_t Width>
using Vector = typename VectorOf<Width>::Type;

template <std::size_t Width>
OSK_ALWAYS_INLINE Vector<Width> loaded (const Row& row, std::size_t first) noexcept
{
    Vector<Width> v;
    __builtin_memcpy (&v, row.value.data() + first, sizeof v);
    return v;
}

template <std::size_t Width>
OSK_ALWAYS_INLINE void stored (Row& row, std::size_t first, const Vector<Width>& v) noexcept
{
    __builtin_memcpy (row.value.data() + first, &v, sizeof v);
}

// A fixed summation order per width, so mono and stereo (which run the same kernel) agree to the bit.
OSK_ALWAYS_INLINE double sumOf (const Vector<8>& v) noexcept
{
    return ((v[0] + v[4]) + (v[2] + v[6])) + ((v[1] + v[5]) + (v[3] + v[7]));
}

OSK_ALWAYS_INLINE double sumOf (const Vector<2>& v) noexcept
{
    return v[0] + v[1];
}

template <std::size_t Width>
struct Modes
{
    Vector<Width> re, im;
};

template <std::size_t Width>
OSK_ALWAYS_INLINE Modes<Width> loaded (const Complex& c, std::size_t first) noexcept
{
    return { loaded<Width> (c.re, first), loaded<Width> (c.im, first) };
}

// Re(c w) and Im(c w), mode by mode.
template <std::size_t Width>
OSK_ALWAYS_INLINE Vector<Width> realProduct (const Modes<Width>& c, const Modes<Width>& w) noexcept
{
    return c.re * w.re - c.im * w.im;
}

template <std::size_t Width>
OSK_ALWAYS_INLINE Vector<Width> imaginaryProduct (const Modes<Width>& c, const Modes<Width>& w) noexcept
{
    return c.re * w.im + c.im * w.re;
}

// The 1e-20 step, on every mode's state.
template <std::size_t Width>
OSK_ALWAYS_INLINE void storeState (State& s, std::size_t first, const Vector<Width>& re, const Vector<Width>& im) noexcept
{
    stored<Width> (s.re, first, (re - antiDenormalOffset) + antiDenormalOffset);
    stored<Width> (s.im, first, (im - antiDenormalOffset) + antiDenormalOffset);
}

// y(0) = b0 x + Re sum weight w; u = p w + x; y(k) = Re sum weight p^(k-1) u; the next frame starts
// from p^(factor-1) u.
template <std::size_t Width>
OSK_ALWAYS_INLINE void interpolateFrame (const InterpolatorTables& t, State& s, double input, double* out) noexcept
{
    std::array<Vector<Width>, maxFactor> sums {};

    for (std::size_t first = 0; first < width; first += Width)
    {
        const auto w = loaded<Width> (s, first);
        sums[0] += realProduct (loaded<Width> (t.weight[0], first), w);

        const auto pole = loaded<Width> (t.pole, first);
        const Modes<Width> u { realProduct (pole, w) + input, imaginaryProduct (pole, w) };

        for (std::size_t k = 1; k < t.factor; ++k)
            sums[k] += realProduct (loaded<Width> (t.weight[k], first), u);

        const auto lastStep = loaded<Width> (t.lastStep, first);
        storeState<Width> (s, first, realProduct (lastStep, u), imaginaryProduct (lastStep, u));
    }

    out[0] = t.direct * input + sumOf (sums[0]);

    for (std::size_t k = 1; k < t.factor; ++k)
        out[k] = sumOf (sums[k]);
}

// y(0) = b0 x(0) + Re sum weight w; the next frame starts from p^F w + p^(F-1) x(0) + ... + x(F-1).
template <std::size_t Width>
OSK_ALWAYS_INLINE double decimateFrame (const DecimatorTables& t, State& s, const double* in) noexcept
{
    Vector<Width> sum {};

    for (std::size_t first = 0; first < width; first += Width)
    {
        const auto w = loaded<Width> (s, first);
        sum += realProduct (loaded<Width> (t.weight, first), w);

        const auto step = loaded<Width> (t.power[t.factor], first);
        Vector<Width> nextRe = realProduct (step, w), nextIm = imaginaryProduct (step, w);

        for (std::size_t k = 0; k + 1 < t.factor; ++k)
        {
            const auto power = loaded<Width> (t.power[t.factor - 1 - k], first);
            nextRe += power.re * in[k];
            nextIm += power.im * in[k];
        }

        storeState<Width> (s, first, nextRe + in[t.factor - 1], nextIm);
    }

    return t.direct * in[0] + sumOf (sum);
}

void interpolatePortable (const InterpolatorTables& t, State& s, double input, double* out) noexcept
{
    interpolateFrame<2> (t, s, input, out);
}

double decimatePortable (const DecimatorTables& t, State& s, const double* in) noexcept
{
    return decimateFrame<2> (t, s, in);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
 #define OSK_VECTOR_DISPATCH 1

__attribute__ ((target ("avx512f"))) void interpolateAvx512 (const InterpolatorTables& t, State& s, double input, double* out) noexcept
{
    interpolateFrame<8> (t, s, input, out);
}

__attribute__ ((target ("avx512f"))) double decimateAvx512 (const DecimatorTables& t, State& s, const double* in) noexcept
{
    return decimateFrame<8> (t, s, in);
}

__attribute__ ((target ("avx2,fma"))) void interpolateAvx2 (const InterpolatorTables& t, State& s, double input, double* out) noexcept
{
    interpolateFrame<8> (t, s, input, out);
}

__attribute__ ((target ("avx2,fma"))) double decimateAvx2 (const DecimatorTables& t, State& s, const double* in) noexcept
{
    return decimateFrame<8> (t, s, in);
}
#endif
} // namespace

bool supported (Kernels choice) noexcept
{
#if OSK_VECTOR_DISPATCH
    __builtin_cpu_init();

    switch (choice)
    {
        case Kernels::avx512: return __builtin_cpu_supports ("avx512f");
        case Kernels::avx2: return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
        case Kernels::widest:
        case Kernels::portable: return true;
    }

    return false;
#else
    return choice == Kernels::widest || choice == Kernels::portable;
#endif
}

KernelPair kernels (Kernels choice) noexcept
{
#if OSK_VECTOR_DISPATCH
    if ((choice == Kernels::widest || choice == Kernels::avx512) && supported (Kernels::avx512))
        return { interpolateAvx512, decimateAvx512, "avx512" };

    if ((choice == Kernels::widest || choice == Kernels::avx2) && supported (Kernels::avx2))
        return { interpolateAvx2, decimateAvx2, "avx2" };
#endif
    return { interpolatePortable, decimatePortable, "portable" };
}

template <int Order>
InterpolatorTables interpolatorTables (const FilterModes<Order>& modes, std::size_t factor) noexcept
{
    InterpolatorTables t;
    t.direct = modes.direct;
    t.factor = factor;

    for (std::size_t m = 0; m < modes.count; ++m)
    {
        const auto re = modes.poleRe[m], im = modes.poleIm[m];
        const std::complex<long double> weight (static_cast<long double> (modes.weightRe[m]), static_cast<long double> (modes.weightIm[m]));
        set (t.pole, m, powerOf (re, im, 1));
        set (t.lastStep, m, powerOf (re, im, factor - 1));

        for (std::size_t k = 0; k < factor; ++k)
            set (t.weight[k], m, weight * powerOf (re, im, k == 0 ? 0 : k - 1));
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
        set (t.weight, m, { static_cast<long double> (modes.weightRe[m]), static_cast<long double> (modes.weightIm[m]) });

        for (std::size_t k = 0; k <= factor; ++k)
            set (t.power[k], m, powerOf (modes.poleRe[m], modes.poleIm[m], k));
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
