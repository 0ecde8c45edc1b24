#pragma once

// What the functions of legs, swaps and other instruments made of legs share.

#include "worksheet/declaration.hpp"

namespace ZantorAddin {

inline constexpr auto afterDateArgument =
    arg<Date>("AfterDate", "Shows only cashflows after given date Default value = Zantor::Date().")
        .optional()
        .omittedMeaning("every cash flow");

/// A count refuses a negative number; the swap refuses one beyond its legs.
inline constexpr auto legNumberArgument =
    arg<Size>("LegNumber", "Zero based leg number (e.g. use 0 for the first leg, 1 for the second leg, etc.).");

inline constexpr auto includeSettlementDateArgument =
    arg<bool>("IncludeSettlDate", "TRUE if cashflows paid at the settlement date must be taken into account. "
                                  "Default value = true.").byDefault(true);

inline constexpr auto compoundingFrequencyArgument =
    arg<Zantor::Frequency>("Frequency", "frequency (e.g. Annual, Semiannual, Every4Month, Quarterly, Bimonthly, "
                                        "Monthly). Default value = Annual.").byDefault("Annual");

inline constexpr auto fixedRateOrFairArgument =
    arg<Rate>("FixedRate", "the fixed leg rate. If missing atm rate is used. "
                           "Default value = Zantor::Null<Zantor::Rate>().")
        .byDefault(nullReal)
        .omittedMeaning("the fair rate");

/// The flow table of one particular leg of the stored swap class `StoredSwap`.
template <class StoredSwap>
Function legAnalysis(const char* help, Size legNumber) {
    return member<StoredSwap>(help, afterDateArgument,
        [legNumber](const StoredSwap& swap, Date afterDate) { return swap.legAnalysis(legNumber, afterDate); });
}

} // namespace ZantorAddin
