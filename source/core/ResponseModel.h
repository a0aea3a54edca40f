// The processor's frequency response for a set of parameter values, worked out from its filters'
// coefficients at a sample rate and plan: the chain's parts (a chain of the model's own, fed the
// values at once) and the processor's input, output and level-compensation gains. Message thread,
// or any thread that owns the model; the audio thread does nothing for it.
#pragma once

#include "ChainFeed.h"
#include "Parameters.h"
#include "dsp/ChainResponse.h"
#include "dsp/TarvikPtc.h"

#include <complex>
#include <vector>

namespace osk
{
class ResponseModel
{
public:
    struct Curves
    {
        std::vector<std::complex<double>> midrange, program, total; // total: the whole processor
        double levelGain = 1.0; // input and output volume with the level compensation, as a gain
    };

    void prepare (double sampleRate, Quality quality);
    double sampleRate() const noexcept { return static_cast<double> (chain.sampleRate); }
    Quality quality() const noexcept { return chain.quality(); }

    Curves compute (const ParameterValues& values, const std::vector<double>& frequencies);

private:
    TarvikPtc chain;
    ChainFeed feed;
};
} // namespace osk
