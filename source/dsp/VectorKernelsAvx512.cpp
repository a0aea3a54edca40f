// The vector kernels in AVX-512: a frame of four sub-sample pairs is one register.
// Compiled with AVX-512 enabled for this file alone; everything here but the exported table has
// internal linkage, so no AVX-512 code can stand in for a function the rest of the program uses.
// The lanes first: the body is written in their terms.
#include "VectorKernelLanesAvx.h"

#include "VectorKernelBody.h"

#include <immintrin.h>

#include <cstddef>

namespace osk::vector
{
namespace
{
struct Avx512;

struct V8
{
    using Isa = Avx512;
    __m512d v;
};

// Some AVX-512 shuffles and extractions take a pass-through register that GCC 12's headers leave
// undefined on purpose (_mm512_undefined_pd); GCC then reports it as used uninitialized wherever
// such an intrinsic is inlined. The warning is off for the operations below that use them, nowhere else.
#if defined(__GNUC__) && ! defined(__clang__)
 #pragma GCC diagnostic push
 #pragma GCC diagnostic ignored "-Wuninitialized"
 #pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

struct Avx512
{
    using V8 = vector::V8;

    // The skewed loop needs the registers more than the calls cost.
    static constexpr bool inlinesModeFrames = false;

    static V8 load8 (const double* p) noexcept { return { _mm512_load_pd (p) }; }
    static V8 loadFrame8 (const double* p) noexcept { return { _mm512_loadu_pd (p) }; }
    static V8 splat8 (double x) noexcept { return { _mm512_set1_pd (x) }; }

    static V8 spread8 (__m128d p) noexcept
    {
        const __m512d v = _mm512_castpd128_pd512 (p);
        return { _mm512_shuffle_f64x2 (v, v, 0) };
    }
};

inline void store (double* p, V8 a) noexcept { _mm512_store_pd (p, a.v); }

inline V8 operator+ (V8 a, V8 b) noexcept { return { _mm512_add_pd (a.v, b.v) }; }
inline V8 operator- (V8 a, V8 b) noexcept { return { _mm512_sub_pd (a.v, b.v) }; }
inline V8 operator* (V8 a, V8 b) noexcept { return { _mm512_mul_pd (a.v, b.v) }; }
inline V8 operator/ (V8 a, V8 b) noexcept { return { _mm512_div_pd (a.v, b.v) }; }
inline V8 lanesMin (V8 a, V8 b) noexcept { return { _mm512_min_pd (a.v, b.v) }; }
inline V8 lanesMax (V8 a, V8 b) noexcept { return { _mm512_max_pd (a.v, b.v) }; }

inline V8 mulAdd (V8 a, V8 b, V8 c) noexcept { return { _mm512_fmadd_pd (a.v, b.v, c.v) }; }
inline V8 mulSub (V8 a, V8 b, V8 c) noexcept { return { _mm512_fmsub_pd (a.v, b.v, c.v) }; }

template <std::size_t J>
V8 broadcastPair (V8 a) noexcept
{
    return { _mm512_shuffle_f64x2 (a.v, a.v, static_cast<int> (J * 0x55)) };
}

template <std::size_t J>
__m128d pairOf (V8 a) noexcept
{
    return pairOf<J % 2> (V4 { _mm512_extractf64x4_pd (a.v, J / 2) });
}

inline V4 fold (V8 a) noexcept { return { _mm256_add_pd (_mm512_castpd512_pd256 (a.v), _mm512_extractf64x4_pd (a.v, 1)) }; }

// Pair k of each sum's total (pairs 0 and 1 plus pairs 2 and 3, then the two) as pair k of a frame:
// fold and total in one network.
inline V8 totals (const V8 (&s)[4]) noexcept
{
    const __m512d t01 = _mm512_add_pd (_mm512_shuffle_f64x2 (s[0].v, s[1].v, 0x44), _mm512_shuffle_f64x2 (s[0].v, s[1].v, 0xEE));
    const __m512d t23 = _mm512_add_pd (_mm512_shuffle_f64x2 (s[2].v, s[3].v, 0x44), _mm512_shuffle_f64x2 (s[2].v, s[3].v, 0xEE));
    return { _mm512_add_pd (_mm512_shuffle_f64x2 (t01, t23, 0x88), _mm512_shuffle_f64x2 (t01, t23, 0xDD)) };
}

inline V4 totals (const V8 (&s)[2]) noexcept
{
    const __m512d t01 = _mm512_add_pd (_mm512_shuffle_f64x2 (s[0].v, s[1].v, 0x44), _mm512_shuffle_f64x2 (s[0].v, s[1].v, 0xEE));
    return { _mm512_castpd512_pd256 (_mm512_add_pd (_mm512_shuffle_f64x2 (t01, t01, 0x88), _mm512_shuffle_f64x2 (t01, t01, 0xDD))) };
}

inline V8 addToFirstPair (V8 frame, __m128d pair) noexcept
{
    return { _mm512_mask_add_pd (frame.v, 0x3, frame.v, _mm512_castpd128_pd512 (pair)) };
}

inline void storeFrame (double* p, V8 a) noexcept { _mm512_storeu_pd (p, a.v); }

#if defined(__GNUC__) && ! defined(__clang__)
 #pragma GCC diagnostic pop
#endif
} // namespace

const Kernels avx512Kernels = kernelsOf<Avx512>();
} // namespace osk::vector
