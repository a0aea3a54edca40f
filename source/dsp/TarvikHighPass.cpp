// The one-pole trapezoidal high-pass.
#include "TarvikHighPass.h"

#include <cmath>

namespace osk
{
TarvikHighPass::TarvikHighPass() noexcept
{
    // Qualified names bind to this class's own versions, as virtual calls in a constructor would
    // anyway.
    TarvikHighPass::clearState();
    TarvikHighPass::resetCoefficients();
}

void TarvikHighPass::clearState()
{
    state = {};
}

void TarvikHighPass::resetCoefficients()
{
    cutoff = 0.0f;
    g = 0.0;
    // With G at 0, not 1 / (0 + 1) = 1, a leftover integrator value cannot reach the output
    // either.
    G = 0.0;
}

void TarvikHighPass::setCutoff (float hz) noexcept
{
    constexpr double pi = 3.141592653589793;
    cutoff = hz;
    // Uses the rate held at the moment of the call, so set the sample rate first.
    g = std::tan (static_cast<double> (hz) * pi / static_cast<double> (sampleRate));
    G = 1.0 / (g + 1.0);
}

void TarvikHighPass::processStereoSample (double* left, double* right)
{
    inPlace (left, right, [this] (Lanes sample) {
        std::array<Lanes, 1> frame { sample };
        process (frame);
        return frame[0];
    });
}

void TarvikHighPass::processMonoSample (double* sample)
{
    std::array<double, 1> frame { *sample };
    process (frame);
    *sample = frame[0];
}
} // namespace osk
