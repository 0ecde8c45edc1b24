#include "rv/excel/arguments.hpp"

#include "rv/excel/convertoper.hpp"
#include "rv/text.hpp"
#include "rv/wrongclass.hpp"

#include <algorithm>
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

bool isNumber(Stored stored) {
    return stored == Stored::Real || stored == Stored::Integer;
}

property_t convertArgument(const Argument& argument, const OPER& passed) {
    const ConvertOper cell = [&] {
        try {
            return ConvertOper(passed);
        } catch (const std::exception& e) {
            failParameter(argument.reportedName, e.what());
        }
    }();
    const bool hasDefault = argument.fallback.form != Default::None;
    const Stored stored = argument.kind->stored;
    if (hasDefault && cell.missing())
        return stored == Stored::Cell ? property_t() : defaultOf(argument);
    // Left empty, so that the conversion refuses it under the argument's name, as it would in a file.
    if (isNumber(stored) && cell.missing())
        return {};
    // An error value is no value of any kind, and is said so in one sentence; in a cell kept as it stands it would be
    // stored as empty, and so come back as "omitted". Only an argument that takes any value, without a default, keeps
    // it.
    if ((hasDefault || stored != Stored::Cell || !argument.kind->passesAnyNumber) && cell.error())
        failParameter(argument.reportedName, errorValueReason(cell.cell()).c_str());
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

/// Whether the argument's texts name something, an object or a registered value, which no empty text does.
bool namesByText(const Argument& argument) {
    const Kind& kind = *argument.kind;
    return kind.stored == Stored::Text &&
           (argument.namesObjects || kind.pass == Pass::Objects || kind.pass == Pass::Enumerations);
}

/// Whether the argument is a list of objects, or of identifiers read as one, in which an empty identifier names no
/// object and is skipped where the list is read, whoever gives it. A blank cell is kept as an empty identifier, so
/// that the list is stored as given.
bool skipsEmpty(const Argument& argument) {
    const Kind& kind = *argument.kind;
    return kind.rank == 1 && kind.stored == Stored::Text && (kind.pass == Pass::Objects || argument.listsObjects);
}

/// In a list of objects whose elements pair by place, the place of the first blank that a given element follows:
/// skipping it would move every later element onto the next one's partner. None in any other list.
template <class Element, class IsBlank>
std::optional<std::size_t> gapBetweenGiven(const Argument& argument, std::span<const Element> elements,
                                           IsBlank isBlank) {
    if (!argument.pairedWith)
        return std::nullopt;
    const auto blank = std::ranges::find_if(elements, isBlank);
    if (std::find_if_not(blank, elements.end(), isBlank) == elements.end())
        return std::nullopt;
    return static_cast<std::size_t>(blank - elements.begin());
}

/// What follows the place of such a blank in its refusal.
std::string betweenGiven(const Argument& argument) {
    return std::string(", between given elements: each element goes with ") + argument.pairedWith;
}

/// Refuses blank cells where an element must be given: a blank is neither 0, FALSE nor a date, so that a list with a
/// gap in it is not read as one with a zero there, nor a list of flags as one with FALSE there. In a list of
/// identifiers or registered texts an empty text is a blank too: it names nothing, and a file could not tell it from
/// a blank cell. Only a list that takes any value, and a list of objects, which skips empty identifiers, keep a blank;
/// a list of objects that pair by place only after its last element; and a list of identifiers that keeps blanks.
void checkNoBlankCells(const Argument& argument, std::span<const OPER> cells, std::size_t columns) {
    const Kind& kind = *argument.kind;
    if ((kind.stored == Stored::Cell && kind.passesAnyNumber) || argument.keepsBlanks)
        return;
    const bool named = namesByText(argument);
    const auto isBlank = [named](const OPER& cell) {
        return (cell.type & (xltypeNil | xltypeMissing)) || (named && (cell.type & xltypeStr) && textOf(cell).empty());
    };
    if (skipsEmpty(argument)) {
        if (const auto gap = gapBetweenGiven(argument, cells, isBlank))
            fail(inRowAndColumn("blank", *gap / columns, *gap % columns), betweenGiven(argument));
        return;
    }
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (isBlank(cells[i]))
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
            fail(inRowAndColumn(errorValueReason(cells[i]).c_str(), row + i / columns, i % columns));
        values.push_back(ConvertOper(cells[i]).convertValue(kind.stored));
    }
    return values;
}

