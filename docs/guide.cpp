/*
 * Holds the prose of a Markdown reference to worksheet functions: the opening text, a heading with
 * the top of a table, and tables that map a category, a function, an argument or a type to its
 * text. Sentences that several functions share are built first, as strings or by small functions,
 * and joined into the rows that need them, so the order of definitions here is the order of
 * construction and must be kept. `tableOf` makes every table and refuses a repeated key. It all
 * runs as dynamic initialisation, so the initialiser of a global in another source file must not
 * count on finding these tables built.
 */
#include "docs/guide.hpp"

#include <stdexcept>

namespace Guide {

// Turns a braced list of pairs into a `Table`, failing on a repeated subject instead of losing a
// row. Its callers here are initialisers at namespace scope, and an exception that leaves such an
// initialiser ends the program through `std::terminate`: a second row for `ztBond` in
// `functionNotes` stops the program as it starts, before a page can be written with one of the two
// texts gone. The check is within one call, so the same subject may stand in two tables. It
// compares nothing else: a misspelt function name is accepted as a new subject.
Table tableOf(std::initializer_list<std::pair<std::string, std::string>> rows) {
    // Filled locally and handed over only when every row has gone in: if a row is refused, this
    // object is destroyed as the exception leaves, and no caller sees a table with part of its
    // rows. An empty list skips the loop and gives an empty table, without failing.
    Table table;
    // The rows are bound by reference because the elements of an initialiser list are const and
    // cannot be moved from; `emplace` makes the table's own copies, so nothing in the table refers
    // to the list, which dies after the call. The second part of what `emplace` returns is false
    // when the subject is already there, and the entry then keeps its first text. With the rows
    // (a, x), (b, y), (a, z), the first two give true, the third gives false, and the message
    // names `a`.
    for (const auto& [subject, text] : rows)
        if (!table.emplace(subject, text).second)
            throw std::logic_error("the pages' sources give " + subject + " twice in one table");
    // Reached only if each `emplace` inserted, so the table has exactly as many entries as the
    // list had rows. Returning the local by its name lets it be built in place or moved, so the
    // long texts are not copied a second time on their way into the constant.
    return table;
}

// A raw literal: line breaks, quotes and backslashes reach the page as typed, and it ends at the
// first closing parenthesis directly followed by a double quote, so that pair must not occur in
// the prose. The links are relative: `../../examples` supposes a page two directories below the
// root, and `#messages` a heading of that name on the same page. The example `H4` rests on a code
// that has one digit for its year: on 4 June 2014 the third Wednesday of March 2014, the 19th, is
// past, and the next March of a year ending in 4 is in 2024.
const std::string introduction = R"(# Worksheet functions

A constructor stores an object under its `ObjectId` (or a generated identifier, if that is empty) and returns the identifier
with a counter, as in `Curve#0003`; other functions take it with or without the counter. `Permanent` objects survive
`rvRepositoryDeleteAllObjects`, and `Overwrite` lets a cell take an identifier over from another. `Trigger` only makes the cell
depend on others, and fails the call if it holds an error value. These common arguments are not repeated in the tables.

A date is a serial number, an IMM code such as `Z4`, or a period from the evaluation date such as `6M`. An IMM code is the
next such date, up to ten years on: on 4 June 2014 `H4` is 20 March 2024, not the March just past. A list is a range, or a
text cut at `,` and `;`. An omitted argument, a blank cell and #N/A take the default, which the argument's meaning
gives after "Omitted:". A blank cell within a list is refused, by its row and column, and so is an empty text within a
list of registered texts; a list of objects passes over both, so that a range wider than the list names the same objects. A number, or a range of numbers, with no "Omitted:" must be given. Identifiers, and the texts of
calendars, day counters, conventions and the like, match in any case. Beside each argument stands what it takes: a value, a list (a row, a column or a range) or an object,
and of which class, and whether a relinkable handle linked to such an object will do in its place; an argument that takes
one value and also a list of them gives a result for each, in the list's shape. Beside each argument that takes a
registered text stand the texts that it accepts, and [texts.md](texts.md) has the
long lists. A call that fails shows #NUM!, and `rvRangeRetrieveError` of that cell says why (see [Messages](#messages)); a
cell that uses it then shows #VALUE!. [Keeping a book in files](../books.md) says what `rvObjectSave` and `rvObjectLoad`
keep.

## By task

Each line names the functions in the order in which a sheet calls them. The [examples](../../examples) do each of these.

- **A curve** ([usd.sheet](../../examples/usd.sheet), [swaps.sheet](../../examples/swaps.sheet)):
  `ztSettingsSetEvaluationDate`; `ztSimpleQuote` for each market quote; `ztRelinkableHandleYieldTermStructure` and an index
  such as `ztLibor` or `ztEuribor` that forecasts on it; a rate helper for each quote, `ztDepositRateHelper`,
  `ztFuturesRateHelper`, `ztFraRateHelper`, `ztSwapRateHelper2` or `ztOISRateHelper`; `ztPiecewiseYieldCurve` on the
  helpers; `ztRelinkableHandleLinkTo` from the handle to the curve; then `ztYieldTSDiscount`, `ztYieldTSZeroRate` and
  `ztYieldTSForwardRate`. A curve from given nodes is `ztZeroCurve`, `ztDiscountCurve` or `ztFlatForward`.
- **A swap book and its risk** ([swaps.sheet](../../examples/swaps.sheet)): a curve as above; `ztDiscountingSwapEngine`;
  `ztSchedule` for each leg; `ztVanillaSwap` (or `ztMakeVanillaSwap` from a tenor, `ztOvernightIndexedSwap`, `ztFRA`);
  `ztIndexAddFixings` for the coupons already fixed; `ztInstrumentSetPricingEngine`; `ztInstrumentNPV`,
  `ztVanillaSwapFairRate`, `ztVanillaSwapFixedLegAnalysis` and `ztVanillaSwapFloatingLegAnalysis`; `ztBucketAnalysis` of
  the quotes against the trades; `rvGroup` and `rvObjectSave` to keep the book, `rvObjectLoad` to open it again. The
  builders `ztMakeVanillaSwap` and `ztMakeOIS` make a payer on a nominal of 1 with the market's fixed leg; for any other
  side, nominal or fixed leg, build each leg's `ztSchedule` and pass them to `ztVanillaSwap` or `ztOvernightIndexedSwap`.
  A schedule counted back from the maturity ends where the swap does: give it the maturity before it is rolled, as
  `ztCalendarAdvance` of the start by the tenor with `Unadjusted`, and let its `TermDateConv` roll it; counted back
  from a maturity that was rolled off a Sunday, its first period is one day ([usd.sheet](../../examples/usd.sheet)
  shows both). `ztBucketAnalysis` takes one quantity for each instrument, and gives for each quote the derivative of
  the instruments' values, each times its quantity: a quantity of 0.0001 for every trade gives the change when a rate
  quote rises by a basis point (for a builder's trade, made on a nominal of 1, 0.0001 times the nominal that it stands
  for); for a futures price the same call gives the change for a rise of 0.0001 in the price, a hundredth of its tick.
- **A forward-starting swap**: `ztMakeVanillaSwap` or `ztMakeOIS` with a `ForwardStart` such as `1Y`, counted from the
  spot date; or `ztVanillaSwap` on schedules that start later. Its forward rate alone, as a quote that follows the
  curves, is `ztForwardSwapQuote` on a swap index such as `ztEuriborSwapIsdaFixA`. A negative `ForwardStart`, such as
  `-1M`, builds a swap that has already started, as do the CMS and cap builders: its coupons that fixed before the
  evaluation date pay the index's fixings, given with `ztIndexAddFixings`. Rate helpers and forward swap quotes refuse
  one: their quotes are of instruments that start at the spot date or later.
- **Caps and swaptions** ([usd.sheet](../../examples/usd.sheet), [caps.sheet](../../examples/caps.sheet),
  [swaptions.sheet](../../examples/swaptions.sheet)): a curve and its index; for caps a flat
  `ztConstantOptionletVolatility`, or `ztCapFloorTermVolSurface`, `ztOptionletStripper1` and `ztStrippedOptionletAdapter`;
  `ztBlackCapFloorEngine`; `ztMakeCapFloor` or `ztCapFloor` on a leg; `ztInstrumentNPV`, `ztCapFloorAtmRate` and
  `ztCapFloorImpliedVolatility`. `ztOptionletStripper1` prices the quoted caps on the curve on which their index forecasts:
  a cap priced by an engine that discounts on another curve, such as an overnight one, implies a volatility slightly
  other than its quote. For swaptions a flat `ztConstantSwaptionVolatility`, or `ztSwaptionVTSMatrix` and
  `ztSwaptionVolCube1`; `ztBlackSwaptionEngine`; a swap index such as `ztLiborSwap`; `ztMakeSwaption`, or `ztSwaption` on a
  `ztVanillaSwap` and a `ztEuropeanExercise`; `ztInstrumentNPV` and `ztSwaptionImpliedVolatility`.
- **A bond** ([usd.sheet](../../examples/usd.sheet), [bonds.sheet](../../examples/bonds.sheet)): `ztSchedule` of its
  coupons; `ztFixedRateBond` (or `ztZeroCouponBond`, `ztFloatingRateBond`); `ztBondAccruedAmount`,
  `ztBondCleanPriceFromYield`, `ztBondYieldFromCleanPrice` and `ztBondDurationFromYield`; on a curve
  `ztBondCleanPriceFromYieldTermStructure` and `ztBondZSpreadFromCleanPrice`, or `ztBondEngine`,
  `ztInstrumentSetPricingEngine` and `ztBondCleanPrice`. A curve from bond prices is `ztBondHelper` for each, then
  `ztPiecewiseYieldCurve`.
- **Credit** ([credit.sheet](../../examples/credit.sheet)): a riskless curve; `ztSimpleQuote` for each quoted spread or
  upfront; `ztSpreadCdsHelper` or `ztUpfrontCdsHelper` for each; `ztPiecewiseFlatHazardRateCurve` on the helpers, and
  `ztDefaultTSDefaultProbability` of it; `ztRelinkableHandleDefaultProbabilityTermStructure` on the curve;
  `ztMidPointCdsEngine` on the handle; `ztSchedule` of the premium dates; `ztCreditDefaultSwap`;
  `ztInstrumentSetPricingEngine`; `ztInstrumentNPV` and `ztBucketAnalysis` of the quotes.
- **An option** ([options.sheet](../../examples/options.sheet)): `ztBlackConstantVol` or `ztBlackVarianceSurface`;
  `ztGeneralizedBlackScholesProcess` with the spot, rates and volatility; `ztStrikedTypePayoff`; `ztEuropeanExercise` or
  `ztAmericanExercise`; `ztVanillaOption` (or `ztEuropeanOption`, `ztBarrierOption`, `ztDaAsianOption`); `ztPricingEngine` or
  `ztBinomialPricingEngine` with an engine code from [pricingengines](pricingengines.md); `ztInstrumentSetPricingEngine`;
  `ztInstrumentNPV`, `ztDelta`, `ztGamma` and `ztVega`. Take Greeks from a grid rather than a tree: see
  [options](options.md).
- **A market model** ([marketmodel.sheet](../../examples/marketmodel.sheet)): `ztEvolutionDescription` of the rate times;
  `ztLMMCurveState` and `ztLMMCurveStateSetOnForwardRates`; `ztExponentialForwardCorrelation` and
  `ztCotSwapFromFwdCorrelation`; `ztPiecewiseConstantAbcdVariance` for each swap rate;
  `ztCTSMMCapletMaxHomogeneityCalibration` and `ztCTSMMCapletCalibrationCalibrate`; `ztPseudoRootFacade` and
  `ztCotSwapToFwdAdapter`; a product such as `ztMarketModelMultiStepRatchet`; `ztForwardRatePc` with
  `ztMTBrownianGeneratorFactory` and `ztMoneyMarketMeasure`; `ztAccountingEngine` and
  `ztAccountingEngineMultiplePathValues`, which adds the paths' values to a `ztSequenceStatisticsInc` and answers
  TRUE. There the path ends: no function reads an incremental statistics object, and the statistics functions refuse
  one, so no cell shows the simulated value. What a sheet can show stops before it: the calibrated volatilities, and the
  model's volatilities and covariances.

What the functions do not do, and the way round it, is in the [README](../../README.md#what-it-does-not-do), and
[workarounds.sheet](../../examples/workarounds.sheet) does each way round.
)";

// The literal opens with a line break, so that after a text that itself ends in one, as
// `introduction` does, a blank line parts the heading from the paragraph above. The row of dashes
// must have as many cells as the row of titles, four here, or Markdown shows plain text instead of
// a table: a new column needs a cell in both. The literal ends just after the line break that
// closes the row of dashes, so the rows of the table can follow directly; a blank line between
// them would end the table.
const std::string categoriesHeading = R"(
## Categories

| category | for | functions | in Excel's function wizard under |
|---|---|---|---|
)";

