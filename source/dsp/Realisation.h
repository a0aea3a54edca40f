// How the chain runs its filters: the plain per-sample forms (the reference, and the path on
// processors with none of the kernels), or vector kernels of four or eight lanes: AVX2 or AVX-512 on
// x86-64, NEON on aarch64. Chosen once, at construction.
#pragma once

namespace osk
{
enum class Realisation
{
    perSample,
    avx2,
    avx512,
    neon
};

// Every vector realisation there is, whichever this build and processor can run.
inline constexpr Realisation vectorRealisations[] { Realisation::avx2, Realisation::avx512, Realisation::neon };

// True where both the processor and the build can run it; the per-sample forms always can.
bool canRun (Realisation realisation) noexcept;

// The widest realisation this processor can run, worked out once per program run.
Realisation fastestRealisation() noexcept;

// As the benchmarks and the tests' messages name it.
constexpr const char* nameOf (Realisation realisation) noexcept
{
    switch (realisation)
    {
        case Realisation::perSample: return "per sample";
        case Realisation::avx2: return "AVX2";
        case Realisation::avx512: return "AVX-512";
        case Realisation::neon: return "NEON";
    }

    return "?";
}
} // namespace osk
