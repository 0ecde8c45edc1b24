#include "docs/guide.hpp"

namespace Guide {

const std::string introduction = R"(# Worksheet functions

A constructor stores an object under its `ObjectId` (or a generated identifier, if that is empty) and returns the identifier
with a counter, as in `Curve#0003`; other functions take it with or without the counter. `Permanent` objects survive
`rvRepositoryDeleteAllObjects`, and `Overwrite` lets a cell take an identifier over from another. `Trigger` only makes the cell
depend on others, and fails the call if it holds an error value. These common arguments are not repeated in the tables.

A date is a serial number, an IMM code such as `Z4`, or a period from the evaluation date such as `6M`. An IMM code is the
next such date, up to ten years on: on 4 June 2014 `H4` is 20 March 2024, not the March just past. A list is a range, or a
text cut at `,` and `;`. An omitted argument, a blank cell and #N/A take the default. A blank cell within a list of
numbers, dates or quotes is refused, by its row and column; within a list of objects it is passed over. Identifiers, and
the texts of calendars, day counters, conventions and the like, match in any case. Beside each argument stands what it
takes: a value, a list (a row, a column or a range) or an object, and of which class, and whether a relinkable handle
linked to such an object will do in its place; an argument that takes one value and also a list of them gives a result for
each, in the list's shape. Beside each argument that takes a registered text stand the texts that it accepts, and [texts.md](texts.md) has the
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
  `ztBucketAnalysis` gives each derivative times its quantity: a quantity of 0.0001 for a rate quote gives the change for a
  basis point, and times the nominal for a builder's trade (of nominal 1) the change of a trade of that nominal; for a
  futures price, whose tick is 0.01, a quantity of 0.01.
- **A forward-starting swap**: `ztMakeVanillaSwap` or `ztMakeOIS` with a `ForwardStart` such as `1Y`, counted from the
  spot date; or `ztVanillaSwap` on schedules that start later. Its forward rate alone, as a quote that follows the
  curves, is `ztForwardSwapQuote` on a swap index such as `ztEuriborSwapIsdaFixA`.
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
  `ztInstrumentNPV`, `ztDelta`, `ztGamma` and `ztVega`.
- **A market model** ([marketmodel.sheet](../../examples/marketmodel.sheet)): `ztEvolutionDescription` of the rate times;
  `ztLMMCurveState` and `ztLMMCurveStateSetOnForwardRates`; `ztExponentialForwardCorrelation` and
  `ztCotSwapFromFwdCorrelation`; `ztPiecewiseConstantAbcdVariance` for each swap rate;
  `ztCTSMMCapletMaxHomogeneityCalibration` and `ztCTSMMCapletCalibrationCalibrate`; `ztPseudoRootFacade` and
  `ztCotSwapToFwdAdapter`; a product such as `ztMarketModelMultiStepRatchet`; `ztForwardRatePc` with
  `ztMTBrownianGeneratorFactory` and `ztMoneyMarketMeasure`; `ztAccountingEngine` and
  `ztAccountingEngineMultiplePathValues`.

What the functions do not do, and the way round it, is in the [README](../../README.md#what-it-does-not-do), and
[workarounds.sheet](../../examples/workarounds.sheet) does each way round.

## Messages

The commonest messages that `rvRangeRetrieveError` gives, what they mean and what to do:

- "Unknown id for Type: X": X is no calendar, day counter, frequency, convention or other text that the argument accepts;
  the texts stand beside each argument and in [texts.md](texts.md). With nothing after the colon a required text was left
  out, as the day counter of `ztYieldTSZeroRate`.
- "period string length must be at least 2": a period was left out; give `0D` for none.
- "error converting parameter 'X' to type 'class Zantor::Date'", as in "unknown '2014-03-13' unit": the text given as a
  date is no period such as `6M` and no IMM code; give other dates as serial numbers (41711 is 13 March 2014).
- "attempt to retrieve object with unknown ID 'X'": no object has that identifier; it is misspelt, or was deleted, or
  its cell failed. With nothing between the quotes an object that has no default was left out, as the engine of
  `ztMakeVanillaSwap`.
- "empty\_property\_tag", as in "unable to convert type 'struct Ravlin::empty\_property\_tag' to type 'Zantor::Quote'": a
  quote was left out; give 0.
- "argument 'X': 'id' is an object of class A; it must be …": the object named is of another class than the argument
  takes, or it is a relinkable handle where the argument takes only the object itself; the message says what the
  argument takes, as its table does.
- "unable to retrieve reference contained in handle": the relinkable handle is linked to nothing yet;
  `ztRelinkableHandleLinkTo` links it.
- "wrong engine type": the instrument's engine is not one for instruments of its kind.
- "X not provided", as in "vega not provided": the instrument's engine does not compute that result.
- "result not available": the instrument has expired, and a figure such as a fair rate has nothing to be measured on;
  `ztInstrumentIsExpired` tells.
- "Ravlin error: ": the text after it is the message.

## Categories

| category | for | functions | in Excel's function wizard under |
|---|---|---|---|
)";

const std::map<std::string, std::string> purposes = {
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
};

const std::map<std::string, std::string> categoryNotes = {
    {"calendar",
     "A calendar knows the holidays of its rules and lists, and lacks those created after them: 19 June 2024, "
     "Juneteenth, is a business day in the US calendars. `ztCalendarAddHoliday` adds such a day to one calendar (each "
     "US calendar is one of its own), for every cell that uses it, until the add-in closes; a sheet that relies on the "
     "day adds it at its start."},
    {"instruments",
     "An instrument whose last payment has passed is expired: it is worth 0, and figures measured on its remaining "
     "flows, such as a fair rate, fail with \"result not available\". `ztInstrumentIsExpired` tells."},
};

const std::map<std::string, std::string> functionNotes = {
    {"ztMakeVanillaSwap",
     "It builds a payer swap on a nominal of 1, starting `ForwardStart` after the index's spot date. The floating leg "
     "follows the index's tenor, calendar, convention and day count; the fixed leg pays on the index's calendar, once "
     "a "
     "year on 30/360 (Bond Basis), or twice a year on Actual/365 (Fixed) for a sterling index, unless `FixDayCounter` "
     "names its day count. An omitted `FixedRate` is at the money: the rate at which the swap is worth 0 on the "
     "index's "
     "own curves. Other terms are built with `ztVanillaSwap` on a `ztSchedule` for each leg."},
    {"ztMakeOIS",
     "It builds a payer swap on a nominal of 1, starting two business days after the evaluation date and then "
     "`ForwardStart` on. The fixed leg pays once a year, any stub last, on `FixDayCounter`, and on the end date of "
     "each "
     "period without delay. An omitted `FixedRate` is at the money: the rate at which the swap is worth 0 on the "
     "index's "
     "own curve. It takes no engine: before it has a value, give it one, such as a `ztDiscountingSwapEngine`, with "
     "`ztInstrumentSetPricingEngine`. Other terms are built with `ztOvernightIndexedSwap` on a `ztSchedule`."},
    {"ztMakeSwaption",
     "It builds a physically settled European payer swaption, on a nominal of 1, into the swap of the index, which "
     "fixes, and the option expires, `OptionTenor` after the evaluation date. An omitted `Strike` is at the money: the "
     "index's own fixing for the exercise date, which is the forward swap rate on the index's own discounting. Other "
     "terms are built with `ztSwaption` on a `ztVanillaSwap` and a `ztEuropeanExercise`."},
    {"ztMakeCapFloor",
     "It builds a cap or floor, on a nominal of 1, on the floating leg of the swap that `ztMakeVanillaSwap` would "
     "build; without a `ForwardStart` the first caplet, which fixes today, is left out. An omitted `Strike` is at the "
     "money: the rate that the cap's leg pays at the index's own forward rates, as `ztCapFloorAtmRate` gives it. Other "
     "terms are built "
     "with `ztCapFloor` on a leg."},
    {"ztOISRateHelper",
     "Its swap is the one that `ztMakeOIS` builds, starting `SettlDays` business days after the evaluation date: the "
     "fixed leg pays once a year, any stub last, on the index's day count, on the end date of each period without "
     "delay. So the 1Y helper pays once: on 13 March 2014, with two settlement days, on 17 March 2015, 369 days on."},
    {"ztOvernightIndexedSwapType",
     "It answers \"1\" for a payer and \"-1\" for a receiver, as a factor, where `ztVanillaSwapType` answers "
     "\"Payer\" or \"Receiver\"."},
    {"ztBucketAnalysis",
     "Each result is the derivative of the instruments' value to the quote, times its quantity. For the change when a "
     "rate quote rises by a basis point the quantity is 0.0001, and 0.0001 times the nominal for a trade that a "
     "builder made on a nominal of 1; for a futures price, whose tick is 0.01, it is 0.01."},
    {"ztBondBpsFromYield",
     "It is the value of a basis point of coupon per 100 of face amount: the bond's annuity at the yield, times "
     "0.0001, and not the change of its price when the yield moves. The DV01, what the dirty price per 100 gains when "
     "the yield falls by a basis point, is the dirty price (the clean price plus `ztBondAccruedAmount`) times "
     "`ztBondDurationFromYield` of the `Modified` type, times 0.0001."},
    {"ztInstrumentNPV", "An expired instrument is worth 0: `ztInstrumentIsExpired` tells."},
};

const std::map<std::string, std::string> textNotes = {
    {"class Zantor::DayCounter",
     "`Act/365`, `Actual/365` and `A/365` are Actual/Actual (ISDA), as in the older ISDA definitions, and so are "
     "`Act/Act` and `Actual/Actual`: a year of 366 days counts as one. The fixed count of 365 days is "
     "`Actual/365 (Fixed)`, `Act/365 (Fixed)` or `A/365F`."},
    {"class Zantor::Calendar", "Two to four of them also join, as in `JoinHolidays(TARGET, UK settlement)`, whose "
                               "holidays are those of any member, or `JoinBusinessDays(TARGET, UK settlement)`, whose "
                               "holidays are those of all."},
};

} // namespace Guide