// One short phrase for each category, without a full stop, so that it can stand in a cell or after
// a name. Keep a bare `|` out of these phrases, since in a Markdown table it would start another
// cell. The rows are in alphabetical order of their keys, which makes a missing or doubled
// category easy to see, though `tableOf` does not ask for it. The keys are lower case without
// blanks; `options` and `pricingengines` are also the names of pages to which `introduction`
// links, so a change of either key has to be weighed against those links.
const Table purposes = tableOf({
    {"abcd", "fitting the abcd form (a + b t) e^(-c t) + d of a volatility to market volatilities"},
    {"accountingengines", "discounting the cash flows of a market-model product along simulated paths"},
    {"alphaform", "the alpha forms by which a caplet calibration shifts variance between periods"},
    {"assetswap", "asset swaps of a bond against a floating rate, and their fair spread and price"},
    {"bonds", "fixed, floating and zero-coupon bonds: prices, yields, accrual, duration, spreads"},
    {"browniangenerators", "the random numbers on which a market model's paths are drawn"},
    {"btp", "Italian government bonds (BTP, CCTEU) and the Rendistato index of their yields"},
    {"calendar", "holiday calendars: business days, adjusting and advancing dates, adding holidays"},
    {"capfloor", "caps and floors, from a leg or from a tenor: their rates, legs and implied volatility"},
    {"capletvolstructure", "cap volatility quotes, and the caplet volatilities stripped from them"},
    {"cmsmarket", "a market of CMS spreads, against which CMS pricers are calibrated"},
    {"cmsmarketcalibration", "calibrating a swaption cube's SABR parameters and mean reversion to a CMS market"},
    {"correlation", "correlations of forward and swap rates, and their estimation from historical curves"},
    {"couponvectors", "legs of fixed, Ibor, CMS, digital and range coupons, and the pricers of their coupons"},
    {"credit", "default curves from CDS quotes, and credit default swaps"},
    {"ctsmmcapletcalibration", "calibrating a coterminal swap market model to caplets and swaptions"},
    {"curvestate", "the state of a market model's curve: forward, coterminal and constant-maturity swap rates"},
    {"date", "dates: month ends, weekdays, IMM and ECB dates"},
    {"daycounter", "day counts and year fractions"},
    {"defaulttermstructures", "default probability curves"},
    {"driftcalculators", "the drifts of the rates of a market model"},
    {"evolutiondescription", "the rate times and steps of a market model, and its numeraires"},
    {"exercise", "the dates on which an option may be exercised: European, Bermudan, American"},
    {"fra", "forward rate agreements"},
    {"framework", "the repository of objects, groups, object files, enumerations, ranges and the log"},
    {"handles", "relinkable handles: linking them to another object, and asking where they point"},
    {"index", "interest-rate indexes (Libor, Euribor, overnight, swap indexes) and their fixings"},
    {"instruments", "what every instrument has: its value, its engine, its other results"},
    {"interpolation", "one- and two-dimensional interpolations: splines, and abcd and SABR forms fitted to points"},
    {"leg", "a leg's cash flows: their values, yields, durations and table; interest rates and their conversions"},
    {"marketmodelevolvers", "evolvers that move a market model's rates along a path"},
    {"marketmodels", "market models of forward rates: volatilities, covariances, adapters, Jacobians"},
    {"matrix", "matrix decompositions, square roots, and the normal distribution"},
    {"optimization", "minimisers, line searches and the criteria at which they stop"},
    {"options", "equity and FX options (vanilla, barrier, Asian, forward-start, with dividends) and their Greeks"},
    {"overnightindexedswap", "overnight indexed swaps: their legs, fair rate and spread"},
    {"payoffs", "payoffs of options and of ratchets"},
    {"piecewiseyieldcurve", "yield curves bootstrapped from rate helpers, and their nodes"},
    {"prices", "a mid price from bid, ask, last and close"},
    {"pricingengines", "engines that price instruments, chosen by code, and the Black and Bachelier formulas"},
    {"processes", "the Black-Scholes process of an equity or FX rate: spot, rates and volatility"},
    {"products", "the products that a market model prices by simulation"},
    {"quotes", "market quotes, simple or derived from others, and the risk of instruments to them by bucket"},
    {"randomsequencegenerator", "pseudo-random and low-discrepancy sequences"},
    {"rangeaccrual", "range accrual coupons and their pricers"},
    {"ratehelpers", "the instruments to which a curve is fitted: deposits, FRAs, futures, swaps, OIS, bonds"},
    {"schedule", "schedules of coupon dates"},
    {"sequencestatistics", "statistics of vectors of samples, such as the values of simulated paths"},
    {"settings", "the evaluation date and the other settings of the running add-in"},
    {"shortratemodels", "short-rate models (Hull-White, Vasicek) and the convexity of futures"},
    {"smilesection", "volatility smiles at one expiry: flat, interpolated, SABR"},
    {"statistics", "statistics of samples, and risk measures of a normal distribution"},
    {"swap", "swaps of any two legs, and CMS swaps"},
    {"swaption", "swaptions: on a swap, or from a swap index and an expiry, and their implied volatility"},
    {"swaptionvolstructure", "swaption volatilities: flat, a matrix of expiries and lengths, SABR cubes"},
    {"termstructures", "yield curves from nodes, flat, spread or implied, and what a curve answers"},
    {"timeseries", "series of values by date"},
    {"utilities", "the versions of the add-in and the library"},
    {"vanillaswap", "fixed-for-floating swaps: their legs, fair rate, fair spread and flow tables"},
    {"volatilities", "Black volatilities of an equity or FX rate: constant, surfaces, SABR; at-the-money curves"},
    {"volatilitymodels", "volatility models of a market model's rates"},
});