property_t::List readRange(const Argument& argument, const OPER& passed) {
    const Kind& kind = *argument.kind;
    // An empty text in place of a list of identifiers or registered texts names nothing, as an empty one alone does.
    if ((passed.type & xltypeStr) && namesByText(argument) && textOf(passed).empty())
        failOmitted(argument);
    try {
        if (kind.isArray && (passed.type & xltypeErr))
            fail(errorValueReason(passed));
        if (!(passed.type & xltypeMulti)) {
            // A list that keeps its blanks keeps a lone blank cell too, as one empty identifier; an omitted one is
            // none.
            if (ConvertOper(passed).missing() && !(argument.keepsBlanks && (passed.type & xltypeNil)))
                return {};
            if (ConvertOper(passed).error())
                fail(errorValueReason(passed));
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

/// A list of identifiers or registered texts holds no empty one, whoever gives it: a cell's blank is refused where the
/// range is read, and a file's or rebuild's here, by its place. A list of objects skips them, one that pairs by place
/// only after its last element.
void checkNoEmptyTexts(const Argument& argument, const property_t& stored) {
    if (!namesByText(argument) || argument.kind->rank == 0)
        return;
    const auto* list = stored.getIf<property_t::List>();
    if (!list)
        return;
    if (skipsEmpty(argument)) {
        if (const auto gap = gapBetweenGiven(argument, std::span(*list), isEmptyText))
            fail("argument '", argument.reportedName, "': blank in element ", *gap + 1, betweenGiven(argument));
        return;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        if (isEmptyText((*list)[i]))
            failParameter(argument.reportedName, ("blank in element " + std::to_string(i + 1)).c_str());
        if (const auto* cells = (*list)[i].getIf<property_t::List>())
            for (std::size_t j = 0; j < cells->size(); ++j)
                if (isEmptyText((*cells)[j]))
                    failParameter(argument.reportedName, inRowAndColumn("blank", i, j).c_str());
    }
}

/// An empty identifier names no object.
void checkObjectGiven(const Argument& argument, const property_t& stored) {
    const Kind& kind = *argument.kind;
    if (kind.pass == Pass::Objects && kind.stored == Stored::Text && kind.rank == 0 &&
        (isEmptyText(stored) || (stored.empty() && argument.fallback.form == Default::None)))
        failOmitted(argument);
}

/// A text that the body looks up among registered ones is one of them.
void checkChosen(const Argument& argument, const property_t& stored) {
    if (!argument.choices || argument.kind->pass != Pass::Plain || argument.kind->stored != Stored::Text)
        return;
    try {
        if (const auto* text = stored.getIf<std::string>())
            argument.choices->require(*text);
        else if (const auto* list = stored.getIf<property_t::List>())
            for (const property_t& element : *list)
                argument.choices->require(element.get<std::string>());
    } catch (const std::exception& e) {
        fail("argument '", argument.reportedName, "': ", e.what());
    }
}

/// A number, a cell read as one value (a date, a quote), or a matrix of numbers, without a default has no meaning when
/// it is not given: it is refused whoever gives it, where a body would otherwise take a 0, fail far from the cause or
/// take it as no data.
void checkGiven(const Argument& argument, const property_t& stored) {
    const Kind& kind = *argument.kind;
    if (argument.fallback.form != Default::None)
        return;
    const auto* rows = stored.getIf<property_t::List>();
    const bool oneCell = kind.stored == Stored::Cell && !kind.passesAnyNumber;
    const bool blank = stored.empty() || (oneCell && isEmptyText(stored));
    if ((kind.rank == 0 && (isNumber(kind.stored) || oneCell) && blank) ||
        (kind.rank == 2 && kind.stored == Stored::Real && (stored.empty() || (rows && rows->empty()))))
        failOmitted(argument);
}

} // namespace

std::string inElement(std::size_t i) {
    return " in element " + std::to_string(i + 1);
}

std::string Choices::heading() const {
    switch (registry) {
    case Registry::FirstsOfPairs: return key() + " (first of a pair)";
    case Registry::SecondsOfPairs: return key() + " (second of a pair)";
    default: return key();
    }
}

void Choices::require(std::string_view text) const {
    if (text.empty())
        fail("none given: it is omitted or empty");
    if (besides && CaseInsensitiveEqual()(text, besides))
        return;
    const std::string type = key();
    bool found = false;
    switch (registry) {
    case Registry::Values: found = EnumTypeRegistry::instance().find(type, text); break;
    case Registry::Classes: found = EnumClassRegistry::instance().find(type, text); break;
    case Registry::FirstsOfPairs:
    case Registry::SecondsOfPairs:
        // Pairs are registered as "first | second".
        constexpr std::string_view separator = " | ";
        for (const std::string& pair : EnumPairRegistry::instance().getTypeElements(type)) {
            const std::size_t middle = pair.find(separator);
            if (middle == std::string::npos)
                continue;
            const std::string_view half = registry == Registry::SecondsOfPairs
                                              ? std::string_view(pair).substr(middle + separator.size())
                                              : std::string_view(pair).substr(0, middle);
            found = found || CaseInsensitiveEqual()(half, text);
        }
        break;
    }
    if (!found)
        throw UnknownText(heading(), text);
}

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

void failOmitted(const Argument& argument) {
    fail("argument '", argument.reportedName, "': none given: it is omitted or empty");
}

void requireMatchingLength(const char* argument, std::size_t given, const char* other, std::size_t length,
                           const char* unit, const char* otherUnit) {
    if (given != length)
        fail("argument '", argument, "': ", given, unit ? " " : "", unit ? unit : "", " given, where ", other, " has ",
             length, otherUnit ? " " : "", otherUnit ? otherUnit : "", ": they must match");
}

void requireLengthAtLeast(const char* argument, std::size_t given, const char* other, std::size_t length,
                          std::size_t needed) {
    if (given < needed)
        fail("argument '", argument, "': ", given, " given, where ", other, " has ", length, ": at least ", needed,
             " are needed");
}

void failGivenTwice(const char* argument, std::string_view element, std::size_t first, std::size_t second,
                    std::string_view firstValue, std::string_view secondValue) {
    fail("argument '", argument, "': ", element, " is given twice, in elements ", first + 1, " and ", second + 1,
         ", with the values ", firstValue, " and ", secondValue, ": each must have one value");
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

property_t Argument::storedDefault() const {
    const bool number = kind->rank == 0 && isNumber(kind->stored);
    return number && fallback.form != Default::None ? defaultOf(*this) : property_t();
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
    checkGiven(*this, stored);
    checkObjectGiven(*this, stored);
    checkNoEmptyTexts(*this, stored);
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
        // An identifier that names nothing, or a text that is none of its kind's, is said in one sentence.
        if (const auto* unknown = dynamic_cast<const UnknownText*>(&e); unknown && unknown->text().empty())
            failOmitted(*this);
        if (dynamic_cast<const UnknownObject*>(&e) || dynamic_cast<const UnknownText*>(&e))
            fail("argument '", reportedName, "': ", e.what());
        failParameter(reportedName, e.what());
    }
    checkChosen(*this, stored);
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

void Argument::applyRuleWithOthers(const property_t& stored, const OtherArguments& others, std::any& value) const {
    if (!checkWithOthers)
        return;
    const NumberRule rule = checkWithOthers(others);
    if (!rule)
        return;
    if (kind->applyNumberRule)
        return kind->applyNumberRule(*this, stored, rule, value);
    const auto applyTo = [&](double number, const std::string& place) {
        try {
            rule(number);
        } catch (const std::exception& e) {
            fail("argument '", reportedName, "': ", e.what(), place);
        }
    };
    if (const auto* number = std::any_cast<double>(&value))
        applyTo(*number, {});
    else if (const auto* numbers = std::any_cast<std::vector<double>>(&value))
        for (std::size_t i = 0; i < numbers->size(); ++i)
            applyTo((*numbers)[i], inElement(i));
}

const std::any& OtherArguments::find(std::string_view name) const {
    for (std::size_t i = 0; i < arguments_.size(); ++i)
        if (arguments_[i].name == name && values_[i].has_value())
            return values_[i];
    fail("no argument '", name, "' is converted before the rule that reads it");
}

void applyRulesWithOthers(std::span<const Argument> arguments, std::span<const property_t> stored, std::any* values) {
    const OtherArguments others(arguments, values);
    // A looped argument's rules are applied to each element as the loop selects it.
    for (std::size_t i = 0; i < arguments.size(); ++i)
        if (!arguments[i].loops)
            arguments[i].applyRuleWithOthers(stored[i], others, values[i]);
}

void Argument::convertRecorded(const property_t& recorded, std::any& value) const {
    // What the record's own form refuses, before any object that it names is looked up.
    try {
        field().check(recorded);
        checkNoEmptyTexts(*this, recorded);
    } catch (const std::exception& e) {
        throw SpoiledRecord(e.what());
    }
    convert(recorded, Origin::ValueObject, value);
}

property_t::List readLoopedElements(const Argument& argument, const OPER& passed) {
    return readRange(argument, passed);
}

} // namespace Ravlin
