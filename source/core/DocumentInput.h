// The way in for outside bytes (preset files, host state blocks): checked before JUCE's XML parser
// sees them, which reads past the end of malformed UTF-8 and takes far longer than linear time on
// some malformed documents.
#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

namespace osk::patch
{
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
} // namespace osk::patch
