// The interest-rate half of the category; the legs are in leg.cpp.

#include "worksheet/checks.hpp"
#include "worksheet/legarguments.hpp"
#include "zt/interestrate.hpp"
#include "zto/legs.hpp"

namespace ZantorAddin {

ZT_CATEGORY(leg, financial);

namespace {

using Zantor::Compounding, Zantor::Frequency;

constexpr auto rateDayCounter = arg<DayCounter>("DayCounter", "rate DayCounter ID.");
constexpr auto rateCompounding = arg<Compounding>("Compounding",
    "interest rate coumpounding rule (Simple:1+rt, Compounded:(1+r)^t, Continuous:e^{rt}).");
constexpr auto startDate = arg<Date>("StartDate", "compounding period start.");
constexpr auto endDate = arg<Date>("EndDate", "compounding period end.");
constexpr auto refPeriodStart = arg<Date>("RefPeriodStart",
    "reference period start date needed by some daycounter. Default value = Zantor::Date().")
    .optional()
    .omittedMeaning("StartDate: the period is its own reference");
constexpr auto refPeriodEnd = arg<Date>("RefPeriodEnd",
    "reference period end date needed by some daycounter. Default value = Zantor::Date().")
    .optional()
    .omittedMeaning("EndDate: the period is its own reference");

/// A compounding period ends no earlier than it starts.
void requireCompoundingPeriod(Date start, Date end) {
    // The final true is what admits a period whose two dates are equal, as the rule above allows.
    Checks::requireEndAfterStart(start, "StartDate", end, "EndDate", true);
}

// Builds one worksheet function from a method of InterestRate that takes four dates, so that the
// compound and discount factors share their arguments and their date check. The method pointer is
// captured by value, since the lambda is still used after this function has returned and its
// parameter is gone.
Function factorBetweenDates(const char* help, Real (Zantor::InterestRate::*factor)(Date, Date, Date, Date) const) {
    return member<Zantor::InterestRate>(help, startDate, endDate, refPeriodStart, refPeriodEnd,
        [factor](const Zantor::InterestRate& rate, Date start, Date end, Date referenceStart, Date referenceEnd) {
            // The period is checked before the library is called, so reversed dates are refused
            // under the names StartDate and EndDate.
            requireCompoundingPeriod(start, end);
            return (rate.*factor)(start, end, referenceStart, referenceEnd);
        }).returningCell();
}

} // namespace

ZT_FUNCTION(ztInterestRate) = constructor<InterestRate>(
    arg<Real>("Rate", "rate."),
    arg<DayCounter>("DayCounter", "Irr DayCounter ID."),
    arg<Compounding>("Compounding",
        "Interest rate coumpounding rule (Simple:1+rt, Compounded:(1+r)^t, Continuous:e^{rt})."),
    compoundingFrequencyArgument,
    [](Rate rate, const DayCounter& dayCounter, Compounding compounding, Frequency frequency) {
        // The pairing of compounding and frequency is tested first, then the rate together with
        // both, and the object is created only when neither check has thrown.
        Checks::requireCompoundingFrequency(compounding, frequency);
        Zantor::InterestRate::check(rate, compounding, frequency, "rate");
        return boost::make_shared<Zantor::InterestRate>(rate, dayCounter, compounding, frequency);
    });

ZT_FUNCTION(ztInterestRateRate) = member<Zantor::InterestRate>("Returns the rate in the given InterestRate object.",
    &Zantor::InterestRate::rate);

ZT_FUNCTION(ztInterestRateDayCounter) = member<Zantor::InterestRate>(
    "Returns the DayCounter in the given InterestRate object.",
    [](const Zantor::InterestRate& rate) { return rate.dayCounter().name(); });

// Sheets test for the number, so it is not spelled out.
ZT_FUNCTION(ztInterestRateCompounding) = member<Zantor::InterestRate>(
    "Returns the Compounding in the given InterestRate object.",
    [](const Zantor::InterestRate& rate) { return std::to_string(rate.compounding()); });

// The compounding above is turned into the text of its number, whereas the frequency is handed
// over as the library returns it.
ZT_FUNCTION(ztInterestRateFrequency) = member<Zantor::InterestRate>(
    "Returns the Frequency in the given InterestRate object.",
    &Zantor::InterestRate::frequency);

ZT_FUNCTION(ztInterestRateCompoundFactor) = factorBetweenDates(
    "Returns the compound factor between two dates based on the given InterestRate object.",
    &Zantor::InterestRate::compoundFactor);

ZT_FUNCTION(ztInterestRateDiscountFactor) = factorBetweenDates(
    "Returns the discount factor between two dates based on the given InterestRate object.",
    &Zantor::InterestRate::discountFactor);

// The day counter, compounding and frequency given here describe the rate wanted, not the one the
// object holds. If the held rate grows 1 to 1.05 over a period that the new day counter counts as
// one year, the answer with Simple compounding is 0.05, whatever convention the held rate uses.
ZT_FUNCTION(ztInterestRateEquivalentRate) = member<Zantor::InterestRate>(
    "Returns the equivalent rate for a compounding period between two dates based on the given InterestRate object.",
    rateDayCounter, rateCompounding, compoundingFrequencyArgument, startDate, endDate, refPeriodStart, refPeriodEnd,
    [](const Zantor::InterestRate& rate, const DayCounter& dayCounter, Compounding compounding, Frequency frequency,
       Date start, Date end, Date referenceStart, Date referenceEnd) {
        Checks::requireCompoundingFrequency(compounding, frequency);
        requireCompoundingPeriod(start, end);
        return rate.equivalentRate(dayCounter, compounding, frequency, start, end, referenceStart, referenceEnd);
    }).returningCell();

// Needs no InterestRate object, hence function and not member: the growth is given as a number.
// The formulas in the Compounding help are solved for r, so with Simple a factor of 1.05 gives
// 0.05 over one year and 0.10 over half a year.
ZT_FUNCTION(ztInterestRateImpliedRate) = function(
    "Returns the implied rate between two dates based on the given a compound factor.",
    arg<Real>("Compound", "compound factor used to calculate the implicit rate."),
    rateDayCounter, rateCompounding, compoundingFrequencyArgument, startDate, endDate, refPeriodStart, refPeriodEnd,
    [](Real compound, const DayCounter& dayCounter, Compounding compounding, Frequency frequency, Date start, Date end,
       Date referenceStart, Date referenceEnd) {
        // Both checks come before the calculation, so a frequency that does not suit the
        // compounding, or an end before the start, is refused before impliedRate sees it.
        Checks::requireCompoundingFrequency(compounding, frequency);
        requireCompoundingPeriod(start, end);
        return Zantor::InterestRate::impliedRate(compound, dayCounter, compounding, frequency, start, end,
                                                 referenceStart, referenceEnd);
    }).returningCell();

} // namespace ZantorAddin
