// How the chain runs its filters: the plain per-sample forms (the reference, and the path on
// processors without AVX2), or vector kernels of four or eight lanes. Chosen once, at construction.
#pragma once

namespace osk
{
enum class Realisation
{
    perSample,
    avx2,
    avx512
};

// True where both the processor and the build can run it; the per-sample forms always can.
bool canRun (Realisation realisation) noexcept;

// The widest realisation this processor can run, worked out once per program run.
Realisation fastestRealisation() noexcept;
} // namespace osk
