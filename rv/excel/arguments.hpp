#pragma once

// The kinds of argument. A kind fixes the registered letter, what a value object stores, whether that is a precedent,
// and how the stored value becomes what the function's body takes.

#include "rv/enumerations.hpp"
#include "rv/excel/excelrecords.hpp"
#include "rv/group.hpp"
#include "rv/repository.hpp"
#include "rv/valueobject.hpp"

#include <any>
#include <concepts>
#include <exception>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Ravlin {

/// Arguments are converted pass by pass, which decides what is reported when several are bad.
enum class Pass { Plain, LibraryValues, Enumerations, Objects };

struct KindTraits {
    Stored stored;
    char letter = 'P'; ///< For an argument without a default; one with a default is always P.
    Pass pass = Pass::Plain;
    Precedent precedent = Precedent::Never;
    int rank = 0;
    /// What a list of this kind stores, element by element.
    Stored storedInList = stored;
    /// Whether one bad element of a looped range fails the whole call instead of its own cell. A rule that other
    /// arguments decide fails only the element that it refuses, whichever way the element was converted.
    bool checkedBeforeLoop = false;
    /// A list that refuses #N/A, and words its failures as arrays do.
    bool isArray = false;
    /// The body takes Excel's record itself.
    bool isRecord = false;
    /// Numbers are handed on as they are, even those that are not finite.
    bool passesAnyNumber = false;
};

/// What an argument of a kind takes, as the reference pages say it: one element, with its article, and several.
struct Takes {
    std::string one, many;
};

/// For kinds that say nothing of their own: what their stored form takes.
Takes takesStored(Stored stored);
/// An object of the stored class `className` (a type name as `typeName` gives it), named without its namespace, or also
/// a relinkable handle linked to one.
Takes takesObject(std::string_view className, bool orHandle = false);

/// A specialisation has the type `Value`, its `traits`, and `convert(stored value, registered letter)`.
/// `takes()`, if it has one, is what the reference pages say that it takes.
template <class K>
struct ArgumentKind;

template <class K>
using ValueOf = typename ArgumentKind<K>::Value;

template <class T, Stored stored, char letter>
struct PlainKind {
    using Value = T;
    static constexpr KindTraits traits{.stored = stored, .letter = letter};
    static T convert(const property_t& value, char) { return value.get<T>(); }
};

/// Numbers are passed as cells, so that an omitted or blank one, and #N/A, can be told from a 0: Excel makes them zeros
/// under the letters E and N. Without a default, such a number is refused.
template <>
struct ArgumentKind<double> : PlainKind<double, Stored::Real, 'P'> {};
template <>
struct ArgumentKind<std::int32_t> : PlainKind<std::int32_t, Stored::Integer, 'P'> {};
template <>
struct ArgumentKind<bool> : PlainKind<bool, Stored::Flag, 'L'> {};
template <>
struct ArgumentKind<std::string> : PlainKind<std::string, Stored::Text, 'C'> {};

/// One cell, whatever it holds.
template <>
struct ArgumentKind<property_t> {
    using Value = property_t;
    static constexpr KindTraits traits{.stored = Stored::Cell, .passesAnyNumber = true};
    static property_t convert(const property_t& value, char) { return value; }
};

/// Excel's record, unread.
template <>
struct ArgumentKind<const XLOPER*> {
    using Value = const XLOPER*;
    static constexpr KindTraits traits{.stored = Stored::Cell, .isRecord = true, .passesAnyNumber = true};
    static Value convert(const property_t&, char) { return nullptr; }
    static Takes takes() { return {"a cell or a range, as it stands", "cells or ranges, as they stand"}; }
};

std::uint32_t convertCount(const property_t& value);

/// A count or position: any unsigned type. A negative number is refused; passed as a cell, as other numbers are.
template <std::unsigned_integral T>
struct ArgumentKind<T> {
    using Value = T;
    static constexpr KindTraits traits{.stored = Stored::Integer, .letter = 'P'};
    static T convert(const property_t& value, char) { return convertCount(value); }
    static Takes takes() { return {"a whole number, not negative", "whole numbers, not negative"}; }
};

