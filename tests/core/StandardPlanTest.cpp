// The Standard plan sounds to the bit as the release before the High plan did: renders of a few
// settings under automation, hashed, against the hashes that release's processor gave. The x86
// vector realisations agree with each other to the bit, so one hash serves AVX2 and AVX-512. NEON
// has hashes of its own where the oversampling runs: the kernels' mode and block-form tables are
// worked out in long double, which is 80 bits wide on x86-64 and 128 on aarch64. The per-sample
// forms give the same bits on both.
#include "core/OSK_QX3AudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace osk
{
namespace
{
constexpr int blockSize = 480; // not a multiple of the vector runs' 128 frames

struct StandardCase
{
    const char* name;
    double rate;
    std::vector<std::pair<int, float>> values;
    std::uint64_t perSampleHash, x86VectorHash, neonHash;
};

// Every section on and busy; the EQ alone; the saturation stage driven hard.
const std::vector<std::pair<int, float>> busy { { meqOnIndex, 1.0f }, { meqLowPeakIndex, 0.8f }, { meqMidDipIndex, 0.5f }, { meqHighPeakIndex, 0.6f },
                                                { eqpOnIndex, 1.0f }, { eqpLowBoostIndex, 0.6f }, { eqpLowAttenIndex, 0.3f }, { eqpHighBoostIndex, 0.7f },
                                                { eqpHighBoostFreqIndex, 1.0f }, { eqpHighAttenIndex, 0.4f }, { saturationOnIndex, 1.0f },
                                                { inputVolIndex, 0.7f }, { saturationAutoLevelOnIndex, 1.0f } };
const std::vector<std::pair<int, float>> eqOnly { { meqOnIndex, 1.0f }, { meqHighPeakIndex, 1.0f }, { meqHighFreqIndex, 1.0f },
                                                  { eqpOnIndex, 1.0f }, { eqpHighBoostIndex, 1.0f }, { eqpHighBoostBandwidthIndex, 0.0f } };
const std::vector<std::pair<int, float>> driven { { saturationOnIndex, 1.0f }, { inputVolIndex, 1.0f }, { outputVolIndex, 0.3f } };

// 64-bit FNV-1a over the samples' bits.
std::uint64_t hashOf (const std::vector<float>& samples)
{
    std::uint64_t hash = 14695981039346656037ull;

    for (const float sample : samples)
    {
        std::uint32_t bits = 0;
        std::memcpy (&bits, &sample, sizeof bits);

        for (int byte = 0; byte < 4; ++byte)
        {
            hash ^= (bits >> (8 * byte)) & 0xffu;
            hash *= 1099511628211ull;
        }
    }

    return hash;
}

// Two seconds of a tone sweep over noise, both channels, in blocks; halfway the setting moves
// (a section off, an amount, the input level), so fades and glides are in the render too.
std::vector<float> render (const StandardCase& c, Realisation realisation)
{
    OSK_QX3AudioProcessor processor;
    processor.selectRealisation (realisation);

    for (const auto& [index, value] : c.values)
        processor.setParameter (index, value);

    processor.setPlayConfigDetails (2, 2, c.rate, blockSize);
    processor.prepareToPlay (c.rate, blockSize);

    const int length = static_cast<int> (2.0 * c.rate);
    std::vector<float> out;
    out.reserve (static_cast<std::size_t> (2 * length));
    std::uint32_t seed = 12345u;
    double phase = 0.0;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < length; start += blockSize)
    {
        if (start <= length / 2 && start + blockSize > length / 2)
        {
            processor.setParameter (meqOnIndex, 0.0f);
            processor.setParameter (eqpLowBoostIndex, 0.2f);
            processor.setParameter (inputVolIndex, 0.55f);
        }

        for (int i = 0; i < blockSize; ++i)
        {
            const double t = (start + i) / c.rate;
            phase += 2.0 * 3.141592653589793 * (40.0 * std::pow (500.0, t / 2.0)) / c.rate;
            seed = seed * 1664525u + 1013904223u;
            const float hiss = 0.05f * (static_cast<float> (seed >> 8) / static_cast<float> (1u << 24) - 0.5f);
            buffer.setSample (0, i, 0.4f * static_cast<float> (std::sin (phase)) + hiss);
            buffer.setSample (1, i, 0.3f * static_cast<float> (std::cos (1.5 * phase)) - hiss);
        }

        processor.processBlock (buffer, midi);

        for (int i = 0; i < blockSize; ++i)
            for (int channel = 0; channel < 2; ++channel)
                out.push_back (buffer.getSample (channel, i));
    }

    return out;
}

std::string hex (std::uint64_t value)
{
    char text[19];
    std::snprintf (text, sizeof text, "0x%016llx", static_cast<unsigned long long> (value));
    return text;
}

TEST (StandardPlan, RendersAsBeforeTheHighPlanToTheBit)
{
    const std::vector<StandardCase> cases {
        { "busy 44.1 kHz", 44100.0, busy, 0x977081844118c968ull, 0xc859b9ea676dac5eull, 0xadf829c87af13b63ull },
        { "busy 96 kHz", 96000.0, busy, 0x4fc41900ca7b1dbeull, 0x0d20ca1af44d9afeull, 0x1c93b5de6fa47578ull },
        { "EQ 48 kHz", 48000.0, eqOnly, 0x21d93c7ef5364756ull, 0x21d93c7ef5364756ull, 0x21d93c7ef5364756ull },
        { "EQ 192 kHz", 192000.0, eqOnly, 0xa3d61f100f504af4ull, 0xa3d61f100f504af4ull, 0xa3d61f100f504af4ull },
        { "driven 44.1 kHz", 44100.0, driven, 0xe2818a46446920f7ull, 0xcccb18648d1f5dabull, 0xdffc204157925d0cull },
        { "driven 88.2 kHz", 88200.0, driven, 0x1dbc047413dd8f0aull, 0xaa134ed3d599944full, 0xc2fdf592755e7f44ull },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (hex (hashOf (render (c, Realisation::perSample))), hex (c.perSampleHash)) << c.name << ", per sample";

        for (const auto realisation : vectorRealisations)
        {
            if (! canRun (realisation))
                continue;

            const auto expected = realisation == Realisation::neon ? c.neonHash : c.x86VectorHash;
            EXPECT_EQ (hex (hashOf (render (c, realisation))), hex (expected)) << c.name << ", " << nameOf (realisation);
        }
    }
}
} // namespace
} // namespace osk
