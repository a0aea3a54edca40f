// The way in for outside bytes (preset files, host state blocks): checked before JUCE's XML parser
// sees them, which reads past the end of malformed UTF-8 and takes far longer than linear time on
// some malformed documents.
#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

namespace osk::patch
{
// The largest preset file or host state taken, checked on the raw bytes before any decoding: a real
// one is a few tens of kilobytes. The build gives the value (OSK_LARGEST_DOCUMENT_BYTES in
// CMakeLists.txt), so that JUCE's patched wrappers refuse exactly what this reader would.
#ifndef OSK_LARGEST_DOCUMENT_BYTES
 #error "OSK_LARGEST_DOCUMENT_BYTES is not defined: link osk_core, or define it as CMakeLists.txt does"
#endif
inline constexpr std::size_t largestDocument = OSK_LARGEST_DOCUMENT_BYTES;
static_assert (largestDocument > 0, "OSK_LARGEST_DOCUMENT_BYTES must be a positive number of bytes");

// A document from the bytes of a preset file or a host state block. JUCE's XML parser reads past the
// end of text that is not well-formed UTF-8 and can take minutes on some malformed documents, so the
// bytes are checked first: anything larger than largestDocument, not UTF-8 (after an optional
// byte-order mark) or not plain XML (isPlainXml) gives no document. Text ends at the first zero byte.
std::unique_ptr<juce::XmlElement> parseDocumentText (const void* data, std::size_t size);

// The document in a host state block written by JUCE's copyXmlToBinary (a magic number, the text's
// length, the text), or nothing; a block larger than largestDocument is refused unread.
std::unique_ptr<juce::XmlElement> documentFromStateBlock (const void* data, int sizeInBytes);

// A linear check that the text is a plain XML document: an optional declaration, one root element,
// attributes in quotes, text, comments, nothing else, at most `maximumDepth` elements deep, every
// tag closed by its own name. Every '&' starts one of XML's five named references or a numeric
// reference to a Unicode scalar value (not zero, not a surrogate), complete within a few characters.
// JUCE's parser takes far longer than linear time on some other input (minutes for a few kilobytes,
// a search for ';' from every other '&'), so nothing reaches it without this check.
//
// JUCE also copies an attribute value's whole decoded text once per reference in it: the copying a
// document's references would cost is summed, and a document over largestReferenceCopying is refused
// (a real one costs a few kilobytes; a preset path of a thousand escaped characters about 4 MB).
inline constexpr std::size_t largestReferenceCopying = std::size_t { 64 } << 20;

bool isPlainXml (const char* text, std::size_t size, int maximumDepth = 16) noexcept;

// Strict UTF-8: no overlong forms, surrogates, values above U+10FFFF or cut-off sequences.
bool isWellFormedUtf8 (const unsigned char* bytes, std::size_t size) noexcept;
} // namespace osk::patch
