/*
 * Registers worksheet constructors of pricing engines: two that pick an engine by its code for a
 * Black-Scholes process, and others for bonds, swaps, swaptions and caps. Arguments that several
 * functions need are declared once at the top and refined where they are used. The swaption and
 * cap engines come in pairs, one on a volatility structure and one on a single flat volatility;
 * the flat ones share a template that puts the arguments in the engine's order.
 */
#include "worksheet/checks.hpp"
#include "worksheet/curvearguments.hpp"
#include "worksheet/legarguments.hpp"
#include "zt/models/shortrate/affinemodel.hpp"
#include "zt/models/shortrate/termstructureconsistentmodel.hpp"
#include "zt/pricingengines/bond/discountingbondengine.hpp"
#include "zt/pricingengines/capfloor/analyticcapfloorengine.hpp"
#include "zt/pricingengines/capfloor/blackcapfloorengine.hpp"
#include "zt/pricingengines/swap/discountingswapengine.hpp"
#include "zt/pricingengines/swaption/blackswaptionengine.hpp"
#include "zt/processes/blackscholesprocess.hpp"
#include "zt/termstructures/volatility/optionlet/optionletvolatilitystructure.hpp"
#include "zt/termstructures/volatility/swaption/swaptionvolstructure.hpp"
#include "zto/enumerations/options.hpp"
#include "zto/instruments.hpp"
#include "zto/optionparts.hpp"
#include "zto/termstructures.hpp"

// The engines of the category; its formulas and calculators are in blackformulas.cpp.

