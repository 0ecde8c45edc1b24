#pragma once

// How the add-in's stored classes are declared. Each wraps one library object; most add nothing but their name, which
// users see, and their place in the tree, which decides what an argument accepts.

#include "rv/object.hpp"
#include "rv/typename.hpp"
#include "zt/optiontype.hpp"
#include "zt/types.hpp"

#include <boost/make_shared.hpp>

#include <concepts>

namespace Zantor {
class Array;
class Calendar;
class Currency;
class Date;
class DayCounter;
class Matrix;
class Period;
template <class T>
class Handle;
} // namespace Zantor

namespace ZantorAddin {

using boost::shared_ptr;
using Ravlin::Holding, Ravlin::LibraryObject, Ravlin::property_t, Ravlin::Setting;
using Zantor::Array, Zantor::Calendar, Zantor::Currency, Zantor::Date, Zantor::DayCounter, Zantor::Handle,
    Zantor::Matrix, Zantor::Period;
using Zantor::DiscountFactor, Zantor::Integer, Zantor::Natural, Zantor::Rate, Zantor::Real, Zantor::Size,
    Zantor::Spread, Zantor::Time, Zantor::Volatility;
using Zantor::nullInteger, Zantor::nullNatural, Zantor::nullReal, Zantor::nullSize;

/// The kind of a period that the function compares or rewrites and moves no date by: any length that a period holds,
/// where a `Period` argument, a tenor, is no longer than the span of dates.
struct LengthOfTime {};

/// The kind of a count of business days by which a date is moved, such as settlement days: a `Natural`.
struct BusinessDays {};

/// `StoredAs<L>::type` is the stored class that an argument of the library class `L` must name.
template <class L>
struct StoredAs;

template <std::derived_from<Ravlin::Object> T>
struct StoredAs<T> {
    using type = T;
};

/// For a library class its stored class; for a stored class, itself.
template <class T>
using StoredClass = typename StoredAs<T>::type;

} // namespace ZantorAddin

/// Says that arguments of the library class (the second argument) name objects of the stored class `Stored`.
#define ZT_STORES(Stored, ...)                                                                                         \
    template <>                                                                                                        \
    struct StoredAs<__VA_ARGS__> {                                                                                     \
        using type = Stored;                                                                                           \
    }

/// Declares the stored class `Name` for `Zantor::Name`, below the stored class `Base`.
#define ZT_OBJECT(Name, Base)                                                                                          \
    class Name : public Holding<Zantor::Name, Base> {};                                                                \
    ZT_STORES(Name, Zantor::Name)

/// The same for the root of a tree.
#define ZT_ROOT_OBJECT(Name)                                                                                           \
    class Name : public LibraryObject<Zantor::Name> {};                                                                \
    ZT_STORES(Name, Zantor::Name)

// Users know a call or a put by the name of the enumeration when it was a member of the option instrument. It is given
// here, in the header that every file of the add-in includes, so that no file can see the type under another name.
RV_TYPE_NAME(Zantor::OptionType, "enum Zantor::Option::Type");
