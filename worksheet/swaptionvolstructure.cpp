/*
 * Builds swaption volatility structures (constant, spreaded, matrix and cubes) and answers queries
 * on them by expiry, swap tenor and strike. Queries come in pairs, one taking the expiry as a date
 * and one as a tenor, and both are made by a single generic helper that picks overloads by the
 * type of the expiry. Volatilities, variances and smile sections first pass checkQuery, which
 * refuses a point outside the structure's range under the name of the worksheet argument; only
 * then is the library asked. The queries accept a stored structure or a handle linked to one.
 */
#include "worksheet/fitarguments.hpp"
#include "worksheet/checks.hpp"
#include "worksheet/volatilityarguments.hpp"
#include "zt/indexes/swapindex.hpp"
#include "zt/termstructures/volatility/smilesection.hpp"
#include "zt/termstructures/volatility/swaption/spreadedswaptionvol.hpp"
#include "zt/termstructures/volatility/swaption/swaptionconstantvol.hpp"
#include "zt/termstructures/volatility/swaption/swaptionvolcube1.hpp"
#include "zt/termstructures/volatility/swaption/swaptionvolcube2.hpp"
#include "zt/termstructures/volatility/swaption/swaptionvolmatrix.hpp"
#include "zto/indexes.hpp"
#include "zto/smilesections.hpp"
#include "zto/swaptionvolatilities.hpp"

