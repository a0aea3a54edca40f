// The vector kernels in NEON (aarch64's Advanced SIMD): a frame of four sub-sample pairs is four
// registers. Every aarch64 processor has it, so the file is built for the base architecture
// (armv8-a), and every 64-bit Raspberry Pi runs it. Everything here but the exported table has
// internal linkage, as in the x86 files.
// The lanes first: the body is written in their terms.
#include "VectorKernelLanesNeon.h"

#include "VectorKernelBody.h"

#include <arm_neon.h>

#include <cstddef>

namespace osk::vector
{
namespace
{
struct Neon;

// Pairs 0 to 3, each in a register.
struct V8
{
    using Isa = Neon;
    Pair p0, p1, p2, p3;
};

struct Neon
{
    using V8 = vector::V8;

    // Thirty-two registers hold eight-lane frames well; a call would pass them through memory.
    static constexpr bool inlinesModeFrames = true;

    static V8 load8 (const double* p) noexcept { return { vld1q_f64 (p), vld1q_f64 (p + 2), vld1q_f64 (p + 4), vld1q_f64 (p + 6) }; }
    static V8 loadFrame8 (const double* p) noexcept { return load8 (p); }
    static V8 splat8 (double x) noexcept { return spread8 (vdupq_n_f64 (x)); }
    static V8 spread8 (Pair p) noexcept { return { p, p, p, p }; }
};

// The same operation on each of the four pairs.
template <typename Operation>
[[gnu::always_inline]] inline V8 pairwise (V8 a, V8 b, Operation operation) noexcept
{
    return { operation (a.p0, b.p0), operation (a.p1, b.p1), operation (a.p2, b.p2), operation (a.p3, b.p3) };
}

inline void store (double* p, V8 a) noexcept
{
    vst1q_f64 (p, a.p0);
    vst1q_f64 (p + 2, a.p1);
    vst1q_f64 (p + 4, a.p2);
    vst1q_f64 (p + 6, a.p3);
}

inline void storeFrame (double* p, V8 a) noexcept { store (p, a); }

inline V8 operator+ (V8 a, V8 b) noexcept { return pairwise (a, b, [] (Pair x, Pair y) { return vaddq_f64 (x, y); }); }
inline V8 operator- (V8 a, V8 b) noexcept { return pairwise (a, b, [] (Pair x, Pair y) { return vsubq_f64 (x, y); }); }
inline V8 operator* (V8 a, V8 b) noexcept { return pairwise (a, b, [] (Pair x, Pair y) { return vmulq_f64 (x, y); }); }
inline V8 operator/ (V8 a, V8 b) noexcept { return pairwise (a, b, [] (Pair x, Pair y) { return vdivq_f64 (x, y); }); }
inline V8 lanesMin (V8 a, V8 b) noexcept { return pairwise (a, b, smallerOf); }
inline V8 lanesMax (V8 a, V8 b) noexcept { return pairwise (a, b, largerOf); }

inline V8 mulAdd (V8 a, V8 b, V8 c) noexcept
{
    return { fusedMultiplyAdd (a.p0, b.p0, c.p0), fusedMultiplyAdd (a.p1, b.p1, c.p1), fusedMultiplyAdd (a.p2, b.p2, c.p2),
             fusedMultiplyAdd (a.p3, b.p3, c.p3) };
}

inline V8 mulSub (V8 a, V8 b, V8 c) noexcept
{
    return { fusedMultiplySubtract (a.p0, b.p0, c.p0), fusedMultiplySubtract (a.p1, b.p1, c.p1),
             fusedMultiplySubtract (a.p2, b.p2, c.p2), fusedMultiplySubtract (a.p3, b.p3, c.p3) };
}

template <std::size_t J>
Pair pairOf (V8 a) noexcept
{
    if constexpr (J == 0)
        return a.p0;
    else if constexpr (J == 1)
        return a.p1;
    else if constexpr (J == 2)
        return a.p2;
    else
        return a.p3;
}

template <std::size_t J>
V8 broadcastPair (V8 a) noexcept
{
    return Neon::spread8 (pairOf<J> (a));
}

// Pairs 0 and 1 plus pairs 2 and 3, as the x86 files fold.
inline V4 fold (V8 a) noexcept { return { vaddq_f64 (a.p0, a.p2), vaddq_f64 (a.p1, a.p3) }; }

// Pair k of each sum's total (pairs 0 and 1 plus pairs 2 and 3, then the two) as pair k of a frame.
inline Pair totalOf (const V8& a) noexcept { return total (fold (a)); }

inline V8 totals (const V8 (&s)[4]) noexcept { return { totalOf (s[0]), totalOf (s[1]), totalOf (s[2]), totalOf (s[3]) }; }
inline V4 totals (const V8 (&s)[2]) noexcept { return { totalOf (s[0]), totalOf (s[1]) }; }

inline V8 addToFirstPair (V8 frame, Pair pair) noexcept { return { vaddq_f64 (frame.p0, pair), frame.p1, frame.p2, frame.p3 }; }
} // namespace

const Kernels neonKernels = kernelsOf<Neon>();
} // namespace osk::vector
