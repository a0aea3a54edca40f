// The pair and four-lane values both x86 kernel files use (a left/right pair in an SSE register,
// two pairs in one AVX register), with their operations, as VectorKernelBody.h asks for them. In an
// anonymous namespace: each kernel file compiles its own copy for its own instruction set, and none
// of it is visible to the linker.
#pragma once

#include <immintrin.h>

#include <cstddef>

namespace osk::vector
{
namespace
{
using Pair = __m128d;

inline Pair loadPair (const double* p) noexcept { return _mm_loadu_pd (p); }
inline Pair loadAlignedPair (const double* p) noexcept { return _mm_load_pd (p); }
inline void storePair (double* p, Pair a) noexcept { _mm_storeu_pd (p, a); }
inline void storeAlignedPair (double* p, Pair a) noexcept { _mm_store_pd (p, a); }
inline Pair splatPair (double x) noexcept { return _mm_set1_pd (x); }
inline Pair addPairs (Pair a, Pair b) noexcept { return _mm_add_pd (a, b); }
inline Pair subtractPairs (Pair a, Pair b) noexcept { return _mm_sub_pd (a, b); }
inline Pair multiplyPairs (Pair a, Pair b) noexcept { return _mm_mul_pd (a, b); }

// Two float samples doubled in single precision, then widened; and a pair rounded back to floats.
inline Pair doubledFloatPair (float left, float right) noexcept
{
    return _mm_cvtps_pd (_mm_mul_ps (_mm_setr_ps (left, right, 0.0f, 0.0f), _mm_set1_ps (2.0f)));
}

inline void storeFloatPair (Pair a, float* left, float* right) noexcept
{
    const __m128 narrowed = _mm_cvtpd_ps (a);
    *left = _mm_cvtss_f32 (narrowed);

    if (right != nullptr)
        *right = _mm_cvtss_f32 (_mm_shuffle_ps (narrowed, narrowed, 1));
}

struct V4
{
    __m256d v;
};

inline V4 load4 (const double* p) noexcept { return { _mm256_load_pd (p) }; }
inline V4 loadFrame4 (const double* p) noexcept { return { _mm256_loadu_pd (p) }; }
inline void storeFrame (double* p, V4 a) noexcept { _mm256_storeu_pd (p, a.v); }
inline V4 splat4 (double x) noexcept { return { _mm256_set1_pd (x) }; }

inline V4 operator+ (V4 a, V4 b) noexcept { return { _mm256_add_pd (a.v, b.v) }; }
inline V4 operator- (V4 a, V4 b) noexcept { return { _mm256_sub_pd (a.v, b.v) }; }
inline V4 operator* (V4 a, V4 b) noexcept { return { _mm256_mul_pd (a.v, b.v) }; }
inline V4 operator/ (V4 a, V4 b) noexcept { return { _mm256_div_pd (a.v, b.v) }; }
inline V4 lanesMin (V4 a, V4 b) noexcept { return { _mm256_min_pd (a.v, b.v) }; }
inline V4 lanesMax (V4 a, V4 b) noexcept { return { _mm256_max_pd (a.v, b.v) }; }
inline V4 mulAdd (V4 a, V4 b, V4 c) noexcept { return { _mm256_fmadd_pd (a.v, b.v, c.v) }; }

// Scalar coefficients meet the value.
inline V4 operator+ (V4 a, double b) noexcept { return a + splat4 (b); }
inline V4 operator- (V4 a, double b) noexcept { return a - splat4 (b); }
inline V4 operator* (double a, V4 b) noexcept { return splat4 (a) * b; }

template <std::size_t J>
V4 broadcastPair (V4 a) noexcept
{
    return { _mm256_permute2f128_pd (a.v, a.v, J == 0 ? 0x00 : 0x11) };
}

template <std::size_t J>
__m128d pairOf (V4 a) noexcept
{
    if constexpr (J == 0)
        return _mm256_castpd256_pd128 (a.v);
    else
        return _mm256_extractf128_pd (a.v, 1);
}

inline V4 spread4 (__m128d p) noexcept { return { _mm256_insertf128_pd (_mm256_castpd128_pd256 (p), p, 1) }; }

inline __m128d total (V4 a) noexcept { return _mm_add_pd (_mm256_castpd256_pd128 (a.v), _mm256_extractf128_pd (a.v, 1)); }

inline V4 addToFirstPair (V4 frame, __m128d pair) noexcept
{
    const __m256d sum = _mm256_add_pd (frame.v, _mm256_insertf128_pd (_mm256_setzero_pd(), pair, 0));
    return { _mm256_blend_pd (frame.v, sum, 0x3) };
}
} // namespace
} // namespace osk::vector