/// Where the texts that an argument accepts are registered, for the reference pages to list.
struct Choices {
    enum class Registry { Values, Classes, FirstsOfPairs, SecondsOfPairs };
    Registry registry;
    /// The type or family under which they stand.
    std::string (*key)();
    /// What a text builds, where its name does not say so; null where none needs saying.
    const char* (*meaning)(std::string_view text) = nullptr;
    /// A text that the argument takes besides them, or null.
    const char* besides = nullptr;
    /// Texts of the registry that another rule of the argument always refuses, with its own words; the pages do not
    /// list them among those that it accepts.
    std::span<const char* const> refused = {};
    /// Where another rule of the argument refuses all but a few texts of the registry: those few, which alone the
    /// pages list among those that it accepts. Empty where no such rule stands.
    std::span<const char* const> only = {};

    /// The key under which the reference pages list them, with the half of the pairs that they are.
    std::string heading() const;
    /// Fails unless `text` is one of them, in any case: "'x' is not among the texts of DayCounter".
    void require(std::string_view text) const;
};

/// The texts registered under the name of `T`.
template <class T, Choices::Registry registry = Choices::Registry::Values>
inline constexpr Choices registeredUnder{registry, [] { return typeName<T>(); }};

/// The kind of a type whose values are registered by name: enumerations, and small value classes.
template <class T>
struct EnumeratedKind {
    using Value = T;
    static constexpr KindTraits traits{.stored = Stored::Text, .letter = 'C', .pass = Pass::Enumerations};
    static T convert(const property_t& value, char) { return enumLookup<T>(value.get<std::string>()); }
    static constexpr const Choices* choices = &registeredUnder<T>;
};

template <class T>
requires std::is_enum_v<T>
struct ArgumentKind<T> : EnumeratedKind<T> {
};

inline constexpr KindTraits identifierTraits{
    .stored = Stored::Text, .letter = 'C', .pass = Pass::Objects, .precedent = Precedent::UnlessEmpty};

/// A stored object of class `T`.
template <std::derived_from<Object> T>
struct ArgumentKind<boost::shared_ptr<T>> {
    using Value = boost::shared_ptr<T>;
    static constexpr KindTraits traits = identifierTraits;
    static Value convert(const property_t& id, char) {
        return Repository::instance().retrieveObject<T>(id.get<std::string>());
    }
    static std::vector<Value> convertList(const std::vector<std::string>& ids) { return getObjectVector<T>(ids); }
    static Value fromObject(const boost::shared_ptr<Object>& object) {
        Value result = boost::dynamic_pointer_cast<T>(object);
        if (!result)
            failLibraryCast(typeNameOf(*object), typeName<T>());
        return result;
    }
    static Takes takes() { return takesObject(typeName<T>()); }
};

/// The place of the element at `i`, from 0, of a list, such as " in element 3", to follow a value in the words.
std::string inElement(std::size_t i);

/// A kind that can tell that a failure of the body is due to its value, with `blame(failure, value, place)`: see
/// `Blame`. `place` is empty or, for an element of a list, `inElement`, to follow the value in the words.
template <class K>
concept Blaming = requires(const std::exception& failure, const ValueOf<K>& value) {
    { ArgumentKind<K>::blame(failure, value, std::string_view()) } -> std::same_as<std::string>;
};

/// Whether a kind's blame stands only where no other argument's kind blames its value for the same failure: a date
/// that a body moves by a period given besides is the period's to blame.
template <class K>
constexpr bool blamesLastOf() {
    if constexpr (requires { ArgumentKind<K>::blamesLast; })
        return ArgumentKind<K>::blamesLast;
    else
        return false;
}

/// Every list is passed as a range, so that a blank or an error value within it, and an omitted list, can be told
/// from a 0: Excel makes them zeros in an array of numbers.
constexpr KindTraits listTraits(KindTraits element) {
    element.stored = element.storedInList;
    ++element.rank;
    element.letter = 'P';
    return element;
}

/// A list, or as a list of lists a matrix. Omitted, it is empty; but a matrix of numbers that has no default must be
/// given. In a list of objects a group stands for its members.
template <class K>
struct ArgumentKind<std::vector<K>> {
    using Value = std::vector<ValueOf<K>>;
    static constexpr KindTraits traits = listTraits(ArgumentKind<K>::traits);

    static Value convert(const property_t& list, char letter) {
        if constexpr (requires { ArgumentKind<K>::convertList({}); }) {
            return ArgumentKind<K>::convertList(ArgumentKind<std::vector<std::string>>::convert(list, letter));
        } else {
            Value values;
            values.reserve(list.get<property_t::List>().size());
            for (const property_t& element : list.get<property_t::List>())
                values.push_back(ArgumentKind<K>::convert(element, letter));
            return values;
        }
    }

