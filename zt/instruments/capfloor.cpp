/*
 * Turns a floating leg and its strikes into one optionlet per coupon for a pricing engine, and
 * finds the volatility that matches a given value. The constructor pads the strikes to at least
 * the leg's length, which `setupArguments` relies on when it indexes them by coupon. Implied
 * volatility takes a separate path: a helper fills the arguments of its own Black engine once, and
 * the solver then reprices them by moving one volatility quote.
 */
#include "zt/instruments/capfloor.hpp"

#include "zt/cashflows/cashflows.hpp"
#include "zt/cashflows/floatingratecoupon.hpp"
#include "zt/cashflows/legoperations.hpp"
#include "zt/math/solvers1d/newton.hpp"
#include "zt/pricingengines/capfloor/blackcapfloorengine.hpp"
#include "zt/quotes/simplequote.hpp"
#include "zt/settings.hpp"
#include "zt/termstructures/yieldtermstructure.hpp"
#include "zt/time/daycounters/actualfixed.hpp"

#include <algorithm>
#include <ostream>

namespace Zantor {

namespace {

/// The Black value of a cap or floor less a target, as a function of a flat volatility.
class ImpliedVolHelper {
public:
    // The arguments are filled once, so the trial volatilities all price the same forwards and
    // strikes. The initialiser of `engine_` reads `volatility_`, which must therefore stay
    // declared before it.
    ImpliedVolHelper(const CapFloor& capFloor, const Handle<YieldTermStructure>& discountCurve, Real targetValue)
        : engine_(discountCurve, Handle<Quote>(volatility_), Actual365Fixed()), targetValue_(targetValue) {
        capFloor.setupArguments(engine_.getArguments());
    }

    Real operator()(Volatility volatility) const { return resultsAt(volatility).value - targetValue_; }
    Real derivative(Volatility volatility) const {
        // The engine gives its vega at every valuation.
        static const Instrument::AdditionalResults none;
        const Instrument::AdditionalResults* more = resultsAt(volatility).additionalResultsGiven();
        return boost::any_cast<Real>((more ? *more : none).at("vega"));
    }

private:
    // Revalues only when the quote has changed, so asking for the value and then the derivative at
    // one volatility costs a single valuation.
    const Instrument::results& resultsAt(Volatility volatility) const {
        if (volatility_->setValue(volatility) != 0.0)
            engine_.calculate();
        return dynamic_cast<const Instrument::results&>(*engine_.getResults());
    }

    boost::shared_ptr<SimpleQuote> volatility_ = boost::make_shared<SimpleQuote>();
    BlackCapFloorEngine engine_;
    Real targetValue_;
};

} // namespace

CapFloor::CapFloor(Type type, Leg floatingLeg, std::vector<Rate> strikes)
    : type_(type), floatingLeg_(std::move(floatingLeg)) {
    // Has to precede `back()`, which is undefined for an empty vector.
    ZT_REQUIRE(!strikes.empty(), "no strikes given");
    ZT_REQUIRE(type == Cap || type == Floor, "only Cap/Floor types allowed in this constructor");
    const Rate lastStrike = strikes.back();
    // Taking the larger size keeps surplus strikes instead of cutting them off. Strikes of 3% and
    // 4% on a leg of four coupons become 3%, 4%, 4%, 4%.
    strikes.resize(std::max(strikes.size(), floatingLeg_.size()), lastStrike);
    (type == Cap ? capRates_ : floorRates_) = std::move(strikes);
    observeFlows(*this, floatingLeg_);
}

Date CapFloor::startDate() const {
    return CashFlows::startDate(floatingLeg_);
}

Date CapFloor::maturityDate() const {
    return CashFlows::maturityDate(floatingLeg_);
}

boost::shared_ptr<FloatingRateCoupon> CapFloor::finalFloatingCoupon() const {
    ZT_REQUIRE(!floatingLeg_.empty(), "empty leg");
    return boost::dynamic_pointer_cast<FloatingRateCoupon>(floatingLeg_.back());
}

Rate CapFloor::atmRate(const YieldTermStructure& discountCurve) const {
    return CashFlows::atmRate(floatingRecord_.of(floatingLeg_), discountCurve, false, discountCurve.referenceDate());
}

Volatility CapFloor::impliedVolatility(Real targetValue, const Handle<YieldTermStructure>& discountCurve,
                                       Volatility guess, Real accuracy, Natural maxEvaluations, Volatility minVol,
                                       Volatility maxVol) const {
    ZT_REQUIRE(!isExpired(), "instrument expired");
    NewtonSafe solver;
    solver.setMaxEvaluations(maxEvaluations);
    // The helper is a temporary that lives until the solver returns. It owns its quote and engine,
    // so the trial volatilities do not disturb this instrument's cached results.
    return solver.solve(ImpliedVolHelper(*this, discountCurve, targetValue), accuracy, guess, minVol, maxVol);
}

// Starts from the last flow, normally the latest to be paid, so a live leg is usually recognised
// at the first test. An empty leg counts as expired.
bool CapFloor::isExpired() const {
    return std::all_of(floatingLeg_.rbegin(), floatingLeg_.rend(),
                       [](const auto& flow) { return flow->hasOccurred(); });
}

void CapFloor::checkEngine(const PricingEngine& engine) const {
    Instrument::checkEngine(engine);
    requireArgumentsOf<arguments>(engine);
}

void CapFloor::setupArguments(PricingEngine::arguments* record) const {
    auto& terms = argumentsAs<arguments>(record);
    terms.type = type_;
    // Optionlets are appended below, so any left in the record by an earlier valuation must go
    // first.
    terms.optionlets.clear();
    // A coupon paid before this date gets a null forward without being asked for its fixing; one
    // paid on the date itself still gets a forward.
    const Date today = evaluationDate();
    for (Size i = 0; i < floatingLeg_.size(); ++i) {
        const auto* coupon = dynamic_cast<const FloatingRateCoupon*>(floatingLeg_[i].get());
        ZT_REQUIRE(coupon, "non-FloatingRateCoupon given");
        // With a strike of 5%, a spread of 1% and a gearing of 2, the strike on the fixing is (5%
        // − 1%)/2 = 2%.
        const auto onFixing = [&](const std::vector<Rate>& strikes) {
            return strikes.empty() ? nullReal : (strikes[i] - coupon->spread()) / coupon->gearing();
        };
        terms.optionlets.push_back({.startDate = coupon->accrualStartDate(),
                                    .fixingDate = coupon->fixingDate(),
                                    .paymentDate = coupon->date(),
                                    .accrualTime = coupon->accrualPeriod(),
                                    .nominal = coupon->nominal(),
                                    .gearing = coupon->gearing(),
                                    .forward = coupon->date() < today ? nullReal : coupon->adjustedFixing(),
                                    .capRate = onFixing(capRates_),
                                    .floorRate = onFixing(floorRates_)});
    }
}

std::ostream& operator<<(std::ostream& out, CapFloor::Type type) {
    switch (type) {
    case CapFloor::Cap: return out << "Cap";
    case CapFloor::Floor: return out << "Floor";
    case CapFloor::Collar: return out << "Collar";
    }
    ZT_FAIL("unknown CapFloor::Type (" << static_cast<Integer>(type) << ")");
}

} // namespace Zantor
