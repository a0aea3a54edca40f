// Names and value encoding of the patch document.
#include "PatchDocument.h"

#include "Parameters.h"

#include <cmath>
#include <array>
#include <limits>
#include <string_view>

namespace osk::patch
{
namespace
{
ParameterKind kindOf (int index)
{
    return parameterTable[static_cast<std::size_t> (index)].kind;
}

// N of a selector with N + 1 positions.
int selectorSteps (int index)
{
    return selectorPositionCount (index) - 1;
}

float inRange (int index, double decoded)
{
    if (! std::isfinite (decoded))
        return parameterDefault (index);

    return juce::jlimit (0.0f, 1.0f, static_cast<float> (decoded));
}
} // namespace

bool isPatch (const juce::XmlElement* document)
{
    return document != nullptr && document->hasTagName (rootTag);
}

bool isProperties (const juce::XmlElement& element)
{
    return element.hasTagName (propertiesTag);
}

std::unique_ptr<juce::XmlElement> createRoot()
{
    auto root = std::make_unique<juce::XmlElement> (rootTag);
    root->setAttribute ("version", "1.0");
    root->createNewChildElement (deviceNameTag)->addTextElement (productName);
    return root;
}

std::unique_ptr<juce::XmlElement> createProperties()
{
    auto properties = std::make_unique<juce::XmlElement> (propertiesTag);
    properties->setAttribute ("deviceProductID", productId);
    properties->setAttribute ("deviceVersion", deviceVersion);
    properties->setAttribute ("presetVersion", presetVersion);
    return properties;
}

std::unique_ptr<juce::XmlElement> createValue (int index, float value)
{
    auto element = std::make_unique<juce::XmlElement> (valueTag);
    element->setAttribute ("property", juce::String (parameterIdentifier (index)));

    switch (kindOf (index))
    {
        case ParameterKind::toggle:
            element->setAttribute ("type", "boolean");
            element->addTextElement (isSwitchOn (value) ? "true" : "false");
            break;

        case ParameterKind::selector:
        {
            element->setAttribute ("type", "number");
            const float position = std::ceil (value * static_cast<float> (selectorSteps (index)));
            element->addTextElement (juce::String (static_cast<int> (position)));
            break;
        }

        case ParameterKind::level:
        case ParameterKind::amount:
            element->setAttribute ("type", "number");
            element->addTextElement (formatFiveDecimals (static_cast<double> (value)));
            break;
    }

    return element;
}

int parameterIndexOf (const juce::XmlElement& value)
{
    const auto identifier = attributeText (value, 0);

    for (int index = 0; index < numParameters; ++index)
        if (identifier == juce::String (parameterIdentifier (index)))
            return index;

    return -1;
}

float decodeValue (int index, const juce::XmlElement& value)
{
    const auto text = value.getAllSubText();

    switch (kindOf (index))
    {
        case ParameterKind::toggle:
            return text == "true" ? 1.0f : 0.0f;

        case ParameterKind::selector:
            return inRange (index, static_cast<double> (static_cast<float> (text.getDoubleValue()) / static_cast<float> (selectorSteps (index))));

        case ParameterKind::level:
        case ParameterKind::amount:
            return inRange (index, text.getDoubleValue());
    }

    return parameterDefault (index);
}

juce::String attributeText (const juce::XmlElement& element, int position)
{
    return position < element.getNumAttributes() ? element.getAttributeValue (position) : juce::String();
}

int attributeInteger (const juce::XmlElement& element, int position)
{
    return attributeText (element, position).getIntValue();
}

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

        if ((lead & 0xe0) == 0xc0)      { extra = 1; codePoint = lead & 0x1f; smallest = 0x80; }
        else if ((lead & 0xf0) == 0xe0) { extra = 2; codePoint = lead & 0x0f; smallest = 0x800; }
        else if ((lead & 0xf8) == 0xf0) { extra = 3; codePoint = lead & 0x07; smallest = 0x10000; }
        else return false;

        if (extra >= size - i)
            return false;

        for (std::size_t k = 1; k <= extra; ++k)
        {
            const unsigned next = bytes[i + k];

            if ((next & 0xc0) != 0x80)
                return false;

            codePoint = (codePoint << 6) | (next & 0x3f);
        }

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

    bool atEnd() const noexcept { return at >= size; }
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
        name = std::string_view (text + start, at - start);
        return ! name.empty();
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
            if (! readName (name))
                return false;
            skipSpace();
            if (peek() != '=')
                return false;
            ++at;
            skipSpace();
            const char quote = peek();
            if (quote != '"' && quote != '\'')
                return false;
            ++at;
            while (! atEnd() && peek() != quote)
            {
                if (peek() == '<')
                    return false;
                ++at;
            }
            if (atEnd())
                return false;
            ++at;
        }
    }
};
} // namespace

bool isPlainXml (const char* text, std::size_t size, int maximumDepth) noexcept
{
    PlainXmlScanner scanner { text, size };
    std::array<std::string_view, 64> open {};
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
            if (rootDone || scanner.peek() != '<')
                return false;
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
        if (! scanner.readName (name) || ! scanner.readAttributes (empty))
            return false;

        if (empty)
        {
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

    return rootDone && depth == 0;
}

std::unique_ptr<juce::XmlElement> parseDocumentText (const void* data, std::size_t size)
{
    if (data == nullptr)
        return nullptr;

    auto bytes = static_cast<const unsigned char*> (data);

    if (size >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf)
    {
        bytes += 3;
        size -= 3;
    }

    for (std::size_t i = 0; i < size; ++i)
    {
        if (bytes[i] == 0)
        {
            size = i;
            break;
        }
    }

    if (size == 0 || size > static_cast<std::size_t> (std::numeric_limits<int>::max()) || ! isWellFormedUtf8 (bytes, size))
        return nullptr;

    if (! isPlainXml (reinterpret_cast<const char*> (bytes), size))
        return nullptr;

    return juce::parseXML (juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes), static_cast<int> (size)));
}

std::unique_ptr<juce::XmlElement> documentFromStateBlock (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magicXmlNumber = 0x21324356;

    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magicXmlNumber)
        return nullptr;

    const auto length = static_cast<int> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));

    if (length <= 0)
        return nullptr;

    return parseDocumentText (juce::addBytesToPointer (data, 8), static_cast<std::size_t> (juce::jmin (sizeInBytes - 8, length)));
}

juce::String formatFiveDecimals (double x)
{
    if (! std::isfinite (x))
        return "0.00000";

    const auto units = static_cast<long long> (std::floor (std::fabs (x) * 100000.0 + 0.5));
    const auto whole = juce::String (units / 100000);
    const auto fraction = juce::String (units % 100000).paddedLeft ('0', 5);
    return (x < 0.0 ? "-" : "") + whole + "." + fraction;
}
} // namespace osk::patch
