// Allpass coefficients of the half-band interpolator, in stage order, and its runs through the
// vector kernels.
#include "HalfBandInterpolator.h"

#include <algorithm>

namespace osk
{
// Runs blocks of zero-stuffed frames through the two allpass branches by handing a flat copy of
// their state to a vector kernel. Each entry point first checks that the zero calls have left only
// zeros, then packs slot zero into rows, runs the kernel and unpacks; otherwise it falls back to
// single calls. A frame stands for two calls, so parity ends where it began and the kernel paths
// leave it alone, as they do previousB.
const std::array<double, HalfBandInterpolator::stagesPerBranch> HalfBandInterpolator::branchACoefficients {
    0.036681502163648017, 0.2746317593794541, 0.5610989697879195,
    0.769741833862266,    0.8922608180038789, 0.962094548378084,
};

const std::array<double, HalfBandInterpolator::stagesPerBranch> HalfBandInterpolator::branchBCoefficients {
    0.13654762463195771, 0.42313861743656667, 0.6775400499741616,
    0.839889624849638,   0.9315419599631839,  0.9878163707328971,
};

namespace
{
constexpr std::size_t stages = HalfBandInterpolator::stagesPerBranch;

// Rows of branch A left, right, branch B left, right.
struct alignas (32) PackedRows
{
    // One row more than there are stages, because a chain of six has seven signals: its input and
    // six outputs. Lane l of row r sits at 4r + l, so branch B right of row 3 is value[15].
    double value[4 * (stages + 1)] {};
};

const PackedRows packedCoefficients = [] {
    PackedRows rows;

    for (std::size_t s = 0; s < stages; ++s)
    {
        rows.value[4 * s] = rows.value[4 * s + 1] = HalfBandInterpolator::branchACoefficients[s];
        rows.value[4 * s + 2] = rows.value[4 * s + 3] = HalfBandInterpolator::branchBCoefficients[s];
    }

    return rows;
}();

// Row r of the state: x[n-2] of stage 1 (r = 0), else y[n-2] of stage r; slot zero.
ChannelPair& slotZero (std::array<HalfBandInterpolator::AllpassStage, stages>& branch, std::size_t r) noexcept
{
    return r == 0 ? branch[0].inputs[0] : branch[r - 1].outputs[0];
}

void pack (HalfBandInterpolator& h, PackedRows& rows) noexcept
{
    for (std::size_t r = 0; r <= stages; ++r)
    {
        const ChannelPair a = slotZero (h.branchA, r), b = slotZero (h.branchB, r);
        rows.value[4 * r] = a.left;
        rows.value[4 * r + 1] = a.right;
        rows.value[4 * r + 2] = b.left;
        rows.value[4 * r + 3] = b.right;
    }
}

// Each stage's previous input is the previous stage's previous output, so the rows give both.
void unpack (HalfBandInterpolator& h, const PackedRows& rows, bool bothChannels) noexcept
{
    for (std::size_t r = 0; r <= stages; ++r)
    {
        for (auto* branch : { &h.branchA, &h.branchB })
        {
            const std::size_t lane = branch == &h.branchA ? 0 : 2;
            const ChannelPair value { rows.value[4 * r + lane], rows.value[4 * r + lane + 1] };

            // Row r has two homes, stage r's input and stage r - 1's output; the first row lacks
            // the second and the last row lacks the first. Both are written so that later single
            // calls find matching history.
            for (auto* entry : { r < stages ? &(*branch)[r].inputs[0] : nullptr, r > 0 ? &(*branch)[r - 1].outputs[0] : nullptr })
            {
                if (entry == nullptr)
                    continue;

                entry->left = value.left;

                // In mono the right lanes hold no real signal, and storing them would overwrite
                // channel 1's history.
                if (bothChannels)
                    entry->right = value.right;
            }
        }
    }
}
} // namespace

void HalfBandInterpolator::processFrames (Lanes* frames, Lanes* second, int numFrames, const vector::Kernels& kernels) noexcept
{
    // The packed rows carry nothing of slot one, previousB or parity, so leftovers there would be
    // lost; the call by call path keeps them.
    if (! zeroCallsAreSilent())
        return processFrames (frames, second, numFrames);

    PackedRows state;
    pack (*this, state);
    kernels.halfBand (packedCoefficients.value, state.value, reinterpret_cast<double*> (frames), reinterpret_cast<double*> (second), numFrames);
    unpack (*this, state, true);
}

void HalfBandInterpolator::processAlone (float* left, float* right, int numFrames, const vector::Kernels& kernels) noexcept
{
    // State left by single calls: call by call, with the chain's conversions.
    if (! zeroCallsAreSilent())
    {
        for (int n = 0; n < numFrames; ++n)
        {
            if (right == nullptr)
            {
                // Doubling makes up for the level lost to the inserted zeros: a steady 0.25 enters
                // as 0.5, 0, 0.5, 0 and averages 0.25 again.
                left[n] = static_cast<float> (process (static_cast<double> (2.0f * left[n])));
                // The output is dropped, but the call has to happen: it replaces previousB and
                // flips parity back, so the next input meets the same slot again.
                process (0.0);
                continue;
            }

            const Lanes first = process (Lanes::of (static_cast<double> (2.0f * left[n]), static_cast<double> (2.0f * right[n])));
            process (Lanes {});
            left[n] = static_cast<float> (first.left());
            right[n] = static_cast<float> (first.right());
        }

        return;
    }

    PackedRows state;
    pack (*this, state);
    kernels.halfBandAlone (packedCoefficients.value, state.value, left, right, numFrames);
    unpack (*this, state, right != nullptr);
}

// Mono runs channel 0 beside silence and keeps channel 1's state as it was.
void HalfBandInterpolator::processFrames (double* frames, double* second, int numFrames, const vector::Kernels& kernels) noexcept
{
    if (! zeroCallsAreSilent())
        return processFrames (frames, second, numFrames);

    constexpr int piece = 64;
    alignas (32) double pairs[2 * piece], secondPairs[2 * piece];
    PackedRows state;
    pack (*this, state);

    // The packed state carries over between pieces, so cutting the run loses no history: 150
    // frames go as 64, 64 and 22.
    for (int start = 0; start < numFrames; start += piece)
    {
        const int count = std::min (piece, numFrames - start);

        for (int i = 0; i < count; ++i)
        {
            pairs[2 * i] = frames[start + i];
            pairs[2 * i + 1] = 0.0;
        }

        kernels.halfBand (packedCoefficients.value, state.value, pairs, secondPairs, count);

        for (int i = 0; i < count; ++i)
        {
            frames[start + i] = pairs[2 * i];
            second[start + i] = secondPairs[2 * i];
        }
    }

    unpack (*this, state, false);
}
} // namespace osk
