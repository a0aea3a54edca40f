// The patch document: the three written forms, value encoding, the readers and their result codes,
// the host state round trip, the comparison with a preset file, and the readers' guards against
// damaged or hostile documents.
#include "core/OSK_QX3AudioProcessor.h"
#include "core/DocumentInput.h"
#include "core/PatchDocument.h"
#include "core/PresetLibrary.h"
#include "core/ProgramBank.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace osk
{
namespace
{
// Hands the text straight to JUCE's parser, without the checks patch::parseDocumentText makes
// first, so it suits documents whose syntax is sound. Malformed text gives null, which
// patch::loadPatch answers with notAPatch.
std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    return juce::XmlDocument::parse (text);
}

// A file that cannot be read comes back as an empty string, not as an error, so a missing fixture
// shows up as a failed comparison or a null document in the calling test.
juce::String fixture (const char* name)
{
    return juce::File (OSK_FIXTURES_DIR).getChildFile (name).loadFileAsString();
}

// A preset-file document holding the given Value elements.
juce::String presetDocument (const juce::String& values, const juce::String& productId = "com.tarvik.OSK-QX3",
                             const juce::String& presetVersion = "1.0")
{
    // The values go in exactly as given, without escaping. The three attributes keep the order the
    // writer uses, and both product and preset version can be replaced to reach the other result
    // codes.
    return "<tarvikPatch version=\"1.0\"><DeviceName>OSK-QX3</DeviceName><Properties deviceProductID=\"" + productId
           + "\" deviceVersion=\"1.0.5\" presetVersion=\"" + presetVersion + "\">" + values + "</Properties></tarvikPatch>";
}

// The text is not escaped, so a test can place raw ampersands or broken numbers in the element; a
// caller that wants valid XML must escape the text itself.
juce::String value (const char* identifier, const char* type, const juce::String& text)
{
    return "<Value property=\"" + juce::String (identifier) + "\" type=\"" + type + "\">" + text + "</Value>";
}

TEST (PatchDocument, FreshPresetFileIsTheExactText)
{
    // A bank nobody has touched writes its defaults, so this pins the defaults as well as the
    // layout. Single-line output without the XML header makes the text comparable with the
    // fixture, and trim drops the fixture's trailing line break.
    ProgramBank bank;
    const auto text = patch::createPatch (bank, true)->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    EXPECT_EQ (text, fixture ("fresh-preset-file.xml").trim());

    // Checks the structure apart from the text: three attributes, one Value for each of the 22
    // parameters, and DeviceName as the first child.
    const auto document = patch::createPatch (bank, true);
    const auto* properties = document->getChildByName ("Properties");
    ASSERT_NE (properties, nullptr);
    EXPECT_EQ (properties->getNumAttributes(), 3);
    EXPECT_EQ (properties->getNumChildElements(), 22);
    EXPECT_EQ (document->getChildElement (0)->getTagName(), "DeviceName");
}

TEST (PatchDocument, WholeStateAndProgramFormsCarryTheirExtraAttribute)
{
    // Program 5 and slot 1 are chosen because neither is the default; a writer that put out zeros
    // would otherwise pass.
    ProgramBank bank;
    bank.setCurrentProgram (5);
    bank.getProgram (5).activeSlot = 1;

    // The whole state holds 12 program elements with two slot elements in each. Child 5 therefore
    // carries the active slot set above as its second attribute, and child 11, child 1 is slot B
    // of the last program, still with the path of a fresh bank.
    const auto whole = patch::createPatch (bank, false);
    const auto* properties = whole->getChildByName ("Properties");
    EXPECT_EQ (properties->getAttributeName (3), "activePreset");
    EXPECT_EQ (properties->getAttributeValue (3), "5");
    EXPECT_EQ (properties->getNumChildElements(), 12);
    EXPECT_EQ (properties->getChildElement (5)->getAttributeValue (1), "1");
    EXPECT_EQ (properties->getChildElement (11)->getChildElement (1)->getAttributeValue (1), "Init.to3p");

    // The form for one program names the active slot where the whole state names the active
    // program, in the fourth attribute, and holds just the two slots.
    const auto program = patch::createProgramPatch (bank);
    const auto* programProperties = program->getChildByName ("Properties");
    EXPECT_EQ (programProperties->getAttributeName (3), "activeChannel");
    EXPECT_EQ (programProperties->getAttributeValue (3), "1");
    EXPECT_EQ (programProperties->getNumChildElements(), 2);
}

// The plan is no parameter: it travels as attributes after the ones readers take by position,
// written only for High, so a Standard document is what it always was and a High one still reads
// by position as before.
TEST (PatchDocument, TheProcessingPlanFollowsThePositionalAttributes)
{
    // The base counts for the High documents below: a preset file has three attributes, and the
    // whole state adds activePreset as the fourth.
    ProgramBank standard;
    EXPECT_EQ (patch::createPatch (standard, false)->getChildByName ("Properties")->getNumAttributes(), 4);
    EXPECT_EQ (patch::createPatch (standard, true)->getChildByName ("Properties")->getNumAttributes(), 3);

    // Here the whole state grows from four attributes to six, quality and then offlineQuality, and
    // the preset file from three to four. Both additions must stay behind activePreset, or a
    // reader that takes attribute 3 as the program number would read the wrong one.
    ProgramBank high;
    high.setCurrentProgram (3);
    high.quality = Quality::high;
    high.highWhenOffline = true;
    const auto whole = patch::createPatch (high, false);
    const auto* properties = whole->getChildByName ("Properties");
    ASSERT_EQ (properties->getNumAttributes(), 6);
    EXPECT_EQ (properties->getAttributeName (3), "activePreset");
    EXPECT_EQ (properties->getAttributeValue (3), "3");
    EXPECT_EQ (properties->getAttributeName (4), "quality");
    EXPECT_EQ (properties->getAttributeValue (4), "high");
    EXPECT_EQ (properties->getAttributeName (5), "offlineQuality");

    const auto preset = patch::createPatch (high, true);
    ASSERT_EQ (preset->getChildByName ("Properties")->getNumAttributes(), 4); // the offline choice is the session's alone
    EXPECT_EQ (preset->getChildByName ("Properties")->getAttributeName (3), "quality");

    // One document read into a bank that already holds a plan: `before` and `offlineBefore` are
    // set first, `after` and `offlineAfter` are what must stand once it is read.
    struct ReadCase
    {
        const char* what;
        juce::String document;
        bool isPresetFile;
        Quality before, after;
        bool offlineBefore, offlineAfter;
    };

    // A document without the quality attribute sets Standard rather than leaving High in place. A
    // preset file leaves the offline choice as it was, so both preset rows of this product start
    // and end with true, while a whole state sets it in either direction. The last row is refused
    // for its product and changes nothing, although it asks for High.
    const ReadCase cases[] {
        { "High whole state", whole->toString(), false, Quality::standard, Quality::high, false, true },
        { "older whole state", fixture ("whole-state.xml"), false, Quality::high, Quality::standard, true, false },
        { "High preset", preset->toString(), true, Quality::standard, Quality::high, true, true },
        { "older preset", patch::createPatch (standard, true)->toString(), true, Quality::high, Quality::standard, true, true },
        { "another product's High preset", presetDocument ("", "com.example.Other").replace ("presetVersion=\"1.0\"", "presetVersion=\"1.0\" quality=\"high\""),
          true, Quality::standard, Quality::standard, false, false },
    };

    for (const auto& c : cases)
    {
        // A fresh bank for each case keeps one document's plan out of the next. The result code is
        // not checked here because the last case is meant to be refused.
        ProgramBank bank;
        bank.quality = c.before;
        bank.highWhenOffline = c.offlineBefore;
        patch::loadPatch (bank, parse (c.document), c.isPresetFile);
        EXPECT_EQ (bank.quality.load(), c.after) << c.what;
        EXPECT_EQ (bank.highWhenOffline.load(), c.offlineAfter) << c.what;
    }

    // The High whole state still selects its program by position, as every earlier reader does.
    ProgramBank reader;
    EXPECT_EQ (patch::loadPatch (reader, parse (whole->toString()), false), patch::wholeStateLoaded);
    EXPECT_EQ (reader.getCurrentProgram(), 3);
}

// `value` is the stored value in 0..1, `written` the text it becomes and `readBack` what that text
// decodes to, which differs from `value` where writing rounds or snaps.
struct EncodingCase
{
    int index;
    float value;
    const char* written;
    float readBack;
};

TEST (PatchDocument, ValuesAreWrittenAndReadByKind)
{
    // Selectors are written as a position number, continuous values with five decimals, switches
    // as true or false. Position 2 of eqpLowFreq, with four positions, reads as 2 / 3. For
    // meqLowFreq the positions lie 0.25 apart: 0.3 x 4 = 1.2 goes up to 2, which reads back as 2 /
    // 4 = 0.5. A switch stored as 0.2 is written as true and so returns as 1.
    const EncodingCase cases[] = {
        { meqMidFreqIndex, 0.7f, "7", 0.7f },
        { eqpLowFreqIndex, 2.0f / 3.0f, "2", 2.0f / 3.0f },
        { meqLowFreqIndex, 0.3f, "2", 0.5f },    // between positions: the next one up
        { eqpHighBoostFreqIndex, 1.0f / 6.0f, "1", 1.0f / 6.0f },
        { eqpHighAttenFreqIndex, 0.5f, "1", 0.5f },
        { inputVolIndex, 0.5f, "0.50000", 0.5f },
        { meqLowPeakIndex, 0.123456f, "0.12346", 0.12346f },
        { outputVolIndex, 0.0f, "0.00000", 0.0f },
        { bypassIndex, 1.0f, "true", 1.0f },
        { phaseOnIndex, 0.0f, "false", 0.0f },
        { saturationOnIndex, 0.2f, "true", 1.0f },
    };

    for (const auto& c : cases)
    {
        // Writes and decodes through the same element. The exact comparison of floats is intended:
        // a value must not drift when a session is saved and loaded again.
        const auto element = patch::createValue (c.index, c.value);
        EXPECT_EQ (element->getAllSubText(), c.written) << parameterIdentifier (c.index);
        EXPECT_EQ (element->getAttributeValue (0), juce::String (parameterIdentifier (c.index)));
        EXPECT_EQ (patch::decodeValue (c.index, *element), c.readBack) << parameterIdentifier (c.index);
    }

    // A negative value half-way between two steps rounds away from zero, and a whole number still
    // gets its five decimals.
    EXPECT_EQ (patch::formatFiveDecimals (-0.000005), "-0.00001");
    EXPECT_EQ (patch::formatFiveDecimals (1.0), "1.00000");
}

TEST (PatchDocument, OnlyExactlyTrueSwitchesOn)
{
    // The one bank serves all the texts. Each must leave the switch at 0, and the last document,
    // which turns it on, shows that documents of this shape do reach the parameter.
    ProgramBank bank;

    for (const char* text : { "True", "1", "TRUE", " true", "yes" })
    {
        patch::loadPatch (bank, parse (presetDocument (value ("phaseOn", "boolean", text))), true);
        EXPECT_EQ (bank.getParameter (phaseOnIndex), 0.0f) << text;
    }

    // The kind of the parameter decides, not the type written.
    patch::loadPatch (bank, parse (presetDocument (value ("phaseOn", "number", "true"))), true);
    EXPECT_EQ (bank.getParameter (phaseOnIndex), 1.0f);
}

TEST (PatchDocument, PresetResultCodes)
{
    // The value 0.25 tells whether a document was applied: it must still be 0 after a refusal and
    // 0.25 after a load.
    ProgramBank bank;
    const auto values = value ("meqMidDip", "number", "0.25000");

    // The product identifier is compared with regard to case, so the lower-case spelling counts as
    // another product, as does an empty one.
    for (const char* other : { "com.tarvik.osk-qx3", "com.other.Product", "" })
    {
        EXPECT_EQ (patch::loadPatch (bank, parse (presetDocument (values, other)), true), patch::otherProduct) << other;
        EXPECT_EQ (bank.getParameter (meqMidDipIndex), 0.0f);
    }

    // A newer preset version is a notice, not a refusal: the values are applied and the code tells
    // the caller that the file came from a later format.
    EXPECT_EQ (patch::loadPatch (bank, parse (presetDocument (values, "com.tarvik.OSK-QX3", "1.1")), true), patch::newerPresetLoaded);
    EXPECT_EQ (bank.getParameter (meqMidDipIndex), 0.25f);

    // An equal or older version gives the ordinary code, so 1.1 differs from 1.0 in its result
    // while 0.9 does not.
    for (const char* version : { "1.0", "0.9" })
        EXPECT_EQ (patch::loadPatch (bank, parse (presetDocument (values, "com.tarvik.OSK-QX3", version)), true), patch::presetLoaded);

    // The root's name is matched without regard to case, unlike the product identifier. A bare
    // root without Properties is refused as a preset, where there is no product to check, but
    // accepted as a whole state.
    EXPECT_EQ (patch::loadPatch (bank, nullptr, true), patch::notAPatch);
    EXPECT_EQ (patch::loadPatch (bank, parse ("<otherRoot/>"), false), patch::notAPatch);
    EXPECT_EQ (patch::loadPatch (bank, parse ("<TARVIKPATCH/>"), true), patch::notAPatch); // a patch, without Properties
    EXPECT_EQ (patch::loadPatch (bank, parse ("<TARVIKPATCH/>"), false), patch::wholeStateLoaded);
}

TEST (PatchDocument, PresetAppliesOnlyItsValuesThroughTheHost)
{
    ProgramBank bank;
    int reported = 0;
    // Plays the host's part: it counts each report and passes the value back into the bank, as a
    // host does when it answers a parameter change.
    bank.reportToHost = [&] (int index, float v) { ++reported; bank.setParameter (index, v); };
    bank.setCurrentPresetName ("Mine.to3p");

    // Two known parameters and one unknown name. The unknown one is skipped without failing the
    // load, so two reports are expected. The text 3 is the last of eqpLowFreq's four positions, 3
    // / 3 = 1.
    const auto result = patch::loadPatch (bank, parse (presetDocument (value ("inputVol", "number", "0.75000") + value ("unknown", "number", "1")
                                                               + value ("eqpLowFreq", "number", "3"))), true);
    EXPECT_EQ (result, patch::presetLoaded);
    EXPECT_EQ (reported, 2);
    EXPECT_EQ (bank.getCurrentValue (inputVolIndex), 0.75f);
    EXPECT_EQ (bank.getCurrentValue (eqpLowFreqIndex), 1.0f);
    // A parameter the document does not mention keeps its value, and loading leaves the preset's
    // name alone; setting that name is up to the caller.
    EXPECT_EQ (bank.getCurrentValue (outputVolIndex), 0.5f);
    EXPECT_EQ (bank.getCurrentPresetName(), "Mine.to3p");
}

TEST (PatchDocument, DiffersFromPatchAtItsThreshold)
{
    ProgramBank bank;
    bank.setParameter (meqLowPeakIndex, 0.3f);
    bank.setParameter (saturationOnIndex, 0.4f); // a switch compares as 1

    // Builds a document in which the peak is the one thing that can differ, since the switch
    // matches.
    const auto withPeak = [] (const char* peak) {
        return parse (presetDocument (value ("meqLowPeak", "number", peak) + value ("saturationOn", "boolean", "true")));
    };

    // 0.300005 lies 0.000005 from the stored 0.3 and counts as equal; 0.3001 lies 0.0001 away and
    // counts as a difference. A tolerance is needed because preset files round to five decimals.
    EXPECT_FALSE (patch::differsFromPatch (bank, withPeak ("0.300005")));
    EXPECT_TRUE (patch::differsFromPatch (bank, withPeak ("0.3001")));
    // With nothing to compare against, the answer is false. So false means that no difference was
    // found, not that a valid preset matches.
    EXPECT_FALSE (patch::differsFromPatch (bank, nullptr));
    EXPECT_FALSE (patch::differsFromPatch (bank, parse ("<notAPatch/>")));
}

// Values that are not finite or lie outside 0..1 never reach the storage as they are.
TEST (PatchDocument, HostileValuesAreBroughtIntoRange)
{
    struct Case
    {
        const char* identifier;
        const char* text;
        int index;
        float expected;
    };

    // Infinite or not-a-number texts for the volumes give their default, 0.5, while finite ones
    // are clamped: 50 becomes 1 and -3 becomes 0. For the selector, both the huge and the negative
    // position end at 0.
    const Case cases[] = {
        { "inputVol", "1e999", inputVolIndex, 0.5f }, { "inputVol", "nan", inputVolIndex, 0.5f }, { "outputVol", "-inf", outputVolIndex, 0.5f },
        { "outputVol", "50", outputVolIndex, 1.0f },  { "outputVol", "-3", outputVolIndex, 0.0f },
        { "meqMidFreq", "1e40", meqMidFreqIndex, 0.0f }, { "meqMidFreq", "-7", meqMidFreqIndex, 0.0f },
        { "meqLowPeak", "0.25000", meqLowPeakIndex, 0.25f }, { "meqLowPeak", "abc", meqLowPeakIndex, 0.0f },
    };

    for (const auto& c : cases)
    {
        ProgramBank bank;
        // The selector starts at 0.4, so a result of 0 in its two rows has to come from the
        // document and not from what was there before.
        bank.setParameter (meqMidFreqIndex, 0.4f);
        patch::loadPatch (bank, parse (presetDocument (value (c.identifier, "number", c.text))), true);
        EXPECT_EQ (bank.getCurrentValue (c.index), c.expected) << c.identifier << " " << c.text;
    }
}

TEST (PatchDocument, HostileWholeStateStaysInsideTheStorage)
{
    // The load is reported as a success despite the bad entries: each is ignored or corrected by
    // itself, and the rest of the document still applies, as the checks on program 11 show.
    ProgramBank bank;
    EXPECT_EQ (patch::loadPatch (bank, parse (fixture ("hostile-whole-state.xml")), false), patch::wholeStateLoaded);

    // Extra presets and channels are ignored, slot numbers clamped, the selection left at program 0, slot A.
    EXPECT_EQ (bank.getCurrentProgram(), 0);
    EXPECT_EQ (bank.getProgram (0).activeSlot.load(), 0);
    EXPECT_EQ (bank.getProgram (1).activeSlot.load(), 0);
    EXPECT_EQ (bank.getProgram (2).activeSlot.load(), 1);
    EXPECT_EQ (bank.getProgram (11).presetPath[1], "Eleven B.to3p");
    EXPECT_EQ (bank.getProgram (11).values[1][inputVolIndex].load(), 0.75f);
    EXPECT_EQ (bank.getProgram (0).values[0][outputVolIndex].load(), 1.0f);

    // A path leading out of the preset folder is kept and shown, never opened.
    EXPECT_EQ (bank.getProgram (3).presetPath[0], "..\\..\\..\\etc\\passwd");
    // The program's name is the last part of the path, after the final backslash, which is why a
    // path the library refuses can still be displayed.
    EXPECT_EQ (bank.getProgramName (3), "passwd");
    EXPECT_FALSE (PresetLibrary (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("osk-presets"))
                      .fileFor (bank.getProgram (3).presetPath[0]).has_value());

    // Goes through both slots of the 12 programs, not just the active ones. A value that is not a
    // number fails too, because both comparisons are false for it.
    for (int program = 0; program < 12; ++program)
        for (int slot = 0; slot < 2; ++slot)
            for (int index = 0; index < numParameters; ++index)
            {
                const float v = bank.getProgram (program).values[static_cast<std::size_t> (slot)][static_cast<std::size_t> (index)].load();
                ASSERT_TRUE (v >= 0.0f && v <= 1.0f) << program << " " << slot << " " << index;
            }
}

TEST (PatchDocument, HandWrittenWholeStateSelectsItsProgramAndSlot)
{
    ProgramBank bank;
    ASSERT_EQ (patch::loadPatch (bank, parse (fixture ("whole-state.xml")), false), patch::wholeStateLoaded);

    // The current value comes from the active slot of the current program, so the two values below
    // are right only if both program 2 and slot 1 were selected.
    EXPECT_EQ (bank.getCurrentProgram(), 2);
    EXPECT_EQ (bank.getProgram (2).activeSlot.load(), 1);
    EXPECT_EQ (bank.getCurrentValue (meqMidFreqIndex), 0.7f);
    EXPECT_EQ (bank.getCurrentValue (phaseOnIndex), 1.0f);
    EXPECT_EQ (bank.getCurrentPresetName(), "Vintage\\Warm.to3p");
    // The name is the path without its folder and extension. The line after it checks a program
    // that is not current, to show that the others are filled as well.
    EXPECT_EQ (bank.getProgramName (2), "Warm");
    EXPECT_EQ (bank.getProgram (1).values[0][inputVolIndex].load(), 0.25f);
}

// The host's state block: every program, both slots, preset paths, active slots and the current
// program come back in a fresh instance; the current-program block brings back that program.
TEST (PatchDocument, HostStateRoundTrip)
{
    OSK_QX3AudioProcessor original;

    // Changes programs 0, 3, 6 and 9 and leaves the other eight at their defaults, so the
    // comparison further down covers both kinds.
    for (int program = 0; program < 12; program += 3)
    {
        auto& record = original.getProgram (program);
        record.presetPath[0] = "Set " + juce::String (program) + " A.to3p";
        record.presetPath[1] = "Folder\\Set " + juce::String (program) + " B.to3p";
        // Alternates the active slot: programs 0 and 6 use slot A, 3 and 9 slot B.
        record.activeSlot = program % 2;

        for (int index = 0; index < numParameters; ++index)
            for (std::size_t slot = 0; slot < 2; ++slot)
            {
                // Selectors get 0 or 1, the two ends, which are exact positions however many steps
                // there are. The rest get hundredths that differ by program, slot and index:
                // program 9, slot 1, index 21 gives (9 + 7 + 21) / 100 = 0.37, the largest, so
                // nothing is clamped. Other values could come back rounded and break the exact
                // comparison.
                const float v = parameterTable[static_cast<std::size_t> (index)].kind == ParameterKind::selector
                                    ? static_cast<float> ((program + static_cast<int> (slot)) % 2)
                                    : static_cast<float> ((program + 7 * static_cast<int> (slot) + index) / 100.0); // five decimals hold it exactly
                // Switches are brought to 0 or 1 here because that is how they read back. The
                // value computed above turns one on when its sum is over 10.
                record.values[slot][static_cast<std::size_t> (index)] = parameterTable[static_cast<std::size_t> (index)].kind == ParameterKind::toggle ? (v > 0.1f ? 1.0f : 0.0f) : v;
            }
    }

    // Program 9 is one of those filled above and has slot B active, so the restored selection,
    // slot and values all differ from a fresh instance's.
    original.setCurrentProgram (9);

    juce::MemoryBlock state;
    original.getStateInformation (state);
    OSK_QX3AudioProcessor restored;
    restored.setStateInformation (state.getData(), static_cast<int> (state.getSize()));

    EXPECT_EQ (restored.getCurrentProgram(), 9);

    for (int program = 0; program < 12; ++program)
    {
        auto& a = original.getProgram (program);
        auto& b = restored.getProgram (program);
        EXPECT_EQ (b.activeSlot.load(), a.activeSlot.load()) << program;

        for (std::size_t slot = 0; slot < 2; ++slot)
        {
            EXPECT_EQ (b.presetPath[slot], a.presetPath[slot]);

            for (std::size_t index = 0; index < numParameters; ++index)
                EXPECT_EQ (b.values[slot][index].load(), a.values[slot][index].load()) << program << " " << slot << " " << index;
        }
    }

    // The records may be right while the live parameters are not; this checks that restoring also
    // brought the current program's values into use.
    for (int index = 0; index < numParameters; ++index)
        EXPECT_EQ (restored.getCurrentValue (index), original.getCurrentValue (index)) << index;

    // The current program alone, into a fresh instance's current program.
    juce::MemoryBlock programState;
    // This block carries no program number. Program 9 of the original therefore lands in program 0
    // of the new instance, which stays on program 0.
    original.getCurrentProgramStateInformation (programState);
    OSK_QX3AudioProcessor other;
    other.setCurrentProgramStateInformation (programState.getData(), static_cast<int> (programState.getSize()));
    EXPECT_EQ (other.getCurrentProgram(), 0);
    EXPECT_EQ (other.getProgram (0).presetPath[1], original.getProgram (9).presetPath[1]);
    EXPECT_EQ (other.getProgram (0).activeSlot.load(), original.getProgram (9).activeSlot.load());
    EXPECT_EQ (other.getCurrentValue (meqLowPeakIndex), original.getCurrentValue (meqLowPeakIndex));

    // Garbage state changes nothing and does not crash.
    const char garbage[] = "not a state block at all";
    restored.setStateInformation (garbage, static_cast<int> (sizeof (garbage)));
    restored.setStateInformation (nullptr, 0);
    EXPECT_EQ (restored.getCurrentProgram(), 9);
}
// Raw bytes with their own length and no terminator, so the check has to stop at the given size,
// as in the sequences that are cut off.
struct Utf8Case
{
    std::vector<unsigned char> bytes;
    bool wellFormed;
};

TEST (PatchDocument, OnlyWellFormedUtf8ReachesTheParser)
{
    const Utf8Case cases[] = {
        { { 'a', 'b' }, true },
        { { 0xc3, 0xa9 }, true },               // e acute
        { { 0xe2, 0x82, 0xac }, true },         // euro sign
        { { 0xf0, 0x9f, 0x8e, 0xb5 }, true },   // a musical note
        { { 0xc3 }, false },                    // cut off
        { { 0xe2, 0x82 }, false },
        { { 0xc0, 0xaf }, false },              // overlong
        { { 0xed, 0xa0, 0x80 }, false },        // surrogate
        { { 0xf4, 0x90, 0x80, 0x80 }, false },  // above U+10FFFF
        { { 0xff, 0xfe }, false },
        { { 0x80 }, false },
    };

    // The first byte is printed as a number; as an unsigned char it would appear as a character,
    // often an unreadable one.
    for (const auto& c : cases)
        EXPECT_EQ (patch::isWellFormedUtf8 (c.bytes.data(), c.bytes.size()), c.wellFormed) << static_cast<int> (c.bytes[0]);
}

struct XmlCase
{
    const char* text;
    bool plain;
};

TEST (PatchDocument, OnlyPlainXmlReachesTheParser)
{
    // What counts as plain: a single root element, tags closed in the right order, quoted
    // attribute values, and no document type, CDATA or processing instruction. The header,
    // comments and white space around the root are allowed, but not text.
    const XmlCase cases[] = {
        { "<a/>", true },
        { "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- note --><a x=\"1\" y='2'><b>text &amp; more</b><c/></a>\n", true },
        { "<a><b></a></b>", false },
        { "<a><b>", false },
        { "<a/><b/>", false },
        { "text<a/>", false },
        { "<a/>text", false },
        { "<!DOCTYPE a><a/>", false },
        { "<a><![CDATA[x]]></a>", false },
        { "<a x=1/>", false },
        { "<a x=\"<\"/>", false },
        { "<a><!-- open", false },
        { "<a><?pi x?></a>", false },
        { "", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (patch::isPlainXml (c.text, std::strlen (c.text)), c.plain) << c.text;

    // Sixteen levels are the limit. The string is 17 opening tags of 3 characters and 17 closing
    // tags of 4. Starting 3 characters in and taking 7 fewer drops the outermost pair and leaves
    // 16.
    std::string deep;
    for (int depth = 0; depth < 17; ++depth)
        deep += "<e>";
    for (int depth = 0; depth < 17; ++depth)
        deep += "</e>";
    EXPECT_FALSE (patch::isPlainXml (deep.data(), deep.size()));
    EXPECT_TRUE (patch::isPlainXml (deep.data() + 3, deep.size() - 7)); // 16 deep

    // The hostile fixture passes as well, since its faults lie in its values and not in its
    // syntax. The check must not turn away documents the readers are able to handle.
    for (const char* name : { "fresh-preset-file.xml", "whole-state.xml", "hostile-whole-state.xml" })
    {
        const auto text = fixture (name);
        EXPECT_TRUE (patch::isPlainXml (text.toRawUTF8(), text.getNumBytesAsUTF8())) << name;
    }
}

// Found by fuzzing: JUCE's parser spent minutes on this malformed 2.6 kB document.
TEST (PatchDocument, MalformedDocumentIsRefusedAtOnce)
{
    juce::MemoryBlock bytes;
    // Asserted, because a fixture that failed to load would leave an empty block, and the refusal
    // below would then say nothing about this document.
    ASSERT_TRUE (juce::File (OSK_FIXTURES_DIR).getChildFile ("slow-nested-document.bin").loadFileAsData (bytes));
    EXPECT_EQ (patch::parseDocumentText (bytes.getData(), bytes.getSize()), nullptr);

    ProgramBank bank;
    // A refused document travels on as null, and the reader turns that into the ordinary code
    // instead of needing a check in each caller.
    EXPECT_EQ (patch::loadPatch (bank, patch::parseDocumentText (bytes.getData(), bytes.getSize()), true), patch::notAPatch);
}

// Found by fuzzing: JUCE's parser read past the end of this header's invalid UTF-8.
TEST (PatchDocument, InvalidUtf8GivesNoDocumentAnywhere)
{
    juce::MemoryBlock bytes;
    ASSERT_TRUE (juce::File (OSK_FIXTURES_DIR).getChildFile ("invalid-utf8-in-header.bin").loadFileAsData (bytes));
    EXPECT_EQ (patch::parseDocumentText (bytes.getData(), bytes.getSize()), nullptr);

    // The same bytes wrapped as a host's state block, to send them through both of the processor's
    // state readers as well.
    juce::MemoryBlock block;
    {
        // The stream has to be destroyed before the block is used: its destructor trims the block
        // to the bytes really written, and the sizes passed on below depend on that.
        juce::MemoryOutputStream out (block, false);
        out.writeInt (0x21324356);
        out.writeInt (static_cast<int> (bytes.getSize()));
        out << bytes;
        out.writeByte (0);
    }

    OSK_QX3AudioProcessor processor;
    processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    processor.setCurrentProgramStateInformation (block.getData(), static_cast<int> (block.getSize()));
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    // A valid document behind a byte-order mark still reads.
    const std::string document = "\xef\xbb\xbf<tarvikPatch/>";
    EXPECT_NE (patch::parseDocumentText (document.data(), document.size()), nullptr);
}
} // namespace
} // namespace osk

namespace osk
{
namespace
{
struct ReferenceCase
{
    const char* reference;
    bool accepted;
};

// Every '&' must start a complete reference that JUCE's parser reads in constant time and that
// decodes to a Unicode scalar value; anything else refuses the whole document.
TEST (DocumentInput, OnlyCompleteReferencesToRealCharactersReachTheParser)
{
    // The limits from both sides: 1114111 is 0x10FFFF, the last code point, and x110000 is one
    // past it; 55296 is xD800, a surrogate in decimal. Names are matched by case and limited to
    // XML's own five. The length of a number counts too: x0000041 would be an ordinary letter, but
    // its seven digits are refused.
    const ReferenceCase cases[] = {
        { "&amp;", true }, { "&lt;", true }, { "&gt;", true }, { "&quot;", true }, { "&apos;", true },
        { "&#13;", true }, { "&#233;", true }, { "&#xE9;", true }, { "&#x10FFFF;", true }, { "&#1114111;", true },
        { "&", false }, { "&amp", false }, { "&AMP;", false }, { "&nbsp;", false }, { "&#;", false }, { "&#x;", false },
        { "&#0;", false }, { "&#xD800;", false }, { "&#xdfff;", false }, { "&#55296;", false }, { "&#x110000;", false },
        { "&#12345678;", false }, { "&#x0000041;", false }, { "&#x4G;", false }, { "& amp;", false },
    };

    for (const auto& c : cases)
    {
        // Each reference is tried in element text and in an attribute, with a letter on either
        // side so that it stands in the middle of other content.
        for (const auto& text : { "<a>x" + std::string (c.reference) + "y</a>", "<a b=\"x" + std::string (c.reference) + "y\"/>" })
        {
            EXPECT_EQ (patch::isPlainXml (text.data(), text.size()), c.accepted) << text;
            // Both functions must agree: the parser returns a document exactly where the check
            // accepts the text.
            EXPECT_EQ (patch::parseDocumentText (text.data(), text.size()) != nullptr, c.accepted) << text;
        }
    }
}

// JUCE's writer escapes every character outside a small set as a numeric reference: a preset path
// full of them must come back exactly, or a saved session would lose its preset names.
TEST (DocumentInput, EscapedPresetPathsComeBackExactly)
{
    // Holds markup characters, a tab, and characters of two, three and four UTF-8 bytes. They are
    // spelled as byte escapes so that the test does not depend on the encoding of the source.
    const auto path = juce::String::fromUTF8 ("Vocals & Keys\\Caf\xc3\xa9 'Nuit' \xe2\x80\x93 \xe6\x9a\x96\xe3\x81\x8b\xe3\x81\x84 \xf0\x9f\x8e\xb5\t<1>.to3p");
    ProgramBank bank;
    bank.getProgram (4).presetPath[1] = path;
    const auto text = patch::createPatch (bank, false)->toString();

    ProgramBank restored;
    // Reads through parseDocumentText, as saved sessions are checked, so this also shows that the
    // strict rules for references accept what the writer puts out.
    ASSERT_EQ (patch::loadPatch (restored, patch::parseDocumentText (text.toRawUTF8(), text.getNumBytesAsUTF8()), false), patch::wholeStateLoaded);
    EXPECT_EQ (restored.getProgram (4).presetPath[1], path);
}

// The real writer puts out a placeholder, which is then replaced in the finished text. A path set
// on the bank directly would have its ampersands escaped, and the raw reference would never reach
// a reader.
juce::String wholeStateWithPresetPath (const juce::String& escapedPath)
{
    ProgramBank bank;
    bank.getProgram (0).presetPath[0] = "PLACEHOLDER";
    return patch::createPatch (bank, false)->toString().replace ("PLACEHOLDER", escapedPath);
}

// Builds a state block by hand: two four-byte integers, the text and a closing zero byte, so 9
// bytes more than the text. The inner scope ends the stream, which trims the block before it is
// returned.
juce::MemoryBlock stateBlock (const juce::String& text)
{
    juce::MemoryBlock block;
    {
        juce::MemoryOutputStream out (block, false);
        out.writeInt (0x21324356);
        out.writeInt (static_cast<int> (text.getNumBytesAsUTF8() + 1));
        out << text;
        out.writeByte (0);
    }
    return block;
}

// Documents that kept JUCE's parser busy for minutes, or decoded to a lone surrogate, are refused
// by every reader, and the processor keeps what it had.
TEST (DocumentInput, HostileReferencesAreRefusedByEveryReader)
{
    const auto manyAmpersands = juce::String::repeatedString ("&", 400000);
    // These references are each complete and valid, so the refusal cannot rest on their form; it
    // is their number, 1,000,000 bytes in one value, that matters.
    const auto manyEscapes = juce::String::repeatedString ("&amp;", 200000);
    const juce::String cases[] = {
        presetDocument (value ("inputVol", "number", manyAmpersands)),
        wholeStateWithPresetPath (manyAmpersands),
        wholeStateWithPresetPath (manyEscapes), // JUCE copies the whole value once per reference
        wholeStateWithPresetPath ("&#xD800;.to3p"),
        wholeStateWithPresetPath ("&#56320;.to3p"),
    };

    for (const auto& text : cases)
    {
        // The message shows the first 200 characters, since some of these texts run to hundreds of
        // thousands.
        EXPECT_EQ (patch::parseDocumentText (text.toRawUTF8(), text.getNumBytesAsUTF8()), nullptr) << text.substring (0, 200);
        EXPECT_EQ (PresetLibrary::parse (text.toRawUTF8(), text.getNumBytesAsUTF8()), nullptr);

        OSK_QX3AudioProcessor processor;
        // A marker that a fresh instance does not have: if either state reader applied part of the
        // document, or reset the program before refusing it, the path or the name taken from it
        // would change.
        processor.getProgram (0).presetPath[0] = "Kept.to3p";
        const auto block = stateBlock (text);
        processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
        processor.setCurrentProgramStateInformation (block.getData(), static_cast<int> (block.getSize()));
        EXPECT_EQ (processor.getProgram (0).presetPath[0], "Kept.to3p");
        EXPECT_EQ (processor.getProgramName (0), "Kept");
    }
}

// One limit on every path, on the raw bytes: a state of the largest size loads, one byte more does not.
TEST (DocumentInput, EveryPathRefusesMoreThanOneMebibyte)
{
    // One source gives both kinds of block, each carrying a path that shows later whether it was
    // loaded.
    OSK_QX3AudioProcessor source;
    source.getProgram (0).presetPath[0] = "Padded.to3p";
    juce::MemoryBlock whole, program;
    source.getStateInformation (whole);
    source.getCurrentProgramStateInformation (program);

    // Pads a state block's document with trailing white space up to `total` bytes in all.
    const auto padded = [] (const juce::MemoryBlock& block, std::size_t total) {
        // Takes the document out of its block by skipping the 8 bytes in front and leaving off the
        // closing zero, 9 in all. stateBlock adds those 9 again, so for a total of 1,048,576 the
        // text is padded to 1,048,567. Padding counts characters and the limit counts bytes, which
        // agree while the text is plain ASCII.
        const auto text = juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, static_cast<int> (block.getSize()) - 9);
        return stateBlock (text.paddedRight (' ', static_cast<int> (total - 9)));
    };

    for (const auto* state : { &whole, &program })
    {
        const bool isWhole = state == &whole;

        // The limit covers the whole block and not just its document, so the two sizes sit on
        // either side of it, one byte apart.
        for (const auto& [size, loads] : { std::pair { patch::largestDocument, true }, { patch::largestDocument + 1, false } })
        {
            const auto block = padded (*state, size);
            // Confirms that the padding met the size exactly; one byte off would move both cases
            // to the same side of the limit.
            ASSERT_EQ (block.getSize(), size);
            OSK_QX3AudioProcessor processor;
            processor.getProgram (0).presetPath[0] = "Kept.to3p";

            if (isWhole)
                processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
            else
                processor.setCurrentProgramStateInformation (block.getData(), static_cast<int> (block.getSize()));

            EXPECT_EQ (processor.getProgram (0).presetPath[0], loads ? "Padded.to3p" : "Kept.to3p") << size << (isWhole ? " whole" : " program");
        }
    }
}
} // namespace
} // namespace osk