// Longer remarks for three of the categories in `purposes`, under the same keys; `tableOf` does
// not compare the two tables, so a key misspelt here would pass. The notes of `ztDelta` and
// `ztGamma` in `functionNotes` send the reader to the top of their page for the remark under
// `options`, which must go on covering Greeks on a tree. Its figures fit together: the delta at
// 801 steps is off by 0.422899 − 0.421531 = 0.001368, and 3,201 steps are about four times as
// many, so an error that falls as one over the square root of the steps is halved, to about
// 0.0007.
const Table categoryNotes = tableOf({
    {"calendar",
     "A calendar knows the holidays of its rules and lists, and lacks those created after them: 19 June 2024, "
     "Juneteenth, is a business day in the US calendars. `ztCalendarAddHoliday` adds such a day to one calendar (each "
     "US calendar is one of its own), for every cell that uses it, until the add-in closes; a sheet that relies on the "
     "day adds it at its start. What is counted from today follows an edit at once, as it follows a new evaluation "
     "date: a curve's reference date, a rate helper's instrument, a forward swap quote, a CMS market's legs. What "
     "was made on given dates keeps them: a schedule, and the legs and instruments made on it."},
    {"options",
     "On a tree (`ztBinomialPricingEngine` with `CRR`, `JR`, `LR` or any other tree), `ztDelta` and `ztGamma` are "
     "differences between the nodes of the tree's first steps and its root. They are one-sided, and their error falls "
     "only as one over the square root of the number of steps, where the value's falls as one over the number. On a "
     "European put at 100 for a year, on a spot of 100, a flat volatility of 22 %, a rate of 3 % and a dividend yield "
     "of 1.5 %, `LR` at 801 steps is worth within 1e-6 of the closed form, while its delta is -0.421531 for -0.422899 "
     "and its gamma 1.8 % low; 3,201 steps only halve those errors. Take Greeks from a grid, `FDE`, `FDA` or `FDB` of "
     "the same engine function, whose delta and gamma at 800 points agree with the closed form to about 1e-6, or for "
     "a European from `AE`."},
    {"instruments",
     "An instrument whose last payment has passed is expired: it is worth 0, and figures measured on its remaining "
     "flows, such as a fair rate, fail with \"result not available\". `ztInstrumentIsExpired` tells."},
});

