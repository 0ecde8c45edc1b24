#pragma once

#include "zt/instruments/basketoption.hpp"
#include "zt/pricingengines/blackscholesengine.hpp"

namespace Zantor {

/// Prices European calls and puts on the minimum or the maximum of two assets by Stulz's formula, discounting on the
/// first process's risk-free curve. It gives no Greeks.
class StulzEngine : public BasketOption::engine {
public:
    StulzEngine(boost::shared_ptr<GeneralizedBlackScholesProcess> process1,
                boost::shared_ptr<GeneralizedBlackScholesProcess> process2, Real correlation);

    void calculate() const override;

private:
    boost::shared_ptr<GeneralizedBlackScholesProcess> process1_;
    boost::shared_ptr<GeneralizedBlackScholesProcess> process2_;
    Real correlation_;
};

} // namespace Zantor
