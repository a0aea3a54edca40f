// Both channels share every coefficient, so the stereo path runs the channel pair together: one
// two-lane value per sample frame. Each lane does exactly the double arithmetic of the mono path,
// so mono and the left channel of stereo agree to the bit.
#pragma once

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
 #define OSK_SSE2_LANES 1
#endif

namespace osk
{
// A channel pair of one history entry: channel 0 (also mono) and channel 1, side by side.
struct alignas (16) ChannelPair
{
    double left = 0.0;
    double right = 0.0;

    friend bool operator== (const ChannelPair& a, const ChannelPair& b) noexcept { return a.left == b.left && a.right == b.right; }
};

#if OSK_SSE2_LANES
struct Lanes
{
    __m128d v;

    static Lanes of (double left, double right) noexcept { return { _mm_set_pd (right, left) }; }
    static Lanes both (double value) noexcept { return { _mm_set1_pd (value) }; }
    double left() const noexcept { return _mm_cvtsd_f64 (v); }
    double right() const noexcept { return _mm_cvtsd_f64 (_mm_unpackhi_pd (v, v)); }
};

inline Lanes operator+ (Lanes a, Lanes b) noexcept { return { _mm_add_pd (a.v, b.v) }; }
inline Lanes operator- (Lanes a, Lanes b) noexcept { return { _mm_sub_pd (a.v, b.v) }; }
inline Lanes operator* (Lanes a, Lanes b) noexcept { return { _mm_mul_pd (a.v, b.v) }; }
inline Lanes operator/ (Lanes a, Lanes b) noexcept { return { _mm_div_pd (a.v, b.v) }; }
inline Lanes lanesMin (Lanes a, Lanes b) noexcept { return { _mm_min_pd (a.v, b.v) }; }
inline Lanes lanesMax (Lanes a, Lanes b) noexcept { return { _mm_max_pd (a.v, b.v) }; }

inline Lanes load (const ChannelPair& pair) noexcept { return { _mm_load_pd (&pair.left) }; }
inline void store (ChannelPair& pair, Lanes value) noexcept { _mm_store_pd (&pair.left, value.v); }
#else
struct Lanes
{
    double l, r;

    static Lanes of (double left, double right) noexcept { return { left, right }; }
    static Lanes both (double value) noexcept { return { value, value }; }
    double left() const noexcept { return l; }
    double right() const noexcept { return r; }
};

inline Lanes operator+ (Lanes a, Lanes b) noexcept { return { a.l + b.l, a.r + b.r }; }
inline Lanes operator- (Lanes a, Lanes b) noexcept { return { a.l - b.l, a.r - b.r }; }
inline Lanes operator* (Lanes a, Lanes b) noexcept { return { a.l * b.l, a.r * b.r }; }
inline Lanes operator/ (Lanes a, Lanes b) noexcept { return { a.l / b.l, a.r / b.r }; }
inline Lanes lanesMin (Lanes a, Lanes b) noexcept { return { a.l < b.l ? a.l : b.l, a.r < b.r ? a.r : b.r }; }
inline Lanes lanesMax (Lanes a, Lanes b) noexcept { return { a.l > b.l ? a.l : b.l, a.r > b.r ? a.r : b.r }; }

inline Lanes load (const ChannelPair& pair) noexcept { return { pair.left, pair.right }; }
inline void store (ChannelPair& pair, Lanes value) noexcept { pair.left = value.l; pair.right = value.r; }
#endif

// Scalar coefficients meet a channel pair.
inline Lanes operator* (double a, Lanes b) noexcept { return Lanes::both (a) * b; }
inline Lanes operator* (Lanes a, double b) noexcept { return a * Lanes::both (b); }
inline Lanes operator+ (Lanes a, double b) noexcept { return a + Lanes::both (b); }
inline Lanes operator- (Lanes a, double b) noexcept { return a - Lanes::both (b); }
inline Lanes operator- (double a, Lanes b) noexcept { return Lanes::both (a) - b; }

// A coefficient in every lane of a value.
inline double inEveryLane (double value, double) noexcept { return value; }
inline Lanes inEveryLane (double value, Lanes) noexcept { return Lanes::both (value); }

// The mono path uses channel 0 of every history entry.
inline double load (const ChannelPair& pair, double) noexcept { return pair.left; }
inline Lanes load (const ChannelPair& pair, Lanes) noexcept { return load (pair); }
inline void store (ChannelPair& pair, double value) noexcept { pair.left = value; }

// The per-sample stereo operations of the module interface: a left/right pair of doubles in place,
// run as one two-lane value.
template <typename Operation>
void inPlace (double* left, double* right, Operation&& operation) noexcept
{
    const Lanes output = operation (Lanes::of (*left, *right));
    *left = output.left();
    *right = output.right();
}

template <typename Value>
Value loadAs (const ChannelPair& pair) noexcept
{
    return load (pair, Value {});
}

// min/max in the form the mono path uses, for clamps on finite values.
inline double lanesMin (double a, double b) noexcept { return a < b ? a : b; }
inline double lanesMax (double a, double b) noexcept { return a > b ? a : b; }
} // namespace osk
