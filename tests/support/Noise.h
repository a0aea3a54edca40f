// Uniform white noise of a given peak from a seeded generator: the same samples on every run and
// every processor, in single or double precision.
#pragma once

#include <cstddef>
#include <random>
#include <vector>

namespace osk::test
{
template <typename Sample>
std::vector<Sample> noise (std::size_t length, Sample amplitude, unsigned seed)
{
    std::mt19937 random { seed };
    std::uniform_real_distribution<Sample> distribution { -amplitude, amplitude };
    std::vector<Sample> samples (length);

    for (auto& sample : samples)
        sample = distribution (random);

    return samples;
}
} // namespace osk::test
