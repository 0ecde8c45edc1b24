/*
 * Brings caplet and floorlet volatilities to the worksheet in three layers. Term volatilities, one
 * for a whole cap or floor, are held as a curve by tenor or a surface by tenor and strike.
 * Strippers turn them into tables with a volatility for each single optionlet, and a table can
 * also be given directly. An adapter makes a table into an optionlet volatility structure, the
 * form that is asked for volatilities and variances. Objects are therefore made in that order, and
 * the lookups of the first and last layers share two templates that check expiry and strike before
 * they ask the structure.
 */
#include "worksheet/volatilityarguments.hpp"
#include "worksheet/checks.hpp"
#include "zt/indexes/iborindex.hpp"
#include "zt/termstructures/volatility/capfloor/capfloortermvolatility.hpp"
#include "zt/termstructures/volatility/optionlet/constantoptionletvolatility.hpp"
#include "zt/termstructures/volatility/optionlet/optionletstripper1.hpp"
#include "zt/termstructures/volatility/optionlet/optionletstripper2.hpp"
#include "zt/termstructures/volatility/optionlet/spreadedoptionletvolatility.hpp"
#include "zt/termstructures/volatility/optionlet/strippedoptionletadapter.hpp"
#include "zto/indexes.hpp"
#include "zto/marketmodelparts.hpp"
#include "zto/termstructures.hpp"