namespace {

/// On the functions that take a flat yield or give one.
const std::string bondYieldDefaults =
    "Without `DayCounter`, `Compounding` and `Frequency` the yield is on Actual/Actual (ISDA), compounded once a year, "
    "whatever the bond pays: for a bond that pays twice a year, as its market quotes it, give the bond's own day "
    "counter, `Compounded` and `Semiannual`. The note of [usd.sheet](../../examples/usd.sheet), at 99.1451 for 2.85 % "
    "so quoted, gives a bare `ztBondYieldFromCleanPrice` of 2.870 %. Time runs from the settlement date to each "
    "payment date, the coupon date rolled by the bond's `PaymentBDC`, not to the coupon date itself: where a coupon "
    "date falls on a holiday, a yield, duration or convexity worked out over the coupon dates differs in the sixth "
    "decimal.";
/// Where the duration and the convexity at a simple yield part from the price at that yield.
const std::string simpleYieldRisk =
    "At a `Simple` yield the duration and the convexity discount each payment at 1/(1 + y·t), over its whole time t "
    "from the settlement date, while the price at that yield (`ztBondCleanPriceFromYield`) discounts period by "
    "period, at the product of 1/(1 + y·τ) over the periods up to the payment: beyond the first payment they are not "
    "the derivatives of that price. On this bond, a stub to 15 November 2014 and four years more at 4 %, a 4 % "
    "`Simple` yield on Actual/365 (Fixed) gives a modified duration of 3.6519 and a convexity of 27.888, where the "
    "price itself moves as 4.1515 and 21.903; `Compounded` at 4 % gives 4.1431 both ways.\n\n"
    "```\n"
    "today = ztSettingsSetEvaluationDate(41711)\n"
    "dates = ztSchedule(\"dates\", 41620, 43419, \"1Y\", \"TARGET\", \"Unadjusted\", \"Unadjusted\", \"Backward\")\n"
    "bond = ztFixedRateBond(\"bond\", , \"EUR\", 2, 100, \"dates\", 4%, \"Actual/Actual (ISMA)\", \"Following\", 100, "
    "41620, \"TARGET\")\n"
    "duration = ztBondDurationFromYield(bond, 4%, \"Actual/365 (Fixed)\", \"Simple\", \"Annual\", \"Modified\")\n"
    "convexity = ztBondConvexityFromYield(bond, 4%, \"Actual/365 (Fixed)\", \"Simple\", \"Annual\")\n"
    "```\n\n";

/// How the basis-point value at a yield discounts.
const std::string basisPointOnAFlatCurve =
    "It discounts each coupon as a flat curve of the yield from the settlement date does: "
    "`ztBondBpsFromYieldTermStructure` "
    "on a `ztFlatForward` of the same rate, day counter, compounding and frequency that settles as the bond does "
    "answers the same. Its times are the day counter's year fractions from the settlement date, without reference "
    "periods, where the price at the yield counts each period on its coupon's reference period: on "
    "`Actual/Actual (ISMA)` the two part wherever a period is not a whole reference period, as a stub's is. ";

// The counterpart for legs of `bondYieldDefaults`, kept once because six rows of `functionNotes`
// use it: three as their whole text and three after a sentence of their own. It starts without a
// blank, so a text put before it must end in one. The default matters wherever the yield is quoted
// otherwise: 3 % compounded twice a year is (1 + 0.03/2)² − 1 = 3.0225 % compounded once a year,
// so a semiannual quote entered without `Compounding` and `Frequency` is read as a lower yield and
// gives a higher value. It must stay above `functionNotes`, whose initialiser copies it.
const std::string legYieldDefaults = "Without `DayCounter`, `Compounding` and `Frequency` the yield is on "
                                     "Actual/Actual (ISDA), compounded once a year, whatever the leg pays. The flows "
                                     "are discounted in the order of their dates, however the leg lists them.";

/// On the legs that may be left unsorted, whose flows stay `order`.
std::string unsortedLeg(const char* order) {
    // The first literal is made a `std::string` because two character pointers cannot be added;
    // from there each `+` appends to a string. `order` lands between "the flows stay " and a
    // comma, so it has to be a lower-case phrase without a full stop, as "as given" for `ztLeg`
    // and "in the order of the phases" for `ztMultiPhaseLeg`, and it must not be null. What the
    // sentence means for a leg that lists a June payment before a March one: the flow table shows
    // June first, while the next payment asked for in January is March's.
    return std::string("With `ToBeSorted` FALSE the flows stay ") + order +
           ", as the flow table shows them; what is asked of the leg goes by date all the same: its next and previous "
           "payments, accrual dates and accrued amount, and its values on a curve or at a yield, are those of the "
           "same flows sorted.";
}

/// Where the z-spread is added.
const std::string zSpreadOnTheCurve =
    "The spread is added to the zero rates of `YieldCurve`, under `Compounding` and `Frequency`, over the curve's own "
    "times on the curve's own day counter: `DayCounter` is taken but changes nothing, and any day counter gives the "
    "same figure.";

/// Where the trees and the European grid read a smile, with a put that shows it.
const std::string volatilityAtTheSpot =
    "The trees, and the grids `FDE` and `FDB`, read the volatility at the spot, not at the strike, and hold it over "
    "the tree or grid: on a smile they price at the at-the-money volatility where `AE` takes the strike's. On a smile "
    "flat in time, 20 % at the money and 20.8 % at 80, a European put at 80 over a year is worth 0.68747 on `CRR`, "
    "0.68719 on `LR` and 0.68722 on `FDE` and on `FDB`, each with 801 steps, as Black's formula at 20 %; `AE` gives "
    "0.80019, Black's formula at 20.8 %. `FDA` adds to its grid's value Black's formula at the strike less the "
    "grid's own European value: it gives `AE`'s 0.80019 on this European exercise, while the worth of exercising "
    "early is still that of the spot's volatility.\n\n"
    "```\n"
    "today = ztSettingsSetEvaluationDate(41000)\n"
    "smile = ztBlackVarianceSurface(\"smile\", 41000, \"TARGET\", {41365, 41730}, {80, 100, 120}, "
    "{20.8%, 20.8%; 20%, 20%; 19.6%, 19.6%})\n"
    "process = ztGeneralizedBlackScholesProcess(\"process\", smile, 100, , 41000, 5%, 0)\n"
    "option = ztVanillaOption(\"option\", ztStrikedTypePayoff(\"put\", \"Vanilla\", \"Put\", 80), "
    "ztEuropeanExercise(\"european\", 41365))\n"
    "ae = ztInstrumentSetPricingEngine(option, ztPricingEngine(\"ae\", \"AE\", process))\n"
    "aeValue = ztInstrumentNPV(option)\n"
    "crr = ztInstrumentSetPricingEngine(option, ztBinomialPricingEngine(\"crr\", \"CRR\", process, 801))\n"
    "crrValue = ztInstrumentNPV(option)\n"
    "lr = ztInstrumentSetPricingEngine(option, ztBinomialPricingEngine(\"lr\", \"LR\", process, 801))\n"
    "lrValue = ztInstrumentNPV(option)\n"
    "fde = ztInstrumentSetPricingEngine(option, ztBinomialPricingEngine(\"fde\", \"FDE\", process, 801))\n"
    "fdeValue = ztInstrumentNPV(option)\n"
    "fdb = ztInstrumentSetPricingEngine(option, ztBinomialPricingEngine(\"fdb\", \"FDB\", process, 801))\n"
    "fdbValue = ztInstrumentNPV(option)\n"
    "fda = ztInstrumentSetPricingEngine(option, ztBinomialPricingEngine(\"fda\", \"FDA\", process, 801))\n"
    "fdaValue = ztInstrumentNPV(option)\n"
    "```";

/// How the grids take a drift that outruns the volatility.
const std::string driftOnTheGrids =
    "Where the rates carry the price across a cell of a grid faster than the volatility spreads it there, |r − q − "
    "σ²/2|·Δx above σ² for cells Δx wide in the log price, the grids move the price in those cells with the rates "
    "alone, at the rate that keeps the forward: their values stay monotone, and no price goes below zero. At 5 %, a "
    "rate of 10 % and no dividends, a call at 100 over ten years is worth 63.233436 on `FDE` with 50 steps and "
    "63.233120 with 58, for Black-Scholes' 63.232208. Where that would move a European price by more than half "
    "what the grid resolves, a quarter of a cell's width, `FDE` and `FDB` are refused and name the time steps that "
    "answer (`FDA`, which takes the European price from Black's formula, answers): at 0.1 %, a rate of 3 % "
    "and a dividend yield of 1 %, a European put at its forward, 102.02, over a year is refused with 801 steps, "
    "\"the engine's argument 'TimeSteps' answers at 4468, and at every count from 4468 to 8936\", and with 4,468 it "
    "is worth 0.040076, for 0.039432.";

/// How a CRR tree moves.
const std::string coxRossRubinstein =
    "On `CRR` the log price moves up or down by σ√dt at each step, and the chance of a move up is 1/2 + 1/2 · "
    "(r − q − σ²/2)·dt / (σ√dt), from the drift of the log price, not (e^((r−q)dt) − d) / (u − d): on a European "
    "put at 100 for a year, on a spot of 100, a flat volatility of 22 %, a rate of 3 % and a dividend yield of 1.5 %, "
    "the two give 7.8535615 and 7.8535568 at 801 steps, and `CRR` is the first.";

/// What the swap of a rate helper is valued on.
const std::string helpersSwap =
    "The swap is the helper's own, with the helper's engine: it is discounted on the helper's `DiscountingCurve`, or "
    "else on the curve fitted to the helper, and its index forecasts on that curve. It has that curve only once a "
    "curve built on the helper has been fitted: until then, and for a helper in no curve, its figures fail "
    "(\"discounting term structure handle is empty\"). Ask them after the curve: give them as `Trigger` a cell that "
    "asks the curve a figure, such as `ztYieldTSDiscount`.";

/// What the error of a least-squares fit of volatilities is, at its points: expiries or strikes.
std::string fitError(const char* points) {
    // `points` completes "at its …, where", so it is a plural noun phrase: "expiries", "strikes",
    // or the longer one for `ztAbcdAtmVolCurveRmsError`. The second formula follows from the
    // first: with each weight 1/n, the n in front cancels it and leaves the sum of squares over n
    // − 1. For six volatilities the factor on the root mean square is √(6/5) = 1.0954; for two
    // that are missed by 0.01 each way, the error is √(0.0002/1) = 0.0141 against a root mean
    // square of 0.01. One volatility would divide by n − 1 = 0, hence the refusal that the text
    // ends on.
    return std::string("The error is √(n · Σ wᵢ (vᵢ − σᵢ)² / (n − 1)) over the n volatilities σᵢ that the fit was "
                       "given, at its ") +
           points +
           ", where vᵢ is the fitted volatility there and the weights wᵢ sum to 1: each is 1/n, unless the fit is "
           "weighted by vega, in proportion to the vega of each option. With equal weights it is "
           "√(Σ (vᵢ − σᵢ)² / (n − 1)), the root mean square of the errors times √(n/(n − 1)): 1.0954 times it on six "
           "volatilities. Of a fit to one volatility it is refused.";
}

/// What the bond's previous and next cash flows are on a payment date.
const std::string paidOnTheSettlementDate =
    "A payment that falls on the settlement date counts as made, as in the bond's price: asked on a coupon date, the "
    "previous cash flow is that day's and the next one the payment after it. So for a bond paying on 20 November, "
    "`ztBondPreviousCashFlowDate` on 20 November 2014 answers 20 November 2014 and `ztBondNextCashFlowDate` the next "
    "year's date, where `ztSchedulePreviousDate` of its schedule answers the date strictly before, 20 November 2013. "
    "The amounts and coupon rates follow the same dates.";

/// How a floating coupon of a swap or a leg forecasts its rate.
const std::string forecastOverAccrual =
    "A floating coupon that is not in arrears forecasts its index over its own accrual period: from the value date "
    "of its fixing to that of the next period's fixing, on the index's day counter, and not over the index's tenor "
    "from the value date. So a Euribor 6M coupon of a three-month period pays the three-month forward rate of the "
    "index's curve, and on a dual curve a swap's fair rate differs from one that forecasts each fixing over six "
    "months. A coupon in arrears forecasts over the index's own tenor.";

/// Which day an instrument laid out from today is dealt on, by the calendar of the index that it fixes.
std::string dealtOnItsIndexsDays(const std::string& what, const std::string& example) {
    // `what` is a noun phrase that names the calendar, such as "the index's fixing calendar" or,
    // for the helpers that are given one, "`Calendar`". `example` follows a colon, so it starts in
    // lower case and brings its own full stop. The result starts a sentence and ends without a
    // blank: a text before it must end in one, and a text after it must begin with one, as
    // `fixingFromToday` does. The parameters are references to strings, so literals become
    // temporaries that last through the call, and the result holds copies of both.
    return "Made on a day that " + what +
           " keeps closed, a weekend or a holiday, it is dealt on that calendar's next business day, and is the one "
           "made then: " +
           example;
}

/// The example of a TARGET index with two fixing days.
const std::string onASaturday =
    "on Saturday 15 March 2014, on TARGET with two fixing days, it counts its spot date from Monday the 17th, to "
    "Wednesday the 19th.";

// The commonest form of the sentence, made once and used by seven rows of `functionNotes`, from
// `ztMakeOIS` to the swap rate helpers. It reads `onASaturday` while it is being initialised, so
// it must stay below that string: above it, it would read an object not yet constructed. The
// example holds for a calendar like TARGET and two fixing days: Saturday the 15th moves to Monday
// the 17th, and two business days on is Wednesday the 19th. `ztMakeVanillaSwap` and `ztMakeCms`
// call the function with examples of their own instead.
const std::string dealtOnTheIndexsDays = dealtOnItsIndexsDays("the index's fixing calendar", onASaturday);

/// What a swap does whose legs keep other business days than its index.
const std::string fixingFromToday =
    " Where its legs' calendar is open on a day that the index's keeps closed, a swap whose first coupon would fix "
    "before today, for which no fixing is stored, starts on the first later business day of its legs from which it "
    "fixes on or after today: on Friday 10 October 2014, before Columbus Day, a swap on a dollar index with TARGET "
    "legs, whose spot date on TARGET is Tuesday the 14th, would fix on the 9th, and starts on Wednesday the 15th.";

/// The two ways of giving one smile, which a test enters as they stand.
const std::string sabrSectionExamples =
    "With `FloatingStrike` FALSE, `Strike` and `VolatilitySpreads` are the strikes and the volatilities themselves, "
    "and `AtmVolatility` is not used; with TRUE they are spreads over `ForwardRate` and over `AtmVolatility`. So "
    "these two fit one smile, and both answer 0.30006 at a strike of 2 %:\n\n"
    "```\n"
    "A1 = ztSabrInterpolatedSmileSection(\"fixed\", \"1Y\", 0.03, {0.02, 0.025, 0.03, 0.035, 0.04}, FALSE, 0, "
    "{0.30, 0.27, 0.25, 0.24, 0.235})\n"
    "A2 = ztSmileSectionVolatility(A1, 0.02)\n"
    "```\n\n"
    "```\n"
    "B1 = ztSabrInterpolatedSmileSection(\"floating\", \"1Y\", 0.03, {-0.01, -0.005, 0, 0.005, 0.01}, TRUE, 0.25, "
    "{0.05, 0.02, 0, -0.01, -0.015})\n"
    "B2 = ztSmileSectionVolatility(B1, 0.02)\n"
    "```";

} // namespace