    static constexpr bool blamesLast = blamesLastOf<K>();

    /// The first element that its kind blames, placed.
    static std::string blame(const std::exception& failure, const Value& values, std::string_view) requires Blaming<K> {
        for (std::size_t i = 0; i < values.size(); ++i)
            if (std::string words = ArgumentKind<K>::blame(failure, values[i], inElement(i)); !words.empty())
                return words;
        return {};
    }
};

/// What an argument of kind `K`, or each element of a list or matrix of them, takes.
template <class K>
struct TakesOf {
    static Takes get() {
        if constexpr (requires { ArgumentKind<K>::takes(); })
            return ArgumentKind<K>::takes();
        else
            return takesStored(ArgumentKind<K>::traits.stored);
    }
};
template <class K>
struct TakesOf<std::vector<K>> : TakesOf<K> {};

/// The argument kind through which `member<T>` finds its object.
template <class T>
struct SubjectKind {
    using type = boost::shared_ptr<T>;
};

struct Argument;

/// How a kind applies an argument's rule, where its value may be read after the object is built: `stored` is what the
/// value object holds, and `value` the body's value, which it may replace by one that is checked when it is read.
using RuleOnRead = void (*)(const Argument& argument, const property_t& stored, Origin origin, std::any& value);

template <class K>
constexpr RuleOnRead ruleOnReadOf() {
    if constexpr (requires { ArgumentKind<K>::applyRuleOnRead; })
        return &ArgumentKind<K>::applyRuleOnRead;
    else
        return nullptr;
}

/// A rule for one number, which fails in words of the number where it refuses it: "-0.2 is negative".
using NumberRule = std::function<void(double number)>;

/// How a kind applies a rule for a number that another argument decides, once all are converted: as `RuleOnRead`, to
/// a typed number at once and to a quote's value each time it is read; to each element of a list or table.
using NumberRuleOnRead = void (*)(const Argument& argument, const property_t& stored, const NumberRule& rule,
                                  std::any& value);

template <class K>
constexpr NumberRuleOnRead numberRuleOnReadOf() {
    if constexpr (requires { ArgumentKind<K>::applyNumberRule; })
        return &ArgumentKind<K>::applyNumberRule;
    else
        return nullptr;
}

/// How a kind tells that a failure of the body or the builder is due to its value, though the kind took it, such as a
/// period that moves a date past the last one: the words that follow the argument's name; empty where it is not.
using Blame = std::string (*)(const std::exception& failure, const std::any& value);

template <class K>
constexpr Blame blameOf() {
    if constexpr (Blaming<K>)
        return [](const std::exception& failure, const std::any& value) {
            return ArgumentKind<K>::blame(failure, std::any_cast<const ValueOf<K>&>(value), "");
        };
    else
        return nullptr;
}

/// A kind with its type erased, for the code that all functions share.
struct Kind : KindTraits {
    void (*convert)(const property_t& stored, char letter, std::any& value);
    void (*makeEmpty)(std::any& value);
    Takes (*takes)();
    /// Null for a kind whose value is fixed once converted: the rule is then applied to it at once.
    RuleOnRead applyRuleOnRead;
    /// Null for a kind that takes no rule for a number from other arguments, or for numbers, to which it is applied at
    /// once.
    NumberRuleOnRead applyNumberRule;
    /// Null for a kind whose values never cause a failure that it could not refuse.
    Blame blame;
    bool blamesLast;
};

template <class K>
inline constexpr Kind kindOf{
    ArgumentKind<K>::traits,
    [](const property_t& stored, char letter, std::any& value) { value = ArgumentKind<K>::convert(stored, letter); },
    [](std::any& value) { value = ValueOf<K>(); },
    TakesOf<K>::get,
    ruleOnReadOf<K>(),
    numberRuleOnReadOf<K>(),
    blameOf<K>(),
    blamesLastOf<K>(),
};

class OtherArguments;

/// An argument of a worksheet function.
struct Argument {
    /// What an omitted argument, a blank cell and #N/A stand for.
    struct Default {
        enum { None, Empty, Number, Text } form = None;
        double number = 0.0;
        const char* text = "";
    };

