// The pair and four-lane values of the NEON kernel file (a left/right pair in one register, two
// pairs in two), with their operations, as VectorKernelBody.h asks for them. Each does in every lane
// what the x86 file's does, min and max included (a < b ? a : b, as the x86 instructions and the
// per-sample clamps have it, not NEON's own NaN and signed-zero rules), so the kernels give the x86
// kernels' results to the bit. In an anonymous namespace, as the body.
#pragma once

#include <arm_neon.h>

#include <cstddef>

namespace osk::vector
{
namespace
{
using Pair = float64x2_t;

inline Pair loadPair (const double* p) noexcept { return vld1q_f64 (p); }
inline Pair loadAlignedPair (const double* p) noexcept { return vld1q_f64 (p); }
inline void storePair (double* p, Pair a) noexcept { vst1q_f64 (p, a); }
inline void storeAlignedPair (double* p, Pair a) noexcept { vst1q_f64 (p, a); }
inline Pair splatPair (double x) noexcept { return vdupq_n_f64 (x); }
inline Pair addPairs (Pair a, Pair b) noexcept { return vaddq_f64 (a, b); }
inline Pair subtractPairs (Pair a, Pair b) noexcept { return vsubq_f64 (a, b); }
inline Pair multiplyPairs (Pair a, Pair b) noexcept { return vmulq_f64 (a, b); }
inline Pair fusedMultiplyAdd (Pair a, Pair b, Pair c) noexcept { return vfmaq_f64 (c, a, b); }
inline Pair fusedMultiplySubtract (Pair a, Pair b, Pair c) noexcept { return vfmaq_f64 (vnegq_f64 (c), a, b); }
inline Pair smallerOf (Pair a, Pair b) noexcept { return vbslq_f64 (vcltq_f64 (a, b), a, b); }
inline Pair largerOf (Pair a, Pair b) noexcept { return vbslq_f64 (vcgtq_f64 (a, b), a, b); }

// Two float samples doubled in single precision, then widened; and a pair rounded back to floats.
inline Pair doubledFloatPair (float left, float right) noexcept
{
    const float32x2_t samples { left, right };
    return vcvt_f64_f32 (vmul_n_f32 (samples, 2.0f));
}

inline void storeFloatPair (Pair a, float* left, float* right) noexcept
{
    const float32x2_t narrowed = vcvt_f32_f64 (a);
    *left = vget_lane_f32 (narrowed, 0);

    if (right != nullptr)
        *right = vget_lane_f32 (narrowed, 1);
}

// Pair 0 in `low`, pair 1 in `high`.
struct V4
{
    Pair low, high;
};

inline V4 load4 (const double* p) noexcept { return { vld1q_f64 (p), vld1q_f64 (p + 2) }; }
inline V4 loadFrame4 (const double* p) noexcept { return load4 (p); }
inline void storeFrame (double* p, V4 a) noexcept
{
    vst1q_f64 (p, a.low);
    vst1q_f64 (p + 2, a.high);
}
inline V4 splat4 (double x) noexcept { return { vdupq_n_f64 (x), vdupq_n_f64 (x) }; }

inline V4 operator+ (V4 a, V4 b) noexcept { return { vaddq_f64 (a.low, b.low), vaddq_f64 (a.high, b.high) }; }
inline V4 operator- (V4 a, V4 b) noexcept { return { vsubq_f64 (a.low, b.low), vsubq_f64 (a.high, b.high) }; }
inline V4 operator* (V4 a, V4 b) noexcept { return { vmulq_f64 (a.low, b.low), vmulq_f64 (a.high, b.high) }; }
inline V4 operator/ (V4 a, V4 b) noexcept { return { vdivq_f64 (a.low, b.low), vdivq_f64 (a.high, b.high) }; }
inline V4 lanesMin (V4 a, V4 b) noexcept { return { smallerOf (a.low, b.low), smallerOf (a.high, b.high) }; }
inline V4 lanesMax (V4 a, V4 b) noexcept { return { largerOf (a.low, b.low), largerOf (a.high, b.high) }; }
inline V4 mulAdd (V4 a, V4 b, V4 c) noexcept { return { fusedMultiplyAdd (a.low, b.low, c.low), fusedMultiplyAdd (a.high, b.high, c.high) }; }

// Scalar coefficients meet the value.
inline V4 operator+ (V4 a, double b) noexcept { return a + splat4 (b); }
inline V4 operator- (V4 a, double b) noexcept { return a - splat4 (b); }
inline V4 operator* (double a, V4 b) noexcept { return splat4 (a) * b; }

template <std::size_t J>
V4 broadcastPair (V4 a) noexcept
{
    return J == 0 ? V4 { a.low, a.low } : V4 { a.high, a.high };
}

template <std::size_t J>
Pair pairOf (V4 a) noexcept
{
    return J == 0 ? a.low : a.high;
}

inline V4 spread4 (Pair p) noexcept { return { p, p }; }

inline Pair total (V4 a) noexcept { return vaddq_f64 (a.low, a.high); }

inline V4 addToFirstPair (V4 frame, Pair pair) noexcept { return { vaddq_f64 (frame.low, pair), frame.high }; }
} // namespace
} // namespace osk::vector
