// The chain's response worked out from its coefficients against the same chain's impulse response,
// in both plans and the rate plans, for settings of every section.
#include "support/PreparedChain.h"

#include "dsp/ChainResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace osk
{
namespace
{
using test::ChainValues;
using test::preparedChain;

constexpr double pi = 3.141592653589793;

std::vector<double> grid()
{
    std::vector<double> frequencies;
    for (double f = 20.0; f <= 20000.0; f *= std::pow (10.0, 1.0 / 40.0))
        frequencies.push_back (f);
    return frequencies;
}

// The impulse response's spectrum at each frequency: a small impulse after a moment of silence.
std::vector<std::complex<double>> measured (TarvikPtc& chain, double rate, const std::vector<double>& frequencies)
{
    constexpr float height = 0.001f;
    const auto length = std::max (1, static_cast<int> (1.4 * rate));
    std::vector<float> samples (static_cast<std::size_t> (length), 0.0f);
    samples.front() = height;

    for (int start = 0; start < length; start += 512)
        chain.processMonoBlock (samples.data() + start, std::min (512, length - start));

    std::vector<std::complex<double>> spectrum;

    for (const double f : frequencies)
    {
        const auto step = std::polar (1.0, -2.0 * pi * f / rate);
        std::complex<double> sum = 0.0, turn = 1.0;

        for (int n = 0; n < length; ++n)
        {
            sum += static_cast<double> (samples[static_cast<std::size_t> (n)]) * turn;
            turn *= step;

            if ((n & 1023) == 1023)
                turn /= std::abs (turn); // kept on the unit circle
        }

        spectrum.push_back (sum / static_cast<double> (height));
    }

    return spectrum;
}

double decibels (std::complex<double> h) { return 20.0 * std::log10 (std::abs (h)); }

TEST (ChainResponse, AgreesWithTheImpulseResponseWithinFiveHundredthsOfADecibel)
{
    // Index order of the chain's parameters: mid-range switch, low, peak, mid, dip, high, peak; the
    // program switch, low, boost, atten, high boost frequency, boost, bandwidth, atten frequency,
    // atten; the saturation switch.
    struct Case
    {
        const char* what;
        ChainValues values;
    };

    const Case cases[] {
        { "every section, moderate", { 1.0f, 0.25f, 0.6f, 0.4f, 0.5f, 0.75f, 0.3f, 1.0f, 0.3333333f, 0.4f, 0.2f, 0.5f, 0.6f, 0.3f, 0.5f, 0.2f, 1.0f } },
        { "low cut and high boost at 16 kHz", { 1.0f, 0.5f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f } },
        { "everything off", { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f } },
        { "mid-range at zero amounts, saturation", { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 1.0f } },
    };

    const auto frequencies = grid();

    for (const auto quality : { Quality::standard, Quality::high })
        for (const double rate : { 44100.0, 96000.0, 192000.0 })
            for (const auto& c : cases)
            {
                auto chain = preparedChain (static_cast<float> (rate), c.values, quality);
                const auto computed = chainResponseOf (*chain, frequencies);
                const auto impulse = measured (*chain, rate, frequencies);
                double largest = 0.0;

                for (std::size_t i = 0; i < frequencies.size(); ++i)
                    largest = std::max (largest, std::abs (decibels (computed.total[i]) - decibels (impulse[i])));

                EXPECT_LT (largest, 0.05) << c.what << ", " << rate << " Hz" << (quality == Quality::high ? ", High" : "");
            }
}

// The parts multiply to the whole, and a section that is off is 1.
TEST (ChainResponse, ThePartsMakeTheWhole)
{
    const ChainValues programOnly { 0.0f, 0.25f, 0.6f, 0.4f, 0.5f, 0.75f, 0.3f, 1.0f, 0.3333333f, 0.4f, 0.2f, 0.5f, 0.6f, 0.3f, 0.5f, 0.2f, 0.0f };
    const auto chain = preparedChain (48000.0f, programOnly);
    const std::vector<double> frequencies { 30.0, 1000.0, 12000.0 };
    const auto r = chainResponseOf (*chain, frequencies);

    for (std::size_t i = 0; i < frequencies.size(); ++i)
    {
        EXPECT_EQ (r.midrange[i], std::complex<double> (1.0));
        EXPECT_EQ (r.saturation[i], std::complex<double> (1.0));
        EXPECT_NEAR (std::abs (r.total[i] - r.midrange[i] * r.program[i] * r.saturation[i] * r.path[i]), 0.0, 1e-12);
    }
}
} // namespace
} // namespace osk
