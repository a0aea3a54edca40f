// Numbers read from text the same way on every machine: independent of the host's locale (a
// host in a comma-decimal locale still reads "0.50000"), and without JUCE's readers, whose digit
// arithmetic overflows on long digit runs.
#pragma once

#include <charconv>
#include <string_view>

namespace osk
{
enum class NumberRead
{
    number,    // the number was read
    none,      // the text does not start with a number
    outOfRange // a number too large or too small for the type
};

// The number (a double or an integer type) at the start of the text, after white space and an
// optional '+'; what follows it is ignored, as JUCE's own readers do.
template <typename Number>
NumberRead readLeadingNumber (std::string_view text, Number& number) noexcept
{
    while (! text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
        text.remove_prefix (1);

    if (! text.empty() && text.front() == '+')
        text.remove_prefix (1);

    const auto result = std::from_chars (text.data(), text.data() + text.size(), number);

    if (result.ec == std::errc::invalid_argument)
        return NumberRead::none;

    return result.ec == std::errc::result_out_of_range ? NumberRead::outOfRange : NumberRead::number;
}
} // namespace osk
