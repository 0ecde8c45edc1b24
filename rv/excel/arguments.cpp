#include "rv/excel/arguments.hpp"

#include "rv/excel/convertoper.hpp"
#include "rv/text.hpp"
#include "rv/wrongclass.hpp"

#include <cmath>
#include <optional>

namespace Ravlin {

namespace {

using Default = Argument::Default;

[[noreturn]] void failRange(const Argument& argument, const char* reason) {
    failParameter(argument.reportedName, reason);
}

property_t defaultOf(const Argument& argument) {
    const Default& fallback = argument.fallback;
    switch (argument.kind->stored) {
    case Stored::Flag: return fallback.number != 0.0;
    case Stored::Integer: return truncateToInteger(fallback.number);
    case Stored::Real: return fallback.number;
    case Stored::Text: return fallback.text;
    default: return fallback.form == Default::Text ? property_t(fallback.text) : property_t(fallback.number);
    }
}

property_t convertArgument(const Argument& argument, const OPER& passed) {
    const ConvertOper cell(passed);
    const bool hasDefault = argument.fallback.form != Default::None;
    const Stored stored = argument.kind->stored;
    if (hasDefault && cell.missing())
        return stored == Stored::Cell ? property_t() : defaultOf(argument);
    // An error value would be stored as empty, and so come back as "omitted".
    if (hasDefault && stored == Stored::Cell && cell.error())
        failParameter(argument.reportedName, "input value has type=error");
    try {
        return cell.convertValue(stored, argument.keepsSuffix);
    } catch (const std::exception& e) {
        failParameter(argument.reportedName, e.what());
    }
}

/// Why no argument takes the number: null for a finite number, and for an infinite one where `infinity` is admitted.
const char* flawOf(double number, bool infinity) {
    return infinity && std::isinf(number) ? nullptr : nonFiniteReason(number);
}

/// A kind that holds any cell reads a number in a text as that number, so that "nan" is NaN.
const char* flawOf(const property_t& value, bool infinity, bool readsTexts) {
    if (const auto* number = value.getIf<double>())
        return flawOf(*number, infinity);
    const auto* text = value.getIf<std::string>();
    const std::optional<double> number = text && readsTexts ? readNumber(*text) : std::nullopt;
    return number ? flawOf(*number, infinity) : nullptr;
}

/// The first element of the list that no argument takes, and its place, counted from 0.
struct Flaw {
    const char* reason;
    std::size_t place;
};

std::optional<Flaw> firstFlawIn(const property_t::List& list, bool infinity, bool readsTexts) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (const char* reason = flawOf(list[i], infinity, readsTexts))
            return Flaw{reason, i};
    return std::nullopt;
}

std::string inRowAndColumn(const char* reason, std::size_t row, std::size_t column) {
    return std::string(reason) + " in row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1);
}

/// Refuses cells that hold a number that is not finite, naming its row and column in the range.
void checkFiniteCells(const Argument& argument, std::span<const OPER> cells, std::size_t columns) {
    if (argument.kind->passesAnyNumber)
        return;
    const bool readsTexts = argument.kind->stored == Stored::Cell;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const char* reason = nullptr;
        if (cells[i].type & xltypeNum)
            reason = flawOf(cells[i].value.number, argument.admitsInfinity);
        else if (readsTexts && (cells[i].type & xltypeStr))
            if (const std::optional<double> number = readNumber(textOf(cells[i])))
                reason = flawOf(*number, argument.admitsInfinity);
        if (reason)
            fail(inRowAndColumn(reason, i / columns, i % columns));
    }
}

/// Refuses blank cells where an element must be given: a blank is neither 0 nor a date, so that a list with a gap in
/// it is not read as one with a zero there. Texts and flags are left as they are: a blank identifier in a list of
/// objects is passed over, and a blank flag is FALSE.
void checkNoBlankCells(const Argument& argument, std::span<const OPER> cells, std::size_t columns) {
    const Kind& kind = *argument.kind;
    const bool numbers = kind.stored == Stored::Real || kind.stored == Stored::Integer;
    if (!numbers && (kind.stored != Stored::Cell || kind.passesAnyNumber))
        return;
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i].type & (xltypeNil | xltypeMissing))
            fail(inRowAndColumn("blank", i / columns, i % columns));
}

