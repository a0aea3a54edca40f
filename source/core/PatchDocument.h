// The patch document's names and the encoding of one parameter value, shared by the three document
// forms (whole state, current program, preset file) that ProgramBank writes and reads.
#pragma once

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
inline constexpr const char* productName = "OSK-QX3";
inline constexpr const char* productId = "com.tarvik.OSK-QX3";
inline constexpr const char* deviceVersion = "1.0.5";
inline constexpr const char* presetVersion = "1.0";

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

// A document from the bytes of a preset file or a host state block. JUCE's XML parser reads past the
// end of text that is not well-formed UTF-8 and can take minutes on some malformed documents, so the
// bytes are checked first: anything that is not UTF-8 (after an optional byte-order mark) and plain
// XML (isPlainXml) gives no document. Text ends at the first zero byte.
std::unique_ptr<juce::XmlElement> parseDocumentText (const void* data, std::size_t size);

// The document in a host state block written by JUCE's copyXmlToBinary (a magic number, the text's
// length, the text), or nothing.
std::unique_ptr<juce::XmlElement> documentFromStateBlock (const void* data, int sizeInBytes);

// A linear check that the text is a plain XML document: an optional declaration, one root element,
// attributes in quotes, text, comments, nothing else, at most `maximumDepth` elements deep, every
// tag closed by its own name. JUCE's parser takes far longer than linear time on some malformed
// input (minutes for a few kilobytes), so nothing reaches it without this check.
bool isPlainXml (const char* text, std::size_t size, int maximumDepth = 16) noexcept;

// Strict UTF-8: no overlong forms, surrogates, values above U+10FFFF or cut-off sequences.
bool isWellFormedUtf8 (const unsigned char* bytes, std::size_t size) noexcept;

// |x| x 100000 to the nearest integer, halves up, written with exactly five decimals; "-" below zero.
juce::String formatFiveDecimals (double x);
} // namespace osk::patch
