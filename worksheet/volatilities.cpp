/*
 * Declares worksheet functions that build Black volatility surfaces, at-the-money curves and SABR
 * smiles, and that ask them for figures. A declaration joins its arguments and their checks to a
 * library member or a lambda; what depends on several arguments at once, such as matching sizes,
 * is checked in the lambda before the library object is made. Queries of Black structures go
 * through checkQuery and then answeredAtQuery, so that a refusal names the argument at fault. The
 * at-the-money and spread queries are built by helpers that take the expiry argument, so one body
 * serves several kinds of expiry.
 */
#include "worksheet/checks.hpp"
#include "worksheet/volatilityarguments.hpp"
#include "zt/experimental/volatility/abcdatmvolcurve.hpp"
#include "zt/experimental/volatility/sabrvolsurface.hpp"
#include "zt/indexes/interestrateindex.hpp"
#include "zt/termstructures/volatility/equityfx/blackvariancesurface.hpp"
#include "zt/termstructures/volatility/sabr.hpp"
#include "zt/termstructures/yieldtermstructure.hpp"
#include "zto/atmvolatilities.hpp"
#include "zto/indexes.hpp"

#include <string>

namespace ZantorAddin {

ZT_CATEGORY(volatilities, financial);

// In this namespace the bare name is the add-in's object, the one given to constructor<>; the
// library class of the same name has to be written with Zantor::, as the constructors below do.
ZT_OBJECT(BlackConstantVol, BlackVolTermStructure);
ZT_OBJECT(BlackVarianceSurface, BlackVolTermStructure);

namespace {

using VolatilityArguments::allowExtrapolation;
using AnyVolatility = Zantor::VolatilityTermStructure;
using BlackVolatility = Zantor::BlackVolTermStructure;
using AtmCurve = Zantor::BlackAtmVolCurve;
using AbcdCurve = Zantor::AbcdAtmVolCurve;
using SabrSurface = Zantor::SabrVolSurface;

// Both Black constructors take this argument, and requireDatesAtLaterTimes writes its name out
// again as text, so a new name has to be given in both places.
constexpr auto settlementDate = arg<Date>("SettlementDate", "settlement date.");
constexpr auto calendar = arg<Calendar>("Calendar", "holiday calendar (e.g. TARGET).");
constexpr auto forwardDate = arg<Date>("ForwardDate", "The forward date at which the volatility is evaluated.");

/// The option dates of a surface after its settlement date, each at a later time of its day counter than the one
/// before, since the variance at time 0 is 0 and between dates it is interpolated in time: dates apart by the
/// calendar may fall at one time by a count such as 30/360.
void requireDatesAtLaterTimes(Date reference, const vector<Date>& dates, const DayCounter& counter) {
    // Reading the first date needs a list that is not empty, which the check on the Dates argument
    // ensures. This compares calendar dates only; the loop then compares times.
    Checks::requireEndAfterStart(reference, "SettlementDate", dates.front(), "Dates");
    // Times are counted from the settlement date, whose own time is 0, so the first option date
    // must already lie at a time above 0.
    Zantor::Time before = 0.0;
    for (std::size_t i = 0; i < dates.size(); ++i) {
        // Measured from the settlement date for each element, not from the element before. By
        // 30/360 from 30 January, 30 March and 31 March both come to 60/360, so the second is
        // refused although it is a day later.
        const Zantor::Time time = counter.yearFraction(reference, dates[i]);
        // Messages count elements from 1 while the loop counts from 0, so the element before index
        // i is number i: at i = 1 the date at fault is element 2 and the earlier one is element 1.
        const std::string earlier = i == 0 ? "SettlementDate" : "element " + std::to_string(i);
        // The comparison is strict: two dates at one time would leave no interval to interpolate
        // over.
        ZT_REQUIRE(time > before, "argument 'Dates': " << dates[i] << " in element " << i + 1
                                                       << " falls at the time of "
                                                       << earlier << ", " << (i == 0 ? reference : dates[i - 1])
                                                       << ", by the day counter " << counter.name()
                                                       << ": give dates at later times");
        before = time;
    }
}
// The two dates share the worksheet name OptionDate, as the two strikes share Strike, and differ
// only in their help. checkQuery and answeredAtQuery repeat these names as text, so the names must
// stay the same in all of them.
constexpr auto volatilityDate = arg<Date>("OptionDate", "The date at which the volatility is evaluated.");
constexpr auto varianceDate = arg<Date>("OptionDate", "The date at which the variance is evaluated.");
constexpr auto volatilityStrike = arg<Real>("Strike", "The strike at which the volatility is evaluated.");
constexpr auto varianceStrike = arg<Real>("Strike", "The strike at which the variance is evaluated.");

// Holds the rule common to the abcd curve and the SABR surface, at least one tenor; the abcd
// curve's constructor adds a further check where it uses the argument.
constexpr auto optionTenors = arg<vector<Period>>("OptionTenors", "options tenors.")
    .checkedBy(&Checks::nonEmpty<vector<Period>>);
/// A tenor from the evaluation date: one that goes back would ask for a volatility in the past.
constexpr auto optionTenor = arg<Period>("OptionTenor", "The tenor at which the volatility is evaluated.")
    .checkedBy(&Checks::notNegativePeriod);
// Has no check of its own: a time that the curve cannot answer is refused through answeredAt when
// the curve is asked.
constexpr auto optionTime = arg<Time>("OptionTime", "The time at which the volatility is evaluated.");
// Names the constructor's argument in ztSabrVolSurface and is also the key by which ztAtmCurve
// reads that argument back. One constant keeps the two alike; were they to differ, the lookup
// would ask for a property under another name.
constexpr const char* atmCurveArgument = "BlackAtmVolCurve";

// A curve or a surface answers from its reference date to its last: where it cannot, the refusal is at the argument.
using Checks::answeredAt;

/// Refuses an option date or a strike outside the structure where neither the call nor the structure extrapolates,
/// each under its own argument.
void checkQuery(const BlackVolatility& vols, Date date, Real strike, bool extrapolate) {
    // Extrapolation only opens the far end: a date before the reference date is refused whatever
    // the flag says. The date comes before the strike, so a query wrong in both is refused for its
    // date.
    VolatilityArguments::checkExpiry(vols, date, "OptionDate", extrapolate);
    Checks::requireWithinStrikes(vols, strike, "Strike", extrapolate);
}

/// The structure's answer at an option date and a strike. A failure at a strike beyond the structure's strikes, such as
/// a variance surface's extrapolation below 0, is refused at the strike; any other at the date.
template <class Answer>
auto answeredAtQuery(const BlackVolatility& vols, Date date, Real strike, Answer answer) {
    // After checkQuery, a strike outside the range means that extrapolation was allowed. With
    // strikes from 80 to 120, a failure at 150 is put on Strike, even if the date is beyond the
    // last one too; a failure at 100, or at 120 itself, is put on OptionDate.
    if (strike < vols.minStrike() || strike > vols.maxStrike())
        return answeredAt("Strike", strike, answer);
    // The calculation is passed as a callable, not as a result, so that it runs inside answeredAt,
    // where a failure can still be tied to the argument's name and value.
    return answeredAt("OptionDate", date, answer);
}

// The type of the expiry argument settles which overload of the curve's atmVol is called: by date,
// by tenor or by time. A new kind of expiry needs an overload there and one more declaration
// below, but no change here.
Function atmVol(const char* help, const auto& expiryArgument) {
    // The name is copied into the lambda because the argument may be a temporary, such as the one
    // that ztBlackAtmVolCurveAtmVol2 passes, which is gone by the time the worksheet calls the
    // function.
    return member<AtmCurve>(help, expiryArgument, allowExtrapolation,
        [name = expiryArgument.name](const AtmCurve& curve, auto expiry, bool extrapolate) {
            return answeredAt(name, expiry, [&] { return curve.atmVol(expiry, extrapolate); });
        });
}

// Works as atmVol does, with the same arguments and the same way of refusing, so that a volatility
// and its variance can be asked for with the same cells.
Function atmVariance(const char* help, const auto& expiryArgument) {
    return member<AtmCurve>(help, expiryArgument, allowExtrapolation,
        [name = expiryArgument.name](const AtmCurve& curve, auto expiry, bool extrapolate) {
            return answeredAt(name, expiry, [&] { return curve.atmVariance(expiry, extrapolate); });
        });
}

// Fits only members that take no argument and return one number, as the type of the pointer
// demands. A member that needs an input has to be declared by itself, with that input wrapped in
// answeredAt.
Function abcdFigure(const char* help, Real (AbcdCurve::*figure)() const) {
    return member<AbcdCurve>(help, figure).returningCell().skippedByWizard();
}

// Serves a date or a tenor, as atmVol does, but offers no AllowExtrapolation: the surface is asked
// with the expiry alone.
Function volatilitySpreads(const auto& expiryArgument) {
    return member<SabrSurface>("Returns the volatilities spread at a given date.", expiryArgument,
        [name = expiryArgument.name](const SabrSurface& surface, auto expiry) {
            return answeredAt(name, expiry, [&] { return surface.volatilitySpreads(expiry); });
        });
}

} // namespace

// Any volatility structure.

ZT_FUNCTION(ztVolatilityTermStructureBusinessDayConvention) = member<AnyVolatility>(
    "Returns the business day convention used in tenor to date conversion.",
    &AnyVolatility::businessDayConvention);

// For a Black structure, this and the maximum are the bounds that answeredAtQuery compares a
// strike with; a strike equal to either bound counts as inside.
ZT_FUNCTION(ztVolatilityTermStructureMinStrike) = member<AnyVolatility>(
    "Returns the minimum strike for which the given VolatilityTermStructure can return vols.",
    &AnyVolatility::minStrike);

ZT_FUNCTION(ztVolatilityTermStructureMaxStrike) = member<AnyVolatility>(
    "Returns the maximum strike for which the given VolatilityTermStructure can return vols.",
    &AnyVolatility::maxStrike);

// This is the conversion by which checkExpiry compares a tenor with a structure's last date, so it
// shows the date that a refused tenor led to.
ZT_FUNCTION(ztVolatilityTermStructureOptionDateFromTenor) = member<AnyVolatility>(
    "Returns the option date corrisponding to a given option tenor.",
    arg<Period>("Tenor", "option tenor."),
    &AnyVolatility::optionDateFromTenor);

// Black volatilities of equities and currencies.

ZT_FUNCTION(ztBlackConstantVol) = constructor<BlackConstantVol>(
    settlementDate,
    calendar,
    arg<Real>("Volatility", "volatility.").checkedBy(&Checks::notNegative),
    CurveArguments::dayCounter,
    [](Date reference, const Calendar& holidays, Real volatility, const DayCounter& counter) {
        // The volatility goes in as a plain number, not as a quote, so another level means
        // building another object.
        return boost::make_shared<Zantor::BlackConstantVol>(reference, holidays, volatility, counter);
    });

// The matrix has a row for each strike and a column for each date: 3 dates and 5 strikes need 5
// rows of 3 volatilities. The SABR surface below lies the other way, with its expiries down the
// rows.
ZT_FUNCTION(ztBlackVarianceSurface) = constructor<BlackVarianceSurface>(
    settlementDate,
    calendar,
    arg<vector<Date>>("Dates", "dates.").checkedBy(&Checks::nonEmptyIncreasingDates),
    arg<vector<Real>>("Strikes", "strikes: two or more, each above the one before, between which the surface "
                                 "interpolates.").checkedBy(&Checks::twoOrMoreIncreasing),
    arg<Matrix>("Volatilities", "volatilities."),
    CurveArguments::dayCounter,
    [](Date reference, const Calendar& holidays, const vector<Date>& dates, const vector<Real>& strikes,
       const Matrix& volatilities, const DayCounter& counter) {
        // Variance is the square of volatility times time, so the sign would be lost in it: -0.2
        // and 0.2 both give 0.04 at one year. The sign therefore has to be checked on the
        // volatilities themselves.
        Zantor::requireNonNegative(volatilities, "Volatilities");
        Ravlin::requireMatchingLength("Dates", dates.size(), "Volatilities", volatilities.columns(), nullptr,
                                      "columns");
        // Checked here and not at the Dates argument because it needs the settlement date and the
        // day counter as well, which are arguments of their own.
        requireDatesAtLaterTimes(reference, dates, counter);
        Ravlin::requireMatchingLength("Strikes", strikes.size(), "Volatilities", volatilities.rows(), nullptr, "rows");
        return boost::make_shared<Zantor::BlackVarianceSurface>(reference, holidays, dates, strikes, volatilities,
                                                                counter);
    });

ZT_FUNCTION(ztBlackVolTermStructureBlackVol) = member<BlackVolatility>(
    "Returns the black spot volatility at a given option date and strike.",
    volatilityDate,
    volatilityStrike,
    allowExtrapolation,
    [](const BlackVolatility& vols, Date date, Real strike, bool extrapolate) {
        // Queries out of range are turned away before the structure is asked, so what is left for
        // answeredAtQuery to report is a failure of the calculation itself.
        checkQuery(vols, date, strike, extrapolate);
        return answeredAtQuery(vols, date, strike, [&] { return vols.blackVol(date, strike, extrapolate); });
    });

ZT_FUNCTION(ztBlackVolTermStructureBlackVariance) = member<BlackVolatility>(
    "Returns the black spot variance at a given option date and strike.",
    varianceDate,
    varianceStrike,
    allowExtrapolation,
    [](const BlackVolatility& vols, Date date, Real strike, bool extrapolate) {
        // These are the checks of the volatility query, in the same order, so a date and a strike
        // that pass for one figure pass for the other.
        checkQuery(vols, date, strike, extrapolate);
        return answeredAtQuery(vols, date, strike, [&] { return vols.blackVariance(date, strike, extrapolate); });
    }).returningCell();

ZT_FUNCTION(ztBlackVolTermStructureBlackForwardVol) = member<BlackVolatility>(
    "Returns the black forward (at-the-money) volatility at a given option date and strike.",
    forwardDate,
    arg<Date>("OptionDate", "The option date at which the volatility is evaluated."),
    volatilityStrike,
    allowExtrapolation,
    [](const BlackVolatility& vols, Date from, Date to, Real strike, bool extrapolate) {
        // The forward date is compared with the reference date only. It needs no check against the
        // last date, because the next line keeps it from falling after the option date, which
        // checkQuery does hold to that limit.
        Checks::requireFromReference(vols, from, "ForwardDate");
        Checks::requireEndAfterStart(from, "ForwardDate", to, "OptionDate", true);
        checkQuery(vols, to, strike, extrapolate);
        // One strike serves both dates. A failure at a strike within range is put on OptionDate,
        // even where the forward date had a part in it.
        return answeredAtQuery(vols, to, strike, [&] { return vols.blackForwardVol(from, to, strike, extrapolate); });
    });

ZT_FUNCTION(ztBlackVolTermStructureBlackForwardVariance) = member<BlackVolatility>(
    "Returns the black forward (at-the-money) variance at a given option date and strike.",
    forwardDate,
    varianceDate,
    varianceStrike,
    allowExtrapolation,
    [](const BlackVolatility& vols, Date from, Date to, Real strike, bool extrapolate) {
        // Keep these three checks in step with those of ztBlackVolTermStructureBlackForwardVol, so
        // that both functions refuse the same pairs of dates.
        Checks::requireFromReference(vols, from, "ForwardDate");
        Checks::requireEndAfterStart(from, "ForwardDate", to, "OptionDate", true);
        checkQuery(vols, to, strike, extrapolate);
        return answeredAtQuery(vols, to, strike,
                               [&] { return vols.blackForwardVariance(from, to, strike, extrapolate); });
    }).returningCell();

// At-the-money curves.

ZT_FUNCTION(ztBlackAtmVolCurveAtmVol) = atmVol(
    "Returns the spot at-the-money (no-smile) volatility at a given option date.", volatilityDate);
ZT_FUNCTION(ztBlackAtmVolCurveAtmVol2) = atmVol(
    "Returns the spot at-the-money (no-smile) volatility at a given option tenor.",
    arg<Period>("OptionTenor", "The time at which the volatility is evaluated.")
        .checkedBy(&Checks::notNegativePeriod));
ZT_FUNCTION(ztBlackAtmVolCurveAtmVol3) = atmVol(
    "Returns the spot at-the-money (no-smile) volatility at a given option time.", optionTime);

ZT_FUNCTION(ztBlackAtmVolCurveAtmVariance) = atmVariance(
    "Returns the spot at-the-money (no-smile) variance at a given option date.", volatilityDate);
ZT_FUNCTION(ztBlackAtmVolCurveAtmVariance2) = atmVariance(
    "Returns the spot at-the-money (no-smile) variance at a given option tenor.", optionTenor);
ZT_FUNCTION(ztBlackAtmVolCurveAtmVariance3) = atmVariance(
    "Returns the spot at-the-money (no-smile) variance at a given option time.", optionTime);

ZT_FUNCTION(ztAbcdAtmVolCurve) = constructor<AbcdAtmVolCurve>(
    arg<BusinessDays>("SettlementDays", "settlement days."),
    calendar,
    optionTenors.checkedBy(&Checks::tenors),
    arg<vector<Handle<Zantor::Quote>>>("VolatilitiesQuotes", "volatilities quotes.")
        .checkedBy(&Checks::nonEmpty<vector<Handle<Zantor::Quote>>>)
        .eachCheckedBy(&Checks::notNegative),
    arg<vector<bool>>("InclusionInInterpolation", "inclusion flags. If omitted, all volatilities are interpolated."),
    arg<Zantor::BusinessDayConvention>("Convention", "business day convention (e.g. Following)."),
    CurveArguments::dayCounter,
    [](Natural days, const Calendar& holidays, const vector<Period>& tenors,
       const vector<Handle<Zantor::Quote>>& volatilities, const vector<bool>& included,
       Zantor::BusinessDayConvention rolling, const DayCounter& counter) {
        // Comes before the flags are looked at: once quotes and tenors are equal in number,
        // comparing the flags with the tenors settles them against the quotes too.
        Ravlin::requireMatchingLength("VolatilitiesQuotes", volatilities.size(), "OptionTenors", tenors.size());
        // One flag, or none, is for every volatility.
        if (included.size() > 1)
            Ravlin::requireMatchingLength("InclusionInInterpolation", included.size(), "OptionTenors", tenors.size());
        // An omitted list arrives empty and is replaced by a single true; other lists go on as
        // given. With 4 tenors, 0, 1 or 4 flags are accepted, and 3 are refused above.
        return boost::make_shared<AbcdCurve>(days, holidays, tenors, volatilities,
                                             included.empty() ? vector<bool>{true} : included,
                                             rolling, counter);
    });

ZT_FUNCTION(ztAbcdAtmVolCurveA) = abcdFigure("Returns the a coefficient in the abcd vol parametrization.",
    &AbcdCurve::a);
ZT_FUNCTION(ztAbcdAtmVolCurveB) = abcdFigure("Returns the b coefficient in the abcd vol parametrization.",
    &AbcdCurve::b);
ZT_FUNCTION(ztAbcdAtmVolCurveC) = abcdFigure("Returns the c coefficient in the abcd vol parametrization.",
    &AbcdCurve::c);
ZT_FUNCTION(ztAbcdAtmVolCurveD) = abcdFigure("Returns the d coefficient in the abcd vol parametrization.",
    &AbcdCurve::d);

ZT_FUNCTION(ztAbcdAtmVolCurveRmsError) = abcdFigure(
    "Returns the error of the fit between the abcd implied Black vols and the given Black vols: their weighted root "
    "mean square error times sqrt(n/(n-1)), for n vols.",
    &AbcdCurve::rmsError);

ZT_FUNCTION(ztAbcdAtmVolCurveMaxError) = abcdFigure(
    "Returns the max error between the abcd implied Black vols and the given Black vols vector.",
    &AbcdCurve::maxError);

ZT_FUNCTION(ztAbcdAtmVolCurveK) = member<AbcdCurve>(
    "Returns the k adjustments factors needed to match the input Black vols at a given time.",
    arg<Time>("Time", "time."),
    [](const AbcdCurve& curve, Time t) { return answeredAt("Time", t, [&] { return curve.k(t); }); })
    .returningCell()
    .skippedByWizard();

ZT_FUNCTION(ztAbcdAtmVolCurveKatOptionTenors) = member<AbcdCurve>(
    "Returns the k adjustments factors needed to match the input Black vols.",
    &AbcdCurve::kAtOptionTenors).skippedByWizard();

ZT_FUNCTION(ztAbcdAtmVolCurveOptionTenors) = member<AbcdCurve>(
    "Returns the options tenors of the atm volatility curve.",
    &AbcdCurve::optionTenors).skippedByWizard();

ZT_FUNCTION(ztAbcdAtmVolCurveOptionTenorsInInterpolation) = member<AbcdCurve>(
    "Returns the options tenors used in the fitting of the atm volatility curve.",
    &AbcdCurve::optionTenorsInInterpolation).skippedByWizard();

ZT_FUNCTION(ztAbcdAtmVolCurveOptionDates) = member<AbcdCurve>(
    "Returns the options dates of the atm volatility curve.",
    &AbcdCurve::optionDates).skippedByWizard();

ZT_FUNCTION(ztAbcdAtmVolCurveOptionTimes) = member<AbcdCurve>(
    "Returns the options times to maturity of the atm volatility curve.",
    &AbcdCurve::optionTimes).skippedByWizard();

// SABR smiles.

ZT_FUNCTION(ztSabrVolatility) = function("Sabr formula for smile volatility.",
    // The expansion takes the logarithm of the strike over the forward.
    arg<Rate>("Strike", "option strike.").checkedBy(&Checks::positive),
    arg<Rate>("Forward", "underlying forward value.").checkedBy(&Checks::positive),
    arg<Time>("ExpTime", "expiry time (in years).").checkedBy(&Checks::notNegative),
    arg<Real>("Alpha", "alpha.").checkedBy(&Checks::sabrAlpha),
    arg<Real>("Beta", "beta.").checkedBy(&Checks::sabrBeta),
    arg<Real>("Nu", "nu.").checkedBy(&Checks::sabrNu),
    arg<Real>("Rho", "rho.").checkedBy(&Checks::sabrRho),
    [](Rate strike, Rate forward, Time expiry, Real alpha, Real beta, Real nu, Real rho) {
        // At the money with beta 1, alpha 0.5, nu 1 and rho -0.9, the terms in the correction add
        // up to -0.1125 - 0.0179 = -0.1304 a year. Over 5 years the volatility is 0.5 × (1 -
        // 0.652) = 0.174; over 10 years it would be 0.5 × (1 - 1.304) = -0.152, which is refused.
        // The braces fill the parameters by position, so nu has to stay before rho.
        const Volatility volatility = Zantor::sabrVolatility(strike, forward, expiry, {alpha, beta, nu, rho});
        // Only the expansion's correction for time, 1 + t·(…), can change its sign: a negative rho, or a rho² above
        // 2/3, gives it negative terms, which over a long enough expiry outweigh the 1.
        ZT_REQUIRE(!(volatility < 0.0), "no volatility at strike " << strike << " over " << expiry
                                            << " years: SABR's expansion gives " << volatility
                                            << " there, its correction for time having turned it below zero");
        // A zero gets this far, and so would a result that is not a number, since its comparison
        // with 0 is false: the test above speaks of negative results only.
        return volatility;
    }).overflowingWith({"Strike", "Forward", "ExpTime", "Alpha", "Nu"});

ZT_FUNCTION(ztSabrVolSurface) = constructor<SabrVolSurface>(
    arg<shared_ptr<Zantor::InterestRateIndex>>("InterestRateIndex", "interest rate index object ID."),
    arg<Handle<AtmCurve>>(atmCurveArgument, "the atm volatility curve."),
    optionTenors,
    arg<vector<Spread>>("AtmRateSpreads", "spreads.").checkedBy(&Checks::twoOrMoreIncreasing),
    arg<vector<vector<Handle<Zantor::Quote>>>>("VolatilitiesQuotes", "volatilities quotes.")
        .checkedBy(&Checks::nonEmpty<vector<vector<Handle<Zantor::Quote>>>>),
    [](const auto& index, const auto& atmCurve, const vector<Period>& tenors, const vector<Spread>& spreads,
       const vector<vector<Handle<Zantor::Quote>>>& quotes) {
        // Each row of quotes belongs to one option tenor and each column to one spread: 4 tenors
        // and 5 spreads need 4 rows of 5 quotes.
        Ravlin::requireMatchingLength("OptionTenors", tenors.size(), "VolatilitiesQuotes", quotes.size(), nullptr,
                                      "rows");
        // The width is read from the first row, which exists because the argument is checked to be
        // non-empty.
        Ravlin::requireMatchingLength("AtmRateSpreads", spreads.size(), "VolatilitiesQuotes", quotes.front().size(),
                                      nullptr, "columns");
        return boost::make_shared<SabrSurface>(index, atmCurve, tenors, spreads, quotes);
    });

// Asks the add-in's object and not the library's surface, because the answer is the text recorded
// for the constructor's curve argument, not the curve itself.
ZT_FUNCTION(ztAtmCurve) = member<SabrVolSurface>("Returns the Atm volatility curve.",
    [](const SabrVolSurface& surface) { return surface.properties()->getProperty(atmCurveArgument).get<string>(); });

ZT_FUNCTION(ztVolatilitySpreads) = volatilitySpreads(volatilityDate);
// Here a tenor that goes back is refused by the argument's own check, before the surface is asked.
ZT_FUNCTION(ztVolatilitySpreads2) = volatilitySpreads(optionTenor);

} // namespace ZantorAddin
