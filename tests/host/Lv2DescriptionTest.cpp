// The built LV2 bundle's description, as LV2 hosts and metadata readers read it: switches toggled,
// selectors an enumeration of their labels at their step values, the maker named with a web site
// and no empty e-mail, the plug-in filed as an equaliser, a version hosts read as a release.
#include "core/Parameters.h"
#include "ProductIdentity.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstdlib>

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
            const auto point = "rdfs:label \"" + juce::String (selectorLabel (index, position)) + "\" ;\n\t\t\trdf:value ";
            const auto at = block.indexOf (searchFrom, point);
            ASSERT_GE (at, 0) << point;
            searchFrom = at + point.length();

            // Read back as a host reads it (the decimal as a double, then the port's float), the
            // point is exactly the value the plug-in writes for the step (k / N in single precision):
            // six digits (0.666667) named a value the sections play as the next step.
            const auto written = block.substring (searchFrom).upToFirstOccurrenceOf (" ", false, false);
            const auto readBack = static_cast<float> (std::strtod (written.toRawUTF8(), nullptr));
            EXPECT_EQ (readBack, static_cast<float> (position) / static_cast<float> (count - 1))
                << parameterIdentifier (index) << " step " << position << ": " << written;
        }
    }
}

// A generic control shows a continuous port in the units its value text reads: the levels in
// decibels from -20 to +20, the amounts on their scale of 0 to 10; the defaults likewise.
TEST (Lv2Description, ContinuousPortsAreInTheUnitsTheirTextsRead)
{
    struct Expected
    {
        int index;
        const char* unit; // nullptr: none
        const char* minimum;
        const char* maximum;
        const char* defaultValue;
    };

    const Expected expected[] {
        { inputVolIndex, "units:unit <http://lv2plug.in/ns/extensions/units#db>", "-20.0", "20.0", "0.0" },
        { outputVolIndex, "units:unit <http://lv2plug.in/ns/extensions/units#db>", "-20.0", "20.0", "0.0" },
        { meqLowPeakIndex, nullptr, "0.0", "10.0", "0.0" },
        { meqMidDipIndex, nullptr, "0.0", "10.0", "0.0" },
        { eqpHighBoostBandwidthIndex, nullptr, "0.0", "10.0", "5.0" },
        { eqpHighAttenIndex, nullptr, "0.0", "10.0", "0.0" },
        { meqLowFreqIndex, nullptr, "0.0", "1.0", "0.0" },
        { bypassIndex, nullptr, "0.0", "1.0", "1.0" },
    };

    const auto text = description ("dsp.ttl");

    for (const auto& port : expected)
    {
        const auto block = parameterBlock (text, port.index);
        ASSERT_TRUE (block.isNotEmpty()) << parameterIdentifier (port.index);
        EXPECT_EQ (block.contains ("units:unit"), port.unit != nullptr) << block;
        if (port.unit != nullptr)
        {
            EXPECT_TRUE (block.contains (port.unit)) << block;
        }
        EXPECT_TRUE (block.contains (juce::String ("lv2:minimum ") + port.minimum + " ;")) << block;
        EXPECT_TRUE (block.contains (juce::String ("lv2:maximum ") + port.maximum)) << block;
        EXPECT_TRUE (block.contains (juce::String ("lv2:default ") + port.defaultValue + " ;")) << block;
    }
}

// The bundle's description passes LV2's own validator (lv2-dev's lv2_validate, which runs sordi's
// sord_validate against the schemas of LV2's own vocabularies): no undefined property, no feature
// listed as extension data or the reverse, no project property on what is not a project.
TEST (Lv2Description, ValidatesWithoutErrors)
{
    const auto bundle = juce::File (OSK_LV2_BUNDLE);
    juce::StringArray command { "lv2_validate" };
    for (const auto* file : { "manifest.ttl", "dsp.ttl", "ui.ttl" })
        command.add (bundle.getChildFile (file).getFullPathName());

    juce::ChildProcess validator;
    ASSERT_TRUE (validator.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        << "lv2_validate (lv2-dev, with sordi) is missing: run tools/install-deps.sh";
    const auto output = validator.readAllProcessOutput();
    ASSERT_TRUE (validator.waitForProcessToFinish (60000));

    ASSERT_TRUE (output.contains ("Found ")) << "lv2_validate did not run sord_validate (install sordi):\n" << output;
    EXPECT_TRUE (output.contains ("Found 0 errors")) << output;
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
// LV2 reads an odd minor or micro version, or minor version 0, as a development release that hosts
// may hide: this release is a release (even numbers, the minor not 0), and names the product's
// version as its revision.
TEST (Lv2Description, VersionIsAReleaseOfTheProductsVersion)
{
    const auto text = description ("dsp.ttl");
    const auto number = [&text] (const char* property) {
        const auto at = text.indexOf (juce::String ("\tlv2:") + property + " ");
        return at < 0 ? -1 : text.substring (at).fromFirstOccurrenceOf (" ", false, false).getIntValue();
    };
    const int minor = number ("minorVersion"), micro = number ("microVersion");
    EXPECT_GT (minor, 0);
    EXPECT_EQ (minor % 2, 0) << minor;
    EXPECT_GE (micro, 0);
    EXPECT_EQ (micro % 2, 0) << micro;
    EXPECT_TRUE (text.contains ("doap:revision \"" + juce::String (identity::version) + "\""));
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
