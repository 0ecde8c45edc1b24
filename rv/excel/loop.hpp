#pragma once

#include "rv/excel/arguments.hpp"
#include "rv/excel/convertoper.hpp"

#include <any>
#include <functional>
#include <vector>

namespace Ravlin {

/// Runs a function's body once for each element of its looped argument.
class Loop {
public:
    /// `value` is where the body finds the current element, and `others` the call's other arguments, converted before
    /// the first element is selected. Fails here on what must fail the whole call.
    Loop(const Argument& argument, const OPER& passed, std::any& value, const OtherArguments& others);

    /// A single value gives a single result, and its failure is the call's. A range or a delimited text gives an array
    /// with #NUM! for each failing element, and the first ten of those failures become the caller's message.
    void loopOverRange(const std::function<void(OPER&)>& body, OPER& result);

private:
    /// Hands the body the element `i`: converted, with the rules that the other arguments decide applied to it,
    /// whether it was converted before the loop or is now.
    void select(std::size_t i);
    /// What a value object would store for the element `i` of a range that is not converted before the loop.
    property_t read(std::size_t i) const;
    /// To the selected element, which `stored` is what a value object would store for.
    void applyRuleWithOthers(const property_t& stored);

    const Argument& argument_;
    const OPER& passed_;
    std::any& value_;
    const OtherArguments& others_;
    Cells cells_;
    /// For a kind whose every element is converted before the loop: what each stores, and its value until selected.
    property_t::List stored_;
    std::vector<std::any> converted_;
};

} // namespace Ravlin
