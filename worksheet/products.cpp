/*
 * Registers constructors for market-model products, a composite that gathers several of them, and
 * queries on the finished products. Lists are checked against each other before a product is made:
 * the one-step products take their number of coupons from the strikes or payoffs, the ratchet from
 * the rate times, and in both cases n coupons need n + 1 rate times. A composite starts empty, is
 * filled by one call for each product and is then closed by the finalising call.
 */
#include "worksheet/checks.hpp"
#include "worksheet/declaration.hpp"
#include "zt/instruments/payoffs.hpp"
#include "zt/models/marketmodels/products/compositeproduct.hpp"
#include "zt/models/marketmodels/products/multistepratchet.hpp"
#include "zt/models/marketmodels/products/onestepproducts.hpp"
#include "zto/marketmodelparts.hpp"
#include "zto/optionparts.hpp"

namespace ZantorAddin {

ZT_CATEGORY(products, financial);

ZT_OBJECT(MultiStepRatchet, MarketModelMultiProduct);
ZT_OBJECT(OneStepForwards, MarketModelMultiProduct);
ZT_OBJECT(OneStepOptionlets, MarketModelMultiProduct);

// The products added and the finalisation are recorded, and made again after a load and a rebuild.
ZT_OBJECT(MarketModelComposite, MarketModelMultiProduct);
// Through its parents a composite is itself a MarketModelMultiProduct, which is why the four
// queries at the end of the category apply to it as well.
ZT_OBJECT(MultiProductComposite, MarketModelComposite);

namespace {

// Two times are the least that enclose a rate; the times 0.5, 1.0 and 1.5 hold two rates.
constexpr auto rateTimes =
    arg<vector<Time>>("RateTimes", "rate fixing times.").checkedBy(&Checks::twoOrMoreIncreasingTimes);
// The length depends on other arguments, so it cannot be checked here and is left to
// requireOnePerCoupon.
constexpr auto accrualFactors = arg<vector<Real>>("Accruals", "accrual factors.");
constexpr auto paymentTimes = arg<vector<Time>>("PaymentTimes", "payment times of the product.")
    .checkedBy(&Checks::increasingTimes);

/// A product of one coupon for each of the `coupons` of the argument `couponsArgument` has a rate for each, one between
/// each two rate times, and an accrual factor and a payment time for each.
void requireOnePerCoupon(const vector<Time>& rateTimes, const vector<Real>& accruals, const vector<Time>& paymentTimes,
                         const char* couponsArgument, std::size_t coupons) {
    // The last two numbers of each call are the coupon count and the least length accepted. Three
    // strikes need 4 rate times, 3 accruals and 3 payment times; longer lists pass, since these
    // are lower bounds.
    Ravlin::requireLengthAtLeast("RateTimes", rateTimes.size(), couponsArgument, coupons, coupons + 1);
    Ravlin::requireLengthAtLeast("Accruals", accruals.size(), couponsArgument, coupons, coupons);
    Ravlin::requireLengthAtLeast("PaymentTimes", paymentTimes.size(), couponsArgument, coupons, coupons);
}

} // namespace

// Strikes must not be empty because they set the coupon count: with none, requireOnePerCoupon
// would ask for one rate time and nothing else, and a product without coupons would get through.
ZT_FUNCTION(ztMarketModelOneStepForwards) = constructor<OneStepForwards>(
    rateTimes,
    accrualFactors,
    paymentTimes,
    arg<vector<Rate>>("Strikes", "forward strikes.").checkedBy(&Checks::nonEmpty<vector<Rate>>),
    [](const auto& times, const auto& accruals, const auto& payments, const auto& strikes) {
        // Runs before the product is made, so that a list that is too short is reported under its
        // worksheet name.
        requireOnePerCoupon(times, accruals, payments, "Strikes", strikes.size());
        return boost::make_shared<Zantor::OneStepForwards>(times, accruals, payments, strikes);
    });

// Here the payoffs set the coupon count, as the strikes do for ztMarketModelOneStepForwards, and
// must not be empty for the same reason.
ZT_FUNCTION(ztMarketModelOneStepOptionlets) = constructor<OneStepOptionlets>(
    rateTimes,
    accrualFactors,
    paymentTimes,
    arg<vector<shared_ptr<Zantor::Payoff>>>("Payoffs", "striked type payoff object IDs.")
        .checkedBy(&Checks::nonEmpty<vector<shared_ptr<Zantor::Payoff>>>),
    [](const auto& times, const auto& accruals, const auto& payments, const auto& payoffs) {
        requireOnePerCoupon(times, accruals, payments, "Payoffs", payoffs.size());
        return boost::make_shared<Zantor::OneStepOptionlets>(times, accruals, payments, payoffs);
    });

ZT_FUNCTION(ztMarketModelMultiStepRatchet) = constructor<MultiStepRatchet>(
    rateTimes,
    arg<vector<Real>>("Accruals", "accrual factors between rate fixing times."),
    paymentTimes,
    arg<Real>("GearingOfFloor", "gearing of floor."),
    arg<Real>("GearingOfFixing", "gearing of fixing."),
    arg<Spread>("SpreadOfFloor", "spread of floor.").byDefault(0),
    arg<Spread>("SpreadOfFixing", "spread of fixing.").byDefault(0),
    arg<Rate>("InitialFloor", "initial floor."),
    arg<bool>("Payer", "payer if true."),
    [](const auto& times, const auto& accruals, const auto& payments, auto... terms) {
        // A coupon for each rate: one between each two rate times.
        Ravlin::requireLengthAtLeast("Accruals", accruals.size(), "RateTimes", times.size(), times.size() - 1);
        // The subtraction is unsigned and would wrap round for an empty list; the check on
        // RateTimes for two or more times rules that out. With 5 rate times, at least 4 accruals
        // and 4 payment times are needed.
        Ravlin::requireLengthAtLeast("PaymentTimes", payments.size(), "RateTimes", times.size(), times.size() - 1);
        // The six values from GearingOfFloor to Payer fill Terms in the order of the arguments.
        // Several are plain numbers, so moving one argument without its field would compile and
        // give a different ratchet.
        return boost::make_shared<Zantor::MultiStepRatchet>(times, accruals, payments,
                                                            Zantor::MultiStepRatchet::Terms{terms...});
    });

ZT_FUNCTION(ztMarketModelMultiProductComposite) = constructor<MultiProductComposite>();

// Adding the same product twice asks for two additions, so a repeated call is not redundant; hence
// recordedEachTime here, where the finalising call has recorded.
ZT_FUNCTION(ztMarketModelMultiProductCompositeAdd) = member<Zantor::MultiProductComposite>(
    "Add new product to MarketModelComposite object.",
    arg<shared_ptr<Zantor::MarketModelMultiProduct>>("Product", "ID of product object."),
    [](Zantor::MultiProductComposite& composite, const auto& product) { composite.add(*product); })
    .recordedEachTime();

ZT_FUNCTION(ztMarketModelMultiProductCompositeFinalize) = member<Zantor::MultiProductComposite>(
    "finalize the MarketModelComposite object.",
    &Zantor::MultiProductComposite::finalize).recorded();

// This query and the three after it name the base class, so they serve the ratchet, the one-step
// products and the composite alike.
ZT_FUNCTION(ztMarketModelMultiProductNumberOfProducts) = member<Zantor::MarketModelMultiProduct>(
    "number of products in the MarketModelMultiProduct object.",
    &Zantor::MarketModelMultiProduct::numberOfProducts);

ZT_FUNCTION(ztMarketModelMultiProductMaxNumberOfCashFlowsPerProductPerStep) = member<Zantor::MarketModelMultiProduct>(
    "Max number of cashflows per product per step for the MarketModelMultiProduct object.",
    &Zantor::MarketModelMultiProduct::maxNumberOfCashFlowsPerProductPerStep);

ZT_FUNCTION(ztMarketModelMultiProductPossibleCashFlowTimes) = member<Zantor::MarketModelMultiProduct>(
    "possible cash flow times for the MarketModelMultiProduct object.",
    &Zantor::MarketModelMultiProduct::possibleCashFlowTimes);

ZT_FUNCTION(ztMarketModelMultiProductSuggestedNumeraires) = member<Zantor::MarketModelMultiProduct>(
    "suggested Numeraires for the MarketModelMultiProduct object.",
    &Zantor::MarketModelMultiProduct::suggestedNumeraires);

} // namespace ZantorAddin
