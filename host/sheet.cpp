/*
 * Evaluates parsed formulas recursively, arguments first, against the workbook of an `Excel`.
 * Arithmetic and checks are worked out in `operate`, and what remains after literals and cells
 * goes to `Excel::call`. References pass through the recursion unresolved; `operate` and
 * `calculate` look up their values. The sheet itself keeps just the labels, under upper-case keys,
 * while the values live in the workbook.
 */
#include "host/sheet.hpp"

#include "host/ascii.hpp"
#include "host/coercion.hpp"
#include "host/excel.hpp"

#include <cmath>
#include <iomanip>
#include <sstream>

namespace Host {

Value Sheet::enter(const Entry& entry) {
    // Placing comes first because the formula needs its caller's area. A new label therefore keeps
    // its cell even if the calculation throws.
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
    // The right side of an assignment is evaluated first, so no empty label stays in the map when
    // `freshCell` throws.
    return labels_[upperCase(cells)] = excel_.workbook().freshCell();
}

std::optional<Area> Sheet::find(const std::string& cells) const {
    const auto label = labels_.find(upperCase(cells));
    // A label wins over an address of the same spelling.
    return label == labels_.end() ? readA1(cells) : label->second;
}

namespace {

// Seventeen significant digits tell any two different doubles apart, so the two sides of a failed
// check never look alike.
std::string inFull(double number) {
    std::ostringstream text;
    text << std::setprecision(17) << number;
    return text.str();
}

} // namespace

/// As Excel does: an operand that is an error gives that error, one that is no number #VALUE!, a division by 0
/// #DIV/0!. A check gives TRUE, or #VALUE! with a message that shows both sides.
Value Sheet::operate(const Formula& formula, const std::vector<Value>& arguments) const {
    std::vector<double> numbers;
    for (const Value& argument : arguments) {
        const Value value = excel_.workbook().dereference(argument);
        // The first bad operand decides: #N/A before a text that is no number gives #N/A, the
        // reverse order #VALUE!.
        if (value.isError())
            return value;
        const std::optional<double> number = toNumber(value);
        if (!number)
            return Value(Error::Value)
                .withMessage(formula.position + ": " + (value.isText() ? '"' + value.text() + '"' : "an array") +
                             " is no number");
        numbers.push_back(*number);
    }
    if (formula.kind == Formula::Kind::Check) {
        const double left = numbers[0], right = numbers[1], tolerance = numbers[2];
        if (std::abs(left - right) <= tolerance)
            return true;
        return Value(Error::Value)
            .withMessage(formula.position + ": " + inFull(left) + " and " + inFull(right) + " differ by more than " +
                         inFull(tolerance));
    }
    const double left = numbers[0], right = numbers[1];
    // Tested before dividing, since the infinite quotient would otherwise end as #NUM! below, as
    // an overflowing product does.
    if (formula.name == "/" && right == 0.0)
        return Error::Div0;
    const double result = formula.name == "+"   ? left + right
                          : formula.name == "-" ? left - right
                          : formula.name == "*" ? left * right
                                                : left / right;
    return std::isfinite(result) ? Value(result) : Value(Error::Num);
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
    if (formula.kind == Formula::Kind::Operation || formula.kind == Formula::Kind::Check)
        return operate(formula, arguments);
    // The arguments were evaluated outside this `try`, so an error in a nested call keeps its own
    // position.
    try {
        return excel_.call(caller, formula.name, arguments);
    } catch (const std::invalid_argument& e) {
        throw SheetError(formula.position, e.what());
    }
}

} // namespace Host
