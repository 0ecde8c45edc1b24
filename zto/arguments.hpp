#pragma once

// The library's types as arguments and results of worksheet functions.

#include "rv/excel/arguments.hpp"
#include "rv/excel/results.hpp"
#include "zt/math/array.hpp"
#include "zt/math/matrix.hpp"
#include "zt/quotes/quote.hpp"
#include "zt/time/calendar.hpp"
#include "zt/time/date.hpp"
#include "zt/time/daycounter.hpp"
#include "zt/time/period.hpp"
#include "zto/handles.hpp"
#include "zto/objects.hpp"

namespace Zantor {
class InterestRate;
}

namespace ZantorAddin {

/// The kind of an argument that is a `T`, library or stored, or else a stored handle that is now linked to one.
/// `Links` are the stored classes whose handles are accepted; without any, that of `T` itself.
template <class T, class... Links>
struct Linked;

} // namespace ZantorAddin

namespace Ravlin {

/// A serial number, as a number or a text; an IMM code; or a period from the evaluation date, unadjusted.
template <>
struct ArgumentKind<Zantor::Date> {
    using Value = Zantor::Date;
    static constexpr KindTraits traits{.stored = Stored::Cell, .pass = Pass::LibraryValues, .checkedBeforeLoop = true};
    static Value convert(const property_t& value, char);
    static Takes takes() { return {"a date: a serial number, an IMM code such as Z4 or a period such as 6M", "dates"}; }
    /// A move of the date past the span of dates, by whatever the body moves it: "no answer at December 31st, 2199:
    /// year 2200 out of bounds. It must be in [1901,2199]". A period or count given besides, by which it moved, is
    /// blamed first.
    /// A date that the library finds on the wrong side of one that it must precede: "December 31st, 2199 is after the
    /// maturity date, March 15th, 2017", or "... is on the maturity date, ...: it must be before it".
    static std::string blame(const std::exception& failure, const Value& date, std::string_view place);
    static constexpr bool blamesLast = true;
};

/// A count of business days by which a date is moved, such as settlement days.
template <>
struct ArgumentKind<ZantorAddin::BusinessDays> : ArgumentKind<Zantor::Natural> {
    /// A move by the count past the span of dates: "100000 business days from March 13th, 2014 reach past the last
    /// date, December 31st, 2199", or in a list "30000 business days in element 2 back from September 17th, 2014 reach
    /// before the first date, January 1st, 1901".
    static std::string blame(const std::exception& failure, const Value& days, std::string_view place);
};

/// Normalised under the letter C (14D is two weeks), and not under P, where lists and defaults put it.
template <>
struct ArgumentKind<Zantor::Period> {
    using Value = Zantor::Period;
    static constexpr KindTraits traits{.stored = Stored::Text,
                                       .letter = 'C',
                                       .pass = Pass::LibraryValues,
                                       .storedInList = Stored::Cell,
                                       .checkedBeforeLoop = true};
    static Value convert(const property_t& value, char letter);
    static Takes takes() { return {"a period such as 6M", "periods such as 6M"}; }
    /// A move of a date by the period past the span of dates, whichever date the body moved: "298Y from March 17th,
    /// 2014 reaches past the last date, December 31st, 2199".
    static std::string blame(const std::exception& failure, const Value& period, std::string_view place);
};

/// A period as above, of any length: no date is moved by it.
template <>
struct ArgumentKind<ZantorAddin::LengthOfTime> {
    using Value = Zantor::Period;
    static constexpr KindTraits traits = ArgumentKind<Zantor::Period>::traits;
    static Value convert(const property_t& value, char letter);
    static Takes takes() { return ArgumentKind<Zantor::Period>::takes(); }
};

template <>
struct ArgumentKind<Zantor::Array> {
    using Value = Zantor::Array;
    static constexpr KindTraits traits{.stored = Stored::Real, .rank = 1, .isArray = true};
    static Value convert(const property_t& list, char);
};

/// Rows of numbers, each as long as the first. Omitted, it is refused, unless it is declared optional: then it has no
/// rows.
template <>
struct ArgumentKind<Zantor::Matrix> {
    using Value = Zantor::Matrix;
    static constexpr KindTraits traits{.stored = Stored::Real, .pass = Pass::LibraryValues, .rank = 2};
    static Value convert(const property_t& rows, char);
};

/// A registered calendar, or a joint one such as "JoinHolidays(TARGET, GBP)".
template <>
struct ArgumentKind<Zantor::Calendar> : EnumeratedKind<Zantor::Calendar> {
    static Value convert(const property_t& id, char);
};

/// A registered day counter, or the name that one answers, such as "Actual/365 (NL)" for "NL/365".
template <>
struct ArgumentKind<Zantor::DayCounter> : EnumeratedKind<Zantor::DayCounter> {
    static Value convert(const property_t& id, char);
};
template <std::same_as<Zantor::Currency> T>
struct ArgumentKind<T> : EnumeratedKind<T> {};

/// A number, or a text that reads as one, which becomes a quote of its own; else a stored quote or quote handle.
template <>
struct ArgumentKind<Zantor::Handle<Zantor::Quote>> {
    using Value = Zantor::Handle<Zantor::Quote>;
    static constexpr KindTraits traits{
        .stored = Stored::Cell, .pass = Pass::Objects, .precedent = Precedent::UnlessNumber};
    static Value convert(const property_t& value, char);
    static Takes takes();
    /// The argument's rule is one for a number. A number typed in a cell is checked where the object is built; a
    /// stored quote's value each time it is read, so that an object on a quote that moves to a value that the rule
    /// refuses is stored and loads, fails where it reads it, and answers again once the quote is back.
    static void applyRuleOnRead(const Argument& argument, const property_t& stored, Origin origin, std::any& value);
    /// The same for a rule that other arguments decide.
    static void applyNumberRule(const Argument& argument, const property_t& stored, const NumberRule& rule,
                                std::any& value);
};

/// A list of quotes, or as a list of lists a table of them, each a number or a quote. Its `checkedBy` rule is given the
/// whole list where the object is built; its `eachCheckedBy` rule is one for a number, applied to each element as to a
/// single quote argument: a typed number where the object is built, a quote's value each time it is read. A failure
/// places the element "in element 2" of a list, "in row 2, column 3" of a table.
template <class K>
struct QuoteListKind {
    using Value = std::vector<ValueOf<K>>;
    static constexpr KindTraits traits = listTraits(ArgumentKind<K>::traits);
    static constexpr bool checksEachElement = true;
    static Value convert(const property_t& list, char letter) {
        Value values;
        values.reserve(list.get<property_t::List>().size());
        for (const property_t& element : list.get<property_t::List>())
            values.push_back(ArgumentKind<K>::convert(element, letter));
        return values;
    }
    static void applyRuleOnRead(const Argument& argument, const property_t& stored, Origin origin, std::any& value);
    /// A rule that other arguments decide, applied to each element as `eachCheckedBy`'s is.
    static void applyNumberRule(const Argument& argument, const property_t& stored, const NumberRule& rule,
                                std::any& value);
};

template <>
struct ArgumentKind<std::vector<Zantor::Handle<Zantor::Quote>>> : QuoteListKind<Zantor::Handle<Zantor::Quote>> {};
template <>
struct ArgumentKind<std::vector<std::vector<Zantor::Handle<Zantor::Quote>>>>
    : QuoteListKind<std::vector<Zantor::Handle<Zantor::Quote>>> {};

template <class L>
struct ArgumentKind<Zantor::Handle<L>> {
    using Value = Zantor::Handle<L>;
    static constexpr KindTraits traits = identifierTraits;
    static Value convert(const property_t& id, char) { return ZantorAddin::coerceHandle<L>(id.get<std::string>()); }
    static Takes takes() {
        return takesObject(typeName<ZantorAddin::StoredClass<L>>(), ZantorAddin::hasRelinkableHandle<L>);
    }
};

/// The library object of a stored object.
template <class L>
requires(!std::derived_from<L, Object>) struct ArgumentKind<boost::shared_ptr<L>> {
    using Value = boost::shared_ptr<L>;
    using Stored = ZantorAddin::StoredClass<L>;
    static constexpr KindTraits traits = identifierTraits;
    static Value convert(const property_t& id, char) {
        return Repository::instance().retrieveObject<Stored>(id.get<std::string>())->template getLibraryObject<L>();
    }
    static std::vector<Value> convertList(const std::vector<std::string>& ids) {
        if constexpr (requires(L & named) { named.setName(std::string()); }) {
            // A helper answers to its identifier in the messages of the fits that it is in.
            std::vector<Value> objects;
            for (const auto& object : getObjectVector<Stored>(ids, Expansion::LibraryMembers)) {
                objects.push_back(object->template getLibraryObject<L>());
                objects.back()->setName(object->properties()->objectId());
            }
            return objects;
        } else {
            return getLibraryObjectVector<Stored, L>(ids);
        }
    }
    static Value fromObject(const boost::shared_ptr<Object>& object) {
        return ArgumentKind<boost::shared_ptr<Stored>>::fromObject(object)->template getLibraryObject<L>();
    }
    static Takes takes() { return takesObject(typeName<Stored>()); }
};

template <class T, class... Links>
struct ArgumentKind<ZantorAddin::Linked<T, Links...>> {
    using Value = boost::shared_ptr<T>;
    static constexpr KindTraits traits = identifierTraits;
    static Value convert(const property_t& id, char) {
        if constexpr (sizeof...(Links) == 0)
            return ZantorAddin::coerceLinked<T, ZantorAddin::StoredClass<T>>(id.get<std::string>());
        else
            return ZantorAddin::coerceLinked<T, Links...>(id.get<std::string>());
    }
    /// Whichever handles are let in, the object at their end must be a `T`.
    static Takes takes() { return takesObject(typeName<ZantorAddin::StoredClass<T>>(), true); }
};

template <class T, class... Links>
struct SubjectKind<ZantorAddin::Linked<T, Links...>> {
    using type = ZantorAddin::Linked<T, Links...>;
};

/// The serial number; 0 for the null date.
template <>
struct ResultKind<Zantor::Date> {
    static constexpr char letter = 'N';
    static void write(Zantor::Date date, OPER& result) { writeResult(date.serialNumber(), result); }
};

template <std::same_as<Zantor::InterestRate> T>
struct ResultKind<T> {
    static constexpr char letter = 'E';
    static void write(const T& rate, OPER& result) { scalarToOper(rate.rate(), result); }
};

template <>
struct ResultKind<Zantor::Array> : ListResult<Zantor::Array> {};

template <>
struct ResultKind<Zantor::Matrix> {
    static constexpr char letter = 'P';
    static void write(const Zantor::Matrix& matrix, OPER& result);
};

template <>
struct ResultKind<Zantor::Period> : StreamedResult<Zantor::Period> {};
template <>
struct ResultKind<Zantor::Calendar> : StreamedResult<Zantor::Calendar> {};
template <>
struct ResultKind<Zantor::DayCounter> : StreamedResult<Zantor::DayCounter> {};
template <std::same_as<Zantor::Currency> T>
struct ResultKind<T> : StreamedResult<T> {};

} // namespace Ravlin
