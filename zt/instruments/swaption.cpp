/*
 * Hands an engine the terms of an option on a swap, and finds the volatility that matches a given
 * price. Both paths fill their record through `setupArguments`, where the swap writes its own
 * terms before the option adds the rest. The volatility search prices from a local record, with a
 * root finder driving the Black value to the target.
 */
#include "zt/instruments/swaption.hpp"

#include "zt/cashflows/legoperations.hpp"
#include "zt/math/solvers1d/newton.hpp"
#include "zt/pricingengines/swaption/blackswaptionengine.hpp"
#include "zt/quotes/simplequote.hpp"
#include "zt/time/daycounters/actualfixed.hpp"

namespace Zantor {

namespace {

/// The Black value less the target, as a function of the volatility.
struct ImpliedVolHelper {
    Real operator()(Volatility sigma) const { return swaption.value(sigma * rootOfTime) - targetValue; }
    // By the chain rule: the value depends on the volatility through `sigma * rootOfTime`, so the
    // slope in that product is multiplied by the root of time.
    Real derivative(Volatility sigma) const { return rootOfTime * swaption.stdDevDerivative(sigma * rootOfTime); }

    const BlackSwaption& swaption;
    Real rootOfTime;
    Real targetValue;
};

} // namespace

std::ostream& operator<<(std::ostream& out, Settlement::Type type) {
    switch (type) {
    case Settlement::Physical: return out << "Delivery";
    case Settlement::Cash: return out << "Cash";
    }
    ZT_FAIL("unknown Settlement::Type(" << static_cast<Integer>(type) << ")");
}

void Swaption::arguments::validate() const {
    VanillaSwap::arguments::validate();
    ZT_REQUIRE(swap, "vanilla swap not set");
    ZT_REQUIRE(exercise, "exercise not set");
}

Swaption::Swaption(boost::shared_ptr<VanillaSwap> swap, boost::shared_ptr<Exercise> exercise, Settlement::Type delivery)
    : Option(nullptr, std::move(exercise)), swap_(std::move(swap)), settlementType_(delivery) {
    // Reads the member, since the move above has left the parameter `swap` null.
    registerWith(swap_);
    // Pricing never calculates the swap itself, which as a stale lazy object would pass no change on.
    observeFlows(*this, swap_->floatingLeg());
}

void Swaption::checkEngine(const PricingEngine& engine) const {
    Option::checkEngine(engine);
    requireArgumentsOf<arguments>(engine);
}

void Swaption::setupArguments(PricingEngine::arguments* record) const {
    // Writes the legs, type and nominal into the same record, and fails on one that takes no
    // swap's terms.
    swap_->setupArguments(record);
    auto& terms = argumentsAs<arguments>(record);
    terms.swap = swap_;
    terms.settlementType = settlementType_;
    terms.exercise = exercise_;
}

Volatility Swaption::impliedVolatility(Real price, const Handle<YieldTermStructure>& discountCurve, Volatility guess,
                                       Real accuracy, Natural maxEvaluations, Volatility minVol,
                                       Volatility maxVol) const {
    ZT_REQUIRE(!isExpired(), "instrument expired");
    arguments terms;
    setupArguments(&terms);
    const BlackSwaption swaption(terms, discountCurve, 0.0);
    // At a flat volatility of 1 the standard deviation is the root of time itself: a quarter of a
    // year gives 0.5, and a trial volatility of 0.2 then means a deviation of 0.1.
    const Real rootOfTime = swaption.stdDev(*flatSwaptionVolatility(makeQuoteHandle(1.0), Actual365Fixed()));

    NewtonSafe solver;
    solver.setMaxEvaluations(maxEvaluations);
    return solver.solve(ImpliedVolHelper{swaption, rootOfTime, price}, accuracy, guess, minVol, maxVol);
}

} // namespace Zantor
