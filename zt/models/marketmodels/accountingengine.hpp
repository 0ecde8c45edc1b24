#pragma once

#include "zt/math/statistics/sequencestatistics.hpp"
#include "zt/models/marketmodels/discounter.hpp"
#include "zt/models/marketmodels/multiproduct.hpp"
#include "zt/utilities/clone.hpp"

#include <boost/shared_ptr.hpp>

#include <vector>

namespace Zantor {

class MarketModelEvolver;

/// Prices a product by Monte Carlo. Along each path it converts every cash flow into units of a portfolio that starts
/// as one numeraire bond and is rolled into each step's numeraire. Paths allocate nothing.
class AccountingEngine {
public:
    /// Shares the evolver, whose random sequence it therefore advances for all its users. The evolver must have the
    /// product's rate times and at least its number of steps; that the steps end at the same times is up to the caller.
    /// `initialNumeraireValue` is today's price of the first step's numeraire bond.
    AccountingEngine(boost::shared_ptr<MarketModelEvolver> evolver, Clone<MarketModelMultiProduct> product,
                     Real initialNumeraireValue);

    /// Simulates a path: `values` becomes the present value of each product on it. Returns the path's weight.
    Real singlePathValues(std::vector<Real>& values);
    /// Adds the values of each path to `stats` as one weighted sample; a call that fails adds none.
    void multiplePathValues(SequenceStatisticsInc& stats, Size numberOfPaths);

private:
    void bookCashFlows(const CurveState& state, Size numeraire, Real principal, std::vector<Real>& accounts) const;

    boost::shared_ptr<MarketModelEvolver> evolver_;
    Clone<MarketModelMultiProduct> product_;
    Real initialNumeraireValue_;
    MarketModelMultiProduct::StepCashFlows cashFlows_;
    std::vector<MarketModelDiscounter> discounters_; ///< One per possible cash-flow time.
};

} // namespace Zantor
