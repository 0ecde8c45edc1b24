#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Host {

/// A rectangle of cells, counted from 0, on the grid that Excel's reference record can address: A1 to IV65536.
struct Area {
    static constexpr int gridRows = 65536, gridColumns = 256;

    int top = 0, left = 0, bottom = 0, right = 0;

    static Area cell(int row, int column) { return {row, column, row, column}; }

    std::size_t rows() const { return bottom - top + 1; }
    std::size_t columns() const { return right - left + 1; }
    bool isCell() const { return top == bottom && left == right; }
    bool contains(const Area& other) const {
        return top <= other.top && other.bottom <= bottom && left <= other.left && other.right <= right;
    }

    /// Different for different areas.
    std::uint64_t key() const {
        return (std::uint64_t(top) << 32) | (std::uint64_t(bottom) << 16) | (left << 8) | right;
    }

    bool operator==(const Area&) const = default;
};

/// The letters of R1C1 notation, which depend on Excel's language.
struct Letters {
    char row = 'R', column = 'C';
};

/// Reads "B2", "$B$2" or "B2:C4" in either case; nothing for any other text.
std::optional<Area> readA1(std::string_view text);
std::optional<Area> readR1C1(std::string_view text, Letters letters);

/// These append to `text`.
void appendA1(std::string& text, const Area& area, bool absolute = false);
void appendR1C1(std::string& text, const Area& area, Letters letters);

/// As `readA1`, but throws.
Area area(std::string_view text);

} // namespace Host
