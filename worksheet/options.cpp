/*
 * Declares the worksheet functions that build one-asset options and those that read their
 * sensitivities. The constructors share argument declarations for payoff, exercise, moneyness and
 * reset date, and add a lambda where values must be checked against one another before the option
 * is made. The sensitivities all pass through one helper, which works on the common base class and
 * so serves the different kinds of option alike.
 */
#include "worksheet/checks.hpp"
#include "worksheet/declaration.hpp"
#include "zt/instruments/asianoption.hpp"
#include "zt/instruments/barrieroption.hpp"
#include "zt/instruments/dividendvanillaoption.hpp"
#include "zt/instruments/exercise.hpp"
#include "zt/instruments/payoffs.hpp"
#include "zt/instruments/quantooption.hpp"
#include "zto/instruments.hpp"
#include "zto/optionparts.hpp"

namespace ZantorAddin {

ZT_CATEGORY(options, financial);

// The other option types below name this one as their parent, matching the base class on which the
// sensitivity functions are declared.
ZT_OBJECT(OneAssetOption, Instrument);
ZT_OBJECT(BarrierOption, OneAssetOption);
ZT_OBJECT(ContinuousAveragingAsianOption, OneAssetOption);
ZT_OBJECT(DiscreteAveragingAsianOption, OneAssetOption);
ZT_OBJECT(DividendVanillaOption, OneAssetOption);
ZT_OBJECT(EuropeanOption, OneAssetOption);
ZT_OBJECT(ForwardVanillaOption, OneAssetOption);
ZT_OBJECT(QuantoForwardVanillaOption, OneAssetOption);
ZT_OBJECT(QuantoVanillaOption, OneAssetOption);
ZT_OBJECT(VanillaOption, OneAssetOption);

namespace {

constexpr auto payoff = arg<shared_ptr<Zantor::StrikedTypePayoff>>("Payoff", "StrikedTypePayoff object ID.");
constexpr auto exercise = arg<shared_ptr<Zantor::Exercise>>("Exercise", "Exercise object ID.");
// Used by the discrete average option. The continuous one declares its own argument of the same
// name, because it narrows the choice.
constexpr auto averageType = arg<Zantor::Average::Type>("AverageType", "average type.");
constexpr auto moneyness = arg<Real>("Moneyness", "moneyness.");
constexpr auto resetDate = arg<Date>("ResetDate", "reset date.");

using Priced = Zantor::OneAssetOption;

// Takes a pointer to a const method without arguments that returns a Real, so a new sensitivity of
// that shape needs one more line at the end. A change to the cell handling here reaches all ten
// functions that use it.
Function greek(const char* help, Real (Priced::*figure)() const) {
    return member<Priced>(help, figure).returningCell();
}

} // namespace

ZT_FUNCTION(ztVanillaOption) = constructor<VanillaOption>(payoff, exercise);
ZT_FUNCTION(ztEuropeanOption) = constructor<EuropeanOption>(payoff, exercise);
ZT_FUNCTION(ztQuantoVanillaOption) = constructor<QuantoVanillaOption>(payoff, exercise);
// Moneyness and reset date come ahead of the payoff and exercise, the same order as in the quanto
// forward constructor.
ZT_FUNCTION(ztForwardVanillaOption) = constructor<ForwardVanillaOption>(moneyness, resetDate, payoff, exercise);
// This entry is text, while the check in ztCaAsianOption compares the enumeration value. Both have
// to change together if the accepted averages change. Being constexpr at namespace scope, the
// array has static storage, which lets the constant below refer to it.
constexpr const char* continuouslyUnpriced[] = {"Arithmetic"};
// Draws on the names registered for the average type, through the same key as the registry, so the
// list of names is not repeated here.
constexpr Choices continuousAverages{Choices::Registry::Values,
                                     registeredUnder<Zantor::Average::Type>.key,
                                     nullptr,
                                     nullptr,
                                     continuouslyUnpriced};

ZT_FUNCTION(ztCaAsianOption) = constructor<ContinuousAveragingAsianOption>(
    arg<Zantor::Average::Type>("AverageType",
        "average type (Geometric); Arithmetic is refused: no engine prices a continuous arithmetic average.")
        .choosingFrom(continuousAverages)
        .checkedBy([](const std::any& value) {
            // Tests the converted value, so the refusal does not depend on how the name was
            // spelled. The any_cast must name exactly the argument's type, since it throws on any
            // other.
            ZT_REQUIRE(std::any_cast<Zantor::Average::Type>(value) == Zantor::Average::Geometric,
                       "no engine prices a continuous arithmetic average: give Geometric");
        }),
    payoff, exercise);

ZT_FUNCTION(ztQuantoForwardVanillaOption) = constructor<QuantoForwardVanillaOption>(
    moneyness, resetDate, payoff, exercise);

// RunningAccumulator depends on AverageType, so the two are checked together in the lambda and not
// by a check on one argument. Past fixings of 100 and 110 give 210 for an arithmetic average and
// 11000 for a geometric one. Zero passes for arithmetic but fails for geometric, where the neutral
// starting value is 1.
ZT_FUNCTION(ztDaAsianOption) = constructor<DiscreteAveragingAsianOption>(
    averageType,
    arg<Real>("RunningAccumulator", "running accumulator."),
    arg<Size>("PastFixings", "past fixings.").byDefault(0),
    arg<vector<Date>>("FixingDates", "fixing dates.").omittedMeaning("no fixing to come: the average is of the past "
                                                                   "fixings alone"),
    payoff,
    exercise,
    [](Zantor::Average::Type type, Real accumulator, Size pastFixings, const vector<Date>& fixingDates,
       const shared_ptr<Zantor::StrikedTypePayoff>& strikedPayoff, const shared_ptr<Zantor::Exercise>& dates) {
        // Every engine refuses the option otherwise: a running sum is not negative, a running product is positive.
        if (type == Zantor::Average::Geometric)
            ZT_REQUIRE(accumulator > 0.0, "RunningAccumulator (" << accumulator
                                              << ") must be positive: it is the product of the past fixings");
        else
            ZT_REQUIRE(accumulator >= 0.0, "RunningAccumulator (" << accumulator
                                               << ") must not be negative: it is the sum of the past fixings");
        // Reached once the accumulator suits the average type; a NaN fails either comparison and
        // does not get here.
        return boost::make_shared<Zantor::DiscreteAveragingAsianOption>(type, accumulator, pastFixings, fixingDates,
                                                                         strikedPayoff, dates);
    });

// The barrier level is checked on its own, while an omitted rebate counts as zero. With no lambda,
// the order of this list matters to the constructor call.
ZT_FUNCTION(ztBarrierOption) = constructor<BarrierOption>(
    arg<Zantor::Barrier::Type>("BarrierType", "barrier type."),
    arg<Real>("Barrier", "barrier.").checkedBy(&Checks::positiveAmount),
    arg<Real>("Rebate", "rebate.").byDefault(0),
    payoff,
    exercise);

ZT_FUNCTION(ztDividendVanillaOption) = constructor<DividendVanillaOption>(
    payoff,
    exercise,
    arg<vector<Date>>("DividendDates", "vector of dividend dates."),
    arg<vector<Real>>("Dividends", "vector of dividends."),
    [](const shared_ptr<Zantor::StrikedTypePayoff>& strikedPayoff, const shared_ptr<Zantor::Exercise>& dates,
       const vector<Date>& dividendDates, const vector<Real>& dividends) {
        // Dates and amounts are matched by position, so unequal lengths would leave an entry
        // without its partner. Three dates with two dividends are refused, and the message gives
        // both counts; two empty vectors pass, as 0 equals 0.
        ZT_REQUIRE(dividendDates.size() == dividends.size(),
                   "DividendDates (" << dividendDates.size() << " given) and Dividends (" << dividends.size()
                                     << " given) must be as many");
        return boost::make_shared<Zantor::DividendVanillaOption>(strikedPayoff, dates, dividendDates, dividends);
    });

ZT_FUNCTION(ztDelta) = greek("delta of an option.", &Priced::delta);
ZT_FUNCTION(ztDeltaForward) = greek("delta forward of an option.", &Priced::deltaForward);
ZT_FUNCTION(ztDividendRho) = greek("dividend rho of an option.", &Priced::dividendRho);
ZT_FUNCTION(ztElasticity) = greek("elasticity of an option.", &Priced::elasticity);
ZT_FUNCTION(ztGamma) = greek("gamma of an option.", &Priced::gamma);
ZT_FUNCTION(ztItmCashProbability) = greek("itm cash probability of an option.", &Priced::itmCashProbability);
ZT_FUNCTION(ztRho) = greek("rho of an option.", &Priced::rho);
ZT_FUNCTION(ztTheta) = greek("theta of an option.", &Priced::theta);
// The daily figure comes from the option's own method; it is not worked out here from the result
// of ztTheta.
ZT_FUNCTION(ztThetaPerDay) = greek("theta per day of an option.", &Priced::thetaPerDay);
ZT_FUNCTION(ztVega) = greek("vega of an option.", &Priced::vega);

} // namespace ZantorAddin