namespace osk
{
namespace
{
// Found by fuzzing: JUCE's number reader overflows a signed integer on a long exponent. Numbers are
// read without it, and one that cannot be held becomes the default.
TEST (PatchDocument, LongNumbersAreReadWithoutOverflow)
{
    juce::MemoryBlock bytes;
    ASSERT_TRUE (juce::File (OSK_FIXTURES_DIR).getChildFile ("long-exponent-value.bin").loadFileAsData (bytes));
    // No result is compared for this bank: the document has to be read to its end without trouble,
    // and the values are checked in the cases below.
    ProgramBank fuzzed;
    patch::loadPatch (fuzzed, PresetLibrary::parse (bytes.getData(), bytes.getSize()), true);

    struct Case
    {
        const char* text;
        float expected;
    };

    // An exponent too large to hold gives the default 0.5 in both directions, so the tiny number
    // does not become 0. The long row of nines is still finite and is clamped to 1. Leading spaces
    // and a plus sign are accepted, and reading stops at the first character that does not belong,
    // so 0.2,5 gives 0.2.
    for (const auto& c : { Case { "0.25000", 0.25f }, { "1e99999999999999999999", 0.5f }, { "1e-99999999999999999999", 0.5f },
                           { "  +0.75", 0.75f }, { "99999999999999999999999999999999999999999", 1.0f }, { "0.2,5", 0.2f } })
    {
        ProgramBank bank;
        patch::loadPatch (bank, parse (presetDocument (value ("inputVol", "number", c.text))), true);
        EXPECT_EQ (bank.getCurrentValue (inputVolIndex), c.expected) << c.text;
    }

    ProgramBank bank;
    // The program number is read with the same care: one too long to hold selects program 0 and
    // the load still succeeds. The replacement relies on the writer's exact text for a fresh bank.
    const auto whole = patch::createPatch (bank, false)->toString().replace ("activePreset=\"0\"", "activePreset=\"99999999999999999999999\"");
    EXPECT_EQ (patch::loadPatch (bank, parse (whole), false), patch::wholeStateLoaded);
    EXPECT_EQ (bank.getCurrentProgram(), 0);
}

// A host running in a comma-decimal locale still reads stored values and typed texts as written.
TEST (PatchDocument, NumbersReadTheSameInACommaDecimalLocale)
{
    // Asks for the current locale without changing it, and copies the name at once because a later
    // setlocale call may overwrite the returned text.
    const std::string saved = std::setlocale (LC_NUMERIC, nullptr);

    // A failed call leaves the locale as it was, so skipping here needs no restoring.
    if (std::setlocale (LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no de_DE.UTF-8 locale on this machine";

    ProgramBank bank;
    patch::loadPatch (bank, parse (presetDocument (value ("inputVol", "number", "0.75000"))), true);
    // 2.5 dB is (2.5 + 20) / 40 = 0.5625. A reader that followed the locale would stop at the
    // point and take it as 2, giving 0.55.
    const float typed = parameterValueFromText (outputVolIndex, "2.5");
    // The locale belongs to the whole process, so it is put back before the checks; both results
    // have already been read by then.
    std::setlocale (LC_NUMERIC, saved.c_str());

    EXPECT_EQ (bank.getCurrentValue (inputVolIndex), 0.75f);
    EXPECT_EQ (typed, 0.5625f);
}
} // namespace
} // namespace osk