// Each row is keyed by a function's exact name; its text is a literal, a shared string, or a sum
// of them. Mind the joints. `simpleYieldRisk` closes its code fence and adds a blank line, so
// `bondYieldDefaults` can follow directly; `volatilityAtTheSpot` ends on its fence, so the row of
// `ztBinomialPricingEngine` adds two line breaks, without which the next paragraph would run into
// the fence. Neighbouring literals are joined with nothing between them, so each piece of a
// sentence carries its own blank. A correction to a shared string reaches every row that uses it,
// as `paidOnTheSettlementDate` does six.
const Table functionNotes = tableOf({
    {"ztPricingEngine",
     "With `BAWA`, where rates below zero confine early exercise to a band of spots (a risk-free rate below the "
     "dividend yield and both below zero for a call, a dividend yield below the rate and both below zero for a put), "
     "the approximation's one exercise boundary does not place the band's far edge, and its value is not the "
     "American one: on the near side of that boundary it may claim more than the American value. It answers a "
     "lower bound there, on both sides of the boundary: the largest of the payoff, the European value plus what "
     "exercising at the best single date before expiry adds, exercising at that date wherever the payoff then beats "
     "holding to expiry, and the value of exercising where the spot first reaches the best constant barrier between "
     "the spot and the band's far edge, holding to expiry otherwise: each the value of one way of exercising. Near "
     "the strike the barrier counts: a call at 90 on a spot of 100, at 10 %, a rate of −5 % and a dividend yield of "
     "−3 %, over a year, is worth 10.082 on `BAWA`, where a single date is worth less than exercising today and a "
     "tree of 2,000 steps gives 10.106. A call at 50 on a spot of 100, at 10 %, a rate of −2 % "
     "and a dividend yield of −1 %, over five years, is worth 50.1145 on `BAWA`, where the payoff is 50, the "
     "European value 49.8785 and a tree of 2,000 steps 50.19. For the American value itself price such an option on "
     "a tree, or on the finite-difference grid (`FDA`)."},
    {"ztSabrInterpolatedSmileSection", sabrSectionExamples},
    {"ztBinomialPricingEngine", volatilityAtTheSpot + "\n\n" + coxRossRubinstein + "\n\n" + driftOnTheGrids},
    {"ztVanillaSwap", forecastOverAccrual},
    {"ztIborLeg", forecastOverAccrual},
    {"ztInstrumentResults",
     "A Black engine answers, besides the value: for a swaption (`ztBlackSwaptionEngine`, `ztBlackSwaptionEngine2`) "
     "`strike` and `atmForward` (less the `spreadCorrection` that turns the floating leg's spread into a fixed rate), "
     "`annuity`, `swapLength` (in years), `stdDev` (σ√T) and `vega`; for a cap, floor or collar "
     "(`ztBlackCapFloorEngine`, `ztBlackCapFloorEngine2`) `vega` and, one figure for each caplet, "
     "`optionletsPrice`, `optionletsVega`, `optionletsAtmForward` and, but for a collar, `optionletsStdDev`. A vega is "
     "the derivative of the value by the volatility as a number, per 1.0 of volatility: a move of the volatility "
     "from 20 % to 21 % changes the value by about vega × 0.01. Other engines answer no such results (\"vega not "
     "provided\")."},
    {"ztSwaption",
     "With `SettlementType` Cash the Black engine's annuity is the fixed leg's, each coupon's accrual discounted at "
     "the forward swap rate, compounded once a year on the fixed leg's day count, from the discounting curve's "
     "reference date to its payment date: Σ τᵢ / (1 + F)^tᵢ. It differs from the physical annuity, which discounts "
     "on the curve, wherever the curve is not flat at the forward, and more so for a forward start: a 5Y into 5Y on "
     "a curve rising from 0.5 % to 6 % has 2.8896 against 3.5598."},
    {"ztCmsCouponPricer",
     "Both pricers take the swap rate to be lognormal and weigh it by Hagan's G, the discount factor to the payment "
     "over the annuity of the underlying swap as a function of its rate x. With `YieldCurveModel` Standard G(x) = "
     "x·(1 + τx)^−δ / (1 − (1 + τx)^−n), a flat yield compounded once per fixed period: τ is the swap index's "
     "fixed-leg tenor in years, n its tenor over τ, and δ the time from the swap's start to the coupon's payment over "
     "that to the first fixed payment; ExactYield compounds over the swap's own fixed periods instead; ParallelShifts "
     "and NonParallelShifts move today's curve, in parallel or less at the long end as under `MeanReversion`, which "
     "only NonParallelShifts reads. `ConundrumByBlack` is the closed form that takes G to be linear about the forward "
     "F: the expected rate is F + G′(F)·A/P·F²·(e^(σ²T) − 1), with the annuity A, the discount factor P to the "
     "payment and the at-the-money volatility σ, and a cap or floor adds the same linear term to Black's price. "
     "`ConundrumByNumericalIntegration` integrates the swaptions of the whole smile with G exact."},
    {"ztAbcdAtmVolCurve",
     "Its volatility at time t is k(t) times the fitted Abcd function's Black volatility over [0, t], where k is "
     "interpolated linearly between the included tenors and held at the first tenor's k before them and at the last "
     "one's after them. So before its first tenor it follows the Abcd shape down to the function's value at 0, a + d "
     "times that k, which a fit may leave near 0: on 1Y, 2Y, 5Y and 10Y at 23 %, 25 %, 20 % and 18 % it answers "
     "17.1 % at six months and 0.14 % at one day. At the reference date itself it answers that value at 0, and its "
     "variance is 0."},
    {"ztSabrVolSurface",
     "At an expiry before its first option tenor, or after its last, it prolongs the volatility spreads of its "
     "first two (or last two) tenors linearly, and takes the at-the-money volatility that `BlackAtmVolCurve` answers "
     "for that date (an Abcd curve by its own rule, see `ztAbcdAtmVolCurve`). Its smile there is the SABR smile fitted "
     "to "
     "that volatility plus the spreads, and its at-the-money volatility the smile's at the forward. With four "
     "spreads, one of them 0, the fit passes through every point, and answers the curve's volatility itself, up to its "
     "first tenor; from there on it need not, at the tenors, between them or after the last: below, the surface "
     "answers the curve's volatility to 1e-15 at six months and one year, and 2.1e-4 below it at two years, 9.2e-4 "
     "at five and 1.1e-3 at six.\n\n"
     "```\n"
     "today = ztSettingsSetEvaluationDate(41711)\n"
     "curve = ztFlatForward(\"curve\", 0, \"TARGET\", 0.03, \"Actual/365 (Fixed)\")\n"
     "euribor = ztEuribor(\"euribor\", \"6M\", \"curve\")\n"
     "abcd = ztAbcdAtmVolCurve(\"abcd\", 0, \"TARGET\", {\"1Y\"; \"2Y\"; \"3Y\"; \"5Y\"; \"7Y\"; \"10Y\"}, "
     "{0.2; 0.23; 0.22; 0.21; 0.2; 0.18}, {TRUE; TRUE; TRUE; TRUE; TRUE; TRUE}, \"Following\")\n"
     "sabr = ztSabrVolSurface(\"sabr\", \"euribor\", abcd, {\"1Y\"; \"5Y\"}, {-1%, 0, 1%, 2%}, "
     "{3%, 0, -1%, -0.9%; 1%, 0, -0.2%, 0.5%})\n"
     "atSixYears = ztBlackAtmVolCurveAtmVol2(sabr, \"6Y\")\n"
     "onTheCurve = ztBlackAtmVolCurveAtmVol2(abcd, \"6Y\")\n"
     "```"},
    {"ztBond",
     "The bond is its leg as given: it pays the leg's flows and nothing else, and takes the leg's last flow for its "
     "redemption (`ztBondRedemptionAmount`). A coupon leg pays only coupons, so that a bond on an amortising "
     "`ztFixedRateLeg` without its repayments is worth its coupons alone: below, on notionals of 100, 75, 50 and 25 at "
     "4 %, its redemption reads 1, the last coupon, and its clean price at a 4 % yield 9.2147. Give the repayments as "
     "a `ztLeg` of their amounts on the payment dates, join the two legs with `ztMultiPhaseLeg` and build the bond on "
     "that: its redemption reads 25, the last repayment, and its clean price 99.9991.\n\n"
     "```\n"
     "today = ztSettingsSetEvaluationDate(41711)\n"
     "dates = ztSchedule(\"yearly\", 41711, 43172, \"1Y\", \"TARGET\", \"Following\", \"Following\")\n"
     "coupons = ztFixedRateLeg(\"coupons\", \"Following\", {100; 75; 50; 25}, \"yearly\", 4%, "
     "\"30/360 (Bond Basis)\")\n"
     "couponsOnly = ztBond(\"couponsOnly\", , , 2, \"TARGET\", 100, , 41711, \"coupons\")\n"
     "repayments = ztLeg(\"repayments\", {25; 25; 25; 25}, {42076; 42443; 42807; 43172})\n"
     "whole = ztMultiPhaseLeg(\"whole\", {\"coupons\"; \"repayments\"})\n"
     "complete = ztBond(\"complete\", , , 2, \"TARGET\", 100, , 41711, \"whole\")\n"
     "```"},
    {"ztSwaptionVolCube1",
     "With `IsAtmCalibrated` TRUE the cube adds to its market grid every option tenor and swap tenor of "
     "`AtmVolStructure` that it lacks: at each such point the volatilities are the ATM structure's plus spreads read "
     "off the four surrounding SABR smiles at equal moneyness, and a second SABR fit on that denser grid gives the "
     "smiles. At the cube's own option and swap tenors nothing changes, so that where the ATM structure has no other "
     "tenors TRUE and FALSE answer alike; and nowhere does the fit reproduce the ATM structure exactly: a SABR smile "
     "fitted to all the strikes of a point passes near its at-the-money volatility, not through it."},
    {"ztBondPreviousCashFlowDate", paidOnTheSettlementDate},
    {"ztBondPreviousCashFlowAmount", paidOnTheSettlementDate},
    {"ztBondPreviousCouponRate", paidOnTheSettlementDate},
    {"ztBondNextCashFlowDate", paidOnTheSettlementDate},
    {"ztBondNextCashFlowAmount", paidOnTheSettlementDate},
    {"ztBondNextCouponRate", paidOnTheSettlementDate},
    {"ztBondZSpreadFromCleanPrice", zSpreadOnTheCurve},
    {"ztBondCleanPriceFromZSpread", zSpreadOnTheCurve},
    {"ztBondCleanPriceFromYield", bondYieldDefaults},
    {"ztBondConvexityFromYield", simpleYieldRisk + bondYieldDefaults},
    {"ztBondDurationFromYield", simpleYieldRisk + bondYieldDefaults},
    {"ztBondYieldFromCleanPrice", bondYieldDefaults},
    {"ztLegNPVFromYield", legYieldDefaults},
    {"ztLegBPSFromYield",
     "It discounts each coupon as a flat curve of the yield from the settlement date does, over the day counter's "
     "year fractions without reference periods. " +
         legYieldDefaults},
    {"ztLegConvexity",
     "At a `Simple` yield it discounts each payment at 1/(1 + y·t) over its whole time, where `ztLegNPVFromYield` "
     "discounts period by period, so that it is not the derivative of that value (see `ztBondConvexityFromYield`). " +
         legYieldDefaults},
    {"ztLegBasisPointValue", legYieldDefaults},
    {"ztLegYieldValueBasisPoint", legYieldDefaults},
    {"ztLegDuration",
     "At a `Simple` yield it discounts each payment at 1/(1 + y·t) over its whole time, where `ztLegNPVFromYield` "
     "discounts period by period, so that it is not the derivative of that value (see `ztBondDurationFromYield`). " +
         legYieldDefaults},
    {"ztSabrVolatility",
     "Hagan's closed form, an expansion in the expiry. Its factor for time, 1 + t·(…), falls below zero over a long "
     "expiry when rho is negative or its square above 2/3 and nu is large; there the expansion no longer holds, and "
     "the call is refused (\"no volatility at strike 0.03 over 5 years: SABR's expansion gives -0.039398 there, …\" "
     "for alpha 0.05, beta 0.5, nu 2 and rho -0.99 at the money)."},
    {"ztLeg", unsortedLeg("as given")},
    {"ztMultiPhaseLeg", unsortedLeg("in the order of the phases")},
    {"ztMakeVanillaSwap",
     "It builds a payer swap on a nominal of 1, starting `ForwardStart` after the index's spot date. The floating leg "
     "follows the index's tenor, calendar, convention and day count; the fixed leg pays on the index's calendar, once "
     "a "
     "year on 30/360 (Bond Basis), or twice a year on Actual/365 (Fixed) for a sterling index, unless `FixDayCounter` "
     "names its day count. So on a dollar index too the fixed leg is annual on 30/360, where the dollar market's swaps "
     "pay twice a year: for those, build the fixed leg's `ztSchedule` at `6M` and pass it to `ztVanillaSwap`. "
     "An omitted `FixedRate` is at the money: the rate at which the swap is worth 0 on the "
     "index's "
     "own curves. Other terms are built with `ztVanillaSwap` on a `ztSchedule` for each leg. " +
         forecastOverAccrual + " " +
         dealtOnItsIndexsDays("the index's fixing calendar",
                              "on Saturday 15 March 2014 a swap on Euribor 6M starts on Wednesday the 19th and fixes "
                              "on Monday the 17th.")},
    {"ztMakeOIS",
     "It builds a payer swap on a nominal of 1, starting two business days after the day on which it is dealt and "
     "then `ForwardStart` on. The fixed leg pays once a year, any stub last, on `FixDayCounter`, and on the end date "
     "of each period without delay. An omitted `FixedRate` is at the money: the rate at which the swap is worth 0 on "
     "the index's own curve. It takes no engine: before it has a value, give it one, such as a "
     "`ztDiscountingSwapEngine`, with `ztInstrumentSetPricingEngine`. Other terms are built with "
     "`ztOvernightIndexedSwap` on a `ztSchedule`. " +
         dealtOnTheIndexsDays},
    {"ztMakeCms",
     dealtOnItsIndexsDays("the Ibor index's fixing calendar",
                          "on Saturday 15 March 2014 a swap on Euribor 6M starts on Wednesday the 19th.") +
         " Its Ibor leg lies on that calendar and its CMS leg on the swap index's: where one of them would fix before "
         "today, for which no fixing is stored, the swap starts on the first later day from which neither does. A "
         "swap index on TARGET over a dollar index, made on Thursday 1 April 2010, would start on the US spot date, "
         "Easter Monday, and fix its CMS leg on 31 March: it starts on the 7th, TARGET's spot date."},
    {"ztForwardSwapQuote",
     "Its swap starts `ForwardStart` after the swap index's spot date, its fixing days after the day on which it is "
     "dealt. " +
         dealtOnItsIndexsDays("the swap index's fixing calendar", onASaturday)},
    {"ztMakeSwaption",
     "It builds a physically settled European payer swaption, on a nominal of 1, into the swap of the index, which "
     "fixes, and the option expires, `OptionTenor` after the evaluation date. An omitted `Strike` is at the money: the "
     "index's own fixing for the exercise date, which is the forward swap rate on the index's own discounting. Other "
     "terms are built with `ztSwaption` on a `ztVanillaSwap` and a `ztEuropeanExercise`."},
    {"ztCapFloor",
     "The strike bounds each coupon's rate, gearing and spread included: on a coupon g × fixing + s, a cap at K is "
     "g calls on the fixing struck at (K - s) / g. Under a negative gearing, as in an inverse floater, it is |g| "
     "puts at that strike and a floor |g| calls, so that both are worth 0 or more on every engine."},
    {"ztMakeCapFloor",
     "It builds a cap or floor, on a nominal of 1, on the floating leg of the swap that `ztMakeVanillaSwap` would "
     "build; with a `ForwardStart` of `0D`, or none, the first caplet, which fixes today, is left out. Each caplet's "
     "forward is the index's rate over the coupon's accrual period, from its start to its end on the index's day "
     "counter, not over the index's own tenor from the value date of the fixing. An omitted "
     "`Strike` is at the "
     "money: the rate that the cap's leg pays at the index's own forward rates, as `ztCapFloorAtmRate` gives it. Other "
     "terms are built "
     "with `ztCapFloor` on a leg. " +
         dealtOnTheIndexsDays},
    {"ztOISRateHelper",
     "Its swap is the one that `ztMakeOIS` builds, starting `SettlDays` business days after the day on which it is "
     "dealt: the fixed leg pays once a year, any stub last, on the index's day count, on the end date of each period "
     "without delay. So the 1Y helper pays once: on 13 March 2014, with two settlement days, on 17 March 2015, 369 "
     "days on. " +
         dealtOnTheIndexsDays},
    {"ztDepositRateHelper", dealtOnTheIndexsDays},
    {"ztDepositRateHelper2", dealtOnItsIndexsDays("`Calendar`", onASaturday)},
    {"ztFraRateHelper", dealtOnTheIndexsDays},
    {"ztFraRateHelper2", dealtOnItsIndexsDays("`Calendar`", onASaturday)},
    {"ztSwapRateHelper", dealtOnTheIndexsDays + fixingFromToday},
    {"ztSwapRateHelper2", dealtOnTheIndexsDays + fixingFromToday},
    {"ztOvernightIndexedSwapFromOISRateHelper", helpersSwap},
    {"ztVanillaSwapFromSwapRateHelper", helpersSwap},
    {"ztOvernightIndexedSwapType",
     "It answers \"1\" for a payer and \"-1\" for a receiver, as a factor, where `ztVanillaSwapType` answers "
     "\"Payer\" or \"Receiver\"."},
    {"ztBucketAnalysis",
     "`Quantities` holds one figure for each instrument, in the order of `Instruments`, and none (or a single 1) "
     "counts each once. Each result is the derivative, to its quote, of the instruments' values each times its "
     "quantity. So a quantity of 0.0001 for every instrument gives the change when a rate quote rises by a basis "
     "point; for a trade that a builder made on a nominal of 1, give 0.0001 times the nominal that it stands for. For "
     "a "
     "futures "
     "price the same call gives the change when the price rises by 0.0001: a tick of 0.01 is 100 times that."},
    {"ztSpreadCdsHelper",
     "Its quote is the running spread at which this trade is worth 0 on the curve: protection bought from "
     "`SettlementDays` calendar days after the evaluation date, with premiums on the dates of a `ztSchedule` from that "
     "day (rolled by `PaymentConvention`) to `Tenor` after the evaluation date, unrolled, at the period of "
     "`Frequency`, on `Calendar`, by `GenRule`. With `TwentiethIMM` the dates are the 20ths of March, June, September "
     "and December, the end moves to the next of them, and the first period is short: on 13 March 2014, with one "
     "settlement day, it runs from 14 to 20 March. Premiums accrue on `DayCounter`. It is priced by a mid-point "
     "engine on `RecoveryRate` and `DiscountingCurve`: a default is taken at the middle of its period, and settled "
     "there if `PayAtDefault` is TRUE, else on the period's payment date; with `SettleAccrual` TRUE it pays the "
     "premium accrued until then (the whole period's, when settled on the payment date). So the same trade is "
     "`ztCreditDefaultSwap` of \"Buyer\" with no upfront, the quoted spread, that schedule, `PaymentConvention`, "
     "`DayCounter`, `SettleAccrual`, `PayAtDefault` and the start of protection as `ProtectionStart`, priced by "
     "`ztMidPointCdsEngine` on the curve, the recovery and the discounting curve: it is worth 0, and that checks the "
     "curve. The engine gives no fair spread (`ztInstrumentResults` of \"fairSpread\" answers \"fairSpread not "
     "provided\"): two such trades give it, as the [README](../../README.md#what-it-does-not-do) says and "
     "[workarounds.sheet](../../examples/workarounds.sheet) does."},
    {"ztUpfrontCdsHelper",
     "Its trade is the one of `ztSpreadCdsHelper`, paying `RunningSpread` besides an upfront that is paid "
     "`UpfrontSettlementDays` business days after the evaluation date; its quote is the upfront, as a fraction of the "
     "notional, at which the trade is worth 0."},
    {"ztCreditDefaultSwap",
     "The mid-point engine gives its value and no fair spread or fair upfront: `ztInstrumentResults` of "
     "\"fairSpread\" answers \"fairSpread not provided\". Two trades give them, as the "
     "[README](../../README.md#what-it-does-not-do) says and [workarounds.sheet](../../examples/workarounds.sheet) "
     "does."},
    {"ztAnalyticCapFloorEngine",
     "Under the short-rate model each caplet is a put on the zero bond of its accrual period, which expires at the "
     "accrual start, not at the fixing date: with fixing days the volatility is taken over the longer time, and a "
     "Black caplet at the same volatility, which expires at the fixing, differs."},
    {"ztECBNextDate",
     "The ECB's dates are known up to 11 December 2013; after the last of them the next date is refused, and an "
     "omitted `Date` (the evaluation date) too once it is past it. `ztECBAddDate` adds dates."},
    {"ztMakeDatedOIS",
     "An omitted `StartDate` or `EndDate` is an ECB date, and the ECB's dates are known up to 11 December 2013: "
     "after it they are refused when omitted; give them, or add ECB dates with `ztECBAddDate`."},
    {"ztDelta",
     "On a tree it is a one-sided difference whose error falls only as one over the square root of the steps: take it "
     "from a grid (see the top of this page)."},
    {"ztGamma",
     "On a tree it is a difference whose error falls only as one over the square root of the steps: take it from a "
     "grid (see the top of this page)."},
    {"ztBondBpsFromYield",
     "It is the value of a basis point of coupon per 100 of face amount: the bond's annuity at the yield, times "
     "0.0001, and not the change of its price when the yield moves. The DV01, what the dirty price per 100 gains when "
     "the yield falls by a basis point, is the dirty price (the clean price plus `ztBondAccruedAmount`) times "
     "`ztBondDurationFromYield` of the `Modified` type, times 0.0001. " +
         basisPointOnAFlatCurve + bondYieldDefaults},
    {"ztInstrumentNPV", "An expired instrument is worth 0: `ztInstrumentIsExpired` tells."},
    {"ztFuturesConvAdjustmentQuote",
     "The Hull-White adjustment measures its times on the index's own day counter, Actual/360 for a Euribor: from the "
     "evaluation date to the IMM date of `ImmCode`, and to the end of the index's tenor from that date. On 13 March "
     "2014 a Euribor 3M future of H5 at 97, with a volatility of 1 % and no mean reversion, is adjusted by "
     "0.0000796873, where times on Actual/365 (Fixed) would give 0.0000775110."},
    {"ztMidPointCdsEngine",
     "A default in a premium period is taken on a whole day in its middle: the period's start plus half its days, "
     "rounded down, so that a period of 91 days defaults 45 days after its start. The first period starts at the "
     "protection start, and a period under way at the evaluation date starts there. The protection pays on that "
     "day, and the premium accrued at default, where it is settled, runs from the coupon's accrual start to that "
     "day. Where the swap pays at default, both are paid and discounted on that day; else both at the period's "
     "payment date, the premium whole."},
    {"ztAbcdCalibrationError", fitError("expiries")},
    {"ztAbcdInterpolationRmsError", fitError("expiries")},
    {"ztAbcdAtmVolCurveRmsError", fitError("option tenors included in the interpolation")},
    {"ztSABRInterpolationRmsError", fitError("strikes")},
    {"ztSabrInterpolatedSmileSectionError", fitError("strikes")},
    {"ztPrimeNumber", "Positions count from 0: `N` of 0, 1, 2 and 10 gives 2, 3, 5 and 31."},
    {"ztIndexAddFixings",
     "A fixing may be any finite rate, below zero too, and 0 stands for a missing fixing: that date is passed over. A "
     "blank cell is no fixing: between given fixings, or after them in the range, it is refused by its place "
     "(\"argument 'FixingValues': blank in row 2, column 1\"); give 0 where a date has no fixing."},
    {"ztTimeSeries",
     "A value may be any finite number, below zero too, and 0 stands for a missing fixing: that date is passed over. A "
     "blank cell is no value: between given values, or after them in the range, it is refused by its place "
     "(\"argument 'Values': blank in row 2, column 1\"); give 0 where a date has no value."},
    {"ztZeroCurve",
     "Between its dates it interpolates the zero rates linearly in the time of `DayCounter` from the first date: half "
     "way between nodes of 1 % and 2 % the rate is 1.5 %, and the discount factor at time t is e^(−z(t)·t). Past the "
     "last date, where extrapolation is allowed, the instantaneous forward rate at that date holds on."},
    {"ztStatisticsPercentile",
     "It is the least observation whose cumulative weight, counted from the smallest, reaches `X` times the sum of "
     "the weights; no value between observations is interpolated. So {1, 2, 3, 4} gives 2 at 0.5 and 4 at 0.95, where "
     "a spreadsheet's PERCENTILE gives 2.5 and 3.85. `X` is above 0 and at most 1; an empty statistics is refused."},
    {"ztStatisticsTopPercentile",
     "It is the greatest observation whose cumulative weight, counted from the largest, reaches `X` times the sum of "
     "the weights, as `ztStatisticsPercentile` counts from the smallest: {1, 2, 3, 4} gives 3 at 0.5."},
    {"ztStatisticsValueAtRisk",
     "A loss is counted positive: it is minus the `ztStatisticsPercentile` at 1 − `Target`, and 0 where that "
     "percentile is not negative, so that a figure is never below 0. {−5, −3, −1, 1, 2, 3, 4, 5, 6, 7} gives 5 at "
     "0.9. `Target` is a confidence level from 0.9 up to, and not including, 1; others are refused, as is an empty "
     "statistics."},
    {"ztStatisticsExpectedShortfall",
     "A loss is counted positive: it is minus the weighted mean of the observations strictly below minus "
     "`ztStatisticsValueAtRisk` at `Centile`, and 0 where that mean is not negative. The observation at the value at "
     "risk itself is not among them, so that where none lies below it the figure is refused (\"no data below the "
     "target\"): with N distinct observations of equal weight that is so unless N × (1 − `Centile`) is above 1: "
     "ten observations at 0.9 are refused, and twenty answer. `Centile` is from 0.9 up to, and not including, 1."},
    {"ztStatisticsPotentialUpside",
     "It is the `ztStatisticsPercentile` at `Centile`, and 0 where that is negative. `Centile` is from 0.9 up to, and "
     "not including, 1."},
    {"ztFrequencyFromPeriod",
     "It answers the frequency's own name, which is not always a text that a `Frequency` argument takes: "
     "\"No-Frequency\" (0D, 0W or 0M) is `NoFrequency`, \"Every-Fourth-Month\" (4M) `EveryFourthMonth`, "
     "\"Every-fourth-week\" (4W) `EveryFourthWeek`, and \"Unknown frequency\" (any period that is no whole "
     "fraction of a year, such as 5M or 7D) is no frequency that an argument takes. The other answers, such as "
     "\"Semiannual\" or \"Once\" (0Y), are taken as they stand. A `Frequency` argument that needs periods, such "
     "as a schedule's or a compounded rate's, refuses `NoFrequency` and `Once`."},
    {"ztInterestRateFrequency",
     "It answers the frequency's own name, as `ztFrequencyFromPeriod` does: \"No-Frequency\", "
     "\"Every-Fourth-Month\" and \"Every-fourth-week\" are given to a `Frequency` argument as `NoFrequency`, "
     "`EveryFourthMonth` and `EveryFourthWeek`."},
    {"rvObjectPropertyValues",
     "A property that holds a list, such as a bond's `Coupons`, asked for alone answers its values, one to a cell (in "
     "a row where the calling range is one row, else in a column). Asked for among other names, in a range or a text "
     "cut at `,` and `;`, each name has one cell, and such a property answers the text \"<VECTOR>\" in its place: "
     "ask for it alone to see its values."},
});

