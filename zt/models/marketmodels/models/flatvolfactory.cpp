/*
 * Turns a yield curve and a table of volatilities by time into `FlatVol` models. The constructor
 * checks the inputs and sets up the interpolation once, while `create` reads the forwards off the
 * curve as it stands at the call. A change of the curve reaches observers through `update`, but
 * leaves models already created as they are.
 */
#include "zt/models/marketmodels/models/flatvolfactory.hpp"

#include "zt/errors.hpp"
#include "zt/math/interpolations/linearinterpolation.hpp"
#include "zt/models/marketmodels/correlations/forwardcorrelations.hpp"
#include "zt/models/marketmodels/models/volatilitymodels.hpp"
#include "zt/termstructures/yieldtermstructure.hpp"

#include <boost/make_shared.hpp>

namespace Zantor {

FlatVolFactory::FlatVolFactory(Real longTermCorrelation, Real beta, std::vector<Time> times,
                               std::vector<Volatility> volatilities, Handle<YieldTermStructure> yieldCurve,
                               Spread displacement)
    : longTermCorrelation_(longTermCorrelation), beta_(beta), times_(std::move(times)),
      volatilities_(std::move(volatilities)), yieldCurve_(std::move(yieldCurve)), displacement_(displacement) {
    ZT_REQUIRE(longTermCorrelation >= 0.0 && longTermCorrelation <= 1.0,
               "Long term correlation (" << longTermCorrelation << ") outside [0;1] interval");
    ZT_REQUIRE(beta > 0.0, "beta (" << beta << ") must be greater than zero");
    // Reads the members, since the vector parameters have been moved from by now.
    ZT_REQUIRE(volatilities_.size() >= times_.size(), "mismatch between number of times ("
                                                          << times_.size() << ") and volatilities ("
                                                          << volatilities_.size() << ")");
    // Gives the interpolation two vectors of equal length: of five volatilities for three times,
    // the last two go.
    volatilities_.resize(times_.size());
    volatilityCurve_ = LinearInterpolation(times_, volatilities_);
    registerWith(yieldCurve_);
}

boost::shared_ptr<MarketModel> FlatVolFactory::create(const EvolutionDescription& evolution, Size factors) const {
    const std::vector<Time>& rateTimes = evolution.rateTimes();
    const Size n = evolution.numberOfRates();
    std::vector<Rate> forwards(n);
    std::vector<Volatility> volatilities(n);
    for (Size i = 0; i < n; ++i) {
        forwards[i] = yieldCurve_->forwardRate(rateTimes[i], rateTimes[i + 1], Simple).rate();
        // Keeps volatility times rate the same at the initial forward. With volatility 0.20,
        // forward 0.03 and displacement 0.01 the result is 0.15, and 0.15 · 0.04 = 0.20 · 0.03.
        volatilities[i] = volatilityCurve_(rateTimes[i]) * forwards[i] / (forwards[i] + displacement_);
    }
    const ExponentialForwardCorrelation correlation(rateTimes, longTermCorrelation_, beta_, 1.0);
    return boost::make_shared<FlatVol>(volatilities, correlation, evolution, factors, forwards,
                                       std::vector<Spread>(n, displacement_));
}

} // namespace Zantor
