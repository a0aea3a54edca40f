// Checks on the raw bytes of a preset file or host state before JUCE's XML parser sees them.
#include "DocumentInput.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace osk::patch
{
// Decides whether raw bytes may reach JUCE's XML parser, and parses them if so. parseDocumentText
// checks the size, drops a byte-order mark, cuts at the first zero byte, then runs the UTF-8 check
// and the XML check in that order. documentFromStateBlock unwraps a host block's header and hands
// its text to the same path. The XML check walks a scanner forward through the text; its methods
// share one position and one running total of reference costs, and a false result ends the whole
// check.
bool isWellFormedUtf8 (const unsigned char* bytes, std::size_t size) noexcept
{
    std::size_t i = 0;

    while (i < size)
    {
        const unsigned lead = bytes[i];

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        std::size_t extra = 0;
        unsigned codePoint = 0, smallest = 0;

        // The lead byte gives the number of continuation bytes and the first bits of the value. E2
        // 82 AC starts with 2, becomes 0x82 and ends as 0x20AC. A stray continuation byte or a
        // lead from 0xF8 up matches no pattern and is refused.
        if ((lead & 0xe0) == 0xc0)      { extra = 1; codePoint = lead & 0x1f; smallest = 0x80; }
        else if ((lead & 0xf0) == 0xe0) { extra = 2; codePoint = lead & 0x0f; smallest = 0x800; }
        else if ((lead & 0xf8) == 0xf0) { extra = 3; codePoint = lead & 0x07; smallest = 0x10000; }
        else return false;

        // The bytes left include the lead, so a sequence needs extra + 1 of them. Without this
        // test the loop below would read past the end of a cut-off sequence.
        if (extra >= size - i)
            return false;

        for (std::size_t k = 1; k <= extra; ++k)
        {
            const unsigned next = bytes[i + k];

            if ((next & 0xc0) != 0x80)
                return false;

            codePoint = (codePoint << 6) | (next & 0x3f);
        }

        // The smallest value for each length rules out overlong forms: C0 AF decodes to 0x2F,
        // which is below 0x80 and belongs in one byte.
        if (codePoint < smallest || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return false;

        i += extra + 1;
    }

    return true;
}

namespace
{
bool isNameCharacter (char c) noexcept
{
    // Names are limited to ASCII, so an element name with an accented letter is refused.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' || c == ':';
}

bool isSpace (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A scanner over the text that only moves forward.
struct PlainXmlScanner
{
    const char* text;
    std::size_t size;
    std::size_t at = 0;
    std::size_t referenceCopying = 0;

    bool atEnd() const noexcept { return at >= size; }
    // Reading past the end gives a zero character, which matches no literal, digit or name
    // character, so callers can look ahead without a bounds check of their own.
    char peek (std::size_t ahead = 0) const noexcept { return at + ahead < size ? text[at + ahead] : '\0'; }
    bool startsWith (const char* literal) const noexcept
    {
        for (std::size_t k = 0; literal[k] != '\0'; ++k)
            if (peek (k) != literal[k])
                return false;
        return true;
    }

    void skipSpace() noexcept
    {
        while (! atEnd() && isSpace (peek()))
            ++at;
    }

    // Moves past the next occurrence of `literal`; false when there is none.
    bool skipPast (const char* literal) noexcept
    {
        while (! atEnd())
        {
            if (startsWith (literal))
            {
                while (*literal++ != '\0')
                    ++at;
                return true;
            }
            ++at;
        }
        return false;
    }

    // Whitespace and comments between elements.
    bool skipMisc() noexcept
    {
        for (;;)
        {
            skipSpace();
            if (! startsWith ("<!--"))
                return true;
            at += 4;
            if (! skipPast ("-->"))
                return false;
        }
    }

    bool readName (std::string_view& name) noexcept
    {
        const auto start = at;
        while (! atEnd() && isNameCharacter (peek()))
            ++at;
        // The view points into the scanned text without copying it, so the text has to outlive the
        // names kept in isPlainXml.
        name = std::string_view (text + start, at - start);
        return ! name.empty();
    }

    // After '&': a named or numeric reference as XML defines it, ended by ';' within a few
    // characters; `decodedBytes` gets the length of its UTF-8 text.
    bool readReference (std::size_t& decodedBytes) noexcept
    {
        ++at; // '&'

        for (const char* named : { "amp;", "lt;", "gt;", "quot;", "apos;" })
        {
            if (startsWith (named))
            {
                at += std::strlen (named);
                decodedBytes = 1;
                return true;
            }
        }

        if (peek() != '#')
            return false;

        ++at;
        // Only a lowercase x marks a hexadecimal reference, as in XML; an uppercase one fails
        // below as a decimal digit.
        const bool hex = peek() == 'x';
        at += hex ? 1 : 0;
        const std::size_t maximumDigits = hex ? 6 : 7; // enough for U+10FFFF
        std::uint32_t codePoint = 0;
        std::size_t digits = 0;

        // The loop may take one digit beyond the maximum, so that an overlong number shows up in
        // the count. Leading zeros count too: the eight digits of &#00000065; are refused. Even
        // with the extra digit the value fits in 32 bits.
        for (; digits <= maximumDigits && peek() != ';'; ++digits, ++at)
        {
            const int digit = digitValue (peek(), hex);

            if (digit < 0)
                return false;

            codePoint = codePoint * (hex ? 16u : 10u) + static_cast<std::uint32_t> (digit);
        }

        if (digits == 0 || digits > maximumDigits || peek() != ';')
            return false;

        ++at;

        if (codePoint == 0 || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return false;

        // The UTF-8 length of the decoded character: &#233; counts 2 bytes and &#8364; counts 3.
        decodedBytes = codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
        return true;
    }

    static int digitValue (char c, bool hex) noexcept
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (hex && c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (hex && c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // A quoted attribute value. JUCE builds it by appending each literal run and each reference to a
    // string whose end it finds by scanning from the start: that scanning is what `referenceCopying` sums.
    bool readAttributeValue() noexcept
    {
        const char quote = peek();
        if (quote != '"' && quote != '\'')
            return false;
        ++at;
        std::size_t decoded = 0;

        while (! atEnd() && peek() != quote)
        {
            if (peek() == '<')
                return false;

            if (peek() == '&')
            {
                std::size_t referenceBytes = 0;
                if (! readReference (referenceBytes))
                    return false;
                // For ab&amp;cd&lt; the first reference adds 2 * 2 = 4, the second 2 * 5 = 10, and
                // the finished value 6 more, 20 in all.
                referenceCopying += 2 * decoded;
                decoded += referenceBytes;
                continue;
            }

            ++decoded;
            ++at;
        }

        referenceCopying += decoded;
        // The total runs over the whole document, not one value. A value of n one-byte references
        // costs n * n, so 8192 of them alone just reach the limit and one more is refused.
        if (atEnd() || referenceCopying > largestReferenceCopying)
            return false;
        ++at;
        return true;
    }

    // Attributes up to ">" or "/>"; sets `empty` for the latter.
    bool readAttributes (bool& empty) noexcept
    {
        for (;;)
        {
            skipSpace();
            if (startsWith ("/>"))
            {
                at += 2;
                empty = true;
                return true;
            }
            if (peek() == '>')
            {
                ++at;
                empty = false;
                return true;
            }

            std::string_view name;
            // At the end of the text no name can be read, so an unfinished tag fails here instead
            // of looping.
            if (! readName (name))
                return false;
            skipSpace();
            if (peek() != '=')
                return false;
            ++at;
            skipSpace();
            if (! readAttributeValue())
                return false;
        }
    }
};
} // namespace

bool isPlainXml (const char* text, std::size_t size, int maximumDepth) noexcept
{
    PlainXmlScanner scanner { text, size };
    std::array<std::string_view, 64> open {};
    // Clamping to 1 to 64 keeps the depth within the fixed array, whatever the caller passes.
    const auto limit = static_cast<std::size_t> (juce::jlimit (1, static_cast<int> (open.size()), maximumDepth));
    std::size_t depth = 0;
    bool rootDone = false;

    scanner.skipSpace();
    if (scanner.startsWith ("<?xml") && ! scanner.skipPast ("?>"))
        return false;

    if (! scanner.skipMisc())
        return false;

    while (! scanner.atEnd())
    {
        if (depth == 0)
        {
            // Outside the root only a tag may follow. skipMisc has already passed trailing space
            // and comments, so anything still left after the root is refused.
            if (rootDone || scanner.peek() != '<')
                return false;
        }
        else if (scanner.peek() == '&')
        {
            std::size_t decodedBytes = 0; // text is collected in a stream: no copying to count
            if (! scanner.readReference (decodedBytes))
                return false;
            continue;
        }
        else if (scanner.peek() != '<')
        {
            ++scanner.at; // text
            continue;
        }

        if (scanner.startsWith ("<!--"))
        {
            scanner.at += 4;
            if (! scanner.skipPast ("-->"))
                return false;
            continue;
        }

        if (scanner.startsWith ("</"))
        {
            scanner.at += 2;
            std::string_view name;
            // The depth test comes first because open[depth - 1] would otherwise index before the
            // array.
            if (depth == 0 || ! scanner.readName (name) || name != open[depth - 1])
                return false;
            scanner.skipSpace();
            if (scanner.peek() != '>')
                return false;
            ++scanner.at;
            if (--depth == 0)
            {
                rootDone = true;
                if (! scanner.skipMisc())
                    return false;
            }
            continue;
        }

        ++scanner.at; // '<'
        std::string_view name;
        bool empty = false;
        // A document type, CDATA section or processing instruction fails here, since '!' and '?'
        // can't start a name.
        if (! scanner.readName (name) || ! scanner.readAttributes (empty))
            return false;

        if (empty)
        {
            // An empty element is never pushed; as the root it completes the document at once.
            if (depth == 0)
            {
                rootDone = true;
                if (! scanner.skipMisc())
                    return false;
            }
            continue;
        }

        if (depth >= limit)
            return false;
        open[depth++] = name;
    }

    // An element left open, as in <a><b></b>, ends the loop at depth 1 and is refused.
    return rootDone && depth == 0;
}

std::unique_ptr<juce::XmlElement> parseDocumentText (const void* data, std::size_t size)
{
    if (data == nullptr || size > largestDocument)
        return nullptr;

    auto bytes = static_cast<const unsigned char*> (data);

    // The mark has to go before the XML check, which expects '<' as the first character after any
    // space.
    if (size >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf)
    {
        bytes += 3;
        size -= 3;
    }

    // Bytes after the first zero are ignored, not checked.
    for (std::size_t i = 0; i < size; ++i)
    {
        if (bytes[i] == 0)
        {
            size = i;
            break;
        }
    }

    if (size == 0 || ! isWellFormedUtf8 (bytes, size))
        return nullptr;

    if (! isPlainXml (reinterpret_cast<const char*> (bytes), size))
        return nullptr;

    return juce::parseXML (juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes), static_cast<int> (size)));
}

std::unique_ptr<juce::XmlElement> documentFromStateBlock (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magicXmlNumber = 0x21324356;

    // The size test comes before the header reads, and it also catches negative sizes before the
    // cast to an unsigned type.
    if (data == nullptr || sizeInBytes <= 8 || static_cast<std::size_t> (sizeInBytes) > largestDocument
        || juce::ByteOrder::littleEndianInt (data) != magicXmlNumber)
        return nullptr;

    const auto length = static_cast<int> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));

    // A stored length of 2^31 or more turns negative in the cast and is refused here with zero.
    if (length <= 0)
        return nullptr;

    // The smaller length wins: a 108-byte block claiming 500 bytes of text yields 100, and one
    // claiming 60 yields 60.
    return parseDocumentText (juce::addBytesToPointer (data, 8), static_cast<std::size_t> (juce::jmin (sizeInBytes - 8, length)));
}
} // namespace osk::patch
