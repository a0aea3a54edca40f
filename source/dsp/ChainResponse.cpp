// The chain's response from its coefficients, plan by plan.
#include "ChainResponse.h"

#include "OversamplingFilter.h"
#include "ValveCurve.h"

#include <array>
#include <cmath>
#include <type_traits>

namespace osk
{
namespace response
{
namespace
{
constexpr double pi = 3.141592653589793;
} // namespace

// The curve is nonlinear, so the response uses its tangent at zero, which holds for small signals.
// The third harmonic raises the slope because its weight is subtracted and T3'(0) is negative: a
// weight of 0.1 gives a factor of 1.3.
double valveSlopeAtZero() noexcept
{
    // d/dx of makeUp (t - w2 T2(t) - w3 T3(t) - w2) with t = tanh-like(drive x), t'(0) = 1: T2'(0) = 0, T3'(0) = -3.
    return valve::makeUp * valve::drive * (1.0 + 3.0 * valve::thirdHarmonicWeight);
}

// z^-1 on the unit circle, so its magnitude is 1 and only the phase turns: a quarter of the rate
// gives -j, half the rate gives -1. The rate must be the one the filter runs at, and not zero.
std::complex<double> delayAt (double frequency, double rate) noexcept
{
    return std::polar (1.0, -2.0 * pi * frequency / rate);
}

// Evaluates both polynomials in d in one pass. The array a starts at a1, with a0 taken as 1, so
// callers must pass normalised coefficients: b = {1}, a = {-0.5} at d = 1 gives 1 / 0.5 = 2.
std::complex<double> ratio (const double* b, int numB, const double* a, int numA, std::complex<double> d) noexcept
{
    std::complex<double> numerator = 0.0, denominator = 1.0, power = 1.0;

    for (int k = 0; k < std::max (numB, numA + 1); ++k, power *= d)
    {
        if (k < numB)
            numerator += b[k] * power;

        if (k >= 1 && k <= numA)
            denominator += a[k - 1] * power;
    }

    return numerator / denominator;
}

// Each stage (c + z^-2) / (1 + c z^-2) at the doubled rate; the output 0.5 (A + z^-1 B); the input
// doubled, zero-stuffed.
std::complex<double> halfBandAt (double frequency, double hostRate) noexcept
{
    // At 0 Hz each stage is 1 and the result is 1. At half the host rate d is -j and d2 is -1, so
    // each stage is -1 and the two branches meet at right angles, leaving a magnitude of about
    // 0.707.
    const auto d = delayAt (frequency, 2.0 * hostRate);
    const auto d2 = d * d;
    std::complex<double> a = 1.0, b = 1.0;

    for (std::size_t s = 0; s < HalfBandInterpolator::stagesPerBranch; ++s)
    {
        const double ca = HalfBandInterpolator::branchACoefficients[s], cb = HalfBandInterpolator::branchBCoefficients[s];
        a *= (ca + d2) / (1.0 + ca * d2);
        b *= (cb + d2) / (1.0 + cb * d2);
    }

    return 0.5 * (a + d * b);
}
} // namespace response

namespace
{
using namespace response;

template <int Order>
std::complex<double> coreAt (const AnalogPrototypeCore<Order>& core, std::complex<double> d) noexcept
{
    // The targets are read, not the gliding values, so the result is the settled response even in
    // the middle of a glide. The a's come first: for order 2 the layout is a1, a2, b0, b1, b2, and
    // b0 sits at offset Order.
    const auto& c = core.targetCoefficients;
    return ratio (c.data() + Order, Order + 1, c.data(), Order, d);
}

// A band at amount 0 settles on its plain gain (its undamped pole pair cancelled).
std::complex<double> bandAt (const PultecMeq5Band& band, std::complex<double> d) noexcept
{
    // Here the quotient would come close to 0 / 0 near the resonance, so b0 is returned in its
    // place.
    if (band.amountControl <= PultecMeq5Band::plainGainAmount)
        return AnalogPrototypeCore<2>::b (band.targetCoefficients, 0);

    return coreAt (band, d);
}

template <int Order>
std::complex<double> lowPassAt (const OversamplingFilter<Order>& filter, std::complex<double> d) noexcept
{
    std::array<double, static_cast<std::size_t> (Order + 1)> b {};

    // The numerator is symmetric and read from its first half alone: for order 4 the indices run
    // 0, 1, 2, 1, 0.
    for (int k = 0; k <= Order; ++k)
        b[static_cast<std::size_t> (k)] = filter.numerator[static_cast<std::size_t> (std::min (k, Order - k))];

    // The denominator's leading entry is skipped because ratio supplies it as 1.
    return ratio (b.data(), Order + 1, filter.denominator.data() + 1, Order, d);
}

std::complex<double> shelfAt (const EmphasisFilter::Coefficients& c, std::complex<double> d) noexcept
{
    // Three b's come first, then a1 and a2.
    return ratio (c.data(), 3, c.data() + 3, 2, d);
}

// The trapezoidal one-pole high-pass (low-pass v = G (g x + s), output x - v, next state
// g (x - v) + v) in transfer form: (1 - z^-1) / (1 + g - (1 - g) z^-1).
std::complex<double> highPassAt (const TarvikHighPass& highPass, std::complex<double> d) noexcept
{
    // Gives 0 at 0 Hz, where d = 1, and 1 at half the rate, where d = -1 makes it 2 / 2, whatever
    // g is.
    return (1.0 - d) / ((1.0 + highPass.g) - (1.0 - highPass.g) * d);
}

template <std::size_t Factor>
std::complex<double> oversamplingLowPassAt (double frequency, double rate) noexcept
{
    using Filter = std::conditional_t<Factor == 4, OversamplingFilter4x, OversamplingFilter2x>;
    // Built once per factor on first use and shared by later calls; the rate enters only through
    // the delay.
    static const Filter filter;
    return lowPassAt (filter, delayAt (frequency, rate));
}

// The interpolator's low-pass, then the decimator's: the same filter twice.
template <std::size_t Factor>
std::complex<double> oversamplingPairAt (double frequency, double rate) noexcept
{
    const auto h = oversamplingLowPassAt<Factor> (frequency, rate);
    return h * h;
}
} // namespace

// Reads the chain without running a sample through it, so the coefficients must already be set for
// the wanted values. Each vector gets one entry per frequency, in the order given.
ChainResponse chainResponseOf (const TarvikPtc& chain, const std::vector<double>& frequencies)
{
    ChainResponse r;
    const bool high = chain.quality() == Quality::high;
    const auto hostRate = static_cast<double> (chain.sampleRate);
    // Each section's rate is taken from its own filter, since the same frequency gives a different
    // delay at each rate.
    const auto eqRate = static_cast<double> (chain.state().meqLow.sampleRate);
    const auto programRate = static_cast<double> (chain.state().eqp.sampleRate);
    const auto saturationRate = static_cast<double> (chain.state().highPass.sampleRate);
    const double slope = valveSlopeAtZero();

    for (const double f : frequencies)
    {
        const auto eqDelay = delayAt (f, eqRate);
        const auto programDelay = delayAt (f, programRate);
        const auto saturationDelay = delayAt (f, saturationRate);

        // A section that is off stays at 1, without its input factor, and so drops out of the
        // product.
        std::complex<double> midrange = 1.0, program = 1.0, saturation = 1.0, path = 1.0;

        if (chain.state().midrangeActive)
            midrange = TarvikPtc::midrangeInputFactor * bandAt (chain.state().meqLow, eqDelay) * bandAt (chain.state().meqMid, eqDelay) * bandAt (chain.state().meqHigh, eqDelay);

        if (chain.state().programActive)
            program = TarvikPtc::programInputFactor * coreAt (chain.state().eqp, programDelay);

        if (chain.state().saturationActive)
        {
            saturation = slope * highPassAt (chain.state().highPass, saturationDelay);

            for (const auto* shelf : { &chain.state().lowEmphasis, &chain.state().highEmphasis })
                saturation *= shelfAt (shelf->emphasisCoefficients, saturationDelay) * shelfAt (shelf->deEmphasisCoefficients, saturationDelay);

            // Outside the High plan the resampling filters belong to the saturation and vanish
            // with it when it is off. In the High plan they are counted in path below, whether the
            // saturation is on or not.
            if (! high)
                saturation *= chain.state().oversampled ? oversamplingPairAt<4> (f, saturationRate) : oversamplingPairAt<2> (f, saturationRate);
        }

        if (chain.state().oversampled)
            path *= halfBandAt (f, hostRate);

        if (high)
        {
            // The zone runs at a multiple of the equaliser rate: 96000 with a factor of 4 gives
            // 384000.
            const double zoneRate = eqRate * static_cast<double> (chain.state().zoneFactor);
            path *= chain.state().zoneFactor == 4 ? oversamplingPairAt<4> (f, zoneRate) : oversamplingPairAt<2> (f, zoneRate);

            // Taken once, not squared, as the half-band above already stands for the way up.
            if (chain.state().oversampled)
                path *= oversamplingLowPassAt<2> (f, eqRate);
        }

        r.midrange.push_back (midrange);
        r.program.push_back (program);
        r.saturation.push_back (saturation);
        r.path.push_back (path);
        // The total includes path, which the separate section curves leave out; the processor's
        // level gains are not in it.
        r.total.push_back (midrange * program * saturation * path);
    }

    return r;
}
} // namespace osk
