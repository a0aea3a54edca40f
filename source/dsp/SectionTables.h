// Lookups shared by the equaliser sections' component tables. Selector steps and rate bands are
// both rows closed at the top: a value belongs to the first row whose `upTo` it does not exceed,
// so a value exactly on a boundary belongs to the lower row; the last row takes everything above.
#pragma once

#include <array>
#include <cstddef>
#include <limits>

namespace osk
{
inline constexpr float andAbove = std::numeric_limits<float>::infinity();

template <typename Row, std::size_t NumRows>
const Row& rowFor (const std::array<Row, NumRows>& rows, float value) noexcept
{
    for (const auto& row : rows)
        if (value <= row.upTo)
            return row;

    return rows.back();
}
} // namespace osk
