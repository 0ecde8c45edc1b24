#pragma once

// The text form of a sheet:
//
//     # A comment.
//     A1 = rvRange("r", {1,2;3,4})
//     B1:D1 = rvObjectPropertyNames(A1, )
//     rate = 2.5%
//     C1 = (A1 + 1) * -rate / 2
//     check C1 = 0.0125 within 1e-12
//
// A formula is one of Excel's literals, a cell, a range or a call, or such formulas joined by Excel's arithmetic
// operators + - * / with their precedence, and brackets. A cell goes by its address or, where its place does not
// matter, by a label. A check states that two formulas differ by no more than a tolerance. A line may be broken after
// an opening bracket, a separator or an operator, and before a closing bracket.

#include "host/value.hpp"

#include <stdexcept>

namespace Host {

/// Its text starts with "file:line:column: ".
class SheetError : public std::runtime_error {
public:
    SheetError(const std::string& position, const std::string& problem)
        : std::runtime_error(position + ": " + problem) {}
};

struct Formula {
    /// An operation has two arguments, and a check three: the sides and the tolerance.
    enum class Kind { Literal, Cells, Call, Operation, Check };

    Kind kind = Kind::Literal;
    std::string position{}; ///< "file:line:column".
    Value literal{};
    std::string name{}; ///< The address, the label, the function or the operator.
    std::vector<Formula> arguments{};
};

struct Entry {
    std::string cells; ///< An address or a label; for a check, "check".
    Formula formula;
    std::string remarks{}; ///< The "##" comments above it, without that mark, each with its line end.
    bool quiet = false;    ///< Whether it ends in a semicolon.
};

/// `file` is only the name that errors show.
std::vector<Entry> parseSheet(std::string_view text, const std::string& file);
Formula parseFormula(std::string_view text, const std::string& file);

} // namespace Host
