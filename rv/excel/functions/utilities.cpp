/*
 * Gathers helpers for worksheets: trimming and filtering ranges, splitting and joining texts,
 * fetching error messages, counting recalculations and reporting versions. The range functions
 * view their input through Cells, work out which positions to keep, and copy those into a newly
 * allocated array that the add-in owns. Looking up a range's error takes two registered functions,
 * a visible one that examines the value and a hidden one that asks RepositoryXL. The call counters
 * of rvTrigger are the only state kept here between calls.
 */
#include "rv/excel/convertoper.hpp"
#include "rv/excel/functioncall.hpp"
#include "rv/excel/functions/categories.hpp"
#include "rv/excel/repositoryxl.hpp"
#include "rv/version.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

namespace Ravlin {

namespace {

constexpr Category category = frameworkCategory(FunctionGroup::Utilities);

using Record = const XLOPER*;
using Positions = std::vector<std::size_t>;

constexpr auto inputRange = arg<Record>("InputRange", "scalar/vector/matrix of values to be packed.");
constexpr auto filteredInput = arg<Record>("Input", "vector to be filtered.");

/// The cells of a range that must be given: left out, it is none. An error value or a blank is a cell as any other.
Cells cellsOf(Record range, const Argument& argument) {
    if (range->type & xltypeMissing)
        failOmitted(argument);
    return Cells(*range);
}
// R is Excel's registration type for an XLOPER that may arrive as a reference instead of its
// values. The error lookup needs the reference itself, since it hands the range on to another
// function.
constexpr auto queriedRange = arg<Record>("Range", "range to query.").passedAs('R');

constexpr auto dummy(const char* name) {
    return arg<Record>(name, "dummy range reference (ignored).");
}

/// A number that is not finite counts as the error #NUM!, which it is copied as.
bool isValid(const OPER& cell) {
    // The number is read only when the type says that the cell holds one. A text is valid even
    // when it is empty.
    return !(cell.type & (xltypeErr | xltypeNil)) && !(cell.type & xltypeNum && !std::isfinite(cell.value.number));
}

Positions firstPositions(std::size_t count) {
    Positions positions(count);
    std::iota(positions.begin(), positions.end(), 0);
    return positions;
}

// Copies the cells where the given rows and columns cross, row by row, which is the order of the
// target array. Rows 0 and 2 with column 1 give a 2 by 1 array. Positions count from zero and must
// lie within the cells.
AddinOwnedValue copyCells(const Cells& cells, const Positions& rows, const Positions& columns) {
    AddinOwnedValue result;
    OPER* target = allocateArray(rows.size(), columns.size(), result).data();
    for (const std::size_t row : rows)
        for (const std::size_t column : columns)
            operToOper(cells.row(row)[column], *target++);
    return result;
}

AddinOwnedValue filter(Record input, const std::vector<bool>& flags) {
    const Cells cells = cellsOf(input, filteredInput);
    if (cells.all().size() != flags.size())
        fail("argument 'Flags': ", flags.size(), " given for the ", cells.all().size(),
             " cells of Input: one is needed for each");
    AddinOwnedValue result;
    // Counting the set flags first makes the array exactly as long as what the loop writes. The
    // result is one column whatever the shape of the input: flags true, false, true give two rows,
    // from cells 0 and 2.
    OPER* target = allocateArray(std::ranges::count(flags, true), 1, result).data();
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (flags[i])
            operToOper(cells.all()[i], *target++);
    return result;
}

/// The smallest top-left block, of at least one cell, that holds every valid cell.
AddinOwnedValue pack(Record range) {
    const Cells cells = cellsOf(range, inputRange);
    std::size_t rows = 1, columns = 1;
    for (std::size_t i = 0; i < cells.all().size(); ++i) {
        if (isValid(cells.all()[i])) {
            // Cells are numbered row by row, so the row never falls as i grows and needs no
            // maximum, while the column does. In a range three columns wide with valid cells 0 and
            // 4, cell 4 gives row 4 / 3 + 1 = 2 and column 4 % 3 + 1 = 2, a 2 by 2 block.
            rows = i / cells.columns() + 1;
            columns = std::max(columns, i % cells.columns() + 1);
        }
    }
    return copyCells(cells, firstPositions(rows), firstPositions(columns));
}

enum class Lines { Rows, Columns };

/// Drops every line that holds an invalid cell. With none left there is no value, and the message says why.
AddinOwnedValue removeInvalid(Record range, Lines lines) {
    const Cells cells = cellsOf(range, inputRange);
    Positions rows = firstPositions(cells.rows()), columns = firstPositions(cells.columns());
    // Refers to the list to be thinned out; the other one stays complete, so the lines that remain
    // are copied whole.
    Positions& kept = lines == Lines::Rows ? rows : columns;
    std::vector<bool> spoilt(kept.size());
    // One invalid cell condemns its whole line. With three columns and cell 4 invalid, row 4 / 3 =
    // 1 goes when rows are dropped, or column 4 % 3 = 1 when columns are.
    for (std::size_t i = 0; i < cells.all().size(); ++i)
        if (!isValid(cells.all()[i]))
            spoilt[lines == Lines::Rows ? i / cells.columns() : i % cells.columns()] = true;
    std::erase_if(kept, [&spoilt](std::size_t line) { return spoilt[line]; });
    if (kept.empty())
        fail("argument 'InputRange': every ", lines == Lines::Rows ? "row" : "column",
             " holds an error value or a blank cell");
    return copyCells(cells, rows, columns);
}

/// Excel calculates a range before passing it only to a function that is no macro-sheet equivalent. So this one looks
/// at the value, and leaves to the hidden function the callbacks that need a macro sheet.
AddinOwnedValue rangeError(Record range) {
    AddinOwnedValue result;
    if (ExcelOwnedValue(xlCoerce, {*range}).type & xltypeErr) {
        // Excel finds the hidden function by this text, so it must stay the same as the name
        // registered for it below.
        const TempValue hiddenFunction("rvRetrieveErrorImpl");
        operToOper(ExcelOwnedValue(xlUDF, {hiddenFunction, *range}), result);
    } else {
        // A range without an error value answers with an empty text, not with a failure.
        scalarToOper(std::string(), result);
    }
    return result;
}

void validateReference(Record range, const std::string& name) {
    if (range->type & xltypeErr)
        fail("parameter '", name, "' is not a valid range reference");
}

/// How often the calling cell has called before. Only the first ten ranges are checked for errors.
std::uint32_t countCall(std::initializer_list<Record> ranges) {
    // The list must hold at least ten ranges, since it is indexed without asking its size;
    // rvTrigger passes fourteen.
    for (std::size_t i = 0; i < 10; ++i)
        validateReference(ranges.begin()[i], "dummy" + std::to_string(i));
    static std::map<std::string, std::uint32_t> counters;
    // A new address starts at zero and the old count is returned, so a cell gets 0 on its first
    // call and 1 on its second. Ranges are checked beforehand, so a call refused for an error
    // value is not counted.
    return counters[FunctionCall::instance().addressString()]++;
}

} // namespace

RV_FUNCTION(rvBoostVersion) = function("returns the version number of Boost.",
    [] { return std::string(boostVersion); });

RV_FUNCTION(rvFilter) = function("Filters the first vector using the second one as boolean inclusion flags.",
    filteredInput,
    arg<std::vector<bool>>("Flags", "vector to inclusion flags.").reportedAs("flags"),
    &filter).withoutTrigger();

RV_FUNCTION(rvFunctionCount) = function("returns the number of functions in this addin.", [] {
    // Functions whose category has a rank of zero or more are left out of the count.
    return std::ranges::count_if(WorksheetFunction::all(), [](const auto* f) { return f->category().rank < 0; });
});

RV_FUNCTION(rvPack) = function("trim error/null/empty values from bottom/right of matrix/vector.",
    inputRange,
    &pack);

RV_FUNCTION(rvRangeRetrieveError) = function(
    "Retrieve the error message if any that is associated with the given range.",
    queriedRange,
    &rangeError).withoutTrigger().notMacroEquivalent();

RV_FUNCTION(rvRemoveInvalidColumns) = function("trim error/null/empty columns from matrix/vector.",
    inputRange,
    [](Record range) { return removeInvalid(range, Lines::Columns); });

RV_FUNCTION(rvRemoveInvalidRows) = function("trim error/null/empty rows from matrix/vector.",
    inputRange,
    [](Record range) { return removeInvalid(range, Lines::Rows); });

RV_FUNCTION(rvRetrieveErrorImpl) = function(
    "Concrete implementation of rvRangeRetrieveError().  This function is hidden.",
    queriedRange,
    [](Record range) { return RepositoryXL::instance().retrieveError(*range); }).withoutTrigger().anonymous().hidden();

// Excel delivers the amount as a signed 16-bit integer, so the cast restores the upper half: 40000
// arrives as -25536 and becomes 40000 again.
RV_FUNCTION(rvStack) = function(
    "Returns the amount of stack space left available to the XLL.  This function returns the number 65535 when the "
    "stack size exceeds 64K.",
    [] { return static_cast<std::uint16_t>(ExcelOwnedValue(xlStack).value.integer); });

RV_FUNCTION(rvStringConcatenate) = function("Concatenate substrings into a single string using the given delimiter.",
    arg<Texts>("Substrings", "string to be parsed."),
    arg<std::string>("Delimiter", "delimiter string."),
    &concatenate).withoutTrigger();

RV_FUNCTION(rvStringSplit) = function("Split a string into substrings using the given delimiter.",
    arg<std::string>("String", "string to be parsed."),
    arg<std::string>("Delimiters", "delimiter characters."),
    arg<bool>("ConcatenateDelim", "specifies if multiple adjacent delimiters are to be considered as one (TRUE) or "
                                  "not (FALSE). Default value = false.").byDefault(false),
    &split).withoutTrigger();

RV_FUNCTION(rvTrigger) = function("forces a dependency between multiple ranges and returns the update counter.",
    dummy("Dummy0"), dummy("Dummy1"), dummy("Dummy2"), dummy("Dummy3"), dummy("Dummy4"), dummy("Dummy5"),
    dummy("Dummy6"), dummy("Dummy7"), dummy("Dummy8"), dummy("Dummy9"), dummy("Dummy10"), dummy("Dummy11"),
    dummy("Dummy12"), dummy("Dummy13"),
    [](auto... ranges) { return countCall({ranges...}); }).withoutTrigger();

RV_FUNCTION(rvVbaError) = function("Retrieve error message associated with VBA code.",
    [] { return RepositoryXL::instance().vbaError(); });

RV_FUNCTION(rvVersion) = function("returns the version number of Ravlin.", [] { return std::string(version); });

} // namespace Ravlin
