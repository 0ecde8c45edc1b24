/*
 * Declares worksheet functions for credit default swaps: the swap, its mid-point engine, a hazard
 * rate curve from given rates, and curves bootstrapped from helpers. Quotes go into the spread or
 * upfront helpers, the helpers into the piecewise hazard rate curve, and that curve can then serve
 * the engine as its default curve. The two helper functions share the arguments in Quoted and the
 * start of protection from protectionFrom. Dates that depend on the evaluation date are checked
 * when an object is built, with messages that name the user's arguments.
 */
#include "worksheet/checks.hpp"
#include "worksheet/curvearguments.hpp"
#include "worksheet/declaration.hpp"
#include "zt/pricingengines/credit/midpointcdsengine.hpp"
#include "zt/settings.hpp"
#include "zt/termstructures/credit/cdshelpers.hpp"
#include "zt/termstructures/credit/piecewisedefaultcurve.hpp"
#include "zt/termstructures/yield/piecewiseyieldcurve.hpp"
#include "zto/instruments.hpp"
#include "zto/ratehelpers.hpp"
#include "zto/schedules.hpp"
#include "zto/termstructures.hpp"

namespace ZantorAddin {

ZT_CATEGORY(credit, credit);

ZT_OBJECT(CreditDefaultSwap, Instrument);
ZT_OBJECT(MidPointCdsEngine, PricingEngine);
ZT_ROOT_OBJECT(DefaultProbabilityHelper);
ZT_OBJECT(SpreadCdsHelper, DefaultProbabilityHelper);
ZT_OBJECT(UpfrontCdsHelper, DefaultProbabilityHelper);
// This class and the two after it exist as types for their constructors to name; the objects built
// below are Zantor's own curves.
class HazardRateCurve : public DefaultProbabilityTermStructure {};
class PiecewiseFlatHazardRateCurve : public DefaultProbabilityTermStructure {};
class PiecewiseFlatForwardCurve : public YieldTermStructure {};

namespace {

using Zantor::BusinessDayConvention, Zantor::CdsHelperTerms, Zantor::DateGeneration, Zantor::Frequency;

// An omitted date arrives as a null Date, which the piecewise curves replace through
// orEvaluationDate while they are being built.
constexpr auto referenceDate = arg<Date>("ReferenceDate",
    "term structure reference date. Default value = Zantor::Date().")
    .optional()
    .omittedMeaning("the evaluation date on which the curve is built, where it then stays");

// One text for two argument names: the swap calls it SettlesAccrual and the helpers SettleAccrual.
constexpr const char* settlesAccrualHelp = "TRUE ensures settlement of accural. Default value = true.";
constexpr auto payAtDefault = arg<bool>("PayAtDefault", "TRUE ensures payment at default time Default value = true.")
    .byDefault(true);

/// The arguments that the two helpers share.
namespace Quoted {

constexpr auto tenor =
    arg<Period>("Tenor", "CDS length (e.g. 5Y for five years).").checkedBy(&Checks::positivePeriod);
// Despite the type, protectionFrom adds these as calendar days. The upfront helper's
// UpfrontSettlementDays, of the same type, are counted as business days.
constexpr auto settlementDays = arg<BusinessDays>("SettlementDays", "settlement days Default value = 0.").byDefault(0);
constexpr auto calendar = arg<Calendar>("Calendar", "holiday calendar (e.g. TARGET).");
constexpr auto frequency = arg<Frequency>("Frequency",
    "payment frequency (e.g. Annual, Semiannual, Every4Month, Quarterly, Bimonthly, Monthly).");
constexpr auto convention = arg<BusinessDayConvention>("PaymentConvention",
    "payment leg convention (e.g. Unadjusted).");
constexpr auto rule = arg<DateGeneration::Rule>("GenRule",
    "Date generation rule (Backward, Forward, ThirdWednesday, Twentieth, TwentiethIMM, Zero).");
constexpr auto dayCounter = arg<DayCounter>("DayCounter", "day counter (e.g. Actual/360).");
// A fraction, not a percentage: 40% is entered as 0.4, and 40 is refused.
constexpr auto recoveryRate = arg<Real>("RecoveryRate", "recovery rate").byDefault(0).checkedBy(&Checks::unitInterval);
constexpr auto discountingCurve = arg<Handle<Zantor::YieldTermStructure>>("DiscountingCurve",
    "discounting YieldTermStructure object ID.");
constexpr auto settleAccrual = arg<bool>("SettleAccrual", settlesAccrualHelp).byDefault(true);

} // namespace Quoted

/// The start of a helper's protection, SettlementDays calendar days after the evaluation date; where that passes the
/// span of dates, SettlementDays is refused.
Date protectionFrom(Natural settlementDays) {
    // The addition is passed as a function so that it runs inside withinDates, which can then
    // report a date beyond the span under the name SettlementDays. With an evaluation date of
    // Friday 3, two days give Sunday 5: no calendar moves the result.
    return Checks::withinDates("SettlementDays", settlementDays, [&] {
        return Zantor::evaluationDate() + static_cast<Zantor::Integer>(settlementDays);
    });
}

} // namespace

ZT_FUNCTION(ztCreditDefaultSwap) = constructor<CreditDefaultSwap>(
    arg<Zantor::Protection::Side>("BuyerSeller", "BUYER for bought, SELLER for sold protection. Default value = Buyer.")
        .byDefault("Buyer"),
    arg<Real>("Notional", "Nominal amount").checkedBy(&Checks::nonZero),
    arg<Real>("Upfront",
        "upfront in fractional units of the notional, paid by the buyer on UpfrontDate. The engine counts it only if "
        "the name survives to ProtectionStart: it is worth the notional times the upfront times the discount factor "
        "to UpfrontDate times the probability of survival to ProtectionStart, which is 1 where protection starts "
        "today.")
        .byDefault(0),
    arg<Real>("Spread", "running spread in fractional units").byDefault(0),
    arg<shared_ptr<Zantor::Schedule>>("PremiumSchedule",
        "premium leg Schedule object ID, of one that ztSchedule makes: one made from a list of dates has no tenor by "
        "which to tell its stubs.").checkedBy(&Checks::generatedSchedule),
    arg<BusinessDayConvention>("PaymentConvention",
        "Payment dates' business day convention. Default value = Following.").byDefault("Following"),
    arg<DayCounter>("DayCounter", "premium leg day counter (e.g. Actual/360)."),
    arg<bool>("SettlesAccrual", settlesAccrualHelp).byDefault(true),
    payAtDefault,
    arg<Date>("ProtectionStart", "protection start date. Default value = Zantor::Date().")
        .optional()
        .omittedMeaning("the first date of PremiumSchedule"),
    arg<Date>("UpfrontDate", "upfront date. Default value = Zantor::Date().")
        .optional()
        .omittedMeaning("the first date of PremiumSchedule"),
    [](Zantor::Protection::Side side, Real notional, Real upfront, Rate spread, const auto& schedule,
       BusinessDayConvention convention, const DayCounter& dayCounter, bool settlesAccrual, bool paysAtDefaultTime,
       Date protectionStart, Date upfrontDate) {
        // Serves the check below and nothing else. The swap gets protectionStart as the user gave
        // it, null included.
        const Date start = protectionStart.isNull() ? schedule->startDate() : protectionStart;
        // An omitted UpfrontDate has nothing to compare. Otherwise the message names the date that
        // was really used: with ProtectionStart omitted and a schedule that starts on 20 March, an
        // UpfrontDate of 19 March is refused against the first date of PremiumSchedule.
        if (!upfrontDate.isNull())
            Checks::requireEndAfterStart(start, protectionStart.isNull() ? "the first date of PremiumSchedule"
                                                                         : "ProtectionStart",
                                         upfrontDate, "UpfrontDate", true);
        // Filled by position, so the values must follow the order of the members of Terms. The two
        // neighbouring flags are both bool, and swapping them would compile without complaint.
        const Zantor::CreditDefaultSwap::Terms terms{
            side, notional, spread, {{upfront, upfrontDate}}, settlesAccrual, paysAtDefaultTime, protectionStart};
        return boost::make_shared<Zantor::CreditDefaultSwap>(terms, *schedule, convention, dayCounter);
    });

// The recovery rate is given here independently of the one in the helpers. If a curve was built
// from helpers with 0.4 and the engine is left at its default of 0, the swaps behind the quotes
// are not priced back to those quotes.
ZT_FUNCTION(ztMidPointCdsEngine) = constructor<MidPointCdsEngine>(
    arg<Handle<Zantor::DefaultProbabilityTermStructure>>("DefaultCurve", "default term structure object ID."),
    arg<Real>("RecoveryRate", "constant recovery rate").byDefault(0).checkedBy(&Checks::unitInterval),
    arg<Handle<Zantor::YieldTermStructure>>("YieldCurve", "discounting yield term structure object ID."));

ZT_FUNCTION(ztHazardRateCurve) = constructor<HazardRateCurve>(
    CurveArguments::curveDates,
    arg<vector<Real>>("CurveRates", "hazard rates for the above dates.").checkedBy(&Checks::nonEmptyNotNegative),
    CurveArguments::dayCounter,
    [](const vector<Date>& dates, const vector<Rate>& rates, const DayCounter& dayCounter) {
        // Rates belong to dates by position, so three dates with two rates are refused before the
        // curve is built. As CurveRates may not be empty, equal lengths also rule out empty dates.
        Ravlin::requireMatchingLength("CurveRates", rates.size(), "CurveDates", dates.size());
        return boost::make_shared<Zantor::InterpolatedHazardRateCurve>(dates, rates, dayCounter);
    });

ZT_FUNCTION(ztPiecewiseFlatForwardCurve) = constructor<PiecewiseFlatForwardCurve>(
    referenceDate,
    arg<vector<shared_ptr<Zantor::RateHelper>>>("RateHelpers", "vector of rate-helpers.")
        .checkedBy(&Checks::nonEmpty<vector<shared_ptr<Zantor::RateHelper>>>),
    CurveArguments::dayCounter,
    CurveArguments::accuracy,
    [](Date reference, const auto& helpers, const DayCounter& dayCounter, Real accuracy) {
        // Interpolating the logarithm of the discount factor linearly is what makes the forward
        // rate flat between pillars. With factors 1 today and 0.9608 in two years, the factor in
        // one year is the square root of 0.9608, about 0.9802, which is a continuous forward of 2%
        // in both years.
        return CurveArguments::withOneHelperPerPillar(
            boost::make_shared<Zantor::PiecewiseYieldCurve>(Zantor::YieldCurveTraits::Discount, Zantor::LogLinear(),
                                                            orEvaluationDate(reference), helpers, dayCounter, accuracy),
            "RateHelpers", helpers);
    });

ZT_FUNCTION(ztPiecewiseFlatHazardRateCurve) = constructor<PiecewiseFlatHazardRateCurve>(
    referenceDate,
    arg<vector<shared_ptr<Zantor::DefaultProbabilityHelper>>>("Helpers", "vector of default probability helpers."),
    CurveArguments::dayCounter,
    CurveArguments::accuracy,
    [](Date reference, const auto& helpers, const DayCounter& dayCounter, Real accuracy) {
        // The label must be this function's argument name, Helpers, where the yield curve passes
        // RateHelpers, since it is how the user finds the vector at fault.
        return CurveArguments::withOneHelperPerPillar(
            boost::make_shared<Zantor::PiecewiseDefaultCurve>(orEvaluationDate(reference), helpers, dayCounter,
                                                              accuracy),
            "Helpers", helpers);
    });

// The Quoted arguments after SettlementDays go through the lambda as a pack straight into
// CdsHelperTerms, so their order here must be that of its members. The last two are both bool, so
// exchanging them would go unnoticed by the compiler.
ZT_FUNCTION(ztSpreadCdsHelper) = constructor<SpreadCdsHelper>(
    arg<Handle<Zantor::Quote>>("RunningSpread", "quote."),
    Quoted::tenor,
    Quoted::settlementDays,
    Quoted::calendar,
    Quoted::frequency,
    Quoted::convention,
    Quoted::rule,
    Quoted::dayCounter,
    Quoted::recoveryRate,
    Quoted::discountingCurve,
    Quoted::settleAccrual,
    payAtDefault,
    [](const auto& spread, const Period& tenor, Natural settlementDays, const auto&... terms) {
        // Called for its refusal alone; the date is dropped, and the helper is given the number of
        // days.
        protectionFrom(settlementDays);
        return boost::make_shared<Zantor::SpreadCdsHelper>(spread, CdsHelperTerms{tenor, settlementDays, terms...});
    });

// UpfrontSettlementDays stands between the discounting curve and the accrual flag and is no part
// of CdsHelperTerms, so the terms cannot be passed on as a pack and the lambda names its
// parameters one by one.
ZT_FUNCTION(ztUpfrontCdsHelper) = constructor<UpfrontCdsHelper>(
    arg<Handle<Zantor::Quote>>("UpfrontSpread", "upfront spread quote."),
    arg<Real>("RunningSpread", "running spread.").byDefault(0),
    Quoted::tenor,
    Quoted::settlementDays,
    Quoted::calendar,
    Quoted::frequency,
    Quoted::convention,
    Quoted::rule,
    Quoted::dayCounter,
    Quoted::recoveryRate,
    Quoted::discountingCurve,
    arg<BusinessDays>("UpfrontSettlementDays",
        "upfront settlement days, business days after the evaluation date. Default value = 0.")
        .byDefault(0),
    Quoted::settleAccrual,
    payAtDefault,
    [](const auto& upfront, Rate spread, Period tenor, Natural settlementDays, const Calendar& calendar,
       Frequency frequency, BusinessDayConvention convention, DateGeneration::Rule rule, const DayCounter& dayCounter,
       Real recoveryRate, const auto& discountCurve, Natural upfrontDays, bool settlesAccrual, bool paysAtDefaultTime) {
        // The helper's swap is protected from SettlementDays after the evaluation date, in calendar days, and its
        // upfront is paid UpfrontSettlementDays after it, in business days.
        const Date today = Zantor::evaluationDate();
        const Date protectionStart = protectionFrom(settlementDays);
        // Uses the quoted calendar and PaymentConvention, so the check depends on the same
        // holidays as the helper's terms.
        const Date upfrontDate =
            calendar.advance(today, static_cast<Zantor::Integer>(upfrontDays), Zantor::Days, convention);
        // The two counts differ in kind, so comparing the numbers would not do. On a Friday with
        // SettlementDays 3, protection starts on Monday; if Monday is a business day,
        // UpfrontSettlementDays 1 also gives Monday and passes, while 0 gives Friday and is
        // refused.
        ZT_REQUIRE(upfrontDate >= protectionStart,
                   "UpfrontSettlementDays (" << upfrontDays << ") puts the upfront on " << upfrontDate
                       << ", before the protection starts on " << protectionStart << ", SettlementDays ("
                       << settlementDays << ") after the evaluation date");
        const CdsHelperTerms terms{tenor, settlementDays, calendar, frequency, convention, rule, dayCounter,
                                   recoveryRate, discountCurve, settlesAccrual, paysAtDefaultTime};
        // Passes the number of upfront days, not the date computed above: both dates were needed
        // for the check and go no further.
        return boost::make_shared<Zantor::UpfrontCdsHelper>(upfront, spread, terms, upfrontDays);
    });

} // namespace ZantorAddin
