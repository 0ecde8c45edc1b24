/*
 * Gives each class name a fixed number, which is its index in one constant array.
 * `classNamesByNumber` hands out a view of that array, so a number leads to a name by plain
 * indexing, and a name to its number by a search for its position. The numbers run from 0 to 241,
 * and the `static_assert` holds the count at 242. The table carries names alone: it creates no
 * objects and knows nothing of how a class is stored.
 */
#include "zto/classnumbers.hpp"

namespace ZantorAddin {

namespace {

// The order of the lines is the numbering, and the "from" remarks are there to count from: bonds
// start at 11, so `ztBond` is 11, `ztCmsRateBond` 12 and `ztZeroCouponBond` 16, which leaves 17
// for the next group. A new name can go only after the last line, even when its group stands
// higher up. One put in after `ztFRA`, number 80, would turn `ztBMAIndex` from 81 into 82 and
// shift everything below it, so files already written would be read as other classes. The two
// empty texts hold places 0 and 1 and must stay.
constexpr std::string_view names[] = {
    // the shared pointer and the list of them
    "",
    "",
    // framework, from 2
    "rvGroup",
    "rvRange",
    // abcd, from 4
    "ztAbcdCalibration",
    "ztAbcdFunction",
    // accountingengines, from 6
    "ztAccountingEngine",
    // alphaform, from 7
    "ztAlphaFormInverseLinear",
    "ztAlphaFormLinearHyperbolic",
    // assetswap, from 9
    "ztAssetSwap",
    "ztAssetSwap2",
    // bonds, from 11
    "ztBond",
    "ztCmsRateBond",
    "ztFixedRateBond",
    "ztFixedRateBond2",
    "ztFloatingRateBond",
    "ztZeroCouponBond",
    // browniangenerators, from 17
    "ztMTBrownianGeneratorFactory",
    // btp, from 18
    "ztBTP",
    "ztBTP2",
    "ztCCTEU",
    "ztRendistatoBasket",
    "ztRendistatoCalculator",
    "ztRendistatoEquivalentSwapLengthQuote",
    "ztRendistatoEquivalentSwapSpreadQuote",
    // capfloor, from 25
    "ztCapFloor",
    "ztMakeCapFloor",
    // capletvolstructure, from 27
    "ztCapFloorTermVolCurve",
    "ztCapFloorTermVolSurface",
    "ztConstantOptionletVolatility",
    "ztOptionletStripper1",
    "ztOptionletStripper2",
    "ztRelinkableHandleOptionletVolatilityStructure",
    "ztSpreadedOptionletVolatility",
    "ztStrippedOptionlet",
    "ztStrippedOptionletAdapter",
    // cmsmarket, from 36
    "ztCmsMarket",
    // cmsmarketcalibration, from 37
    "ztCmsMarketCalibration",
    // correlation, from 38
    "ztCotSwapFromFwdCorrelation",
    "ztExponentialForwardCorrelation",
    "ztHistoricalForwardRatesAnalysis",
    "ztHistoricalRatesAnalysis",
    "ztMarketModelLmLinearExponentialCorrelationModel",
    "ztTimeHomogeneousForwardCorrelation",
    // couponvectors, from 44
    "ztCmsCouponPricer",
    "ztCmsLeg",
    "ztCmsZeroLeg",
    "ztConundrumPricerByNumericalIntegration",
    "ztDigitalCmsLeg",
    "ztDigitalIborLeg",
    "ztDigitalReplication",
    "ztFixedRateLeg",
    "ztFixedRateLeg2",
    "ztIborCouponPricer",
    "ztIborLeg",
    "ztRangeAccrualLeg",
    // credit, from 56
    "ztCreditDefaultSwap",
    "ztHazardRateCurve",
    "ztMidPointCdsEngine",
    "ztPiecewiseFlatForwardCurve",
    "ztPiecewiseFlatHazardRateCurve",
    "ztSpreadCdsHelper",
    "ztUpfrontCdsHelper",
    // ctsmmcapletcalibration, from 63
    "ztCTSMMCapletAlphaFormCalibration",
    "ztCTSMMCapletMaxHomogeneityCalibration",
    "ztCTSMMCapletOriginalCalibration",
    // curvestate, from 66
    "ztCMSwapCurveState",
    "ztCoterminalSwapCurveState",
    "ztLMMCurveState",
    // defaulttermstructures, from 69
    "ztFlatHazardRate",
    "ztRelinkableHandleDefaultProbabilityTermStructure",
    // driftcalculators, from 71
    "ztCMSMMDriftCalculator",
    "ztLMMDriftCalculator",
    "ztLMMNormalDriftCalculator",
    "ztSMMDriftCalculator",
    // evolutiondescription, from 75
    "ztEvolutionDescription",
    "ztEvolutionDescriptionFromProduct",
    // exercise, from 77
    "ztAmericanExercise",
    "ztBermudanExercise",
    "ztEuropeanExercise",
    // fra, from 80
    "ztFRA",
    // index, from 81
    "ztBMAIndex",
    "ztEonia",
    "ztEuribor",
    "ztEuribor365",
    "ztEuriborSwap",
    "ztEuriborSwapIsdaFixA",
    "ztIborIndex",
    "ztLibor",
    "ztLiborSwap",
    "ztOvernightIndex",
    "ztProxyIbor",
    "ztSonia",
    "ztSwapIndex",
    // interpolation, from 94
    "ztAbcdInterpolation",
    "ztCubicInterpolation",
    "ztInterpolation",
    "ztInterpolation2D",
    "ztMixedLinearCubicInterpolation",
    "ztSABRInterpolation",
    // leg, from 100
    "ztInterestRate",
    "ztLeg",
    "ztLegFromCapFloor",
    "ztLegFromSwap",
    "ztMultiPhaseLeg",
    // marketmodelevolvers, from 105
    "ztForwardRateIpc",
    "ztForwardRateNormalPc",
    "ztForwardRatePc",
    // marketmodels, from 108
    "ztAbcdVol",
    "ztCotSwapToFwdAdapter",
    "ztFlatVol",
    "ztFlatVolFactory",
    "ztFwdPeriodAdapter",
    "ztFwdToCotSwapAdapter",
    "ztPseudoRootFacade",
    // matrix, from 115
    "ztCovarianceDecomposition",
    "ztSymmetricSchurDecomposition",
    // optimization, from 117
    "ztArmijoLineSearch",
    "ztConjugateGradient",
    "ztEndCriteria",
    "ztLevenbergMarquardt",
    "ztSimplex",
    "ztSteepestDescent",
    // options, from 123
    "ztBarrierOption",
    "ztCaAsianOption",
    "ztDaAsianOption",
    "ztDividendVanillaOption",
    "ztEuropeanOption",
    "ztForwardVanillaOption",
    "ztQuantoForwardVanillaOption",
    "ztQuantoVanillaOption",
    "ztVanillaOption",
    // overnightindexedswap, from 132
    "ztMakeDatedOIS",
    "ztMakeOIS",
    "ztOvernightIndexedSwap",
    "ztOvernightIndexedSwapFromOISRateHelper",
    // payoffs, from 136
    "ztDoubleStickyRatchetPayoff",
    "ztRatchetMaxPayoff",
    "ztRatchetMinPayoff",
    "ztRatchetPayoff",
    "ztStickyMaxPayoff",
    "ztStickyMinPayoff",
    "ztStickyPayoff",
    "ztStrikedTypePayoff",
    // piecewiseyieldcurve, from 144
    "ztPiecewiseYieldCurve",
    // pricingengines, from 145
    "ztAnalyticCapFloorEngine",
    "ztBinomialPricingEngine",
    "ztBlackCalculator",
    "ztBlackCalculator2",
    "ztBlackCapFloorEngine",
    "ztBlackCapFloorEngine2",
    "ztBlackScholesCalculator",
    "ztBlackScholesCalculator2",
    "ztBlackSwaptionEngine",
    "ztBlackSwaptionEngine2",
    "ztBondEngine",
    "ztDiscountingSwapEngine",
    "ztPricingEngine",
    // processes, from 158
    "ztGeneralizedBlackScholesProcess",
    // products, from 159
    "ztMarketModelMultiProductComposite",
    "ztMarketModelMultiStepRatchet",
    "ztMarketModelOneStepForwards",
    "ztMarketModelOneStepOptionlets",
    // quotes, from 163
    "ztCompositeQuote",
    "ztEurodollarFuturesImpliedStdDevQuote",
    "ztForwardSwapQuote",
    "ztForwardValueQuote",
    "ztFuturesConvAdjustmentQuote",
    "ztImpliedStdDevQuote",
    "ztLastFixingQuote",
    "ztRelinkableHandleQuote",
    "ztSimpleQuote",
    // randomsequencegenerator, from 172
    "ztFaureRsg",
    "ztHaltonRsg",
    "ztMersenneTwisterRsg",
    "ztSobolRsg",
    // rangeaccrual, from 176
    "ztRangeAccrualFloatersCoupon",
    "ztRangeAccrualFloatersCouponFromLeg",
    "ztRangeAccrualPricerByBgm",
    // ratehelpers, from 179
    "ztBondHelper",
    "ztDatedOISRateHelper",
    "ztDepositRateHelper",
    "ztDepositRateHelper2",
    "ztFixedRateBondHelper",
    "ztFraRateHelper",
    "ztFraRateHelper2",
    "ztFuturesRateHelper",
    "ztFuturesRateHelper2",
    "ztFuturesRateHelper3",
    "ztOISRateHelper",
    "ztSwapRateHelper",
    "ztSwapRateHelper2",
    // schedule, from 192
    "ztSchedule",
    "ztScheduleFromDateVector",
    "ztScheduleTruncated",
    // sequencestatistics, from 195
    "ztSequenceStatistics",
    "ztSequenceStatistics2",
    "ztSequenceStatisticsInc",
    "ztSequenceStatisticsInc2",
    // shortratemodels, from 199
    "ztHullWhite",
    "ztVasicek",
    // smilesection, from 201
    "ztFlatSmileSection",
    "ztInterpolatedSmileSection",
    "ztSabrInterpolatedSmileSection",
    "ztSabrInterpolatedSmileSection1",
    "ztSabrSmileSection",
    "ztSmileSectionFromSabrVolSurface",
    // statistics, from 207
    "ztIncrementalStatistics",
    "ztStatistics",
    // swap, from 209
    "ztMakeCms",
    "ztSwap",
    // swaption, from 211
    "ztMakeSwaption",
    "ztSwaption",
    // swaptionvolstructure, from 213
    "ztConstantSwaptionVolatility",
    "ztRelinkableHandleSwaptionVolatilityStructure",
    "ztSmileSectionByCube",
    "ztSmileSectionByCube2",
    "ztSpreadedSwaptionVolatility",
    "ztSwaptionVTSMatrix",
    "ztSwaptionVolCube1",
    "ztSwaptionVolCube2",
    // termstructures, from 221
    "ztDiscountCurve",
    "ztFlatForward",
    "ztForwardCurve",
    "ztForwardSpreadedTermStructure",
    "ztImpliedTermStructure",
    "ztInterpolatedYieldCurve",
    "ztRelinkableHandleYieldTermStructure",
    "ztZeroCurve",
    // timeseries, from 229
    "ztTimeSeries",
    "ztTimeSeriesFromIndex",
    // vanillaswap, from 231
    "ztMakeIMMSwap",
    "ztMakeVanillaSwap",
    "ztVanillaSwap",
    "ztVanillaSwapFromSwapIndex",
    "ztVanillaSwapFromSwapRateHelper",
    // volatilities, from 236
    "ztAbcdAtmVolCurve",
    "ztBlackConstantVol",
    "ztBlackVarianceSurface",
    "ztSabrVolSurface",
    // volatilitymodels, from 240
    "ztMarketModelLmExtLinearExponentialVolModel",
    "ztPiecewiseConstantAbcdVariance",
};
// The array takes its length from its initializer, so without this check a dropped or added line
// would compile unnoticed. So would a missing comma: two neighbouring literals then join into a
// single name, and the count falls to 241. Only the count is tested. Two names that change places,
// or one removed while another is added elsewhere, still make 242, and the "from" remarks are not
// tested either. Appending a class means raising this figure by one: with 243 entries the new
// class has number 242, since numbering starts at 0.
static_assert(std::size(names) == 242);

} // namespace

// The span refers to the array itself, and both the array and its literals last as long as the
// program, so callers may keep the views. The array is a compile-time constant, so static
// constructors in other files can already use it. Indexing a span is not required to check the
// range: a number read from outside has to be compared with `size()` first, as 242 is already past
// the end. The names are grouped, not sorted (`ztMTBrownianGeneratorFactory`, 17, comes before
// `ztBTP`, 18), so a binary search would miss entries, and searching for an empty text finds 0.
std::span<const std::string_view> classNamesByNumber() {
    return names;
}

} // namespace ZantorAddin
