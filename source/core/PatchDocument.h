// The patch document, the plug-in's only stored format, in three forms: the whole state (every
// program and slot), the current program (both slots), and a preset file (the active slot's values).
//   <tarvikPatch version="1.0"><DeviceName>OSK-QX3</DeviceName>
//     <Properties deviceProductID=".." deviceVersion=".." presetVersion="1.0" [activePreset|activeChannel]>
//       whole state:     <Preset preset="k" activeChannel="s"> two <Channel channel="s" presetPath=".."> of 22 <Value> </Preset> x 12
//       current program: two <Channel ..> of 22 <Value>
//       preset file:     22 <Value property="id" type="boolean|number">text</Value>
// Writers and readers run on the message thread; readers take the document and delete it when done.
#pragma once

#include "ProgramBank.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

namespace osk::patch
{
inline constexpr const char* rootTag = "tarvikPatch";
inline constexpr const char* deviceNameTag = "DeviceName";
inline constexpr const char* propertiesTag = "Properties";
inline constexpr const char* presetTag = "Preset";
inline constexpr const char* channelTag = "Channel";
inline constexpr const char* valueTag = "Value";
inline constexpr const char* presetVersion = "1.0";

// Additions on "Properties", after every attribute read by position and taken by name: written only
// as "high", absent meaning Standard (the processing plan; the offline one in the whole state only).
inline constexpr const char* qualityAttribute = "quality";
inline constexpr const char* offlineQualityAttribute = "offlineQuality";
inline constexpr const char* highText = "high";

// Readers take attributes by position, in the order the writers give them.
namespace position
{
inline constexpr int valueProperty = 0;           // Value: "property"
inline constexpr int propertiesProductId = 0;     // Properties: "deviceProductID"
inline constexpr int propertiesPresetVersion = 2; // Properties: "presetVersion"
inline constexpr int propertiesActive = 3;        // Properties: "activePreset" (whole state) or "activeChannel" (program)
inline constexpr int presetActiveChannel = 1;     // Preset: "activeChannel"
inline constexpr int channelPresetPath = 1;       // Channel: "presetPath"
} // namespace position

// A stored value within this of the current one counts as the same (its five written decimals).
inline constexpr float sameValueTolerance = 0.00001f;

// Results of loadPatch.
enum LoadResult
{
    notAPatch = 0,
    presetLoaded = 1,
    otherProduct = 2,
    newerPresetLoaded = 4,
    wholeStateLoaded = 5
};

// The whole state (isPresetFile false) or a preset file of the current program's active slot.
std::unique_ptr<juce::XmlElement> createPatch (const ProgramBank& bank, bool isPresetFile);

// Both slots of the current program, with their preset paths and the active slot.
std::unique_ptr<juce::XmlElement> createProgramPatch (const ProgramBank& bank);

// Reads a whole state or a preset file into the bank; a LoadResult. Presets, channels and values
// are taken by position; anything beyond the storage is ignored and values are kept in range.
int loadPatch (ProgramBank& bank, std::unique_ptr<juce::XmlElement> document, bool isPresetFile);

// Reads both slots of the current program; false for a document that is not a patch.
bool loadProgramPatch (ProgramBank& bank, std::unique_ptr<juce::XmlElement> document);

// True when a value stored in the document differs from the current one (switches compared as on/off).
bool differsFromPatch (const ProgramBank& bank, std::unique_ptr<juce::XmlElement> document);

// Tags compare as JUCE compares them: ignoring case.
bool isPatch (const juce::XmlElement* document);
bool isProperties (const juce::XmlElement& element);

// A new root with its "DeviceName" and an empty "Properties" carrying the three fixed attributes.
// The caller fills Properties and appends it to the root last.
std::unique_ptr<juce::XmlElement> createRoot();
std::unique_ptr<juce::XmlElement> createProperties();

// A "Value" element for parameter `index`: "boolean" true/false for switches, the selector position
// for selectors, five fixed decimals for levels and amounts.
std::unique_ptr<juce::XmlElement> createValue (int index, float value);

// The parameter a "Value" element stores (its first attribute, matched case-sensitively), or -1.
int parameterIndexOf (const juce::XmlElement& value);

// The value a "Value" element holds for parameter `index`, read by the parameter's kind. A value
// that is not finite becomes the parameter's default and one outside 0..1 is clamped, so a damaged
// document can never reach the audio as a non-finite or out-of-range value.
float decodeValue (int index, const juce::XmlElement& value);

// Attributes taken by position: text (empty when missing), and a decimal integer (0 when missing).
juce::String attributeText (const juce::XmlElement& element, int position);
int attributeInteger (const juce::XmlElement& element, int position);

// |x| x 100000 to the nearest integer, halves up, written with exactly five decimals; "-" below zero.
juce::String formatFiveDecimals (double x);
} // namespace osk::patch