// The key has the form function(argument), both spelled exactly, because an argument's name alone
// would not say which function's argument is meant. The text is a phrase in lower case that can
// follow the argument's name, not a sentence that opens a paragraph. The characters in backquotes
// are what a user types, so the minus there must stay the plain hyphen, while the formula beside
// it uses the typographic sign: for elements of 0.03 and 0.01, `-` gives 0.02 and `+` gives 0.04.
const Table argumentHelps = tableOf({
    {"ztCompositeQuote(Operator)",
     "the operator to be applied: `+` for Element1 + Element2, or `-` for Element1 − Element2. No other text is "
     "taken (\"'*' must be + or -\")."},
});

// Whole descriptions, each opening with "Returns", where `functionNotes` holds remarks; no
// function is in both tables at present. Several rows define one figure by another, so a change to
// `ztStatisticsRegret` has to be carried to the semi-variance, the downside variance and the rows
// for sequences. For {−2, −1, 1, 3} with target 0, K is 2 and the mean square below is 2.5, so the
// regret is 2/1 × 2.5 = 5; at the mean, 0.25, it is 2.25² + 1.25² = 6.625, the semi-variance. The
// Gaussian rows have no factor K/(K − 1), since they describe a distribution and not a sample.
const Table functionHelps = tableOf({
    {"ztFunctionCount",
     "Returns the number of the add-in's analytics functions, those whose names begin with zt, itself among them; "
     "the functions of the repository and its files, whose names begin with rv, are not counted."},
    {"ztTimeSeriesSize", "Returns the number of dates for which the series holds a datum."},
    {"ztStatisticsRegret",
     "Returns the mean square distance from `Target` of the observations below it, times K/(K − 1) for the K "
     "observations below it: with weights w, K/(K − 1) · Σ w (x − Target)² / Σ w over them, and Σ (x − Target)² / "
     "(K − 1) when the weights are equal. It is measured from the target, not from the mean of those observations. "
     "Fewer than two observations below the target are refused."},
    {"ztStatisticsSemiVariance",
     "Returns `ztStatisticsRegret` at the mean of the observations: the mean square distance from the mean of those "
     "below it, times K/(K − 1) for the K of them."},
    {"ztStatisticsDownsideVariance",
     "Returns `ztStatisticsRegret` at zero: the mean square of the observations below zero, measured from zero, times "
     "K/(K − 1) for the K of them; with equal weights Σ x² / (K − 1) over them. So {−2, −1, 1, 3} gives "
     "(4 + 1) / 1 = 5, where the variance of −2 and −1 about their own mean is 0.5. Fewer than two observations below "
     "zero are refused."},
    {"ztStatisticsGaussianRegret",
     "Returns the mean square distance from `Target` below it of the normal distribution with the observations' mean "
     "and standard deviation: E[(X − Target)² | X < Target], measured from the target."},
    {"ztStatisticsGaussianDownsideVariance",
     "Returns the mean square below zero of the normal distribution with the observations' mean and standard "
     "deviation: E[X² | X < 0], measured from zero; 1 for a mean of 0 and a standard deviation of 1."},
    {"ztStatisticsDownsideDeviation",
     "Returns the square root of `ztStatisticsDownsideVariance`: of the mean square of the observations below zero, "
     "measured from zero, times K/(K − 1) for the K of them; so {−2, −1, 1, 3} gives √5. Fewer than two observations "
     "below zero are refused."},
    {"ztStatisticsGaussianDownsideDeviation",
     "Returns the square root of `ztStatisticsGaussianDownsideVariance`: √E[X² | X < 0] for the normal distribution "
     "with the observations' mean and standard deviation, measured from zero."},
    {"ztGaussianRegret",
     "Returns the mean square distance from `Target` below it of the normal distribution with mean `Mean` and "
     "standard deviation `StdDev`: E[(X − Target)² | X < Target], measured from the target; 2.2876 for a target of 1, "
     "a mean of 0 and a standard deviation of 1."},
    {"ztGaussianDownsideVariance",
     "Returns the mean square below zero of the normal distribution with mean `Mean` and standard deviation "
     "`StdDev`: E[X² | X < 0], measured from zero, not from the mean of the part below zero; so a mean of 0 and a "
     "standard deviation of 1 give 1, where the variance of that part is 0.3634."},
    {"ztGaussianDownsideDeviation",
     "Returns the square root of `ztGaussianDownsideVariance`: √E[X² | X < 0] for the normal distribution with mean "
     "`Mean` and standard deviation `StdDev`, measured from zero; 1 for a mean of 0 and a standard deviation of 1."},
    {"ztSequenceStatisticsRegret",
     "Returns for each dimension `ztStatisticsRegret` of its observations: the mean square distance from `Target` of "
     "those below it, measured from the target, times K/(K − 1) for the K of them. Fewer than two observations below "
     "the target in a dimension are refused."},
    {"ztSequenceStatisticsSemiVariance",
     "Returns for each dimension `ztStatisticsSemiVariance` of its observations: the mean square distance from their "
     "mean of those below it, measured from the mean, times K/(K − 1) for the K of them."},
    {"ztSequenceStatisticsDownsideVariance",
     "Returns for each dimension `ztStatisticsDownsideVariance` of its observations: the mean square of those below "
     "zero, measured from zero, times K/(K − 1) for the K of them; with equal weights Σ x² / (K − 1) over them. So one "
     "dimension of {−2; −1; 1; 3} gives {5}, where the variance of −2 and −1 about their own mean is 0.5. Fewer than "
     "two observations below zero in a dimension are refused."},
    {"ztSequenceStatisticsDownsideDeviation",
     "Returns for each dimension the square root of `ztSequenceStatisticsDownsideVariance`: so one dimension of {−2; "
     "−1; 1; 3} gives {√5}. Fewer than two observations below zero in a dimension are refused."},
    {"ztMarketModelEvolverNumeraires",
     "Returns the numeraires with which the evolver was built, one for each step of its evolution description: the "
     "position, counted from 0 among the rate times, of the discount bond that is the numeraire in that step."},
});

