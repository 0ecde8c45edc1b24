#pragma once

#include "host/parser.hpp"
#include "host/value.hpp"

#include <map>

namespace Host {

class Excel;

/// Calculates formulas in the cells of an Excel's workbook, once each: there is no recalculation of dependants.
class Sheet {
public:
    explicit Sheet(Excel& excel) : excel_(excel) {}

    /// Calculates the formula with its cells as the caller, leaves the result in them and returns it.
    /// Throws a `SheetError` for a formula that Excel would not accept: an unknown label, too many arguments.
    Value enter(const Entry& entry);

    /// The result of a formula that stands in `caller`.
    Value calculate(const Formula& formula, const Area& caller);

    /// The cells at an address or under a label. A new label gets a cell of its own.
    Area place(const std::string& cells);

    /// Nothing for a label that has no cell yet.
    std::optional<Area> find(const std::string& cells) const;

private:
    /// Cells stay references, which a function may ask for.
    Value evaluate(const Formula& formula, const Area& caller);
    Value operate(const Formula& formula, const std::vector<Value>& arguments) const;

    Excel& excel_;
    std::map<std::string, Area> labels_;
};

} // namespace Host
