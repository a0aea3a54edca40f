// FFT, window and line powers for the measurements.
#include "cli/Spectrum.h"

#include <cmath>
#include <complex>
#include <cstddef>

namespace osk::cli
{
namespace
{
constexpr double pi = 3.14159265358979323846;

// The 7-term Blackman-Harris window's cosine weights.
constexpr double windowTerms[] = { 0.27105140069342, 0.43329793923448, 0.21812299954311, 0.06592544638803,
                                   0.01081174209837, 0.00077658482522, 0.00001388721735 };

double windowAt (std::size_t n, std::size_t length)
{
    double value = 0.0;
    double sign = 1.0;

    for (std::size_t term = 0; term < std::size (windowTerms); ++term, sign = -sign)
        value += sign * windowTerms[term] * std::cos (2.0 * pi * static_cast<double> (term * n) / static_cast<double> (length));

    return value;
}

// In place, iterative, decimation in time.
void fft (std::vector<std::complex<double>>& data)
{
    const auto n = data.size();

    for (std::size_t i = 1, j = 0; i < n; ++i)
    {
        auto bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;

        if (i < j)
            std::swap (data[i], data[j]);
    }

    for (std::size_t span = 2; span <= n; span <<= 1)
    {
        const auto half = span / 2;

        for (std::size_t k = 0; k < half; ++k)
        {
            const auto twiddle = std::polar (1.0, -2.0 * pi * static_cast<double> (k) / static_cast<double> (span));

            for (std::size_t start = 0; start < n; start += span)
            {
                const auto odd = data[start + k + half] * twiddle;
                data[start + k + half] = data[start + k] - odd;
                data[start + k] += odd;
            }
        }
    }
}
} // namespace

PowerSpectrum::PowerSpectrum (const std::vector<double>& samples)
    : length (static_cast<int> (samples.size()))
{
    std::vector<std::complex<double>> data (samples.size());
    double windowEnergy = 0.0;

    for (std::size_t n = 0; n < samples.size(); ++n)
    {
        const auto w = windowAt (n, samples.size());
        data[n] = samples[n] * w;
        windowEnergy += w * w;
    }

    fft (data);
    binPower.resize (samples.size() / 2 + 1);

    for (std::size_t k = 0; k < binPower.size(); ++k)
        binPower[k] = std::norm (data[k]);

    // A sine A sin(2 pi k n / N) puts (A/2)^2 N sum(w^2) into the lobe around k (Parseval).
    scale = 2.0 / (static_cast<double> (length) * windowEnergy);
}

double PowerSpectrum::linePower (int bin) const
{
    double sum = 0.0;
    const auto last = static_cast<int> (binPower.size()) - 1;

    for (int k = bin - lobeHalfWidth; k <= bin + lobeHalfWidth; ++k)
    {
        // A lobe reaching past DC or half the rate folds back onto the bins inside.
        const auto folded = k < 0 ? -k : (k > last ? 2 * last - k : k);
        sum += binPower[static_cast<std::size_t> (folded)];
    }

    return sum * scale;
}

int oddBinNear (double frequency, double sampleRate, int length)
{
    const auto exact = frequency * static_cast<double> (length) / sampleRate;
    const auto bin = static_cast<int> (std::floor (exact));
    return bin % 2 == 1 ? bin : bin + 1;
}
} // namespace osk::cli
