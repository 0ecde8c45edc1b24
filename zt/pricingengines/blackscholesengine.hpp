#pragma once

#include "zt/instruments/exercise.hpp"
#include "zt/instruments/oneassetoption.hpp"
#include "zt/instruments/payoffs.hpp"
#include "zt/pricingengines/blackcalculator.hpp"
#include "zt/processes/blackscholesprocess.hpp"

/// What the engines that price on a Black-Scholes process have in common.
namespace Zantor {

/// An engine of the family `Engine` that holds and observes one process.
template <class Engine>
class BlackScholesEngine : public Engine {
public:
    explicit BlackScholesEngine(boost::shared_ptr<GeneralizedBlackScholesProcess> process)
        : process_(std::move(process)) {
        this->registerWith(process_);
    }

protected:
    boost::shared_ptr<GeneralizedBlackScholesProcess> process_;
};

/// All that a closed form needs of the market between today and one expiry.
struct ExpiryMarket {
    Real spot;
    DiscountFactor riskFreeDiscount;
    DiscountFactor dividendDiscount;
    Real variance;

    Real forward() const { return spot * dividendDiscount / riskFreeDiscount; }
    Real stdDev() const;
    /// The drift of the log price per unit of variance: (r − q)/σ² − ½.
    Real logDrift() const;
    /// The square of the exponent λ of the discounted first-passage density: `logDrift`² + 2r/σ².
    Real lambdaSquared() const;
    /// Whether the variance is too small for the closed forms to divide by.
    bool isDeterministic() const { return variance < machineEpsilon; }
    BlackCalculator calculator(const boost::shared_ptr<StrikedTypePayoff>& payoff) const;
};

/// Reads the market without extrapolation. The spot is not checked.
ExpiryMarket marketAt(const GeneralizedBlackScholesProcess& process, Date expiry, Real strike);

void requirePositiveSpot(Real spot);
/// The option's payoff as the kind that an engine needs; they fail for any other.
boost::shared_ptr<StrikedTypePayoff> strikedPayoff(const boost::shared_ptr<Payoff>& payoff);
boost::shared_ptr<PlainVanillaPayoff> plainPayoff(const boost::shared_ptr<Payoff>& payoff);

/// Passes on a finite price and fails for any other, so that no engine reports a breakdown as a value.
Real finitePrice(Real value);

/// The most time steps that a tree or a grid accepts. The work grows with their square and cannot be interrupted.
inline constexpr Size maxTimeSteps = 100'000;
void checkTimeSteps(Size timeSteps);

/// Reports the calculator's value and every Greek that it has, each with the time to `expiry` on the clock of the term
/// structure it belongs to.
void setBlackResults(OneAssetOption::results& results, const BlackCalculator& black,
                     const GeneralizedBlackScholesProcess& process, Date expiry);

/// The theta that the Black-Scholes equation implies today for a value, delta and gamma.
Real blackScholesTheta(const GeneralizedBlackScholesProcess& process, Real value, Real delta, Real gamma);

/// The continuously compounded zero rate to `date`, on the curve's own day counter.
Rate continuousZeroRate(const YieldTermStructure& curve, Date date);

} // namespace Zantor
