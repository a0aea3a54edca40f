// The factory library's host-side names.
#include "HostPresets.h"

#include "FactoryPresets.h"

#include <cctype>

namespace osk::hostPresets
{
// A run of other characters only sets a flag, and the '-' is written when the next letter or digit
// arrives. So "Guitars & Keys" gets one dash for its three separators, and none stands at the
// start or the end.
std::string identifierOf (const std::string& text)
{
    std::string identifier;
    bool gap = false;

    for (const char character : text)
    {
        // std::isalnum and std::tolower are undefined for negative values, which a plain char can
        // hold for bytes outside ASCII.
        const auto c = static_cast<unsigned char> (character);

        if (std::isalnum (c) == 0)
        {
            gap = ! identifier.empty();
            continue;
        }

        if (gap)
            identifier += '-';

        identifier += static_cast<char> (std::tolower (c));
        gap = false;
    }

    return identifier;
}

const std::vector<Entry>& entries()
{
    static const auto listed = [] {
        std::vector<Entry> result;

        for (const auto& preset : FactoryPresets::all())
        {
            const auto folder = preset.folder.toStdString();
            const auto bank = identifierOf (folder);
            const auto name = identifierOf (preset.name.toStdString());
            // A preset outside any folder has an empty bank, and its identifier is then the name
            // alone, without the colon.
            result.push_back ({ bank.empty() ? name : bank + ":" + name, preset.name.toStdString(), bank, folder, preset.presetPath.toStdString() });
        }

        return result;
    }();

    return listed;
}
} // namespace osk::hostPresets