    const char* name;
    const char* help;
    const Kind* kind;
    char letter;
    Precedent precedent;
    Default fallback = {};
    bool loops = false;
    bool keepsSuffix = false;
    bool admitsInfinity = false;
    /// Its texts are identifiers of objects, as the kind of an object's argument says of its own.
    bool namesObjects = false;
    /// Its texts are identifiers read as a list of objects, as a list of an object's kind is: an empty one is skipped.
    bool listsObjects = false;
    /// For a list of objects whose elements go by their places with something that no count checks, such as the
    /// coupons of a leg: what each goes with, as in "the coupon of its place". An empty identifier between given ones
    /// is refused by its place, for skipping it would move every later element onto the next one's partner; those
    /// after the last are skipped, as in any list of objects.
    const char* pairedWith = nullptr;
    /// For a list of identifiers each of which is asked whether it names a stored object: a blank cell is kept in its
    /// place as an empty identifier, which names none, as an empty text is.
    bool keepsBlanks = false;
    const char* reportedName = name;
    const Choices* choices = nullptr;
    /// The argument's rule beyond what its kind refuses, such as an accuracy that must be positive. It is given the
    /// body's value whoever gives it: a cell, a setter, a file or a rebuild.
    void (*check)(const std::any& value) = nullptr;
    /// For a list of numbers or quotes: a rule for a number, given each element, beside `check` for the whole list.
    void (*checkEach)(const std::any& value) = nullptr;
    /// For a number or a list of them, a quote or a list or table of them: a rule for the number, or for each element,
    /// that other arguments decide, such as the least compounded rate, which depends on the frequency. Once all are
    /// converted it is given their values and returns the rule, or an empty one where they leave the number free; that
    /// rule is applied as `checkEach` is: to a typed number before the body runs, to a quote's value each time it is
    /// read.
    NumberRule (*checkWithOthers)(const OtherArguments& others) = nullptr;
    /// The check asks after other objects, which a file may store later in the same load: a file and a rebuild skip it.
    bool checksOnlyCells = false;
    /// What the reference pages say that an omitted argument stands for, where its default cannot say it; or null.
    const char* omittedMeans = nullptr;
    /// What the reference pages say that it takes, where its kind cannot say it; or null.
    Takes (*shownTakes)() = nullptr;

    Field field() const { return {name, kind->stored, kind->rank, precedent}; }

    /// What a value object would store for what Excel has passed.
    property_t read(const void* passed) const;
    /// What a value object stores for a number that is left out: its default, or nothing where it has none.
    property_t storedDefault() const;

    /// Turns a stored value into the body's value; `origin` decides whether `checkFromCell` runs. A number that is not
    /// finite is refused, whoever gives it, unless the argument admits infinities; a NaN always is.
    void convert(const property_t& stored, Origin origin, std::any& value) const;
    /// Fails, naming the place of the first number in `stored` that the argument cannot take.
    void checkFinite(const property_t& stored) const;
    /// Applies the argument's check, if it has one, to the body's value, and fails under the argument's name.
    void applyCheck(const std::any& value, Origin origin) const;
    /// The same, through the kind where it reads its value later: `stored` is what the value object holds.
    void applyRule(const property_t& stored, Origin origin, std::any& value) const;
    /// The same for a value of unknown shape.
    void convertRecorded(const property_t& recorded, std::any& value) const;
    /// Applies `checkWithOthers`, if it has one, to the body's value, once `others` are all converted.
    void applyRuleWithOthers(const property_t& stored, const OtherArguments& others, std::any& value) const;
};

/// The values of a call's arguments, converted, by their declared names: what a rule that other arguments decide
/// reads of them.
class OtherArguments {
public:
    /// `values` in the order of `arguments`.
    OtherArguments(std::span<const Argument> arguments, const std::any* values)
        : arguments_(arguments), values_(values) {}

    /// The body's value of the argument `name`.
    template <class T>
    const T& get(std::string_view name) const {
        return std::any_cast<const T&>(find(name));
    }

private:
    const std::any& find(std::string_view name) const;

    std::span<const Argument> arguments_;
    const std::any* values_;
};

/// Applies the rules that other arguments decide, once all are converted; `stored` and `values` in the order of
/// `arguments`.
void applyRulesWithOthers(std::span<const Argument> arguments, std::span<const property_t> stored, std::any* values);