/// The cells of `row` of a range `columns` wide. An error value is refused by its place where an element must be
/// given: Excel coerces it to no number or text, and no date, period or quote is read from it, so that the message
/// would otherwise speak only of a failed conversion. Only a list that takes any value keeps it, as empty.
property_t::List readCells(std::span<const OPER> cells, const Kind& kind, std::size_t columns, std::size_t row = 0) {
    const bool keepsErrors = kind.stored == Stored::Cell && kind.passesAnyNumber;
    property_t::List values;
    values.reserve(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (!keepsErrors && (cells[i].type & xltypeErr))
            fail(inRowAndColumn(("the error value " + errorName(cells[i].value.error)).c_str(), row + i / columns,
                                i % columns));
        values.push_back(ConvertOper(cells[i]).convertValue(kind.stored));
    }
    return values;
}

property_t::List readRange(const Argument& argument, const OPER& passed) {
    const Kind& kind = *argument.kind;
    try {
        if (kind.isArray && (passed.type & xltypeErr))
            fail("input value '", argument.reportedName, "' has type=error");
        if (!(passed.type & xltypeMulti)) {
            if (ConvertOper(passed).missing())
                return {};
            if (ConvertOper(passed).error())
                fail("input value has type=error");
        }
        if (kind.rank < 2) {
            const Cells cells(passed, Cells::Texts::Split);
            checkNoBlankCells(argument, cells.all(), cells.columns());
            checkFiniteCells(argument, cells.all(), cells.columns());
            return readCells(cells.all(), kind, cells.columns());
        }
        const Cells cells(passed);
        checkNoBlankCells(argument, cells.all(), cells.columns());
        checkFiniteCells(argument, cells.all(), cells.columns());
        property_t::List rows;
        for (std::size_t i = 0; i < cells.rows(); ++i)
            rows.emplace_back(readCells(cells.row(i), kind, cells.columns(), i));
        return rows;
    } catch (const std::exception& e) {
        failRange(argument, e.what());
    }
}

/// Says of the object that the argument named what it is and what the argument takes instead. Where the object can no
/// longer be found, the look-up's own words stand.
[[noreturn]] void failWrongClass(const Argument& argument, const WrongClass& failure, const property_t& stored) {
    std::string id = failure.id();
    if (const auto* text = stored.getIf<std::string>(); id.empty() && text)
        id = *text;
    std::string found;
    try {
        found = describeObject(*Repository::instance().retrieveObject(id));
    } catch (const std::exception&) {
        throw failure;
    }
    fail("argument '", argument.reportedName, "': '", stripIdSuffix(id), "' is ", found, "; it must be ",
         argument.kind->takes().one);
}

bool isEmptyText(const property_t& value) {
    const auto* text = value.getIf<std::string>();
    return text && text->empty();
}

/// A matrix of numbers without a default has no meaning when it has no rows: it is refused whoever gives it, where a
/// body would otherwise fail far from the cause or take it as no data.
void checkMatrixGiven(const Argument& argument, const property_t& stored) {
    const Kind& kind = *argument.kind;
    if (kind.rank != 2 || kind.stored != Stored::Real || argument.fallback.form != Default::None)
        return;
    const auto* rows = stored.getIf<property_t::List>();
    if (stored.empty() || (rows && rows->empty()))
        fail("argument '", argument.reportedName, "': none given: it is omitted or empty");
}

} // namespace

Takes takesStored(Stored stored) {
    switch (stored) {
    case Stored::Flag: return {"TRUE or FALSE", "flags, TRUE or FALSE"};
    case Stored::Text: return {"a text", "texts"};
    case Stored::Integer: return {"a whole number", "whole numbers"};
    case Stored::Real: return {"a number", "numbers"};
    case Stored::Cell: break;
    }
    return {"a number, a text or a flag", "numbers, texts or flags"};
}

Takes takesObject(std::string_view storedClass, bool orHandle) {
    const std::string name = className(storedClass);
    if (!orHandle)
        return {"an object of class " + name + ", not a handle", "objects of class " + name + ", not handles"};
    return {"an object of class " + name + ", or a relinkable handle linked to one",
            "objects of class " + name + ", or relinkable handles linked to them"};
}

