#include "rv/excel/loop.hpp"

#include "rv/excel/functioncall.hpp"
#include "rv/excel/repositoryxl.hpp"
#include "rv/excel/results.hpp"

namespace Ravlin {

namespace {

constexpr int maxLoggedFailures = 10;

} // namespace

Loop::Loop(const Argument& argument, const OPER& passed, std::any& value, const OtherArguments& others)
    : argument_(argument), passed_(passed), value_(value), others_(others),
      cells_(passed, isDelimitedString(passed) ? Cells::Texts::Split : Cells::Texts::Whole) {
    // A single value left out, or an error value, is no range: the call fails as it would for an argument that does
    // not loop.
    if (!(passed.type & xltypeMulti) && ConvertOper(passed).missing())
        failOmitted(argument);
    if (passed.type & xltypeErr)
        failParameter(argument.reportedName, errorValueReason(passed).c_str());
    if (!argument.kind->checkedBeforeLoop)
        return;
    // Each element goes through the door as an argument that does not loop would: a single empty text, such as ""
    // for a list of dates, gives none.
    stored_ = readLoopedElements(argument, passed);
    converted_.resize(stored_.size());
    for (std::size_t i = 0; i < stored_.size(); ++i)
        argument.convert(stored_[i], Origin::Cell, converted_[i]);
}

property_t Loop::read(std::size_t i) const {
    try {
        // A blank is no 0, no FALSE and no empty text: it is refused there by its place, as in a list. Only an
        // argument that takes any value keeps it.
        const Stored kind = argument_.kind->stored;
        const OPER& cell = cells_.all()[i];
        if (kind != Stored::Cell && (cell.type & (xltypeNil | xltypeMissing)))
            fail("blank in row ", i / cells_.columns() + 1, ", column ", i % cells_.columns() + 1);
        if (cell.type & xltypeErr)
            fail("cannot read the error value ", errorName(cell.value.error), " in row ", i / cells_.columns() + 1,
                 ", column ", i % cells_.columns() + 1);
        return ConvertOper(cell).convertValue(kind);
    } catch (const std::exception& e) {
        failParameter(argument_.reportedName, e.what());
    }
}

void Loop::select(std::size_t i) {
    if (i < converted_.size()) {
        value_ = std::move(converted_[i]);
        return applyRuleWithOthers(stored_[i]);
    }
    const property_t stored = read(i);
    argument_.convert(stored, Origin::Cell, value_);
    applyRuleWithOthers(stored);
}

void Loop::applyRuleWithOthers(const property_t& stored) {
    if (argument_.checkWithOthers)
        argument_.applyRuleWithOthers(stored, others_, value_);
}

void Loop::loopOverRange(const std::function<void(OPER&)>& body, OPER& result) {
    const auto evaluate = [&](std::size_t i, OPER& cell) {
        select(i);
        body(cell);
        requireFinite(cell);
    };
    const bool delimited = isDelimitedString(passed_);
    if (!delimited && (passed_.type & (xltypeNum | xltypeStr | xltypeBool))) {
        evaluate(0, result);
        return explainNonFiniteElements(result);
    }

    const std::span<OPER> cells =
        delimited ? allocateList(cells_.rows(), result) : allocateArray(cells_.rows(), cells_.columns(), result);
    std::string report;
    int failures = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        try {
            AddinOwnedValue cell;
            evaluate(i, cell);
            if (cell.type & xltypeMulti)
                scalarToOper(property_t(property_t::List()), cells[i]);
            else
                cells[i] = cell.release();
        } catch (const std::exception& e) {
            errorToOper(xlerrNum, cells[i]);
            if (failures == maxLoggedFailures)
                continue;
            report += "\n\niteration #" + std::to_string(i) + " - " + e.what();
            if (++failures == maxLoggedFailures)
                report += "\n\nCount of failed iterations in looping function hit limit of " +
                          std::to_string(maxLoggedFailures) + " - logging discontinued";
        }
    }
    if (failures > 0)
        RepositoryXL::logError(report.c_str(), &FunctionCall::instance());
}

} // namespace Ravlin
