/*
 * Computes Black values and sensitivities from two terms, one for the asset and one for the cash
 * leg. The constructor fills both as for a plain payoff, then lets the payoff visit a nested
 * visitor that rewrites them for digital and gap payoffs. From then on every result is read from
 * the same terms, so the formulas need no case for the payoff type. The spot-based class only
 * derives the forward and remembers the spot.
 */
#include "zt/pricingengines/blackcalculator.hpp"

#include "zt/instruments/payoffs.hpp"
#include "zt/math/comparison.hpp"
#include "zt/math/distributions/standardnormal.hpp"
#include "zt/patterns/visitor.hpp"

#include <cmath>

namespace Zantor {

namespace {

void checkSpot(Real spot) {
    ZT_REQUIRE(spot > 0.0, "positive spot value required: " << spot << " not allowed");
}

void checkMaturity(Time maturity) {
    ZT_REQUIRE(maturity >= 0.0, "negative maturity not allowed");
}

} // namespace

/// Turns the terms of a plain payoff into those of the payoff visited.
class BlackCalculator::Calculator : public AcyclicVisitor,
                                    public Visitor<Payoff>,
                                    public Visitor<PlainVanillaPayoff>,
                                    public Visitor<CashOrNothingPayoff>,
                                    public Visitor<AssetOrNothingPayoff>,
                                    public Visitor<GapPayoff> {
public:
    explicit Calculator(BlackCalculator& black) : black_(black) {}

    // The fallback for a payoff without an overload of its own here.
    void visit(Payoff& payoff) override { ZT_FAIL("unsupported payoff type: " << payoff.name()); }

    void visit(PlainVanillaPayoff&) override {}

    // The cash weight starts as −ω·N(ω·d₂) with ω = ±1; multiplying by −ω leaves N(ω·d₂), positive
    // for calls and puts alike. The density gets the same factor, so it remains the derivative of
    // the weight.
    void visit(CashOrNothingPayoff& payoff) override {
        drop(black_.asset_);
        scale(black_.cash_, -Real(payoff.optionType()));
        replaceStrike(payoff.cashPayoff());
    }

    // The weight ω·N(ω·d₁) times ω becomes N(ω·d₁).
    void visit(AssetOrNothingPayoff& payoff) override {
        scale(black_.asset_, payoff.optionType());
        drop(black_.cash_);
    }

    // The weights still depend on the first strike, which decides exercise; only the amount paid
    // changes. A call with strikes 100 and 90 pays S − 90 once S exceeds 100.
    void visit(GapPayoff& payoff) override { replaceStrike(payoff.secondStrike()); }

private:
    // `d` has to survive, since `vega` adds the `d` of both terms even when one is dropped.
    static void drop(Term& term) { term.weight = term.density = 0.0; }

    static void scale(Term& term, Real factor) {
        term.weight *= factor;
        term.density *= factor;
    }

    // Clearing the flag tells `strikeSensitivity` that the amount no longer moves with the strike.
    void replaceStrike(Real amount) {
        black_.cash_.amount = amount;
        black_.cashIsStrike_ = false;
    }

    BlackCalculator& black_;
};

BlackCalculator::BlackCalculator(const boost::shared_ptr<StrikedTypePayoff>& payoff, Real forward, Real stdDev,
                                 Real discount)
    : strike_(payoff->strike()), forward_(forward), stdDev_(stdDev), discount_(discount) {
    ZT_REQUIRE(strike_ >= 0.0, "strike (" << strike_ << ") must be non-negative");
    ZT_REQUIRE(forward > 0.0, "forward (" << forward << ") must be positive");
    ZT_REQUIRE(!std::isnan(stdDev), "the standard deviation is not a number");
    ZT_REQUIRE(stdDev >= 0.0, "stdDev (" << stdDev << ") must be non-negative");
    ZT_REQUIRE(discount > 0.0, "discount (" << discount << ") must be positive");
    const Option::Type type = payoff->optionType();
    ZT_REQUIRE(type == Option::Call || type == Option::Put, "invalid option type");
    const Real sign = type;

    Real d1 = 0.0, d2 = 0.0;
    // A zero strike or a vanishing deviation makes exercise certain or impossible, and the huge ±d
    // turns the probabilities into 1 or 0. Only at the money without deviation do d₁ and d₂ stay
    // 0, so that both probabilities are ½ and the Greeks are marked undefined.
    if (stdDev >= machineEpsilon && strike_ > 0.0) {
        d1 = std::log(forward / strike_) / stdDev + 0.5 * stdDev;
        d2 = d1 - stdDev;
    } else if (stdDev < machineEpsilon && strike_ > 0.0 && close(forward, strike_)) {
        hasGreeks_ = false;
    } else {
        d1 = d2 = forward > strike_ ? maxReal : -maxReal;
    }

    assetProbability_ = normalCdf(sign * d1);
    cashProbability_ = normalCdf(sign * d2);
    // The derivative of ω·N(ω·d) is the plain density, as ω² = 1, so no sign appears in either
    // density.
    asset_ = {.amount = forward, .d = d1, .weight = sign * assetProbability_, .density = normalPdf(d1)};
    cash_ = {.amount = strike_, .d = d2, .weight = -sign * cashProbability_, .density = -normalPdf(d2)};

    // Must come after both terms are filled, because the visitor scales and replaces what is
    // there.
    Calculator calculator(*this);
    payoff->accept(calculator);
}

BlackCalculator::BlackCalculator(Option::Type type, Real strike, Real forward, Real stdDev, Real discount)
    : BlackCalculator(boost::make_shared<PlainVanillaPayoff>(type, strike), forward, stdDev, discount) {}

template <class Factor>
Real BlackCalculator::densitySum(Factor factor) const {
    ZT_REQUIRE(hasGreeks_, "sensitivities are not defined at the money with a zero stdDev");
    const auto share = [&](const Term& term) {
        // Leaving out a term without density avoids 0 / 0 at a zero deviation and 0 times an
        // infinite factor, such as −1 / strike at a zero strike.
        return term.density == 0.0 ? 0.0 : term.amount * term.density * factor(term.d) / stdDev_;
    };
    return share(asset_) + share(cash_);
}

// Both d₁ and d₂ rise by 1 / stdDev per unit of ln(forward). For a plain payoff the two shares
// cancel, since F·n(d₁) = K·n(d₂); for digitals and gaps they generally do not.
Real BlackCalculator::moneynessSlope() const {
    return densitySum([](Real) { return 1.0; });
}

Real BlackCalculator::value() const {
    return discount_ * (forward_ * asset_.weight + cash_.amount * cash_.weight);
}

Real BlackCalculator::deltaForward() const {
    // The product rule: the asset weight itself, plus the change of both weights per unit of
    // forward.
    return discount_ * (asset_.weight + moneynessSlope() / forward_);
}

Real BlackCalculator::delta(Real spot) const {
    checkSpot(spot);
    // The forward is proportional to the spot, so forward / spot is its derivative.
    return deltaForward() * forward_ / spot;
}

// A price of 2 with delta 0.5 on an underlying of 100 gives 25. A quotient that overflows falls
// through to the signed limit at the end.
Real BlackCalculator::elasticityOf(Real delta, Real underlying) const {
    const Real price = value();
    if (price > 0.0) {
        const Real elasticity = delta / price * underlying;
        if (std::isfinite(elasticity))
            return elasticity;
    } else if (delta == 0.0) {
        return 0.0;
    }
    return delta > 0.0 ? maxReal : -maxReal;
}

Real BlackCalculator::elasticityForward() const {
    return elasticityOf(deltaForward(), forward_);
}

Real BlackCalculator::elasticity(Real spot) const {
    return elasticityOf(delta(spot), spot);
}

Real BlackCalculator::gammaForward() const {
    // The second derivative of a weight by the forward F is −density·(1 + d / stdDev) /
    // (stdDev·F²).
    const Real curvature = densitySum([this](Real d) { return 1.0 + d / stdDev_; });
    // The asset amount is the forward itself, so differentiating the product twice yields the
    // weight's first derivative two times.
    const Real crossTerm = asset_.density == 0.0 ? 0.0 : 2.0 * asset_.density / stdDev_;
    return discount_ * (crossTerm - curvature / forward_) / forward_;
}

Real BlackCalculator::gamma(Real spot) const {
    checkSpot(spot);
    const Real growth = forward_ / spot;
    // The growth factor enters squared, once for each derivative by the spot.
    return gammaForward() * growth * growth;
}

Real BlackCalculator::theta(Real spot, Time maturity) const {
    ZT_REQUIRE(maturity >= 0.0, "maturity (" << maturity << ") must be non-negative");
    if (close(maturity, 0.0))
        return 0.0;
    // The Black-Scholes equation, with the rates that the discount and the forward imply.
    const Real carry = std::log(forward_ / spot) * spot * delta(spot);
    const Real diffusion = 0.5 * stdDev_ * stdDev_ * spot * spot * gamma(spot);
    // ln(discount) is −rT, ln(forward / spot) is (r − q)T and stdDev² is σ²T. Each summand thus
    // carries a factor T, which the division removes; this is why a zero maturity returns earlier.
    return -(std::log(discount_) * value() + carry + diffusion) / maturity;
}

Real BlackCalculator::thetaPerDay(Real spot, Time maturity) const {
    return theta(spot, maturity) / 365.0;
}

Real BlackCalculator::vega(Time maturity) const {
    checkMaturity(maturity);
    // ∂d₁/∂stdDev = −d₂/stdDev and ∂d₂/∂stdDev = −d₁/stdDev.
    const Real sum = asset_.d + cash_.d;
    // Subtracting the sum turns d₁ into −d₂ and d₂ into −d₁, so one factor serves both terms. The
    // root of the maturity converts from stdDev to volatility.
    return discount_ * std::sqrt(maturity) * densitySum([sum](Real d) { return d - sum; });
}

Real BlackCalculator::rho(Time maturity) const {
    checkMaturity(maturity);
    // A higher rate lifts ln(forward) by T and lowers ln(discount) by T. The two effects cancel on
    // forward·weight, leaving the slope and the cash leg.
    return maturity * discount_ * (moneynessSlope() - cash_.amount * cash_.weight);
}

Real BlackCalculator::dividendRho(Time maturity) const {
    checkMaturity(maturity);
    // The dividend yield acts through the forward alone, lowering its logarithm by T per unit.
    return -maturity * forward_ * deltaForward();
}

Real BlackCalculator::strikeSensitivity() const {
    const Real throughWeights = densitySum([this](Real) { return -1.0 / strike_; });
    // The strike always moves the weights, but it is also the amount paid only for a plain payoff.
    return discount_ * (throughWeights + (cashIsStrike_ ? cash_.weight : 0.0));
}

BlackScholesCalculator::BlackScholesCalculator(const boost::shared_ptr<StrikedTypePayoff>& payoff, Real spot,
                                               DiscountFactor growth, Real stdDev, DiscountFactor discount)
    : BlackCalculator(payoff, spot * growth / discount, stdDev, discount), spot_(spot) {
    // The base constructor has already run, so a single non-positive factor fails there as a bad
    // forward. These checks also catch a spot and growth that are both negative, whose product is
    // positive.
    ZT_REQUIRE(spot > 0.0, "spot (" << spot << ") must be positive");
    ZT_REQUIRE(growth > 0.0, "growth (" << growth << ") must be positive");
}

BlackScholesCalculator::BlackScholesCalculator(Option::Type type, Real strike, Real spot, DiscountFactor growth,
                                               Real stdDev, DiscountFactor discount)
    : BlackScholesCalculator(boost::make_shared<PlainVanillaPayoff>(type, strike), spot, growth, stdDev, discount) {}

} // namespace Zantor