namespace ZantorAddin {

ZT_CATEGORY(pricingengines, financial);

namespace {

// Holds no list of codes itself: each function adds its own through choosingFrom, which leaves
// this constant as it is.
constexpr auto engineId = arg<string>("EngineID", "engine type.");

constexpr auto process = arg<shared_ptr<Zantor::GeneralizedBlackScholesProcess>>("ProcessID",
    "GeneralizedBlackScholesProcess object ID.");

constexpr auto discountCurve = arg<Handle<Zantor::YieldTermStructure>>("YieldCurve",
    "discounting yield term structure object ID.");

// Differs from discountCurve in the help text alone; the argument name is the same.
constexpr auto capDiscountCurve = arg<Handle<Zantor::YieldTermStructure>>("YieldCurve",
    "discounting YieldTermStructure object ID.");

constexpr auto displacement = arg<Real>("Displacement",
    "displacement in a displaced diffusion model. Default value = 0.0.").byDefault(0.0);

// Worksheet order is curve, volatility, displacement, day counter, but the engines take the day
// counter before the displacement. This function makes the swap, so both flat-volatility functions
// must declare their arguments in the order of its parameters.
template <class Engine>
shared_ptr<Engine> onFlatVolatility(const Handle<Zantor::YieldTermStructure>& curve,
                                    const Handle<Zantor::Quote>& volatility, Real shift, const DayCounter& dayCounter) {
    return boost::make_shared<Engine>(curve, volatility, dayCounter, shift);
}

} // namespace

// A code added to processEngineCodes passes the argument check at once, so makeProcessEngine has
// to know it too.
ZT_FUNCTION(ztPricingEngine) = constructor<PricingEngine>(
    engineId.choosingFrom(processEngineCodes),
    process,
    &makeProcessEngine);

// The codes come from a separate list, for engines that also need a number of steps;
// makeSteppingEngine has to know each of them.
ZT_FUNCTION(ztBinomialPricingEngine) = constructor<PricingEngine>(
    engineId.choosingFrom(steppingEngineCodes),
    process,
    arg<Integer>("TimeSteps", "#/time steps.").checkedBy(&Checks::timeSteps),
    &makeSteppingEngine);

// The worksheet class and the library class have different names here, so the pairing is written
// out instead of using ZT_OBJECT, which takes a single name.
class BondEngine : public Holding<Zantor::DiscountingBondEngine, PricingEngine> {};

ZT_FUNCTION(ztBondEngine) = constructor<BondEngine>(
    arg<Handle<Zantor::YieldTermStructure>>("YieldCurve", "discounting yield term structure object ID."));

ZT_OBJECT(DiscountingSwapEngine, PricingEngine);

// The lambda forwards the values to make in the order declared here. The two dates have the same
// type, so exchanging them would still compile and would silently swap settlement and NPV date.
ZT_FUNCTION(ztDiscountingSwapEngine) = constructor<DiscountingSwapEngine>(
    discountCurve,
    includeSettlementDateArgument,
    arg<Date>("SettlementDate", "cashflows before this date are not taken into account. If missing it is assumed equal "
        "to the discounting yield term structure's reference date. Default value = Zantor::Date().")
        .optional()
        .omittedMeaning("the curve's reference date"),
    arg<Date>("NpvDate", "all cashflows are discounted to this date. If missing it is assumed equal to the discounting "
        "yield term structure's reference date. Default value = Zantor::Date().")
        .optional()
        .omittedMeaning("the curve's reference date"),
    [](const auto&... values) { return Zantor::DiscountingSwapEngine::make(values...); });

ZT_OBJECT(BlackSwaptionEngine, PricingEngine);

ZT_FUNCTION(ztBlackSwaptionEngine) = constructor<BlackSwaptionEngine>(
    discountCurve,
    arg<Handle<Zantor::SwaptionVolatilityStructure>>("VolTS", "SwaptionVolatilityStructure object ID."),
    displacement);

// One quote stands in for a whole volatility structure, so a day counter is needed to turn dates
// into the times over which the volatility accrues.
ZT_FUNCTION(ztBlackSwaptionEngine2) = constructor<BlackSwaptionEngine>(
    discountCurve,
    arg<Handle<Zantor::Quote>>("Vol", "cap/floor term volatility.").checkedBy(&Checks::notNegative),
    displacement,
    CurveArguments::dayCounter,
    &onFlatVolatility<Zantor::BlackSwaptionEngine>);

ZT_OBJECT(BlackCapFloorEngine, PricingEngine);

ZT_FUNCTION(ztBlackCapFloorEngine) = constructor<BlackCapFloorEngine>(
    capDiscountCurve,
    arg<Handle<Zantor::OptionletVolatilityStructure>>("VolTS", "OptionletVolatilityStructure object ID."),
    displacement);

// Takes the same flat route as ztBlackSwaptionEngine2, with the cap engine as the template's
// argument.
ZT_FUNCTION(ztBlackCapFloorEngine2) = constructor<BlackCapFloorEngine>(
    capDiscountCurve,
    arg<Handle<Zantor::Quote>>("Vol", "Term (i.e. flat) volatility.").checkedBy(&Checks::notNegative),
    displacement,
    CurveArguments::dayCounter,
    &onFlatVolatility<Zantor::BlackCapFloorEngine>);

ZT_OBJECT(AnalyticCapFloorEngine, PricingEngine);

// The engine takes its dates from the curve to which the model is fitted, and a Vasicek model is fitted to none.
ZT_FUNCTION(ztAnalyticCapFloorEngine) = constructor<AnalyticCapFloorEngine>(
    arg<shared_ptr<Zantor::AffineModel>>("HandleModel",
        "affine model (providing a discount bond option pricing formula) object ID."),
    [](const shared_ptr<Zantor::AffineModel>& model) {
        // An affine model need not be a TermStructureConsistentModel, so the question can only be
        // settled at run time. The cast gives null for a model of another kind and for a null
        // pointer alike, so both are refused when the engine is made and not later at pricing.
        ZT_REQUIRE(dynamic_cast<const Zantor::TermStructureConsistentModel*>(model.get()),
                   "HandleModel is fitted to no yield curve, from which the engine would take the times of the "
                   "caplets: give a model fitted to one, such as ztHullWhite");
        return boost::make_shared<Zantor::AnalyticCapFloorEngine>(model);
    });

} // namespace ZantorAddin