std::uint32_t convertCount(const property_t& value) {
    const auto count = value.get<std::int32_t>();
    if (count < 0)
        fail("negative value (", count, ") not allowed");
    return static_cast<std::uint32_t>(count);
}

property_t Argument::read(const void* passed) const {
    switch (letter) {
    case 'E': return *static_cast<const double*>(passed);
    case 'N': return *static_cast<const std::int32_t*>(passed);
    case 'L': return (*static_cast<const std::uint16_t*>(passed) & 0xFF) != 0;
    case 'C': return static_cast<const char*>(passed);
    default: break;
    }
    const OPER& value = *static_cast<const OPER*>(passed);
    return kind->rank == 0 ? convertArgument(*this, value) : readRange(*this, value);
}

void Argument::checkFinite(const property_t& stored) const {
    if (kind->passesAnyNumber)
        return;
    const bool readsTexts = kind->stored == Stored::Cell;
    if (const char* reason = flawOf(stored, admitsInfinity, readsTexts))
        failParameter(reportedName, reason);
    const auto* list = stored.getIf<property_t::List>();
    if (!list)
        return;
    std::string where;
    if (kind->rank == 2) {
        for (std::size_t row = 0; row < list->size() && where.empty(); ++row)
            if (const auto* cells = (*list)[row].getIf<property_t::List>())
                if (const auto flaw = firstFlawIn(*cells, admitsInfinity, readsTexts))
                    where = inRowAndColumn(flaw->reason, row, flaw->place);
    } else if (const auto flaw = firstFlawIn(*list, admitsInfinity, readsTexts)) {
        where = std::string(flaw->reason) + " in element " + std::to_string(flaw->place + 1);
    }
    if (where.empty())
        return;
    failParameter(reportedName, where.c_str());
}

void Argument::convert(const property_t& stored, Origin origin, std::any& value) const {
    // An omitted optional argument is checked too, so that a rule may refuse it where the body cannot do without it.
    if (fallback.form == Default::Empty && (stored.empty() || (kind->stored == Stored::Text && isEmptyText(stored)))) {
        kind->makeEmpty(value);
        return applyRule(stored, origin, value);
    }
    checkMatrixGiven(*this, stored);
    checkFinite(stored);
    try {
        if (fallback.form != Default::None && stored.empty())
            kind->convert(defaultOf(*this), letter, value);
        else
            kind->convert(stored, letter, value);
    } catch (const WrongClass& e) {
        failWrongClass(*this, e, stored);
    } catch (const std::exception& e) {
        // An object that is there but fails to be built again fails for its own reasons, not the argument's.
        if (const auto* id = stored.getIf<std::string>();
            id && kind->pass == Pass::Objects && Repository::instance().objectExists(*id))
            throw;
        failParameter(reportedName, e.what());
    }
    applyRule(stored, origin, value);
}

void Argument::applyCheck(const std::any& value, Origin origin) const {
    if (!check || (checksOnlyCells && origin != Origin::Cell))
        return;
    try {
        check(value);
    } catch (const std::exception& e) {
        fail("argument '", reportedName, "': ", e.what());
    }
}

void Argument::applyRule(const property_t& stored, Origin origin, std::any& value) const {
    if ((check || checkEach) && kind->applyRuleOnRead)
        kind->applyRuleOnRead(*this, stored, origin, value);
    else
        applyCheck(value, origin);
}

void Argument::convertRecorded(const property_t& recorded, std::any& value) const {
    field().check(recorded);
    convert(recorded, Origin::ValueObject, value);
}

std::vector<std::any> convertLoopedElements(const Argument& argument, const OPER& passed) {
    const property_t::List stored = readRange(argument, passed);
    std::vector<std::any> values(stored.size());
    try {
        for (std::size_t i = 0; i < stored.size(); ++i)
            argument.kind->convert(stored[i], argument.letter, values[i]);
    } catch (const std::exception& e) {
        failRange(argument, e.what());
    }
    for (std::size_t i = 0; i < stored.size(); ++i)
        argument.applyRule(stored[i], Origin::Cell, values[i]);
    return values;
}

} // namespace Ravlin