namespace ZantorAddin {

ZT_CATEGORY(capletvolstructure, financial);

// The general kind is declared before the curve and the surface that name it as their parent.
// Lookups by expiry and strike are written against the parent, and so serve both.
ZT_OBJECT(CapFloorTermVolatilityStructure, VolatilityTermStructure);
ZT_OBJECT(CapFloorTermVolCurve, CapFloorTermVolatilityStructure);
ZT_OBJECT(CapFloorTermVolSurface, CapFloorTermVolatilityStructure);

// Root of the tables. The strippers hang under it next to StrippedOptionlet, so a function that
// takes a table takes a given one and a stripped one alike.
ZT_ROOT_OBJECT(StrippedOptionletBase);
ZT_OBJECT(StrippedOptionlet, StrippedOptionletBase);
ZT_OBJECT(OptionletStripper, StrippedOptionletBase);
ZT_OBJECT(OptionletStripper1, OptionletStripper);
ZT_OBJECT(OptionletStripper2, OptionletStripper);

// These three share a parent, so the volatility and variance lookups at the end apply to a
// constant, a spreaded and a stripped structure without a version for each.
ZT_OBJECT(ConstantOptionletVolatility, OptionletVolatilityStructure);
ZT_OBJECT(SpreadedOptionletVolatility, OptionletVolatilityStructure);
ZT_OBJECT(StrippedOptionletAdapter, OptionletVolatilityStructure);

namespace {

using namespace VolatilityArguments;
using TermVols = Zantor::CapFloorTermVolatilityStructure;
using TermCurve = Zantor::CapFloorTermVolCurve;
using TermSurface = Zantor::CapFloorTermVolSurface;
using Table = Zantor::StrippedOptionletBase;
using Stripper = Zantor::OptionletStripper;
using Stripper1 = Zantor::OptionletStripper1;
using Stripper2 = Zantor::OptionletStripper2;
using OptionletVols = Zantor::OptionletVolatilityStructure;
using Quotes = vector<Handle<Zantor::Quote>>;

// No default here, whereas ztStrippedOptionlet declares its own argument of the same name with a
// default of 0.
constexpr auto termSettlementDays = arg<BusinessDays>("SettlementDays", "number of settlement days.");

constexpr auto termCalendar = arg<Calendar>("Calendar",
    "holiday calendar used for calculating the exercise dates from the expiries tenor.");

// The tenors rule wants at least one tenor, the first positive and each later than the one before:
// 1Y, 2Y, 5Y passes, while 1Y, 1Y is refused at element 2.
constexpr auto optionTenors = arg<vector<Period>>("OptionTenors", "option tenors.").checkedBy(&Checks::tenors);
constexpr auto optionDate = arg<Date>("OptionDate", "caplet/floorlet expiry date.");
// A single expiry is held to a looser rule than the tenors a structure is built on: 0D is accepted
// here, and -1M is refused.
constexpr auto optionTenor =
    arg<Period>("OptionTenor", "caplet/floorlet option tenor.").checkedBy(&Checks::notNegativePeriod);

/// Counted from 0: a negative one is refused as any count is, and one past the last by the table, naming the argument.
constexpr auto optionletIndex = arg<RateIndex>("Index", "optionlet index.");

constexpr const char* termExtrapolationHelp =
    "Extrapolation Flag: TRUE takes an expiry past the structure's last option tenor, at that tenor's volatility, and "
    "a strike beyond a surface's strikes, at the nearest end strike's; FALSE refuses both unless extrapolation is "
    "enabled on the structure. Before the first tenor the spline is prolonged whatever the flag, and where it falls "
    "below zero the volatility is refused.";
constexpr const char* optionletExtrapolationHelp =
    "Extrapolation Flag: TRUE takes an expiry past the structure's last date and a strike beyond its strikes; FALSE "
    "refuses both unless extrapolation is enabled on the structure. A stripped table answers past its last fixing at "
    "its last optionlet's volatility, beyond an optionlet's strikes at its nearest end strike's, and before its first "
    "fixing prolongs its first segment; a spreaded structure adds its spread to its base's answer. A volatility below "
    "zero is refused.";

constexpr const char* termVolatilityHelp = "Returns volatility from the given CapFloorTermVolatilityStructure object.";
constexpr const char* optionletVolatilityHelp =
    "Returns volatility from the given OptionletVolatilityStructure object.";

/// The volatilities of one expiry, a date or a tenor, at many strikes.
template <class Structure, class Subject = Structure>
Function volatilityByStrike(const char* help, const auto& expiryArgument, const char* extrapolationHelp) {
    // Structure is the type that the lambda reads, Subject the type that the worksheet's object is
    // resolved as. They are the same for term volatilities, while the optionlet lookups pass
    // Linked<OptionletVols> as the subject. The argument's name is copied into the lambda, because
    // expiryArgument is a reference that need not outlive this call.
    return member<Subject>(help,
        expiryArgument,
        looping<Rate>("Strike", "caplet/floorlet strike."),
        arg<bool>("AllowExtrapolation", extrapolationHelp).byDefault(false),
        [name = expiryArgument.name](const Structure& vols, auto expiry, Rate strike, bool extrapolate) {
            // Both checks run before the structure is asked, so that a refusal names the argument
            // at fault. The expiry's type is deduced, which lets one lambda serve a date and a
            // tenor.
            checkExpiry(vols, expiry, name, extrapolate);
            Checks::requireWithinStrikes(vols, strike, "Strike", extrapolate);
            // The flag is passed on as well, for the structure applies its own test of the range.
            return vols.volatility(expiry, strike, extrapolate);
        });
}

/// The variances of one strike at many expiries.
template <class Expiry>
Function varianceByExpiry(const char* expiryName) {
    // Kept in a variable that is not const, because the branch below may replace it with a checked
    // copy.
    auto expiries = looping<Expiry>(expiryName, "cap/floor expiry date.");
    // Decided at compile time: a tenor can be negative and gets a check of its length, while a
    // date has no length to check and the rule would not fit its type.
    if constexpr (std::same_as<Expiry, Period>)
        expiries = expiries.checkedBy(&Checks::notNegativePeriod);
    // Expiries loop here and the strike stays fixed, the reverse of volatilityByStrike. The lambda
    // keeps the pointer expiryName, not a copy of the text, so callers must pass text that lives
    // as long as the function, such as a literal.
    return member<Linked<OptionletVols>>(
        "Returns the black variance corresponding to a given strike for a given exercise date.",
        expiries,
        arg<Rate>("Strike", "cap/floor strike vector."),
        arg<bool>("AllowExtrapolation", optionletExtrapolationHelp),
        [expiryName](const OptionletVols& vols, Expiry expiry, Rate strike, bool extrapolate) {
            // The same two checks as for a volatility, in the same order: an expiry out of range
            // is reported before a strike out of range.
            checkExpiry(vols, expiry, expiryName, extrapolate);
            Checks::requireWithinStrikes(vols, strike, "Strike", extrapolate);
            // A Black variance is the squared volatility times the time to expiry: a volatility of
            // 0.2 over two years gives 0.2 * 0.2 * 2 = 0.08.
            return vols.blackVariance(expiry, strike, extrapolate);
        });
}

} // namespace

// Term volatilities: one for a whole cap or floor.

ZT_FUNCTION(ztCapFloorTermVTSVolatility) =
    volatilityByStrike<TermVols>(termVolatilityHelp, optionDate, termExtrapolationHelp);
// The same lookup as above with a tenor in place of the date; the type of the argument is what
// selects the structure's overload.
ZT_FUNCTION(ztCapFloorTermVTSVolatility2) =
    volatilityByStrike<TermVols>(termVolatilityHelp, optionTenor, termExtrapolationHelp);

// A curve has one volatility for each tenor and no strikes. The quotes are checked one by one for
// sign, and their number against the tenors in the maker.
ZT_FUNCTION(ztCapFloorTermVolCurve) = constructor<CapFloorTermVolCurve>(
    termSettlementDays,
    termCalendar,
    convention,
    optionTenors,
    arg<Quotes>("Volatilities", "vol quotes vector.").eachCheckedBy(&Checks::notNegative),
    CurveArguments::dayCounter,
    [](Natural days, const Calendar& calendar, Zantor::BusinessDayConvention rolling, const vector<Period>& tenors,
       const Quotes& volatilities, const DayCounter& counter) {
        // Compared before the curve is made, so the error names both arguments: three tenors with
        // two volatilities are refused here.
        Ravlin::requireMatchingLength("Volatilities", volatilities.size(), "OptionTenors", tenors.size());
        return boost::make_shared<TermCurve>(days, calendar, rolling, tenors, volatilities, counter);
    }).skippedByWizard();

ZT_FUNCTION(ztCapFloorTermVolCurveOptionDates) = member<TermCurve>(
    "Returns the option dates from the given CapFloorTermVolCurve object. .",
    &TermCurve::optionDates).skippedByWizard();

ZT_FUNCTION(ztCapFloorTermVolCurveOptionTenors) = member<TermCurve>(
    "Returns the option tenors from the given CapFloorTermVolCurve object.",
    &TermCurve::optionTenors).skippedByWizard();

// A surface adds strikes to the curve's arguments, with the quotes as a matrix. The strikes must
// strictly increase, so a repeated strike is refused as well as one out of order.
ZT_FUNCTION(ztCapFloorTermVolSurface) = constructor<CapFloorTermVolSurface>(
    termSettlementDays,
    termCalendar,
    convention,
    optionTenors,
    arg<vector<Rate>>("Strikes", "cap strikes.").checkedBy(&Checks::increasing),
    arg<vector<Quotes>>("Volatilities", "vol quotes matrix.")
        .checkedBy(&Checks::nonEmpty<vector<Quotes>>)
        .eachCheckedBy(&Checks::notNegative),
    CurveArguments::dayCounter,
    [](Natural days, const Calendar& calendar, Zantor::BusinessDayConvention rolling, const vector<Period>& tenors,
       const vector<Rate>& strikes, const vector<Quotes>& volatilities, const DayCounter& counter) {
        // Each row of the matrix belongs to one tenor, so five tenors need five rows. The word
        // "rows" goes into the message, to make plain that the matrix is measured by its height.
        Ravlin::requireMatchingLength("OptionTenors", tenors.size(), "Volatilities", volatilities.size(), nullptr,
                                      "rows");
        return boost::make_shared<TermSurface>(days, calendar, rolling, tenors, strikes, volatilities, counter);
    }).skippedByWizard();

ZT_FUNCTION(ztCapFloorTermVolSurfaceOptionDates) = member<TermSurface>(
    "Returns the option dates from the given CapFloorTermVolSurface object.",
    &TermSurface::optionDates).skippedByWizard();

ZT_FUNCTION(ztCapFloorTermVolSurfaceOptionTenors) = member<TermSurface>(
    "Returns the option tenors from the given CapFloorTermVolSurface object.",
    &TermSurface::optionTenors).skippedByWizard();

ZT_FUNCTION(ztCapFloorTermVolSurfaceStrikes) = member<TermSurface>(
    "Returns the option strikes from the given CapFloorTermVolSurface object.",
    &TermSurface::strikes).skippedByWizard();

// Tables of optionlet volatilities.

ZT_FUNCTION(ztStrippedOptionlet) = constructor<StrippedOptionlet>(
    arg<BusinessDays>("SettlementDays", "number of settlement days. Default value = 0.").byDefault(0),
    expiryCalendar,
    convention,
    arg<shared_ptr<Zantor::IborIndex>>("IborIndex", "IborIndex object ID."),
    arg<vector<Date>>("OptionletDates", "optionlet dates.").checkedBy(&Checks::nonEmptyIncreasingDates),
    arg<vector<Rate>>("Strikes", "strikes.").checkedBy(&Checks::increasing),
    arg<vector<Quotes>>("Volatilities", "vol quotes.")
        .checkedBy(&Checks::nonEmpty<vector<Quotes>>)
        .eachCheckedBy(&Checks::notNegative),
    CurveArguments::dayCounter,
    [](Natural days, const Calendar& calendar, Zantor::BusinessDayConvention rolling,
       const shared_ptr<Zantor::IborIndex>& index, const vector<Date>& dates, const vector<Rate>& strikes,
       const vector<Quotes>& volatilities, const DayCounter& counter) {
        // Each row belongs to one optionlet date, as the rows of a surface belong to tenors; three
        // dates with two rows are refused before the table is made.
        Ravlin::requireMatchingLength("OptionletDates", dates.size(), "Volatilities", volatilities.size(), nullptr,
                                      "rows");
        return boost::make_shared<Zantor::StrippedOptionlet>(days, calendar, rolling, index, dates, strikes,
                                                             volatilities, counter);
    }).skippedByWizard();

// Asks for the strikes of one optionlet at a time, since the table may hold a different list for
// each.
ZT_FUNCTION(ztStrippedOptionletBaseStrikes) = member<Table>(
    "Returns optionlet strike from the given StrippedOptionletBase object.",
    optionletIndex,
    &Table::optionletStrikes).skippedByWizard();

// Takes the same index as ztStrippedOptionletBaseStrikes, so that the two results for one index
// can be read side by side.
ZT_FUNCTION(ztStrippedOptionletBaseOptionletVolatilities) = member<Table>(
    "Returns optionlet volatilities from the given StrippedOptionletBase object.",
    optionletIndex,
    &Table::optionletVolatilities).skippedByWizard();

ZT_FUNCTION(ztStrippedOptionletBaseOptionletFixingDates) = member<Table>(
    "Returns optionlet fixing dates from the given StrippedOptionletBase object.",
    &Table::optionletFixingDates).skippedByWizard();

ZT_FUNCTION(ztStrippedOptionletBaseOptionletFixingTimes) = member<Table>(
    "Returns optionlet fixing times from the given StrippedOptionletBase object.",
    &Table::optionletFixingTimes).skippedByWizard();

// These rates also matter to ztOptionletStripper1, whose switch strike is their average when none
// is given.
ZT_FUNCTION(ztStrippedOptionletBaseAtmOptionletRates) = member<Table>(
    "Returns atm optionlet rates from the given StrippedOptionletBase object.",
    &Table::atmOptionletRates).skippedByWizard();

ZT_FUNCTION(ztStrippedOptionletBaseDayCounter) = member<Table>(
    "Returns the DayCounter used by the given StrippedOptionletBase object.",
    &Table::dayCounter);

ZT_FUNCTION(ztStrippedOptionletBaseCalendar) = member<Table>(
    "Returns the calendar used by the given StrippedOptionletBase object.",
    &Table::calendar);

ZT_FUNCTION(ztStrippedOptionletBaseSettlementDays) = member<Table>(
    "Returns the number of settlement days for the given StrippedOptionletBase object.",
    &Table::settlementDays);

ZT_FUNCTION(ztStrippedOptionletBaseBusinessDayConvention) = member<Table>(
    "Returns the business day convention used in tenor to date conversion.",
    &Table::businessDayConvention);

// Tables stripped from term volatilities.

ZT_FUNCTION(ztOptionletStripperOptionletFixingTenors) = member<Stripper>(
    "Returns optionlet fixing tenors from the given OptionletStripper object.",
    &Stripper::optionletFixingTenors).skippedByWizard();

ZT_FUNCTION(ztOptionletStripperOptionletPaymentDates) = member<Stripper>(
    "Returns optionlet payment dates from the given OptionletStripper object.",
    &Stripper::optionletPaymentDates).skippedByWizard();

ZT_FUNCTION(ztOptionletStripperOptionletAccrualPeriods) = member<Stripper>(
    "Returns optionlet accrual periods from the given OptionletStripper object.",
    &Stripper::optionletAccrualPeriods).skippedByWizard();

// Strips a surface into caplets and floorlets. With surface strikes of 2%, 3% and 4% and a switch
// strike of 3.2%, the first two columns are stripped from floors and the third from caps. The
// accuracy must be positive and no coarser than the bound in Checks, and the iterations have a
// lower limit there too, so that the solver is not stopped before it can find a volatility.
ZT_FUNCTION(ztOptionletStripper1) = constructor<OptionletStripper1>(
    arg<shared_ptr<TermSurface>>("TermVolSurface", "CapFloorTermVolSurface object ID."),
    arg<shared_ptr<Zantor::IborIndex>>("IborIndex", "cap index object ID."),
    arg<Rate>("SwitchStrike", "switch strike. Default value = Zantor::Null<Zantor::Rate>().")
        .byDefault(nullReal)
        .omittedMeaning("the average of the caplets' forward rates, which ztStrippedOptionletBaseAtmOptionletRates "
                        "gives: caplets struck below it are stripped from floors, the others from caps"),
    arg<Real>("Accuracy", "solver accuracy. Default value = 1.0e-6.")
        .byDefault(1.0e-6)
        .checkedBy(&Checks::searchAccuracy),
    arg<Natural>("MaxIter", "solver max iterations. Default value = 100.")
        .byDefault(100)
        .checkedBy(&Checks::searchEvaluations<Natural>));

ZT_FUNCTION(ztOptionletStripper1CapFloorPrices) = member<Stripper1>(
    "Returns the prices of the caps and floors that the OptionletStripper1 strips: one row for each optionlet date, "
    "for the cap or floor that ends with that optionlet, and one column for each strike of the term vol surface. A "
    "strike below the switch strike (ztOptionletStripper1SwitchStrike) prices floors, the others caps.",
    &Stripper1::capFloorPrices).skippedByWizard();

ZT_FUNCTION(ztOptionletStripper1CapFloorVolatilities) = member<Stripper1>(
    "Returns the term vols of the caps and floors that the OptionletStripper1 strips: one row for each optionlet date, "
    "for the cap or floor that ends with that optionlet, and one column for each strike of the term vol surface.",
    &Stripper1::capFloorVolatilities).skippedByWizard();

// For example, caps ending with the first and second optionlets that cost 1.0 and 2.5 give a
// second optionlet price of 2.5 - 1.0 = 1.5.
ZT_FUNCTION(ztOptionletStripper1OptionletPrices) = member<Stripper1>(
    "Returns the optionlet prices that the OptionletStripper1 strips: one row for each optionlet date, the price of "
    "the cap or floor that ends with it less that of the one before, and one column for each strike of the term vol "
    "surface. A strike below the switch strike prices floorlets, the others caplets.",
    &Stripper1::optionletPrices).skippedByWizard();

ZT_FUNCTION(ztOptionletStripper1SwitchStrike) = member<Stripper1>(
    "Returns option switch strike from the given OptionletStripper1 object.",
    &Stripper1::switchStrike).skippedByWizard();

// Refines a table that ztOptionletStripper1 has already made, so that object must exist first. It
// brings in a curve of term volatilities without strikes, next to the surface that the first
// stripper was built on.
ZT_FUNCTION(ztOptionletStripper2) = constructor<OptionletStripper2>(
    arg<shared_ptr<Stripper1>>("OptionletStripper1", "OptionletStripper1 object id."),
    arg<Handle<TermCurve>>("TermVolCurve", "CapFloorTermVolCurve object id."));

// Declared on Stripper2 and not on the common Stripper, because the at-the-money figures belong to
// this stripper alone.
ZT_FUNCTION(ztOptionletStripper2AtmCapFloorPrices) = member<Stripper2>(
    "Returns ATM option prices from the given OptionletStripper2 object.",
    &Stripper2::atmCapFloorPrices).skippedByWizard();

ZT_FUNCTION(ztOptionletStripper2AtmCapFloorStrikes) = member<Stripper2>(
    "Returns option ATM strikes from the given OptionletStripper2 object.",
    &Stripper2::atmCapFloorStrikes).skippedByWizard();

ZT_FUNCTION(ztOptionletStripper2SpreadsVol) = member<Stripper2>(
    "Returns optionlet spread (with respect to ATM) vols from the given OptionletStripper2 object.",
    &Stripper2::spreadsVol).skippedByWizard();

// Optionlet volatility structures, as engines and coupon pricers read them.

ZT_FUNCTION(ztConstantOptionletVolatility) = constantVolatility<ConstantOptionletVolatility>();

// The spread is added to the base's answer: a base volatility of 0.20 with a spread of 0.01 gives
// 0.21. A negative spread is possible as long as the sum does not fall below zero.
ZT_FUNCTION(ztSpreadedOptionletVolatility) = constructor<SpreadedOptionletVolatility>(
    arg<Handle<OptionletVols>>("BaseVolStructure", "Base OptionletVolatilityStructure object ID."),
    arg<Handle<Zantor::Quote>>("Spread", "spread."));

// Takes the general table type, so a given StrippedOptionlet and the result of either stripper can
// all be adapted. This is the step that makes a table available to the volatility and variance
// lookups below.
ZT_FUNCTION(ztStrippedOptionletAdapter) = constructor<StrippedOptionletAdapter>(
    arg<shared_ptr<Table>>("StrippedOptionletBase", "Stripped Optionlet object id.")).skippedByWizard();

// Lets a structure be linked later or replaced by another, while whatever was given the handle
// keeps the same one.
ZT_FUNCTION(ztRelinkableHandleOptionletVolatilityStructure) = relinkableHandle<OptionletVols>(
    "OptionletVolatilityStructure object ID. If omitted, nothing is linked by the RelinkableHandle. Default value = .");

// The subject is Linked<OptionletVols>, while the lambda still receives the plain structure that
// it reads.
ZT_FUNCTION(ztOptionletVTSVolatility) =
    volatilityByStrike<OptionletVols, Linked<OptionletVols>>(optionletVolatilityHelp, optionDate,
                                                             optionletExtrapolationHelp);
ZT_FUNCTION(ztOptionletVTSVolatility2) =
    volatilityByStrike<OptionletVols, Linked<OptionletVols>>(optionletVolatilityHelp, optionTenor,
                                                             optionletExtrapolationHelp);

// The text given here is both the argument's name in the worksheet and the name that a failed
// check reports.
ZT_FUNCTION(ztOptionletVTSBlackVariance) = varianceByExpiry<Date>("OptionDate");
ZT_FUNCTION(ztOptionletVTSBlackVariance2) = varianceByExpiry<Period>("OptionTenor");

} // namespace ZantorAddin
