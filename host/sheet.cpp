#include "host/sheet.hpp"

#include "host/excel.hpp"
#include "host/text.hpp"

namespace Host {

Value Sheet::enter(const Entry& entry) {
    const Area cells = place(entry.cells);
    Value result = calculate(entry.formula, cells);
    excel_.workbook().setValue(cells, result);
    return result;
}

Value Sheet::calculate(const Formula& formula, const Area& caller) {
    return excel_.workbook().dereference(evaluate(formula, caller));
}

Area Sheet::place(const std::string& cells) {
    if (const auto known = find(cells))
        return *known;
    return labels_[upperCase(cells)] = excel_.workbook().freshCell();
}

std::optional<Area> Sheet::find(const std::string& cells) const {
    const auto label = labels_.find(upperCase(cells));
    return label == labels_.end() ? readA1(cells) : label->second;
}

Value Sheet::evaluate(const Formula& formula, const Area& caller) {
    if (formula.kind == Formula::Kind::Literal)
        return formula.literal;
    if (formula.kind == Formula::Kind::Cells) {
        if (const auto cells = find(formula.name))
            return *cells;
        throw SheetError(formula.position, "no earlier cell is named " + formula.name);
    }

    std::vector<Value> arguments;
    for (const Formula& argument : formula.arguments)
        arguments.push_back(evaluate(argument, caller));
    try {
        return excel_.call(caller, formula.name, arguments);
    } catch (const std::invalid_argument& e) {
        throw SheetError(formula.position, e.what());
    }
}

} // namespace Host
