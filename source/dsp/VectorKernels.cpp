// Which kernels this processor and build can run.
#include "VectorKernels.h"

namespace osk
{
namespace
{
bool processorHas (Realisation realisation) noexcept
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    __builtin_cpu_init();

    switch (realisation)
    {
        case Realisation::perSample: return true;
        case Realisation::avx2: return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
        case Realisation::avx512:
            return OSK_WITH_AVX512 && __builtin_cpu_supports ("avx512f") && __builtin_cpu_supports ("avx512vl")
                   && __builtin_cpu_supports ("fma");
    }

    return false;
#else
    return realisation == Realisation::perSample;
#endif
}
} // namespace

bool canRun (Realisation realisation) noexcept
{
    static const bool avx2 = processorHas (Realisation::avx2);
    static const bool avx512 = processorHas (Realisation::avx512);
    return realisation == Realisation::perSample || (realisation == Realisation::avx2 && avx2)
           || (realisation == Realisation::avx512 && avx512);
}

Realisation fastestRealisation() noexcept
{
    if (canRun (Realisation::avx512))
        return Realisation::avx512;

    return canRun (Realisation::avx2) ? Realisation::avx2 : Realisation::perSample;
}

namespace vector
{
const Kernels* kernelsFor (Realisation realisation) noexcept
{
    if (! canRun (realisation))
        return nullptr;

    switch (realisation)
    {
        case Realisation::perSample: return nullptr;
#if OSK_WITH_X86_KERNELS
        case Realisation::avx2: return &avx2Kernels;
#else
        case Realisation::avx2: return nullptr;
#endif
#if OSK_WITH_AVX512
        case Realisation::avx512: return &avx512Kernels;
#else
        case Realisation::avx512: return nullptr;
#endif
    }

    return nullptr;
}
} // namespace vector
} // namespace osk
