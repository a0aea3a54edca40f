// The vector kernels in AVX2: a frame of four sub-sample pairs is two registers.
// Compiled with AVX2 enabled for this file alone; everything here but the exported table has
// internal linkage, so no AVX2 code can stand in for a function the rest of the program uses.
// The lanes first: the body is written in their terms.
#include "VectorKernelLanesAvx.h"

#include "VectorKernelBody.h"

#include <immintrin.h>

#include <cstddef>

namespace osk::vector
{
namespace
{
struct Avx2;

// Pairs 0 and 1 in `low`, pairs 2 and 3 in `high`.
struct V8
{
    using Isa = Avx2;
    __m256d low, high;
};

struct Avx2
{
    using V8 = vector::V8;

    // Eight-lane frames passed to a call would go through memory.
    static constexpr bool inlinesModeFrames = true;

    static V8 load8 (const double* p) noexcept { return { _mm256_load_pd (p), _mm256_load_pd (p + 4) }; }
    static V8 loadFrame8 (const double* p) noexcept { return { _mm256_loadu_pd (p), _mm256_loadu_pd (p + 4) }; }
    static V8 splat8 (double x) noexcept { return { _mm256_set1_pd (x), _mm256_set1_pd (x) }; }

    static V8 spread8 (__m128d p) noexcept
    {
        const V4 both = spread4 (p);
        return { both.v, both.v };
    }
};

inline void store (double* p, V8 a) noexcept
{
    _mm256_store_pd (p, a.low);
    _mm256_store_pd (p + 4, a.high);
}

inline V8 operator+ (V8 a, V8 b) noexcept { return { _mm256_add_pd (a.low, b.low), _mm256_add_pd (a.high, b.high) }; }
inline V8 operator- (V8 a, V8 b) noexcept { return { _mm256_sub_pd (a.low, b.low), _mm256_sub_pd (a.high, b.high) }; }
inline V8 operator* (V8 a, V8 b) noexcept { return { _mm256_mul_pd (a.low, b.low), _mm256_mul_pd (a.high, b.high) }; }
inline V8 operator/ (V8 a, V8 b) noexcept { return { _mm256_div_pd (a.low, b.low), _mm256_div_pd (a.high, b.high) }; }
inline V8 lanesMin (V8 a, V8 b) noexcept { return { _mm256_min_pd (a.low, b.low), _mm256_min_pd (a.high, b.high) }; }
inline V8 lanesMax (V8 a, V8 b) noexcept { return { _mm256_max_pd (a.low, b.low), _mm256_max_pd (a.high, b.high) }; }
inline V8 mulAdd (V8 a, V8 b, V8 c) noexcept { return { _mm256_fmadd_pd (a.low, b.low, c.low), _mm256_fmadd_pd (a.high, b.high, c.high) }; }
inline V8 mulSub (V8 a, V8 b, V8 c) noexcept { return { _mm256_fmsub_pd (a.low, b.low, c.low), _mm256_fmsub_pd (a.high, b.high, c.high) }; }

template <std::size_t J>
V8 broadcastPair (V8 a) noexcept
{
    const V4 pair = broadcastPair<J % 2> (V4 { J < 2 ? a.low : a.high });
    return { pair.v, pair.v };
}

template <std::size_t J>
__m128d pairOf (V8 a) noexcept
{
    return pairOf<J % 2> (V4 { J < 2 ? a.low : a.high });
}

inline V4 fold (V8 a) noexcept { return { _mm256_add_pd (a.low, a.high) }; }

// Pair k of each sum's total (pairs 0 and 1 plus pairs 2 and 3, then the two) as pair k of a frame.
inline __m256d totalsOfTwo (const V8& a, const V8& b) noexcept
{
    const __m256d foldA = fold (a).v, foldB = fold (b).v;
    return _mm256_add_pd (_mm256_permute2f128_pd (foldA, foldB, 0x20), _mm256_permute2f128_pd (foldA, foldB, 0x31));
}

inline V8 totals (const V8 (&s)[4]) noexcept { return { totalsOfTwo (s[0], s[1]), totalsOfTwo (s[2], s[3]) }; }
inline V4 totals (const V8 (&s)[2]) noexcept { return { totalsOfTwo (s[0], s[1]) }; }

inline V8 addToFirstPair (V8 frame, __m128d pair) noexcept { return { addToFirstPair (V4 { frame.low }, pair).v, frame.high }; }

inline void storeFrame (double* p, V8 a) noexcept
{
    _mm256_storeu_pd (p, a.low);
    _mm256_storeu_pd (p + 4, a.high);
}
} // namespace

const Kernels avx2Kernels = kernelsOf<Avx2>();
} // namespace osk::vector
