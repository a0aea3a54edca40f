// Block forms by superposition: each input or history value set to 1 alone, the per-sample
// recursion run over one frame in long double, and what it gives at each sub-sample kept.
#include "BlockForms.h"

#include <array>

namespace osk::blockform
{
namespace
{
using Wide = long double;

// Channel 0 and channel 1 get the same number, since both run the same filter. Rounding from long
// double to double happens here, once per finished coefficient, so the recursion itself adds no
// double rounding.
void setLanes (Row& row, std::size_t subSample, Wide value) noexcept
{
    row.value[2 * subSample] = row.value[2 * subSample + 1] = static_cast<double> (value);
}

// One frame of the biquad from inputs x and history (x[-1], x[-2], y[-1], y[-2]).
std::array<Wide, maxFactor> biquadFrame (const double* coefficients, const std::array<Wide, maxFactor>& x, std::size_t factor,
                                         Wide x1, Wide x2, Wide y1, Wide y2) noexcept
{
    Wide c[5];

    for (std::size_t i = 0; i < 5; ++i)
        c[i] = static_cast<Wide> (coefficients[i]);

    // Entries from factor up stay 0. Nothing here checks factor, so it must not exceed maxFactor.
    std::array<Wide, maxFactor> y {};

    for (std::size_t k = 0; k < factor; ++k)
    {
        // The 1e-20 step is left out: it is a rounding, not a linear operation, and would break
        // superposition. With x = 1, 0 and zero history, y[0] = b0 and y[1] = b1 - a1 b0.
        y[k] = c[0] * x[k] + c[1] * x1 + c[2] * x2 - c[3] * y1 - c[4] * y2;
        // Older values move first; the reverse order would copy x[k] into both places.
        x2 = x1;
        x1 = x[k];
        y2 = y1;
        y1 = y[k];
    }

    return y;
}

struct OnePoleFrame
{
    std::array<Wide, maxFactor> out {};
    Wide nextState = 0.0L;
};

OnePoleFrame highPassFrame (Wide g, Wide G, const std::array<Wide, maxFactor>& x, std::size_t factor, Wide s) noexcept
{
    OnePoleFrame frame;

    for (std::size_t k = 0; k < factor; ++k)
    {
        // The output needs the state from before this sub-sample, so lowPass is taken before s is
        // overwritten. For s = 1 and silent input, lowPass = G, the output is -G and the next s is
        // G - g G.
        const Wide lowPass = (g * x[k] + s) * G;
        s = (x[k] - lowPass) * g + lowPass;
        frame.out[k] = x[k] - lowPass;
    }

    frame.nextState = s;
    return frame;
}

std::array<Wide, maxFactor> unit (std::size_t j) noexcept
{
    std::array<Wide, maxFactor> x {};
    x[j] = 1.0L;
    return x;
}
} // namespace

Biquad biquadOf (const double* c, std::size_t factor) noexcept
{
    Biquad rows;
    rows.factor = factor;

    // Kept as the unrounded doubles passed in, so that madeFrom can compare them exactly.
    for (std::size_t i = 0; i < 5; ++i)
        rows.coefficients[i] = c[i];

    const std::array<Wide, maxFactor> silence {};
    const auto keep = [&] (Row& row, const std::array<Wide, maxFactor>& y) {
        for (std::size_t k = 0; k < factor; ++k)
            setLanes (row, k, y[k]);
    };

    // An input cannot affect earlier outputs, so row j holds 0 for the sub-samples before j. Rows
    // from factor up keep their initial zeros.
    for (std::size_t j = 0; j < factor; ++j)
        keep (rows.input[j], biquadFrame (c, unit (j), factor, 0, 0, 0, 0));

    // The four history values take their turn at 1 in the argument order x1, x2, y1, y2.
    keep (rows.previousInput[0], biquadFrame (c, silence, factor, 1, 0, 0, 0));
    keep (rows.previousInput[1], biquadFrame (c, silence, factor, 0, 1, 0, 0));
    keep (rows.previousOutput[0], biquadFrame (c, silence, factor, 0, 0, 1, 0));
    keep (rows.previousOutput[1], biquadFrame (c, silence, factor, 0, 0, 0, 1));
    return rows;
}

OnePole highPassOf (double g, double G, std::size_t factor) noexcept
{
    OnePole rows;
    rows.g = g;
    rows.G = G;
    rows.factor = factor;

    const auto keep = [&] (Row& out, Row& next, const OnePoleFrame& frame) {
        for (std::size_t k = 0; k < factor; ++k)
        {
            setLanes (out, k, frame.out[k]);
            // The state after the frame is a single number, repeated for each sub-sample.
            setLanes (next, k, frame.nextState);
        }
    };

    for (std::size_t j = 0; j < factor; ++j)
        keep (rows.input[j], rows.nextFromInput[j], highPassFrame (static_cast<Wide> (g), static_cast<Wide> (G), unit (j), factor, 0.0L));

    keep (rows.state, rows.nextFromState, highPassFrame (static_cast<Wide> (g), static_cast<Wide> (G), {}, factor, 1.0L));
    return rows;
}

// Exact comparison: the smallest coefficient change gives false, and so does a NaN. Default rows
// have factor 0 and so match no real frame length.
bool madeFrom (const Biquad& rows, const double* coefficients, std::size_t factor) noexcept
{
    for (std::size_t i = 0; i < 5; ++i)
        if (rows.coefficients[i] != coefficients[i])
            return false;

    return rows.factor == factor;
}

bool madeFrom (const OnePole& rows, double g, double G, std::size_t factor) noexcept
{
    return rows.g == g && rows.G == G && rows.factor == factor;
}
} // namespace osk::blockform