/// The declaration of an argument of kind `K`. Each modifier returns a changed copy, so that declarations can be
/// shared.
template <class K>
struct TypedArgument : Argument {
    using Value = ValueOf<K>;

    /// The default as users would type it: a number, a flag, or a text such as "Following".
    constexpr TypedArgument byDefault(double number) const { return withDefault({Default::Number, number}); }
    constexpr TypedArgument byDefault(const char* text) const { return withDefault({Default::Text, 0.0, text}); }
    template <std::integral T>
    constexpr TypedArgument byDefault(T number) const {
        return byDefault(static_cast<double>(number));
    }

    /// Omitted or the empty text, it is a default-constructed value: the null date, an empty pointer or handle.
    constexpr TypedArgument optional() const { return withDefault({Default::Empty}); }

    /// Registered under another letter than its kind's, such as P for a number without a default.
    constexpr TypedArgument passedAs(char newLetter) const { return with(&Argument::letter, newLetter); }

    /// For a text or cell that the body looks up itself, or an object that is to be no precedent.
    constexpr TypedArgument asPrecedent(Precedent rule) const { return with(&Argument::precedent, rule); }

    /// For a text that is no identifier and may well end in "#" and four characters.
    constexpr TypedArgument keptWhole() const { return with(&Argument::keepsSuffix, true); }

    /// For a number whose infinities mean something, such as the ends of a distribution. A NaN is refused all the same.
    constexpr TypedArgument admittingInfinity() const { return with(&Argument::admitsInfinity, true); }

    /// For texts that are identifiers of objects, which the body looks up itself: an empty one names nothing, and is
    /// refused as a blank is.
    constexpr TypedArgument namingObjects() const { return with(&Argument::namesObjects, true); }

    /// For a list of identifiers that the body reads as a list of objects, in which a group stands for its members:
    /// an empty identifier is skipped, as in a list of objects, so that a range wider than the list or with a gap in
    /// it names the same objects.
    constexpr TypedArgument listingObjects() const { return namingObjects().with(&Argument::listsObjects, true); }

    /// See `Argument::keepsBlanks`.
    constexpr TypedArgument keepingBlanks() const
        requires(ArgumentKind<K>::traits.rank == 1 && ArgumentKind<K>::traits.stored == Stored::Text) {
        return with(&Argument::keepsBlanks, true);
    }

    /// See `Argument::pairedWith`, for a list of objects; `what` is as in "the coupon of its place".
    constexpr TypedArgument pairedByPlace(const char* what) const
        requires(ArgumentKind<K>::traits.rank == 1 && ArgumentKind<K>::traits.pass == Pass::Objects) {
        return with(&Argument::pairedWith, what);
    }

    /// For an argument that failures call by another name than the registered one.
    constexpr TypedArgument reportedAs(const char* other) const { return with(&Argument::reportedName, other); }

    /// See `Argument::check`; `rule` is given the body's value, on every road to the body.
    constexpr TypedArgument checkedBy(void (*rule)(const std::any& value)) const {
        return with(&Argument::check, rule);
    }

    /// See `Argument::checkEach`: for a kind that applies a rule to each element, as it reads it.
    constexpr TypedArgument eachCheckedBy(void (*rule)(const std::any& value)) const requires requires {
        requires ArgumentKind<K>::checksEachElement;
    }
    { return with(&Argument::checkEach, rule); }

    /// See `Argument::checkWithOthers`: for a number, or a kind that applies such a rule as it reads its value.
    constexpr TypedArgument checkedWithOthersBy(NumberRule (*rule)(const OtherArguments& others)) const
        requires(std::same_as<Value, double> || std::same_as<Value, std::vector<double>> ||
                 requires { ArgumentKind<K>::applyNumberRule; }) {
        return with(&Argument::checkWithOthers, rule);
    }

    /// For a check that asks after other objects, such as whether they are stored: a cell's value only. A file may
    /// store them later in the same load, and a rebuild finds them as the load left them.
    constexpr TypedArgument checkedInCellsBy(void (*rule)(const std::any& value)) const {
        return checkedBy(rule).with(&Argument::checksOnlyCells, true);
    }

    /// For a text that the body looks up in a registry; an enumerated kind knows its own. It changes no call: the
    /// reference pages list the texts.
    constexpr TypedArgument choosingFrom(const Choices& texts) const { return with(&Argument::choices, &texts); }

