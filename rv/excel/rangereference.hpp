#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Ravlin {

/// The letters of R1C1 notation in the language of the running Excel.
struct Configuration {
    char rowCharacter = 'R';
    char columnCharacter = 'C';

    static Configuration askExcel();
};

/// A block of cells, parsed from a text such as '[P&L 2014.XLSX]SALES-1'!R1C1:R10C2.
struct RangeReference {
    std::string location; ///< Book and sheet, as written.
    int rowStart, columnStart, rowEnd, columnEnd;

    /// Nothing when the text is no such reference.
    static std::optional<RangeReference> parse(std::string_view text, Configuration letters);

    bool contains(const RangeReference& other) const;
};

/// The workbook named in a reference text.
std::string_view bookOf(std::string_view reference);

} // namespace Ravlin
