// The per-sample realisation: every module's own per-sample form, frame after frame. The reference
// the vector realisations are held to.
#include "ChainFrames.h"
#include "TarvikPtcSteps.h"

namespace osk
{
using namespace chainframes;

template <typename Value>
void TarvikPtc::processBlock (float* const* channels, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const bool lastSample = i == numSamples - 1;

        if (oversampled)
        {
            const Value first = interpolator.process (doubledFrameAt (channels, i, Value {}));
            const Value second = interpolator.process (Value {});
            writeFrame (channels, i, processFramesOversampled (first, second, lastSample));
        }
        else
        {
            writeFrame (channels, i, processFrameAtHostRate (frameAt (channels, i, Value {}), lastSample));
        }
    }
}

template <typename Value>
Value TarvikPtc::processFrameAtHostRate (Value frame, bool lastSample) noexcept
{
    if (midrangeActive)
        frame = sectionStep (midrangeFade, midrangeActive, frame, midrangeWet (frame), lastSample);

    if (programActive)
        frame = sectionStep (programFade, programActive, frame, programWet (frame), lastSample);

    if (saturationActive)
        frame = sectionStep (saturationFade, saturationActive, frame, saturate<Value, 2> (frame, up2x, down2x), lastSample);

    return frame;
}

// The EQ sections see both sub-samples; the saturation stage only the first, whose other half of
// the EQ rate is dropped without a decimation filter.
template <typename Value>
Value TarvikPtc::processFramesOversampled (Value first, Value second, bool lastSample) noexcept
{
    if (midrangeActive)
    {
        const Value firstWet = midrangeWet (first);
        const Value secondWet = midrangeWet (second);
        first = sectionStep (midrangeFade, midrangeActive, first, firstWet, lastSample);
        second = sectionStep (midrangeFade, midrangeActive, second, secondWet, lastSample);
    }

    if (programActive)
    {
        const Value firstWet = programWet (first);
        const Value secondWet = programWet (second);
        first = sectionStep (programFade, programActive, first, firstWet, lastSample);

        // The second sub-sample goes no further; its step only moves the fade on at the EQ rate.
        sectionStep (programFade, programActive, second, secondWet, lastSample);
    }

    if (saturationActive)
        first = sectionStep (saturationFade, saturationActive, first, saturate<Value, 4> (first, up4x, down4x), lastSample);

    return first;
}

template void TarvikPtc::processBlock<double> (float* const*, int) noexcept;
template void TarvikPtc::processBlock<Lanes> (float* const*, int) noexcept;
} // namespace osk
