/*
 * Draws the uniforms of a whole path at once and hands them out step by step as normal increments.
 * `nextPath` must come before the first `nextStep` of each path, since the counter starts out as
 * if all steps were taken.
 */
#include "zt/models/marketmodels/mtbrowniangenerator.hpp"

#include "zt/errors.hpp"
#include "zt/math/distributions/normaldistribution.hpp"

#include <boost/make_shared.hpp>

namespace Zantor {

MTBrownianGenerator::MTBrownianGenerator(Size factors, Size steps, Natural seed)
    : factors_(factors), steps_(steps), stepsTaken_(steps),
      uniforms_(checkedDimensionality(factors) * checkedDimensionality(steps), seed) {}

Real MTBrownianGenerator::nextPath() {
    stepsTaken_ = 0;
    return uniforms_.nextSequence().weight;
}

Real MTBrownianGenerator::nextStep(std::vector<Real>& increments) {
    ZT_REQUIRE(stepsTaken_ < steps_, "no step left: a new path must be started");
    ZT_REQUIRE(increments.size() >= factors_, "no room for the increments of " << factors_ << " factors");
    // With three factors, the third step reads elements 6 to 8 of the sequence.
    const Real* uniforms = &uniforms_.lastSequence().value[stepsTaken_++ * factors_];
    // Elements of `increments` beyond the number of factors are left untouched.
    for (Size k = 0; k < factors_; ++k)
        increments[k] = InverseCumulativeNormal::standard_value(uniforms[k]);
    return 1.0;
}

boost::shared_ptr<BrownianGenerator> MTBrownianGeneratorFactory::create(Size factors, Size steps) const {
    return boost::make_shared<MTBrownianGenerator>(factors, steps, seed_);
}

} // namespace Zantor
