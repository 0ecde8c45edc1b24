#pragma once

// The text form of a sheet:
//
//     # A comment.
//     A1 = rvRange("r", {1,2;3,4})
//     B1:D1 = rvObjectPropertyNames(A1, )
//     rate = 2.5%
//
// A formula is one of Excel's literals, a cell, a range or a call. A cell goes by its address or, where its place does
// not matter, by a label. A line may be broken after an opening bracket or a separator, and before a closing bracket.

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
    enum class Kind { Literal, Cells, Call };

    Kind kind = Kind::Literal;
    std::string position; ///< "file:line:column".
    Value literal;
    std::string name; ///< The address, the label or the function.
    std::vector<Formula> arguments;
};

struct Entry {
    std::string cells; ///< An address or a label.
    Formula formula;
    std::string remarks{}; ///< The "##" comments above it, without that mark, each with its line end.
    bool quiet = false;    ///< Whether it ends in a semicolon.
};

/// `file` is only the name that errors show.
std::vector<Entry> parseSheet(std::string_view text, const std::string& file);
Formula parseFormula(std::string_view text, const std::string& file);

} // namespace Host