namespace ZantorAddin {

ZT_CATEGORY(swaptionvolstructure, financial);

ZT_OBJECT(ConstantSwaptionVolatility, SwaptionVolatilityStructure);
ZT_OBJECT(SpreadedSwaptionVolatility, SwaptionVolatilityStructure);
ZT_OBJECT(SwaptionVolatilityMatrix, SwaptionVolatilityDiscrete);
ZT_OBJECT(SwaptionVolCube2, SwaptionVolatilityCube);
// Adds nothing to SmileSection; it gives the sections cut from a cube a type of their own for the
// constructor function below.
class SmileSectionByCube : public SmileSection {};

namespace {

using namespace VolatilityArguments;
using Structure = Zantor::SwaptionVolatilityStructure;
using Grid = Zantor::SwaptionVolatilityDiscrete;
using Cube = Zantor::SwaptionVolatilityCube;
using SabrCube = Zantor::SwaptionVolCube1;
using Quotes = Zantor::QuoteRows;

/// A `T`, or a stored handle on swaption volatilities that is linked to one.
template <class T>
using OrHandle = Linked<T, SwaptionVolatilityStructure>;

/// A swap's length, which the structures read in months or years: a tenor in days or weeks, which no count of them
/// matches, is refused.
void swapLength(const std::any& value) {
    // Runs before the unit test, so a zero or negative tenor is refused for its sign whatever its
    // unit.
    Checks::positivePeriod(value);
    // The cast throws if the value holds anything but a Period, so this check may be attached to
    // Period arguments only.
    const auto tenor = std::any_cast<Zantor::Period>(value);
    // 18M and 5Y pass. 52W is refused although it is close to a year, because no whole number of
    // months equals it.
    ZT_REQUIRE(tenor.units() == Zantor::Months || tenor.units() == Zantor::Years,
               tenor << " is not in months or years, in which a swap's length is read");
}

// For functions that take one expiry date per call; optionDates is the looping form under the same
// name.
constexpr auto optionDate = arg<Date>("OptionDate", "swaption expiry date.");
constexpr auto optionDates = looping<Date>("OptionDate", "swaption expiry date.");
// Carries no check on the sign. Queries at an expiry use expiryTenors, which adds one, while the
// conversion of a tenor to a date uses this constant as it is.
constexpr auto optionTenors = looping<Period>("OptionTenor", "swaption option tenor.");
/// An expiry as a tenor, which may not go back: a date before the structure's own is refused by `checkExpiry`.
constexpr auto expiryTenors = optionTenors.checkedBy(&Checks::notNegativePeriod);
// blackVariance and smileSection declare a SwapTenor of their own with other help text; the check
// is the same, and a change to it reaches all of them through swapLength.
constexpr auto swapTenor =
    arg<Period>("SwapTenor", "Underlying swap length as period (e.g. 5Y).").checkedBy(&swapLength);

/// A SABR fit fixes or frees each of its four parameters: alpha, beta, nu and rho.
void oneFlagForEachParameter(const std::any& value) {
    // Casts to a reference, so the flags are counted without copying the vector.
    const std::size_t count = std::any_cast<const vector<bool>&>(value).size();
    ZT_REQUIRE(count == 4, count << " given: one flag is needed for each of the 4 SABR parameters");
}

/// A constructor whose arguments begin with the members of `SwaptionCubeMarket` and the vega flag.
template <class T>
Function cubeConstructor(const char* optionTenorsName, const char* swapTenorsName, const auto&... remainingItems) {
    // The callable comes last in remainingItems, after any further arguments. Its parameters must
    // begin with the eight declared here, in this order, and go on with those extra ones. The
    // names of the two tenor arguments are parameters because the two cube functions spell them
    // differently, in the plural and in the singular.
    return constructor<T>(
        arg<Handle<Structure>>("AtmVolStructure", "At-the-money volatility structure."),
        // The library refuses fewer in words of its own: a cube needs two or more of each kind of tenor.
        arg<vector<Period>>(optionTenorsName, "smile cube's expiries as periods.")
            .checkedBy(&Checks::twoOrMoreTenors),
        arg<vector<Period>>(swapTenorsName, "smile cube's underlying swap lengths.")
            .checkedBy(&Checks::twoOrMoreTenors),
        arg<vector<Spread>>("StrikeSpreads", "smile cube's strike spreads over the ATM strike rate.")
            .checkedBy(&Checks::twoOrMoreIncreasing),
        arg<Quotes>("SpreadVols", "matrix of spread vol quotes.").checkedBy(&Checks::nonEmpty<Quotes>),
        arg<shared_ptr<Zantor::SwapIndex>>("SwapIndexBase", "Base SwapIndex object ID."),
        arg<shared_ptr<Zantor::SwapIndex>>("ShortSwapIndexBase", "Short base SwapIndex object ID."),
        arg<bool>("VegaWeightedSmileFit",
            "if TRUE the smile fit is weighted using options' vega. Default value = true.").byDefault(true),
        remainingItems...);
}

/// A cube's spread volatilities hold a column for each strike spread.
void requireOneSpreadVolPerStrike(const vector<Spread>& strikes, const Quotes& spreads) {
    // front() needs at least one row, which the nonEmpty check on SpreadVols provides, so this
    // must not be called with quotes that have not passed it. Five strike spreads call for five
    // columns.
    Ravlin::requireMatchingLength("StrikeSpreads", strikes.size(), "SpreadVols", spreads.front().size(), nullptr,
                                  "columns");
}

/// Refuses an expiry or a swap tenor past the structure's last where neither the call nor the structure extrapolates,
/// under the argument's name.
template <class Expiry>
void checkQuery(const Structure& structure, const Expiry& expiry, const char* name, Period swap, bool extrapolate) {
    // The expiry is tested first, so when both coordinates are out of range the error names the
    // expiry.
    checkExpiry(structure, expiry, name, extrapolate);
    // With a longest tenor of 30Y, a 40Y swap is refused unless the call or the structure
    // extrapolates. A swap of exactly 30Y passes, since only a strictly longer one fails. Both
    // sides are meant to be in months or years, which compare exactly (12M is 1Y); the swapLength
    // check on the callers' argument sees to that for the swap.
    ZT_REQUIRE(extrapolate || structure.allowsExtrapolation() || !(structure.maxSwapTenor() < swap),
               "argument 'SwapTenor': " << swap << " is past the structure's longest swap tenor, "
                                        << structure.maxSwapTenor() << ", and extrapolation is not allowed");
}

/// Whether the expiry is the structure's own date: there a smile is a single point, from which some cubes tell no
/// volatility.
bool expiresAtOnce(const Structure& structure, Date expiry) {
    return expiry == structure.referenceDate();
}
// A tenor counts from the structure's own date, so length zero in whatever unit, 0D or 0Y, is that
// date. The structure is taken, unused, so that generic callers can write the same call for both
// kinds of expiry.
bool expiresAtOnce(const Structure&, Period expiry) {
    return expiry.length() == 0;
}

// The next three serve an expiry given as a date and one given as a tenor.

Function smileSection(const auto& expiryArgument) {
    // The lambda's expiry is a Date or a Period according to the argument passed in, and that type
    // selects the overloads of checkExpiry, expiresAtOnce and the cube's own smileSection. The
    // argument's name is copied into the lambda for use in error texts.
    return constructor<SmileSectionByCube>(
        arg<OrHandle<Cube>>("VolCube", "Swaption volatility cube object ID."),
        expiryArgument,
        arg<Period>("SwapTenor", "smile's underlying swap length.").checkedBy(&swapLength),
        [name = expiryArgument.name](const shared_ptr<Cube>& cube, auto expiry, Period swap) {
            // The section is cut when it is first read, with the cube's own ranges: a point past them, where the cube
            // does not extrapolate, is refused here rather than by every reader.
            checkQuery(*cube, expiry, name, swap, false);
            // Whatever its quotes read, a linear cube tells no volatility there; a SABR cube's smile does.
            ZT_REQUIRE(!expiresAtOnce(*cube, expiry) || !dynamic_cast<const Zantor::SwaptionVolCube2*>(cube.get()),
                       "argument '" << name << "': " << expiry
                                    << " is the cube's own date, where the smile of a linear cube is a single point "
                                       "without a volatility");
            // The inner lambda holds its own shared pointer to the cube along with copies of the
            // expiry and the swap tenor, so the later cut still has all that it needs once this
            // function has returned. The checks above must stay ahead of this point: after it, an
            // error would surface only when the section is read.
            return boost::make_shared<Zantor::DeferredSmileSection>(
                cube, [cube, expiry, swap] { return cube->smileSection(expiry, swap); });
        });
}

Function volatility(const auto& expiryArgument) {
    // One expiry and one swap tenor per call, with the strike as the looping argument.
    return member<Linked<Structure>>("Returns volatility from the given SwaptionVolatilityStructure object.",
        expiryArgument,
        swapTenor,
        looping<Rate>("Strike", "swaption strike."),
        allowExtrapolation,
        [name = expiryArgument.name](const Structure& structure, const auto& expiry, Period swap, Rate strike,
                                     bool extrapolate) {
            // Uses the caller's extrapolation flag, unlike smileSection, which passes false and
            // leaves only the cube's own setting to allow a point past its range.
            checkQuery(structure, expiry, name, swap, extrapolate);
            // On the structure's own date some cubes have no volatility to give, so there the call
            // is made through answeredAt with the expiry's argument name and value. At other
            // expiries the range has been tested and the plain call below is enough.
            if (expiresAtOnce(structure, expiry))
                return Checks::answeredAt(name, expiry,
                                          [&] { return structure.volatility(expiry, swap, strike, extrapolate); });
            return structure.volatility(expiry, swap, strike, extrapolate);
        });
}

Function blackVariance(const auto& expiryArgument) {
    // The looping argument here is the expiry, and the strike is a single number, the reverse of
    // volatility. The variance is the squared volatility times the time to expiry: 20% over two
    // years gives 0.2 * 0.2 * 2 = 0.08.
    return member<Linked<Structure>>("Returns variance from the given SwaptionVolatilityStructure object.",
        expiryArgument,
        arg<Period>("SwapTenor", "underlying swap tenor.").checkedBy(&swapLength),
        arg<Rate>("Strike", "swaption strike vector."),
        allowExtrapolation,
        [name = expiryArgument.name](const Structure& structure, const auto& expiry, Period swap, Rate strike,
                                     bool extrapolate) {
            // Keeps an expiry or swap tenor out of range from reaching the library, with the same
            // rule and messages as volatility.
            checkQuery(structure, expiry, name, swap, extrapolate);
            return structure.blackVariance(expiry, swap, strike, extrapolate);
        });
}

// Takes a method of the library's cube, while the worksheet argument is the add-in's
// SwaptionVolCube1; library() leads from one to the other. A table added this way needs a method
// without arguments that returns a Matrix.
Function parameterTable(Matrix (SabrCube::*parameters)() const) {
    return member<OrHandle<SwaptionVolCube1>>(
        "returns results of Sabr calibration for the given SwaptionVolCube1 object.",
        [parameters](const SwaptionVolCube1& cube) { return sabrParameterTable((*cube.library().*parameters)()); });
}

// Like parameterTable, but the layout also depends on the cube's strike spreads, so these are read
// from the same cube and passed along with the matrix.
Function volatilityTable(const char* help, Matrix (SabrCube::*volatilities)() const) {
    return member<OrHandle<SwaptionVolCube1>>(help, [volatilities](const SwaptionVolCube1& cube) {
        return volCubeTable((*cube.library().*volatilities)(), cube.library()->strikeSpreads());
    });
}

} // namespace

// Structures.

ZT_FUNCTION(ztRelinkableHandleSwaptionVolatilityStructure) = relinkableHandle<Structure>(
    "SwaptionVolatilityStructure object ID. If omitted, nothing is linked by the RelinkableHandle. Default value = .");

ZT_FUNCTION(ztConstantSwaptionVolatility) = constantVolatility<ConstantSwaptionVolatility>();

ZT_FUNCTION(ztSpreadedSwaptionVolatility) = constructor<SpreadedSwaptionVolatility>(
    arg<Handle<Structure>>("BaseVolStructure", "Base SwaptionVolatilityStructure object ID."),
    arg<Handle<Zantor::Quote>>("Spread", "spread."));

// Volatilities are laid out with a row for each option tenor and a column for each swap tenor.
// Three option tenors and two swap tenors need three rows of two quotes, none of them negative.
ZT_FUNCTION(ztSwaptionVTSMatrix) = constructor<SwaptionVolatilityMatrix>(
    expiryCalendar,
    convention,
    arg<vector<Period>>("OptionTenors", "swaption expiries as periods.").checkedBy(&Checks::tenors),
    arg<vector<Period>>("SwapTenors", "underlying swap lengths.").checkedBy(&Checks::tenors),
    arg<Quotes>("Volatilities", "vol quotes.")
        .checkedBy(&Checks::nonEmpty<Quotes>)
        .eachCheckedBy(&Checks::notNegative),
    CurveArguments::dayCounter,
    [](const Calendar& calendar, Zantor::BusinessDayConvention rolling, const vector<Period>& options,
       const vector<Period>& swaps, const Quotes& volatilities, const DayCounter& counter) {
        // Both lengths are compared before the matrix is built, so that a mismatch is reported
        // with the worksheet names of the two arguments.
        Ravlin::requireMatchingLength("OptionTenors", options.size(), "Volatilities", volatilities.size(), nullptr,
                                      "rows");
        // Measures the first row, which exists because the nonEmpty check on Volatilities has
        // refused a table without rows.
        Ravlin::requireMatchingLength("SwapTenors", swaps.size(), "Volatilities", volatilities.front().size(), nullptr,
                                      "columns");
        return boost::make_shared<Zantor::SwaptionVolatilityMatrix>(calendar, rolling, options, swaps, volatilities,
                                                                    counter);
    });

// Adds six arguments to the eight that cubeConstructor declares: the guess, the fixed flags, the
// at-the-money switch, and the end criteria, tolerance and method of the fit. The lambda takes all
// fourteen in that order.
ZT_FUNCTION(ztSwaptionVolCube1) = cubeConstructor<SwaptionVolCube1>("OptionTenors", "SwapTenors",
    arg<Quotes>("Guess", "matrix of parameters guess quotes.").checkedBy(&Checks::nonEmpty<Quotes>),
    arg<vector<bool>>("IsFixed", "if TRUE parameter guess is not calibrated.").checkedBy(&oneFlagForEachParameter),
    arg<bool>("IsAtmCalibrated",
        "if TRUE the cube adds the option and swap tenors of AtmVolStructure that it lacks to its grid, and fits its "
        "smiles on that grid; at its own tenors nothing changes."),
    FitArguments::endCriteria,
    arg<Real>("MaxErrorTol", "max error tolerance. Default value = Zantor::Null<Zantor::Real>().")
        .byDefault(nullReal)
        .omittedMeaning("0.0015 for a fit weighted by vega, else 0.01")
        .checkedBy(&Checks::fitErrorTolerance),
    FitArguments::method("OptMethod", "Optmization method object ID. Default value = ."),
    [](const Handle<Structure>& atmVol, const auto& options, const auto& swaps, const auto& strikes,
       const Quotes& spreads, const auto& index, const auto& shortIndex, bool byVega, const Quotes& guesses,
       const vector<bool>& isFixed, bool isAtmCalibrated, const auto& criteria, Real tolerance, const auto& optimizer) {
        // A relinkable handle can be stored while it is linked to nothing and still be a valid
        // argument, so the link is tested here, before the cube is built on it.
        ZT_REQUIRE(!atmVol.empty(), "AtmVolStructure is a relinkable handle linked to nothing");
        requireOneSpreadVolPerStrike(strikes, spreads);
        // The arguments are split in two: the market that both kinds of cube share, and the
        // calibration that only this one has. An omitted tolerance goes on as nullReal, which
        // stands for the defaults of 0.0015 with vega weights and 0.01 without.
        return boost::make_shared<SabrCube>(
            Zantor::SwaptionCubeMarket{atmVol, options, swaps, strikes, spreads, index, shortIndex},
            Zantor::SabrCubeCalibration{guesses, isFixed, isAtmCalibrated, tolerance,
                                        {.vegaWeighted = byVega, .endCriteria = criteria, .method = optimizer}});
    }).loadedStrictly();

// This cube fits nothing, and so has no use for the vega flag.
ZT_FUNCTION(ztSwaptionVolCube2) = cubeConstructor<SwaptionVolCube2>("OptionTenor", "SwapTenor",
    [](const Handle<Structure>& atmVol, const auto& options, const auto& swaps, const auto& strikes,
       const Quotes& spreads, const auto& index, const auto& shortIndex, bool) {
        // The quotes have the same shape as for the SABR cube, so the same column test applies.
        requireOneSpreadVolPerStrike(strikes, spreads);
        // The members of SwaptionCubeMarket are filled by position, as for the SABR cube; a
        // reordering of that struct has to be followed in both places.
        return boost::make_shared<Zantor::SwaptionVolCube2>(
            Zantor::SwaptionCubeMarket{atmVol, options, swaps, strikes, spreads, index, shortIndex});
    });

// Any structure.

ZT_FUNCTION(ztSwaptionVTSVolatility) = volatility(optionDate);
// Declared on the spot as a single tenor because expiryTenors is a looping argument, and
// volatility already loops over Strike.
ZT_FUNCTION(ztSwaptionVTSVolatility2) =
    volatility(arg<Period>("OptionTenor", "swaption option tenor.").checkedBy(&Checks::notNegativePeriod));
// Passes the looping dates, since blackVariance has no other looping argument.
ZT_FUNCTION(ztSwaptionVTSBlackVariance) = blackVariance(optionDates);
ZT_FUNCTION(ztSwaptionVTSBlackVariance2) = blackVariance(expiryTenors);

ZT_FUNCTION(ztSwaptionVTSMaxSwapTenor) = member<Linked<Structure>>(
    "Returns the max swap tenor (i.e. length) for which the given SwaptionVolatilityStructure object can return vols.",
    &Structure::maxSwapTenor);

ZT_FUNCTION(ztSwaptionVTSBusinessDayConvention) = member<Linked<Structure>>(
    "Returns the business day convention used for option date calculation by the given SwaptionVolatilityStructure "
    "object.",
    &Structure::businessDayConvention);

// Takes the tenors without a check on their sign: the answer is a date on the calendar, not a
// volatility at an expiry.
ZT_FUNCTION(ztSwaptionVTSOptionDateFromTenor) = member<Linked<Structure>>(
    "Returns the option date corresponding to a given option tenor, taking calendar and business day convention into "
    "account, for the given SwaptionVolatilityStructure object.",
    optionTenors,
    &Structure::optionDateFromTenor);

// The check is the function defined above, whereas the call goes to a static method of the
// structure that shares its name. Being static, it does not consult the object, so a tenor has the
// same length for every structure.
ZT_FUNCTION(ztSwaptionVTSSwapLength) = member<Linked<Structure>>(
    "Returns the swap length corresponding to a given swap tenor for the given SwaptionVolatilityStructure object.",
    looping<Period>("SwapTenor", "swap tenor.").checkedBy(&swapLength),
    [](const Structure&, Period tenor) { return Structure::swapLength(tenor); });

ZT_FUNCTION(ztSwaptionVTSSwapLength2) = member<Linked<Structure>>(
    "Returns the swap length corresponding to a given swap start/end dates for the given SwaptionVolatilityStructure "
    "object.",
    arg<Date>("SwapStart", "swap start date."),
    arg<Date>("SwapEnd", "swap end date."),
    [](const Structure&, Date start, Date end) {
        // Makes sure that the end lies after the start before the length is computed, and names
        // both arguments if it does not.
        Checks::requireEndAfterStart(start, "SwapStart", end, "SwapEnd");
        return Structure::swapLength(start, end);
    });

// Matrices and cubes.

ZT_FUNCTION(ztSwaptionVTSMatrixOptionDates) = member<OrHandle<Grid>>(
    "Returns the vector of swaption exercise dates for the given SwaptionVolatilityDiscrete object.",
    &Grid::optionDates);

ZT_FUNCTION(ztSwaptionVTSMatrixOptionTenors) = member<OrHandle<Grid>>(
    "Returns the vector of swaption exercise tenors for the given SwaptionVolatilityDiscrete object.",
    &Grid::optionTenors);

ZT_FUNCTION(ztSwaptionVTSMatrixSwapTenors) = member<OrHandle<Grid>>(
    "Returns the vector of underlying swap tenors for the given SwaptionVolatilityDiscrete object.",
    &Grid::swapTenors);

// The result is a pair of cells, row first: the row index belongs to the expiry and the column
// index to the swap tenor, as in the table given to ztSwaptionVTSMatrix.
ZT_FUNCTION(ztSwaptionVTSMatrixLocate) = member<OrHandle<SwaptionVolatilityMatrix>>(
    "Returns the lower indexes of surrounding volatility matrix corners for the given SwaptionVolatilityMatrix object.",
    optionDate,
    swapTenor,
    [](const SwaptionVolatilityMatrix& matrix, Date expiry, Period swap) {
        const auto [row, column] = matrix.library()->locate(expiry, swap);
        // Both indexes have the same type, from which the vector's element type is deduced.
        return vector{row, column};
    });

// Cubes.

ZT_FUNCTION(ztSwaptionVTSatmStrike) = member<OrHandle<Cube>>(
    "Returns the at-the-money swaption strike, for a given exercise date and underlying swap length, for the given "
    "SwaptionVolatilityCube object.",
    optionDates,
    swapTenor,
    [](const Cube& cube, Date expiry, Period swap) {
        // Before the cube's reference date the strike is the swap rate's fixing, which may well be stored; on any
        // date the swap rate's index must fix.
        return Checks::answeredAt("OptionDate", expiry, [&] { return cube.atmStrike(expiry, swap); });
    });

// Needs no answeredAt: the check has refused negative tenors, so the expiry cannot lie before the
// cube's reference date as a given date can.
ZT_FUNCTION(ztSwaptionVTSatmStrike2) = member<OrHandle<Cube>>(
    "Returns the at-the-money swaption strike, for a given option tenor and underlying swap length, for the given "
    "SwaptionVolatilityCube object.",
    looping<Period>("OptionTenor", "swaption's option tenor.").checkedBy(&Checks::notNegativePeriod),
    swapTenor,
    [](const Cube& cube, Period expiry, Period swap) { return cube.atmStrike(expiry, swap); });

ZT_FUNCTION(ztSmileSectionByCube) = smileSection(arg<Date>("OptionDate", "smile's expiry as date."));
// The argument keeps the name OptionDate although its value is a tenor such as 5Y, and
// smileSection repeats that name in its error messages.
ZT_FUNCTION(ztSmileSectionByCube2) =
    smileSection(arg<Period>("OptionDate", "smile's expiry as period.").checkedBy(&Checks::notNegativePeriod));

// The sparse and the dense table differ only in the method that is read, so both have the same
// layout.
ZT_FUNCTION(ztSparseSabrParameters) = parameterTable(&SabrCube::sparseSabrParameters);
ZT_FUNCTION(ztDenseSabrParameters) = parameterTable(&SabrCube::denseSabrParameters);

ZT_FUNCTION(ztMarketVolCube) = volatilityTable(
    "returns the market volatility cube for the given SwaptionVolCube1 object.",
    &SabrCube::marketVolCube);

// Read in the same way as the market cube above, with the same strike spreads, so that the two
// tables can be compared cell by cell where their grids agree.
ZT_FUNCTION(ztVolCubeAtmCalibrated) = volatilityTable(
    "returns the volatility cube calibrated to ATM matrix for the given SwaptionVolCube1 object.",
    &SabrCube::volCubeAtmCalibrated);

} // namespace ZantorAddin
