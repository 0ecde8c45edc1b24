/*
 * Declares named worksheet arguments as compile-time constants, each tying a name and help text to
 * a type and, for some, a default. Two are functions instead, because their help text changes from
 * one caller to another while the name and default stay fixed.
 */
#pragma once

// The arguments that the constructors of bonds and of bond helpers share.

#include "worksheet/declaration.hpp"
#include "worksheet/legarguments.hpp"

namespace ZantorAddin::BondArguments {

inline constexpr auto settlementDays = arg<BusinessDays>("SettlementDays", "settlement days.");

inline constexpr auto faceAmount = arg<Real>("FaceAmount", "Face nominal amount. Default value = 100.0.")
    .byDefault(100.0);

// Reuses the leg functions' own declaration under this namespace, so that both take a schedule
// under one name and one set of rules.
inline constexpr auto schedule = scheduleArgument;
inline constexpr auto couponRates = arg<vector<Rate>>("Coupons", "simple annual compounding coupon rates.");
inline constexpr auto paymentDayCounter = arg<DayCounter>("DayCounter", "Payment DayCounter ID.");

// The default is given as the text a user would type, not as an enumerator.
inline constexpr auto paymentConvention = arg<Zantor::BusinessDayConvention>("PaymentBDC",
    "payment business day convention. Default value = Following.").byDefault("Following");

inline constexpr auto issueDate = arg<Date>("IssueDate",
    "issue date: the bond can't be traded until then, so that a price, yield or accrued amount for an earlier "
    "settlement date is refused. Default value = Zantor::Date().")
    .optional()
    .omittedMeaning("no issue date, so that the bond can be traded from the start");

constexpr auto redemption(const char* help = "Redemption value. Default value = 100.0.") {
    return arg<Real>("Redemption", help).byDefault(100.0);
}

/// Free text, so a name such as "Issue#2020" keeps what looks like an update suffix.
constexpr auto description(const char* help) {
    return arg<string>("Description", help).byDefault("").keptWhole().omittedMeaning("one made from the bond's terms");
}

} // namespace ZantorAddin::BondArguments
