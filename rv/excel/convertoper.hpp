#pragma once

// Reading the values that Excel passes.

#include "rv/excel/callbacks.hpp"
#include "rv/valueobject.hpp"

#include <span>
#include <string>
#include <string_view>

namespace Ravlin {

/// One cell's value. What is not already of the wanted type is converted by Excel.
class ConvertOper {
public:
    /// An array of one cell stands for that cell; a larger one fails.
    explicit ConvertOper(const OPER& value);

    /// Omitted, blank or #N/A: what takes a default.
    bool missing() const;
    /// Any error value but #N/A.
    bool error() const;
    /// The one cell that stands for the value.
    const OPER& cell() const { return *value_; }

    /// The value as a field of this kind holds it. A text loses its update suffix unless `keepSuffix` is set.
    property_t convertValue(Stored stored, bool keepSuffix = false) const;

private:
    double number() const;
    bool flag() const;
    std::string text(bool keepSuffix) const;
    property_t::Type type() const;

    const OPER* value_;
};

/// An argument seen as a block of cells: an array as it is, a single value as one cell.
class Cells {
public:
    enum class Texts {
        Whole,
        Split ///< A text loses its update suffix and is cut at every "," and ";" into a column of pieces.
    };

    explicit Cells(const OPER& value, Texts texts = Texts::Whole);

    std::size_t rows() const { return rows_; }
    std::size_t columns() const { return columns_; }
    std::span<const OPER> all() const { return {first_, rows_ * columns_}; }
    std::span<const OPER> row(std::size_t i) const { return all().subspan(i * columns_, columns_); }

private:
    AddinOwnedValue pieces_;
    const OPER* first_;
    std::size_t rows_ = 1, columns_ = 1;
};

/// As Excel shows the error value: "#N/A", "#DIV/0!" and so on.
std::string errorName(std::int32_t code);
/// What a cell holds, in a user's words: "the text 'x'", "the error value #REF!", "TRUE", "nothing".
std::string describeCell(const OPER& cell);
/// Why a cell in error is refused, whatever the argument takes: "cannot read the error value #DIV/0!". In a list the
/// caller adds the place, " in row 2, column 1".
std::string errorValueReason(const OPER& cell);

/// Whether the value is a text that holds a comma or a semicolon.
bool isDelimitedString(const OPER& value);

/// Fails when the value is, or is an array that holds, an error value of any kind.
void checkNoErrorValue(const OPER& value, std::string_view parameterName);

} // namespace Ravlin
