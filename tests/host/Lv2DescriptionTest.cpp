// The built LV2 bundle's description, as LV2 hosts and metadata readers read it: switches toggled,
// selectors an enumeration of their labels at their step values, the maker named with a web site
// and no empty e-mail, the plug-in filed as an equaliser.
#include "core/Parameters.h"
#include "ProductIdentity.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

namespace osk
{
namespace
{
juce::String description (const char* file)
{
    return juce::File (OSK_LV2_BUNDLE).getChildFile (file).loadFileAsString();
}

// The block of the control port that carries one parameter, from its symbol to the port's end
// (scale points close with "\t\t]", the port with "\t]").
juce::String parameterBlock (const juce::String& text, int index)
{
    const auto start = text.indexOf ("lv2:symbol \"" + juce::String (parameterIdentifier (index)) + "\" ;\n");
    return start < 0 ? juce::String() : text.substring (start, text.indexOf (start, "\n\t]"));
}

TEST (Lv2Description, SwitchesAreToggledAndSelectorsListTheirStepsByLabel)
{
    const auto text = description ("dsp.ttl");
    ASSERT_TRUE (text.isNotEmpty());

    for (int index = 0; index < numParameters; ++index)
    {
        const auto block = parameterBlock (text, index);
        ASSERT_TRUE (block.isNotEmpty()) << parameterIdentifier (index);
        const auto kind = parameterTable[static_cast<std::size_t> (index)].kind;
        EXPECT_EQ (block.contains ("lv2:toggled"), kind == ParameterKind::toggle) << parameterIdentifier (index);
        EXPECT_EQ (block.contains ("lv2:enumeration"), kind == ParameterKind::toggle || kind == ParameterKind::selector)
            << parameterIdentifier (index);

        const int count = selectorPositionCount (index);
        int searchFrom = 0;

        for (int position = 0; position < count; ++position)
        {
            const auto point = "rdfs:label \"" + juce::String (selectorLabel (index, position)) + "\" ;\n\t\t\trdf:value "
                               + juce::String (static_cast<double> (position) / static_cast<double> (count - 1));
            const auto at = block.indexOf (searchFrom, point);
            EXPECT_GE (at, 0) << point;
            searchFrom = juce::jmax (searchFrom, at);
        }
    }
}

// Each parameter is an input control port after the host's fixed ports, in the parameters' order,
// and none is a property any more: hosts show, automate and recall ports, and touch names a port.
TEST (Lv2Description, ParametersAreControlPortsInTheirOrder)
{
    const auto text = description ("dsp.ttl");
    constexpr int firstParameterPort = 9; // two audio inputs, two outputs, in, out, latency, freewheeling, enabled

    for (int index = 0; index < numParameters; ++index)
    {
        const auto symbol = "lv2:symbol \"" + juce::String (parameterIdentifier (index)) + "\"";
        const auto expected = "\t\ta lv2:InputPort , lv2:ControlPort ;\n\t\tlv2:index " + juce::String (firstParameterPort + index) + " ;\n\t\t" + symbol;
        EXPECT_TRUE (text.contains (expected)) << parameterIdentifier (index);
    }

    EXPECT_FALSE (text.contains ("patch:writable"));
    EXPECT_FALSE (text.contains ("a lv2:Parameter"));
    EXPECT_TRUE (description ("ui.ttl").contains ("ui:touch"));
}

TEST (Lv2Description, NamesTheMakerWithItsWebSiteAndFilesThePluginAsAnEqualiser)
{
    const auto text = description ("dsp.ttl");
    EXPECT_TRUE (text.contains ("foaf:name \"" + juce::String (identity::manufacturer) + "\""));
    EXPECT_TRUE (text.contains ("foaf:homepage <" + juce::String (identity::manufacturerWebsite) + ">"));
    EXPECT_FALSE (text.contains ("foaf:mbox"));
    EXPECT_FALSE (text.contains ("<>"));
    EXPECT_TRUE (description ("manifest.ttl").contains ("a lv2:Plugin , lv2:EQPlugin ;"));
}
// Hosts refuse a plug-in whose required features they lack: bounded block lengths are optional, as
// the wrapper processes longer runs in pieces.
TEST (Lv2Description, RequiresOnlyUridMapAndOptions)
{
    const auto text = description ("dsp.ttl");
    EXPECT_TRUE (text.contains ("\tlv2:optionalFeature\n\t\tlv2:hardRTCapable ,\n\t\tbufs:boundedBlockLength ;\n"));
    EXPECT_TRUE (text.contains ("\tlv2:requiredFeature\n\t\turid:map ,\n\t\topts:options ;\n"));
    EXPECT_EQ (text.indexOf ("bufs:boundedBlockLength"), text.lastIndexOf ("bufs:boundedBlockLength"));
}

} // namespace
} // namespace osk
