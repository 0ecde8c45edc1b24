#pragma once

#include "zt/math/randomnumbers/mersennetwister.hpp"
#include "zt/math/randomnumbers/randomsequencegenerator.hpp"
#include "zt/models/marketmodels/browniangenerator.hpp"

namespace Zantor {

/// Increments of weight 1 from a Mersenne twister. Every path uses up factors × steps uniforms, however far it is
/// followed. The seed 0 stands for a fresh one.
class MTBrownianGenerator : public BrownianGenerator {
public:
    MTBrownianGenerator(Size factors, Size steps, Natural seed = 0);

    Real nextPath() override;
    Real nextStep(std::vector<Real>& increments) override;

    Size numberOfFactors() const override { return factors_; }
    Size numberOfSteps() const override { return steps_; }

private:
    Size factors_;
    Size steps_;
    Size stepsTaken_;
    RandomSequenceGenerator<MersenneTwisterUniformRng> uniforms_;
};

/// Every generator starts from the same seed, so unless that is 0 they all draw the same paths.
class MTBrownianGeneratorFactory : public BrownianGeneratorFactory {
public:
    explicit MTBrownianGeneratorFactory(Natural seed = 0) : seed_(seed) {}

    boost::shared_ptr<BrownianGenerator> create(Size factors, Size steps) const override;

private:
    Natural seed_;
};

} // namespace Zantor
