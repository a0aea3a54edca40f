// Which kernels this processor and build can run.
#include "VectorKernels.h"

#include <initializer_list>

namespace osk
{
namespace
{
// Works out which instruction sets the processor and the build both offer, and picks kernels to
// match. Each answer is worked out once and kept by canRun. Choosing the fastest realisation and
// fetching a table both go through it, so neither yields vector kernels this machine lacks.
bool processorHas (Realisation realisation) noexcept
{
    if (realisation == Realisation::perSample)
        return true;

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    // Needed before the feature queries in case this runs from a static initialiser, ahead of the
    // runtime's own setup.
    __builtin_cpu_init();

    switch (realisation)
    {
        case Realisation::avx2: return OSK_WITH_X86_KERNELS && __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
        case Realisation::avx512:
            return OSK_WITH_AVX512 && __builtin_cpu_supports ("avx512f") && __builtin_cpu_supports ("avx512vl")
                   && __builtin_cpu_supports ("fma");
        case Realisation::perSample:
        case Realisation::neon: break;
    }

    return false;
#else
    // Every aarch64 processor has NEON (Advanced SIMD) with double lanes and fused multiply-adds.
    return OSK_WITH_NEON_KERNELS && realisation == Realisation::neon;
#endif
}
} // namespace

bool canRun (Realisation realisation) noexcept
{
    // The first call queries all three, thread-safely, and later calls read the stored answers.
    static const bool avx2 = processorHas (Realisation::avx2);
    static const bool avx512 = processorHas (Realisation::avx512);
    static const bool neon = processorHas (Realisation::neon);

    switch (realisation)
    {
        case Realisation::perSample: return true;
        case Realisation::avx2: return avx2;
        case Realisation::avx512: return avx512;
        case Realisation::neon: return neon;
    }

    return false;
}

Realisation fastestRealisation() noexcept
{
    // Order is preference: a processor with both x86 sets passes both tests, so avx512 must come
    // first to be picked.
    for (const auto realisation : { Realisation::avx512, Realisation::avx2, Realisation::neon })
        if (canRun (realisation))
            return realisation;

    return Realisation::perSample;
}

namespace vector
{
const Kernels* kernelsFor (Realisation realisation) noexcept
{
    if (! canRun (realisation))
        return nullptr;

    // perSample passes the check above yet has no table, so null alone does not mean a realisation
    // cannot run.
    switch (realisation)
    {
        case Realisation::perSample: return nullptr;
#if OSK_WITH_X86_KERNELS
        case Realisation::avx2: return &avx2Kernels;
#endif
#if OSK_WITH_AVX512
        case Realisation::avx512: return &avx512Kernels;
#endif
#if OSK_WITH_NEON_KERNELS
        case Realisation::neon: return &neonKernels;
#endif
        default: return nullptr;
    }
}
} // namespace vector
} // namespace osk
