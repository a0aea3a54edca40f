// The emphasis shelf and its inverse.
#include "EmphasisFilter.h"

#include <cmath>

namespace osk
{
namespace
{
// b0 = 1 and the rest 0 give y = x, apart from the 1e-20 step.
constexpr EmphasisFilter::Coefficients passThrough { 1.0, 0.0, 0.0, 0.0, 0.0 };

// The float parameter holds each quotient to single precision before it becomes a double.
double widened (float quotient) noexcept
{
    return static_cast<double> (quotient);
}

// The cookbook shelf, unnormalised, in single precision.
struct ShelfTerms
{
    float b0, b1, b2, a0, a1, a2;
};

// a is the square root of the shelf's linear gain. The b terms sum to 4 a a (1 - cs) and the a
// terms to 4 (1 - cs), so the gain at DC is a squared; at Nyquist it is 1.
ShelfTerms lowShelfTerms (float a, float cs, float k) noexcept
{
    return { a * ((a + 1.0f) - (a - 1.0f) * cs + k),
             2.0f * a * ((a - 1.0f) - (a + 1.0f) * cs),
             a * ((a + 1.0f) - (a - 1.0f) * cs - k),
             (a + 1.0f) + (a - 1.0f) * cs + k,
             -2.0f * ((a - 1.0f) + (a + 1.0f) * cs),
             (a + 1.0f) + (a - 1.0f) * cs - k };
}

// The low shelf with cs negated and the signs of b1 and a1 flipped, which mirrors the response:
// gain 1 at DC, a squared at Nyquist.
ShelfTerms highShelfTerms (float a, float cs, float k) noexcept
{
    return { a * ((a + 1.0f) + (a - 1.0f) * cs + k),
             -2.0f * a * ((a - 1.0f) + (a + 1.0f) * cs),
             a * ((a + 1.0f) + (a - 1.0f) * cs - k),
             (a + 1.0f) - (a - 1.0f) * cs + k,
             2.0f * ((a - 1.0f) - (a + 1.0f) * cs),
             (a + 1.0f) - (a - 1.0f) * cs - k };
}
} // namespace

// The qualified calls name this class's own overrides, as virtual dispatch in a constructor would
// not reach a derived class. Both directions pass the signal through until updateCoefficients
// runs.
EmphasisFilter::EmphasisFilter() noexcept
{
    name = "Emphasis Filter";
    EmphasisFilter::clearState();
    EmphasisFilter::resetCoefficients();
}

void EmphasisFilter::clearState()
{
    emphasisHistory = {};
    deEmphasisHistory = {};
}

void EmphasisFilter::resetCoefficients()
{
    emphasisCoefficients = passThrough;
    deEmphasisCoefficients = passThrough;
}

void EmphasisFilter::updateCoefficients()
{
    // Dividing by 40 instead of 20 gives the square root of the gain: 12 dB makes a about 1.995,
    // and a squared about 3.98.
    const float a = std::pow (10.0f, gainDb / 40.0f);
    const float w0 = frequency * 6.2831855f / sampleRate;
    const float sn = std::sin (w0);
    const float cs = std::cos (w0);
    // q and sampleRate are divisors and must not be 0.
    const float k = std::sqrt (a) / q * sn;
    const auto s = highShelf ? highShelfTerms (a, cs, k) : lowShelfTerms (a, cs, k);

    emphasisCoefficients = { widened (s.b0 / s.a0), widened (s.b1 / s.a0), widened (s.b2 / s.a0),
                             widened (s.a1 / s.a0), widened (s.a2 / s.a0) };
    // The inverse swaps numerator and denominator and so divides by b0 instead of a0. In series
    // the two cancel up to single-precision rounding, provided the signal between them is
    // unchanged.
    deEmphasisCoefficients = { widened (s.a0 / s.b0), widened (s.a1 / s.b0), widened (s.a2 / s.b0),
                               widened (s.b1 / s.b0), widened (s.b2 / s.b0) };
}

// One-sample runs of the block operations.
void EmphasisFilter::processStereoSample (double* left, double* right)
{
    inPlace (left, right, [this] (Lanes frame) { return runOne (frame, emphasisHistory, emphasisCoefficients); });
}

void EmphasisFilter::processMonoSample (double* sample)
{
    *sample = runOne (*sample, emphasisHistory, emphasisCoefficients);
}

void EmphasisFilter::deEmphasisStereo (double* left, double* right) noexcept
{
    // De-emphasis keeps its own history because its input is a different signal from the one
    // emphasis sees.
    inPlace (left, right, [this] (Lanes frame) { return runOne (frame, deEmphasisHistory, deEmphasisCoefficients); });
}

void EmphasisFilter::deEmphasisMono (double* sample) noexcept
{
    *sample = runOne (*sample, deEmphasisHistory, deEmphasisCoefficients);
}
} // namespace osk
