#pragma once

// The arguments that the functions on caplet, swaption and other volatilities share.

#include "worksheet/curvearguments.hpp"

namespace ZantorAddin::VolatilityArguments {

inline constexpr auto expiryCalendar = arg<Calendar>("Calendar",
    "holiday calendar (e.g. TARGET) used for calculating the exercise dates from the expiries.");

inline constexpr auto convention = arg<Zantor::BusinessDayConvention>("BusinessDayConvention",
    "Business day convention used for calculating the exercise dates from the expiries.");

inline constexpr auto allowExtrapolation = arg<bool>("AllowExtrapolation",
    "Extrapolation Flag (TRUE allows extrapolation). Default value = false.").byDefault(false);

/// The constructor of a structure with one quoted volatility.
template <class Structure>
Function constantVolatility() {
    return constructor<Structure>(
        arg<Natural>("NDays", "number of days to advance from EvaluationDate: it fixes the date at which the "
            "variance = 0.0. Default value = 0.").byDefault(0),
        expiryCalendar,
        convention,
        arg<Handle<Zantor::Quote>>("Volatility", "cap/floor constant volatility Quote."),
        CurveArguments::dayCounter);
}

} // namespace ZantorAddin::VolatilityArguments
