#include "zto/arguments.hpp"

#include "rv/text.hpp"
#include "rv/wrongclass.hpp"
#include "zt/quotes/derivedquote.hpp"
#include "zt/quotes/simplequote.hpp"
#include "zt/settings.hpp"
#include "zt/time/imm.hpp"
#include "zt/time/periodparser.hpp"
#include "zto/calendarlookup.hpp"
#include "zto/quotes.hpp"

#include <cmath>
#include <locale>
#include <sstream>

namespace Ravlin {

namespace {

/// The number that a value holds or spells.
std::optional<double> numberIn(const property_t& value) {
    if (const auto* number = value.getIf<double>())
        return *number;
    if (const auto* integer = value.getIf<std::int32_t>())
        return *integer;
    const auto* text = value.getIf<std::string>();
    return text ? readNumber(*text) : std::nullopt;
}

/// `wanted` is what a user would call it, with its article. Left out or an empty text, it is refused as omitted,
/// under the argument's name.
const std::string& requireText(const property_t& value, const char* wanted) {
    if (value.empty() || (value.type() == property_t::Type::Text && value.get<std::string>().empty()))
        throw UnknownText(wanted, "");
    if (value.type() != property_t::Type::Text)
        failConversion(describeStored(value.type()), wanted);
    return value.get<std::string>();
}

/// Refuses a period by which no date from the first to the last one can move and stay among them: it names no tenor
/// that a date can have, and a body would fail far from its cause.
void requireWithinDates(const Zantor::Period& period, const std::string& text) {
    constexpr std::int64_t days = Zantor::Date::maxSerial - Zantor::Date::minSerial;
    constexpr std::int64_t years = 2199 - 1901;
    const std::int64_t n = std::abs(static_cast<std::int64_t>(period.length()));
    const bool within = period.units() == Zantor::Days     ? n <= days
                        : period.units() == Zantor::Weeks  ? n <= days / 7
                        : period.units() == Zantor::Months ? n <= 12 * years + 11
                                                           : n <= years;
    if (!within)
        fail(text, " is longer than the span of dates, from 1901 to 2199");
}

/// What a move by `period`, at `place` in its list, that failed as `moved` passes: "298Y from March 17th, 2014
/// reaches past the last date, December 31st, 2199", or "from the evaluation date, …" where it moved that date.
std::string pastTheDates(const Zantor::DateOutOfRange& moved, Zantor::Period period, std::string_view place,
                         bool fromEvaluationDate = false) {
    std::ostringstream words;
    words.imbue(std::locale::classic());
    const bool back = moved.length() < 0;
    words << period << place << ((period.length() < 0) == back ? " from " : " back from ")
          << (fromEvaluationDate ? "the evaluation date, " : "") << moved.from();
    if (back)
        words << " reaches before the first date, " << Zantor::Date::minDate();
    else
        words << " reaches past the last date, " << Zantor::Date::maxDate();
    return std::move(words).str();
}

} // namespace

Zantor::Date ArgumentKind<Zantor::Date>::convert(const property_t& value, char) {
    if (const auto serial = numberIn(value)) {
        if (!(*serial >= Zantor::Date::minSerial && *serial < Zantor::Date::maxSerial + 1))
            Zantor::Date::failSerialNumber(std::trunc(*serial) + 0.0); // -0.5 is the serial number 0, not -0
        return Zantor::Date(static_cast<Zantor::Integer>(*serial));
    }
    const std::string& text = requireText(value, "a date");
    if (Zantor::IMM::isIMMcode(text, false))
        return Zantor::IMM::date(text);
    const Zantor::Period period = Zantor::PeriodParser::parse(text);
    try {
        return Zantor::evaluationDate() + period;
    } catch (const Zantor::DateOutOfRange& e) {
        fail(pastTheDates(e, period, "", true));
    }
}

std::string ArgumentKind<Zantor::Date>::blame(const std::exception& failure, const Value& date,
                                              std::string_view place) {
    if (const auto* late = dynamic_cast<const Zantor::DateNotBefore*>(&failure)) {
        if (date.isNull() || late->date() != date)
            return {};
        std::ostringstream words;
        words.imbue(std::locale::classic());
        words << date << place << (date == late->bound() ? " is on " : " is after ") << late->boundName() << ", "
              << late->bound() << (date == late->bound() ? ": it must be before it" : "");
        return std::move(words).str();
    }
    // A body that refused at the date has named its argument already.
    const auto* moved = dynamic_cast<const Zantor::DateOutOfRange*>(&failure);
    if (!moved || date.isNull() || moved->from() != date || std::string_view(failure.what()).starts_with("argument '"))
        return {};
    std::ostringstream words;
    words.imbue(std::locale::classic());
    words << "no answer at " << date << place << ": " << failure.what();
    return std::move(words).str();
}

std::string ArgumentKind<ZantorAddin::BusinessDays>::blame(const std::exception& failure, const Value& days,
                                                           std::string_view place) {
    const auto* moved = dynamic_cast<const Zantor::DateOutOfRange*>(&failure);
    if (!moved || days == 0 || moved->units() != Zantor::Days ||
        (moved->length() != days && moved->length() != -static_cast<std::int64_t>(days)))
        return {};
    std::ostringstream words;
    words.imbue(std::locale::classic());
    words << days << " business days" << place;
    if (moved->length() < 0)
        words << " back from " << moved->from() << " reach before the first date, " << Zantor::Date::minDate();
    else
        words << " from " << moved->from() << " reach past the last date, " << Zantor::Date::maxDate();
    return std::move(words).str();
}

Zantor::Period ArgumentKind<Zantor::Period>::convert(const property_t& value, char letter) {
    const Zantor::Period period = ArgumentKind<ZantorAddin::LengthOfTime>::convert(value, letter);
    requireWithinDates(period, value.get<std::string>());
    return period;
}

Zantor::Period ArgumentKind<ZantorAddin::LengthOfTime>::convert(const property_t& value, char letter) {
    const Zantor::Period period = Zantor::PeriodParser::parse(requireText(value, "a period"));
    return letter == 'C' ? period.normalized() : period;
}

std::string ArgumentKind<Zantor::Period>::blame(const std::exception& failure, const Value& period,
                                                std::string_view place) {
    const auto* moved = dynamic_cast<const Zantor::DateOutOfRange*>(&failure);
    return moved && moved->isBy(period) ? pastTheDates(*moved, period, place) : std::string();
}

Zantor::Calendar ArgumentKind<Zantor::Calendar>::convert(const property_t& id, char) {
    return ZantorAddin::lookUpCalendar(id.get<std::string>());
}

Zantor::DayCounter ArgumentKind<Zantor::DayCounter>::convert(const property_t& value, char) {
    const std::string& id = value.get<std::string>();
    const auto& registry = EnumTypeRegistry::instance();
    const std::string type = typeName<Zantor::DayCounter>();
    if (!registry.find(type, id))
        for (const std::string& registered : registry.getTypeElements(type)) {
            const auto& dayCounter = enumLookup<Zantor::DayCounter>(registered);
            if (!dayCounter.empty() && CaseInsensitiveEqual()(dayCounter.name(), id))
                return dayCounter;
        }
    return enumLookup<Zantor::DayCounter>(id);
}

Zantor::Array ArgumentKind<Zantor::Array>::convert(const property_t& list, char letter) {
    return Zantor::Array(ArgumentKind<std::vector<double>>::convert(list, letter));
}

Zantor::Matrix ArgumentKind<Zantor::Matrix>::convert(const property_t& value, char) {
    const auto& rows = value.get<property_t::List>();
    const std::size_t columns = rows.empty() ? 0 : rows.front().get<property_t::List>().size();
    for (const property_t& row : rows)
        if (row.get<property_t::List>().size() != columns)
            fail("the rows differ in length");

    Zantor::Matrix matrix(rows.size(), columns);
    auto element = matrix.begin();
    for (const property_t& row : rows)
        for (const property_t& number : row.get<property_t::List>())
            *element++ = number.get<double>();
    return matrix;
}

Takes ArgumentKind<Zantor::Handle<Zantor::Quote>>::takes() {
    const Takes quote = takesObject(typeName<ZantorAddin::Quote>(), true);
    return {"a number, or " + quote.one, "numbers, or " + quote.many};
}

Zantor::Handle<Zantor::Quote> ArgumentKind<Zantor::Handle<Zantor::Quote>>::convert(const property_t& value, char) {
    if (const auto number = numberIn(value))
        return Zantor::makeQuoteHandle(*number);
    const std::string& id = requireText(value, "a quote");
    try {
        return ZantorAddin::coerceHandle<Zantor::Quote>(id);
    } catch (const WrongClass& e) {
        // So that a list of quotes can say which of them it is.
        throw WrongClass(e.what(), id);
    }
}

namespace {

using QuoteHandle = Zantor::Handle<Zantor::Quote>;

/// Applies `rule`, one for a number, to `quote`, given as `stored` at `place` (empty for a single quote, else as
/// " in row 2, column 3"): a typed number, or the default, now; a stored quote or handle each time it is read, through
/// a quote that stands for it. Also a handle that is linked to nothing yet: it may be linked later.
void applyToQuote(const Argument& argument, const NumberRule& rule, const property_t& stored, const std::string& place,
                  QuoteHandle& quote) {
    const std::string name = argument.reportedName;
    if (stored.empty() || numberIn(stored)) {
        // The quote of a typed number holds it for good.
        if (quote.empty() || !quote->isValid())
            return;
        try {
            rule(quote->value());
        } catch (const std::exception& e) {
            fail("argument '", name, "': ", e.what(), place);
        }
        return;
    }
    const std::string source = "quote '" + std::string(stripIdSuffix(stored.get<std::string>())) + "'" + place;
    quote = QuoteHandle(boost::make_shared<Zantor::CheckedQuote>(quote, [name, rule, source](Zantor::Real number) {
        try {
            rule(number);
        } catch (const std::exception& e) {
            fail("argument '", name, "', read from ", source, ": ", e.what());
        }
    }));
}

/// A rule for a number, given to an argument as its `check` or `checkEach` is, on the body's value.
NumberRule ruleFor(void (*check)(const std::any& value)) {
    return [check](double number) { check(number); };
}

std::string inRowAndColumn(std::size_t row, std::size_t column) {
    return " in row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1);
}

/// Applies `rule` to each element of a list or table of quotes, as to a single quote, placing it.
template <class K>
void applyToEach(const Argument& argument, const NumberRule& rule, const property_t& stored, std::any& value);

template <>
void applyToEach<QuoteHandle>(const Argument& argument, const NumberRule& rule, const property_t& stored,
                              std::any& value) {
    const auto* elements = stored.getIf<property_t::List>();
    if (!elements)
        return;
    auto& quotes = std::any_cast<std::vector<QuoteHandle>&>(value);
    for (std::size_t i = 0; i < quotes.size(); ++i)
        applyToQuote(argument, rule, (*elements)[i], inElement(i), quotes[i]);
}

template <>
void applyToEach<std::vector<QuoteHandle>>(const Argument& argument, const NumberRule& rule, const property_t& stored,
                                           std::any& value) {
    const auto* rows = stored.getIf<property_t::List>();
    if (!rows)
        return;
    auto& table = std::any_cast<std::vector<std::vector<QuoteHandle>>&>(value);
    for (std::size_t i = 0; i < table.size(); ++i) {
        const auto& cells = (*rows)[i].get<property_t::List>();
        for (std::size_t j = 0; j < table[i].size(); ++j)
            applyToQuote(argument, rule, cells[j], inRowAndColumn(i, j), table[i][j]);
    }
}

} // namespace

void ArgumentKind<QuoteHandle>::applyRuleOnRead(const Argument& argument, const property_t& stored, Origin,
                                                std::any& value) {
    applyToQuote(argument, ruleFor(argument.check), stored, {}, std::any_cast<Value&>(value));
}

void ArgumentKind<QuoteHandle>::applyNumberRule(const Argument& argument, const property_t& stored,
                                                const NumberRule& rule, std::any& value) {
    applyToQuote(argument, rule, stored, {}, std::any_cast<Value&>(value));
}

template <>
void QuoteListKind<QuoteHandle>::applyRuleOnRead(const Argument& argument, const property_t& stored, Origin origin,
                                                 std::any& value) {
    argument.applyCheck(value, origin);
    if (argument.checkEach)
        applyToEach<QuoteHandle>(argument, ruleFor(argument.checkEach), stored, value);
}

template <>
void QuoteListKind<std::vector<QuoteHandle>>::applyRuleOnRead(const Argument& argument, const property_t& stored,
                                                              Origin origin, std::any& value) {
    argument.applyCheck(value, origin);
    if (argument.checkEach)
        applyToEach<std::vector<QuoteHandle>>(argument, ruleFor(argument.checkEach), stored, value);
}

template <>
void QuoteListKind<QuoteHandle>::applyNumberRule(const Argument& argument, const property_t& stored,
                                                 const NumberRule& rule, std::any& value) {
    applyToEach<QuoteHandle>(argument, rule, stored, value);
}

template <>
void QuoteListKind<std::vector<QuoteHandle>>::applyNumberRule(const Argument& argument, const property_t& stored,
                                                              const NumberRule& rule, std::any& value) {
    applyToEach<std::vector<QuoteHandle>>(argument, rule, stored, value);
}

void ResultKind<Zantor::Matrix>::write(const Zantor::Matrix& matrix, OPER& result) {
    OPER* cell = allocateArray(matrix.rows(), matrix.columns(), result).data();
    for (const double number : matrix)
        scalarToOper(number, *cell++);
}

} // namespace Ravlin