    /// What an omitted argument stands for, in a user's words, as in "the evaluation date". It changes no call: the
    /// reference pages say it where the default is no value that a user would type.
    constexpr TypedArgument omittedMeaning(const char* words) const { return with(&Argument::omittedMeans, words); }

    /// For a text that names an object, what the reference pages say that it takes. It changes no call.
    constexpr TypedArgument shownTaking(Takes (*what)()) const { return with(&Argument::shownTakes, what); }

private:
    template <class T>
    constexpr TypedArgument with(T Argument::*member, T value) const {
        TypedArgument copy = *this;
        copy.*member = value;
        return copy;
    }
    constexpr TypedArgument withDefault(Default value) const { return with(&Argument::fallback, value).passedAs('P'); }
};

/// The choices of a kind that has them, and of lists of such a kind.
template <class K>
struct ChoicesOf {
    static constexpr const Choices* value = nullptr;
};
template <class K>
requires requires {
    ArgumentKind<K>::choices;
}
struct ChoicesOf<K> {
    static constexpr const Choices* value = ArgumentKind<K>::choices;
};
template <class K>
struct ChoicesOf<std::vector<K>> : ChoicesOf<K> {};

template <class K>
constexpr TypedArgument<K> arg(const char* name, const char* help) {
    TypedArgument<K> argument{
        {name, help, &kindOf<K>, ArgumentKind<K>::traits.letter, ArgumentKind<K>::traits.precedent}};
    argument.choices = ChoicesOf<K>::value;
    return argument;
}

/// An argument that may be a range or a delimited text. The body runs once for each element, and the result has the
/// argument's shape, with #NUM! where an element failed.
template <class K>
constexpr TypedArgument<K> looping(const char* name, const char* help) {
    TypedArgument<K> argument = arg<K>(name, help).passedAs('P');
    argument.loops = true;
    return argument;
}

/// For `Object::restore`: the user property that `argument` names, converted as that argument; nothing if it is not
/// set.
template <class K>
std::optional<ValueOf<K>> recordedSetting(const Object& object, const TypedArgument<K>& argument) {
    const property_t* recorded = object.properties()->findUserProperty(argument.name);
    if (!recorded)
        return std::nullopt;
    std::any value;
    argument.convertRecorded(*recorded, value);
    return std::any_cast<ValueOf<K>>(std::move(value));
}

/// The same for the user property `name`, converted as an argument of kind `K` that has no rule of its own.
template <class K>
std::optional<ValueOf<K>> recordedSetting(const Object& object, const char* name) {
    return recordedSetting(object, arg<K>(name, ""));
}

/// Refuses an argument that must be given and is not: omitted, blank or #N/A.
[[noreturn]] void failOmitted(const Argument& argument);

/// Refuses a list given as `argument` whose elements go one for one with those of the argument `other`, where the two
/// lengths differ: "argument 'YArray': 3 given, where XArray has 2: they must match". `unit` and `otherUnit` say what
/// is counted where it is not elements, such as a matrix's rows: "argument 'Matrix': 2 rows given, where Vols has 3:
/// they must match", "argument 'XArray': 2 given, where ZMatrix has 3 columns: they must match".
void requireMatchingLength(const char* argument, std::size_t given, const char* other, std::size_t length,
                           const char* unit = nullptr, const char* otherUnit = nullptr);
/// Refuses a list given as `argument` that holds fewer than `needed` elements, a number that the `length` of the
/// argument `other` fixes, such as one for each of its elements: "argument 'PaymentTimes': 3 given, where Strikes has
/// 4: at least 4 are needed".
void requireLengthAtLeast(const char* argument, std::size_t given, const char* other, std::size_t length,
                          std::size_t needed);
/// Refuses a list given as `argument` that holds one element twice, at the places `first` and `second` (from 0), where
/// the list that goes with it gives the two places two values; the texts are written as the cells show them:
/// "argument 'Dates': March 7th, 2014 is given twice, in elements 1 and 2, with the values 0.001 and 0.002: each must
/// have one value".
[[noreturn]] void failGivenTwice(const char* argument, std::string_view element, std::size_t first, std::size_t second,
                                 std::string_view firstValue, std::string_view secondValue);

/// Reads the looped argument's every element once, as a list's, so that a bad one fails the call: what a value object
/// would store for each.
property_t::List readLoopedElements(const Argument& argument, const OPER& passed);

} // namespace Ravlin
