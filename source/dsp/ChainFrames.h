// The chain's frames to and from the host's float buffers and the kernels' left/right pairs. A
// frame is a double in mono (channel 0 alone) and Lanes (both channels) in stereo.
#pragma once

#include "StereoLanes.h"

#include <type_traits>

namespace osk::chainframes
{
inline double frameAt (float* const* channels, int i, double) noexcept
{
    return static_cast<double> (channels[0][i]);
}

inline Lanes frameAt (float* const* channels, int i, Lanes) noexcept
{
    return Lanes::of (static_cast<double> (channels[0][i]), static_cast<double> (channels[1][i]));
}

// The interpolator's input is doubled in single precision, before the conversion.
inline double doubledFrameAt (float* const* channels, int i, double) noexcept
{
    return static_cast<double> (2.0f * channels[0][i]);
}

inline Lanes doubledFrameAt (float* const* channels, int i, Lanes) noexcept
{
    return Lanes::of (static_cast<double> (2.0f * channels[0][i]), static_cast<double> (2.0f * channels[1][i]));
}

inline void writeFrame (float* const* channels, int i, double frame) noexcept
{
    channels[0][i] = static_cast<float> (frame);
}

inline void writeFrame (float* const* channels, int i, Lanes frame) noexcept
{
    channels[0][i] = static_cast<float> (frame.left());
    channels[1][i] = static_cast<float> (frame.right());
}

// A run of frames from the float buffers, doubled or not, and back: the same conversions frame by
// frame, two stereo frames at a time where the lanes are SSE2.
template <typename Value>
void readRun (float* const* channels, int start, int numFrames, bool doubled, Value* frames) noexcept
{
    int i = 0;

#if OSK_SSE2_LANES
    if constexpr (std::is_same_v<Value, Lanes>)
    {
        const __m128 factor = _mm_set1_ps (doubled ? 2.0f : 1.0f);

        for (; i + 2 <= numFrames; i += 2)
        {
            const auto twoOf = [&] (const float* samples) { return _mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (samples + start + i))); };
            const __m128 pairs = _mm_mul_ps (_mm_unpacklo_ps (twoOf (channels[0]), twoOf (channels[1])), factor);
            frames[i] = Lanes { _mm_cvtps_pd (pairs) };
            frames[i + 1] = Lanes { _mm_cvtps_pd (_mm_movehl_ps (pairs, pairs)) };
        }
    }
#endif

    for (; i < numFrames; ++i)
        frames[i] = doubled ? doubledFrameAt (channels, start + i, Value {}) : frameAt (channels, start + i, Value {});
}

template <typename Value>
void writeRun (float* const* channels, int start, int numFrames, const Value* frames) noexcept
{
    int i = 0;

#if OSK_SSE2_LANES
    if constexpr (std::is_same_v<Value, Lanes>)
    {
        for (; i + 2 <= numFrames; i += 2)
        {
            const __m128 leftsThenRights = _mm_unpacklo_ps (_mm_cvtpd_ps (frames[i].v), _mm_cvtpd_ps (frames[i + 1].v));
            _mm_storel_pi (reinterpret_cast<__m64*> (channels[0] + start + i), leftsThenRights);
            _mm_storeh_pi (reinterpret_cast<__m64*> (channels[1] + start + i), leftsThenRights);
        }
    }
#endif

    for (; i < numFrames; ++i)
        writeFrame (channels, start + i, frames[i]);
}

// The kernels take both channels as left/right pairs, which stereo frames already are; mono runs
// channel 0 beside silence.
inline const double* asPairs (const Lanes* frames, double*, int) noexcept
{
    return reinterpret_cast<const double*> (frames);
}

inline const double* asPairs (const double* frames, double* pairs, int numFrames) noexcept
{
    for (int i = 0; i < numFrames; ++i)
    {
        pairs[2 * i] = frames[i];
        pairs[2 * i + 1] = 0.0;
    }

    return pairs;
}

inline Lanes fromPair (const double* pair, Lanes) noexcept { return Lanes::of (pair[0], pair[1]); }
inline double fromPair (const double* pair, double) noexcept { return pair[0]; }
} // namespace osk::chainframes
