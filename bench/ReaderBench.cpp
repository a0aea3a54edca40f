// How long the document readers take on hostile documents of 10 kB, 100 kB and 1 MB: the time per
// byte must stay flat as the document grows (JUCE's own parser alone grows quadratically on some).
#include "core/DocumentInput.h"
#include "core/PatchDocument.h"
#include "core/ProgramBank.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <string>

namespace
{
// Repeats `unit` until the document reaches about `size` bytes.
std::string repeated (const std::string& unit, std::size_t size)
{
    std::string text;
    while (text.size() + unit.size() <= size)
        text += unit;
    return text;
}

const std::string presetHead = "<tarvikPatch version=\"1.0\"><DeviceName>OSK-QX3</DeviceName><Properties deviceProductID=\"com.tarvik.OSK-QX3\" "
                               "deviceVersion=\"1.0.5\" presetVersion=\"1.0\">";
const std::string presetTail = "</Properties></tarvikPatch>";

std::string ampersandsInText (std::size_t size) { return presetHead + "<Value property=\"inputVol\" type=\"number\">" + repeated ("&", size) + "</Value>" + presetTail; }
std::string ampersandsInAttribute (std::size_t size) { return "<tarvikPatch a=\"" + repeated ("&", size) + "\"/>"; }
std::string escapesInAttribute (std::size_t size) { return "<tarvikPatch presetPath=\"" + repeated ("&amp;", size) + "\"/>"; }
std::string escapesInText (std::size_t size) { return presetHead + "<Value property=\"inputVol\" type=\"number\">" + repeated ("&amp;", size) + "</Value>" + presetTail; }
std::string openingBrackets (std::size_t size) { return "<tarvikPatch>" + repeated ("<", size) + "</tarvikPatch>"; }
std::string deepNesting (std::size_t size) { return repeated ("<e>", size / 2) + repeated ("</e>", size / 2); }
std::string longAttributeList (std::size_t size) { return "<tarvikPatch" + repeated (" a=\"1\"", size) + "/>"; }
// The most copying the check lets through: a long literal value, then references, up to the limit.
std::string costliestAccepted (std::size_t size)
{
    // The check counts about R^2 + 2 R L for R references after L literal bytes.
    const auto literal = std::string (size / 2, 'x');
    const auto l = static_cast<double> (literal.size());
    const auto references = static_cast<std::size_t> (0.99 * (std::sqrt (l * l + static_cast<double> (osk::patch::largestReferenceCopying)) - l));
    return "<tarvikPatch presetPath=\"" + literal + repeated ("&amp;", 5 * references) + "\"/>";
}
std::string manyValues (std::size_t size) { return presetHead + repeated ("<Value property=\"inputVol\" type=\"number\">0.50000</Value>", size) + presetTail; }

const std::function<std::string (std::size_t)> patterns[] = {
    ampersandsInText, ampersandsInAttribute, escapesInAttribute, escapesInText,
    openingBrackets, deepNesting, longAttributeList, manyValues, costliestAccepted,
};

const char* const patternNames[] = {
    "ampersandsInText", "ampersandsInAttribute", "escapesInAttribute", "escapesInText",
    "openingBrackets", "deepNesting", "longAttributeList", "manyValues (a plain document)", "costliestAccepted",
};

// The whole reader as a preset file goes through it: checks, JUCE's parser, the patch reader.
void readDocument (benchmark::State& state)
{
    const auto pattern = static_cast<std::size_t> (state.range (0));
    const auto text = patterns[pattern] (static_cast<std::size_t> (state.range (1)));
    osk::ProgramBank bank;

    for (auto _ : state)
        benchmark::DoNotOptimize (osk::patch::loadPatch (bank, osk::patch::parseDocumentText (text.data(), text.size()), true));

    state.SetBytesProcessed (static_cast<std::int64_t> (state.iterations()) * static_cast<std::int64_t> (text.size()));
    const bool accepted = osk::patch::parseDocumentText (text.data(), text.size()) != nullptr;
    state.SetLabel (std::string (patternNames[pattern]) + (accepted ? ", parsed" : ", refused"));
}

BENCHMARK (readDocument)
    ->ArgNames ({ "pattern", "bytes" })
    ->ArgsProduct ({ benchmark::CreateDenseRange (0, 8, 1), { 10000, 100000, 1000000 } })
    ->Unit (benchmark::kMicrosecond);
} // namespace
