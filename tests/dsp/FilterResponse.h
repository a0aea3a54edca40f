// Frequency responses for the filter tests: the digital response of a running core, the point
// s = j K tan(w / 2) on which the bilinear transform maps a digital frequency, and a steady-state
// sine measurement through the per-sample processing.
#pragma once

#include "dsp/Polynomial.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <random>

namespace osk::test
{
using Complex = std::complex<long double>;

constexpr double pi = 3.14159265358979323846;

inline double decibels (double magnitude)
{
    return 20.0 * std::log10 (magnitude);
}

// Digital frequency in radians per sample.
inline long double omega (double frequency, double rate)
{
    return 2.0L * static_cast<long double> (pi) * static_cast<long double> (frequency) / static_cast<long double> (rate);
}

// H(e^jw) of the coefficients a core is running with.
template <typename Core>
Complex digitalResponse (const Core& core, double frequency)
{
    const long double w = omega (frequency, static_cast<double> (core.sampleRate));
    const Complex zInverse = std::polar (1.0L, -w);
    Complex numerator = 0.0L;
    Complex denominator = 0.0L;
    Complex power = 1.0L;

    for (int k = 0; k <= Core::order; ++k)
    {
        numerator += static_cast<long double> (Core::b (core.currentCoefficients, k)) * power;
        denominator += (k == 0 ? 1.0L : static_cast<long double> (Core::a (core.currentCoefficients, k))) * power;
        power *= zInverse;
    }

    return numerator / denominator;
}

// The analog frequency point that the bilinear transform (K = 2 x rate) maps onto `frequency`.
inline Complex bilinearImagePoint (double frequency, double rate)
{
    const long double k = 2.0L * static_cast<long double> (rate);
    return { 0.0L, k * std::tan (omega (frequency, rate) / 2.0L) };
}

// The digital frequency at which the bilinear transform puts an analog frequency.
inline double warpedFrequency (double analogFrequency, double rate)
{
    return rate / pi * std::atan (pi * analogFrequency / rate);
}

template <int Degree>
Complex evaluate (const Polynomial<Degree>& p, Complex s)
{
    Complex sum = 0.0L;

    for (int i = Degree; i >= 0; --i)
        sum = sum * s + static_cast<long double> (p[i]);

    return sum;
}

// Gain of a sine of `frequency` through processMonoSample once it has settled, measured over
// the whole number of cycles nearest to at least `minMeasureSamples`.
template <typename Module>
double measuredSineGain (Module& module, double frequency, int settleSamples, int minMeasureSamples)
{
    const double rate = static_cast<double> (module.sampleRate);
    const double cycles = std::ceil (minMeasureSamples * frequency / rate);
    const auto measureSamples = static_cast<int> (std::lround (cycles * rate / frequency));
    double inPhase = 0.0;
    double quadrature = 0.0;

    for (int n = 0; n < settleSamples + measureSamples; ++n)
    {
        const double phase = 2.0 * pi * frequency * n / rate;
        double sample = std::sin (phase);
        module.processMonoSample (&sample);

        if (n >= settleSamples)
        {
            inPhase += sample * std::sin (phase);
            quadrature += sample * std::cos (phase);
        }
    }

    return 2.0 * std::hypot (inPhase, quadrature) / measureSamples;
}
// The 1e-20 step rounds a tail onto a grid of about 1.5e-36, but poles close to z = 1 can hold a
// small constant or limit cycle (up to about 1e-29 here) that the step never rounds away. What
// matters is that it stays far below hearing and never reaches subnormal numbers.
constexpr double inaudibleTail = 1e-27; // -540 dB

// What is left of a loud stereo noise burst once the input falls silent.
struct Tail
{
    double largestAfterOneSecond = 0.0; // the largest magnitude between one and two seconds after the burst
    int subnormals = 0;                 // outputs that were subnormal numbers
};

template <typename Module>
Tail tailAfterBurst (Module& module, long samplesPerSecond)
{
    std::mt19937 random { 5 };
    std::uniform_real_distribution<double> noise { -1.0, 1.0 };

    for (int n = 0; n < 4000; ++n)
    {
        double left = noise (random), right = noise (random);
        module.processStereoSample (&left, &right);
    }

    Tail tail;

    for (long n = 0; n < 2 * samplesPerSecond; ++n)
    {
        double left = 0.0, right = 0.0;
        module.processStereoSample (&left, &right);
        tail.subnormals += (std::fpclassify (left) == FP_SUBNORMAL) + (std::fpclassify (right) == FP_SUBNORMAL);

        if (n >= samplesPerSecond)
            tail.largestAfterOneSecond = std::max ({ tail.largestAfterOneSecond, std::abs (left), std::abs (right) });
    }

    return tail;
}
} // namespace osk::test
