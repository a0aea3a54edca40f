#include "DataSource.h"

#include <cstring>

namespace osk::artwork
{
namespace
{
// Bytes as string literals, which compilers read far faster than lists of numbers. Every
// unprintable byte is a three-digit octal escape, so no escape can swallow the next digit.
void appendBytes (std::string& out, const juce::MemoryBlock& data)
{
    static const char* const octal = "01234567";
    const auto* bytes = static_cast<const unsigned char*> (data.getData());
    out.reserve (out.size() + data.getSize() * 3);
    out += '"';
    for (size_t i = 0; i < data.getSize(); ++i)
    {
        const unsigned char b = bytes[i];
        if (b >= 32 && b < 127 && b != '"' && b != '\\' && b != '?')
            out += static_cast<char> (b);
        else
        {
            out += '\\';
            out += octal[(b >> 6) & 7];
            out += octal[(b >> 3) & 7];
            out += octal[b & 7];
        }
        if (i % 200 == 199)
            out += "\"\n\"";
    }
    out += '"';
}
} // namespace

bool writeDataSource (const juce::File& cppFile, const std::vector<NamedData>& files)
{
    std::string out;
    out += "// Written by osk_artwork from the panel layout; do not edit.\n"
           "#include \"ArtworkData.h\"\n\n"
           "namespace osk::artwork\n{\nnamespace\n{\n";

    for (size_t i = 0; i < files.size(); ++i)
    {
        out += "// " + files[i].first + "\nconst unsigned char data" + std::to_string (i) + "[] =\n";
        appendBytes (out, files[i].second);
        out += ";\n\n";
    }

    out += "struct Entry\n{\n    std::string_view name;\n    Resource resource;\n};\n\n"
           "const Entry entries[] = {\n";
    for (size_t i = 0; i < files.size(); ++i)
        out += "    { \"" + files[i].first + "\", { data" + std::to_string (i) + ", sizeof (data" + std::to_string (i) + ") - 1 } },\n";
    out += "};\n} // namespace\n\n"
           "Resource find (std::string_view name) noexcept\n{\n"
           "    for (const auto& entry : entries)\n        if (entry.name == name)\n            return entry.resource;\n"
           "    return {};\n}\n"
           "} // namespace osk::artwork\n";

    if (cppFile.existsAsFile() && cppFile.getSize() == static_cast<juce::int64> (out.size()))
    {
        juce::MemoryBlock old;
        if (cppFile.loadFileAsData (old) && old.getSize() == out.size() && std::memcmp (old.getData(), out.data(), out.size()) == 0)
            return cppFile.setLastModificationTime (juce::Time::getCurrentTime()); // newer than the generator: built
    }
    return cppFile.replaceWithData (out.data(), out.size());
}
} // namespace osk::artwork
