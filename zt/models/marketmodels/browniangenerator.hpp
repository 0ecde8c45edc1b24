#pragma once

#include "zt/types.hpp"

#include <boost/shared_ptr.hpp>

#include <vector>

namespace Zantor {

/// Supplies the independent standard normal increments of a path, step by step.
class BrownianGenerator {
public:
    virtual ~BrownianGenerator() = default;

    /// Starts a path and returns its weight.
    virtual Real nextPath() = 0;
    /// Writes one increment per factor and returns the step's weight. Fails outside a path.
    virtual Real nextStep(std::vector<Real>& increments) = 0;

    virtual Size numberOfFactors() const = 0;
    virtual Size numberOfSteps() const = 0;
};

class BrownianGeneratorFactory {
public:
    virtual ~BrownianGeneratorFactory() = default;

    virtual boost::shared_ptr<BrownianGenerator> create(Size factors, Size steps) const = 0;
};

} // namespace Zantor
