// The three places that turn a selector value into a step agree: the sound (the sections' own step
// tables), the value text a host shows, and the step the patch document stores.
#include "core/Parameters.h"
#include "core/PatchDocument.h"
#include "dsp/PultecEqp1a.h"
#include "dsp/PultecMeq5High.h"
#include "dsp/PultecMeq5Low.h"
#include "dsp/PultecMeq5Mid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace osk
{
namespace
{
// What a section does with a selector value, as numbers that differ from step to step: the L-C
// pair of a mid-range band, the program section's components for its three selectors.
using Heard = std::function<std::vector<double> (float value)>;

template <typename Band>
Heard band()
{
    return [] (float value) {
        Band section;
        section.setSampleRate (88200.0f);
        section.frequencyControl = value;
        const auto pair = section.resonator();
        return std::vector<double> { pair.inductance, pair.capacitance };
    };
}

Heard programSection (float PultecEqp1a::*control)
{
    return [control] (float value) {
        PultecEqp1a section;
        section.setSampleRate (88200.0f);
        section.*control = value;
        const auto c = section.components();
        return std::vector<double> { c.lb, c.cb, c.ca, c.clb, c.cla };
    };
}

struct Selector
{
    ParameterIndex index;
    Heard heard;
};

// The step a value plays: the position whose exact value k / N sounds the same.
int heardPosition (const Selector& selector, float value)
{
    const int count = selectorPositionCount (selector.index);
    const auto sound = selector.heard (value);

    for (int k = 0; k < count; ++k)
        if (selector.heard (static_cast<float> (k) / static_cast<float> (count - 1)) == sound)
            return k;

    return -1;
}

int storedPosition (int index, float value)
{
    return patch::createValue (index, value)->getAllSubText().getIntValue();
}

TEST (SelectorSteps, SoundTextAndDocumentAgreeOverAFineGridAndAtEveryPosition)
{
    const Selector selectors[] {
        { meqLowFreqIndex, band<PultecMeq5Low>() },
        { meqMidFreqIndex, band<PultecMeq5Mid>() },
        { meqHighFreqIndex, band<PultecMeq5High>() },
        { eqpLowFreqIndex, programSection (&PultecEqp1a::lowFrequencyControl) },
        { eqpHighBoostFreqIndex, programSection (&PultecEqp1a::highBoostFrequencyControl) },
        { eqpHighAttenFreqIndex, programSection (&PultecEqp1a::highAttenFrequencyControl) },
    };

    for (const auto& selector : selectors)
    {
        const int count = selectorPositionCount (selector.index);
        std::vector<float> values;

        for (int i = 0; i <= 2000; ++i)
            values.push_back (static_cast<float> (i) / 2000.0f);

        // Each position, and the nearest values on either side of it.
        for (int k = 0; k < count; ++k)
        {
            const float position = static_cast<float> (k) / static_cast<float> (count - 1);
            values.insert (values.end(), { position, std::nextafter (position, 0.0f), std::nextafter (position, 1.0f) });
        }

        for (int k = 0; k < count; ++k)
            for (int j = k + 1; j < count; ++j)
                ASSERT_NE (selector.heard (static_cast<float> (k) / static_cast<float> (count - 1)),
                           selector.heard (static_cast<float> (j) / static_cast<float> (count - 1)))
                    << parameterIdentifier (selector.index) << ": positions " << k << " and " << j << " sound alike";

        for (const float value : values)
        {
            const int heard = heardPosition (selector, value);
            ASSERT_GE (heard, 0) << parameterIdentifier (selector.index) << " at " << value;
            EXPECT_EQ (selectorPosition (selector.index, value), heard) << parameterIdentifier (selector.index) << " at " << value;
            EXPECT_EQ (parameterValueText (selector.index, value), selectorLabel (selector.index, heard));
            EXPECT_EQ (storedPosition (selector.index, value), heard) << parameterIdentifier (selector.index) << " at " << value;
        }
    }
}
} // namespace
} // namespace osk