// The keys are the word `class` or `enum` and the qualified name of the type whose texts are
// described, so a key without that word is a different subject. The point on day counters shows in
// a leap year: its 366 days are 1 on Actual/Actual (ISDA), which divides days in a leap year by
// 366, and 366/365 = 1.0027 on the fixed count. For joint calendars, take a day that is a holiday
// in the UK and a business day on TARGET: `JoinHolidays` of the two is closed on it,
// `JoinBusinessDays` open.
const Table textNotes = tableOf({
    {"class Zantor::DayCounter",
     "`Act/365`, `Actual/365` and `A/365` are Actual/Actual (ISDA), as in the older ISDA definitions, and so are "
     "`Act/Act` and `Actual/Actual`: a year of 366 days counts as one. The fixed count of 365 days is "
     "`Actual/365 (Fixed)`, `Act/365 (Fixed)` or `A/365F`. No text names the empty day counter, which counts no "
     "days: `DayCounter` and `NoDayCounter` are refused."},
    {"enum Zantor::Frequency",
     "A rate that is Compounded, or SimpleThenCompounded, compounds a whole number of times a year: with it "
     "`NoFrequency`, `Frequency` and `Once` are refused (\"argument 'Frequency': NoFrequency has no periods a "
     "year for a compounded rate; give one such as Annual\"); a Simple "
     "or Continuous rate takes them. A schedule or a tenor takes no `NoFrequency`, `Frequency` or `Once` either where "
     "it needs a period."},
    {"class Zantor::Calendar", "Two to four of them also join, as in `JoinHolidays(TARGET, UK settlement)`, whose "
                               "holidays are those of any member, or `JoinBusinessDays(TARGET, UK settlement)`, whose "
                               "holidays are those of all. A calendar, alone or as a member, is named by its "
                               "identifier with or without its blanks, as `UKsettlement`, in any case; a member may "
                               "itself be joint, named by its identifier or by its name. A joint calendar's name lists "
                               "its members' names in alphabetical order, "
                               "whatever order and spelling named them. `NullCalendar` (or `Null`) has no "
                               "holidays; no text names the empty calendar: `Calendar` and `NoCalendar` are refused."},
});

} // namespace Guide
