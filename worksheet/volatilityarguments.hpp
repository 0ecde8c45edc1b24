#pragma once

// The arguments that the functions on caplet, swaption and other volatilities share.

#include "worksheet/checks.hpp"
#include "worksheet/curvearguments.hpp"
#include "zt/quotes/nonnegativequote.hpp"
#include "zt/termstructures/volatility/volatilitytermstructure.hpp"
#include "zto/termstructures.hpp"

namespace ZantorAddin::VolatilityArguments {

inline constexpr auto expiryCalendar = arg<Calendar>("Calendar",
    "holiday calendar (e.g. TARGET) used for calculating the exercise dates from the expiries.");

inline constexpr auto convention = arg<Zantor::BusinessDayConvention>("BusinessDayConvention",
    "Business day convention used for calculating the exercise dates from the expiries.");

inline constexpr auto allowExtrapolation = arg<bool>("AllowExtrapolation",
    "Extrapolation Flag (TRUE allows extrapolation). Default value = false.").byDefault(false);

/// Refuses an expiry given as a date before the structure's reference date, or one (a date, or a tenor by the date it
/// leads to) after the structure's last date where neither the call nor the structure allows extrapolation, under the
/// argument's name. A tenor that goes back is refused by its declaration.
template <class Expiry>
void checkExpiry(const Zantor::VolatilityTermStructure& structure, const Expiry& expiry, const char* argument,
                 bool extrapolate) {
    if constexpr (std::same_as<Expiry, Zantor::Date>) {
        Checks::requireFromReference(structure, expiry, argument);
        Checks::requireUpToLastDate(structure, expiry, argument, extrapolate);
    } else if constexpr (std::same_as<Expiry, Zantor::Period>) {
        Checks::requireUpToLastDate(structure, structure.optionDateFromTenor(expiry), argument, extrapolate);
    }
}

/// The constructor of a structure with one quoted volatility, which is refused while it is negative.
template <class Structure>
Function constantVolatility() {
    return constructor<Structure>(
        arg<BusinessDays>("NDays", "number of days to advance from EvaluationDate: it fixes the date at which the "
            "variance = 0.0. Default value = 0.").byDefault(0),
        expiryCalendar,
        convention,
        arg<Handle<Zantor::Quote>>("Volatility", "cap/floor constant volatility Quote.")
            .checkedBy(&Checks::notNegative),
        CurveArguments::dayCounter,
        [](Natural days, const Calendar& calendar, Zantor::BusinessDayConvention rolling,
           const Handle<Zantor::Quote>& volatility, const DayCounter& counter) {
            return boost::make_shared<typename Structure::Library>(days, calendar, rolling, volatility, counter);
        });
}

/// The member that finds the flat Black volatility of a cap, floor or swaption from its price.
template <class Option>
Function impliedVolatility(const char* help) {
    return member<Option>(help,
        arg<Real>("Price", "Price used to infer the implied volatility."),
        arg<Handle<Zantor::YieldTermStructure>>("YieldCurve", "discounting YieldTermStructure object ID."),
        arg<Volatility>("Guess", "Volatility guess. Default value = 0.10.").byDefault(0.1),
        arg<Real>("Accuracy", "solver accuracy. Default value = 1.0e-6.")
            .byDefault(1.0e-6)
            .checkedBy(&Checks::searchAccuracy),
        arg<Natural>("MaxIter", "solver max iterations. Default value = 100.")
            .byDefault(100)
            .checkedBy(&Checks::searchEvaluations<Natural>),
        [](const Option& option, Real price, const auto& curve, Volatility guess, Real accuracy, Natural evaluations) {
            return Checks::searched("volatility", "Price", price, guess,
                            [&] { return option.impliedVolatility(price, curve, guess, accuracy, evaluations); });
        });
}

} // namespace ZantorAddin::VolatilityArguments
