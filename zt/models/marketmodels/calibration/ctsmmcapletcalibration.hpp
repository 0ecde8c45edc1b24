#pragma once

#include "zt/math/matrix.hpp"
#include "zt/models/marketmodels/evolutiondescription.hpp"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace Zantor {

struct CapletFit;
class CurveState;
class PiecewiseConstantCorrelation;
class PiecewiseConstantVariance;

/// Calibrates a market model of displaced coterminal swap rates to caplets. Each swap rate keeps its total variance,
/// and so its swaption's price; the kinds differ in how they spread that variance over the rate's steps.
///
/// A pass fits the caplets only approximately. `calibrate` repeats it, each time aiming off by the error of the last.
class CTSMMCapletCalibration {
public:
    struct Market {
        /// With a step that ends at every fixing and nowhere else.
        EvolutionDescription evolution;
        /// Of the swap rates, with a period per step.
        boost::shared_ptr<PiecewiseConstantCorrelation> correlation;
        /// One per swap rate.
        std::vector<boost::shared_ptr<PiecewiseConstantVariance>> displacedSwapVariances;
        /// The last caplet is also the last swaption: the two volatilities must agree to rounding.
        std::vector<Volatility> capletVols;
        /// Read when calibrating, not before.
        boost::shared_ptr<CurveState> curveState;
        Spread displacement = 0.0;
    };

    /// What `deformationSize` gives for a kind that does not measure it.
    static constexpr Real notSet = 987654321.0;

    virtual ~CTSMMCapletCalibration() = default;

    /// Runs passes, at least one and at most `maxIter`, until the caplets' root-mean-square error is within `tol`.
    /// The inner limits are for the search that some kinds make for each caplet.
    ///
    /// Returns whether the last pass met no failure, which does not say that `tol` was reached. The results can be
    /// read either way; a calibration that throws changes nothing.
    bool calibrate(Natural numberOfFactors, Natural maxIter, Real tol, Natural innerMaxIter = 100,
                   Real innerTol = 1e-8);

    const CurveState& curveState() const { return *market_.curveState; }
    std::vector<Spread> displacements() const;
    const std::vector<Volatility>& mktCapletVols() const { return market_.capletVols; }
    /// Zeros until the first calibration.
    const std::vector<Volatility>& mktSwaptionVols() const { return mktSwaptionVols_; }
    /// The volatility of one swap rate over each step, as given.
    const std::vector<Volatility>& timeDependentUnCalibratedSwaptionVols(Size rate) const;

    // The rest fail until a calibration has ended.

    /// How often the last pass could not meet a caplet, or not keep a swap rate's variance.
    Natural failures() const { return results().failures; }
    /// The sum of the squared changes to the swap rates' standard deviations over their steps.
    Real deformationSize() const { return results().deformationSize; }
    const std::vector<Volatility>& mdlCapletVols() const { return results().caplets.modelVols; }
    Real capletRmsError() const { return results().caplets.rmsError; }
    Real capletMaxError() const { return results().caplets.maxError; }
    const std::vector<Volatility>& mdlSwaptionVols() const { return results().swaptions.modelVols; }
    Real swaptionRmsError() const { return results().swaptions.rmsError; }
    Real swaptionMaxError() const { return results().swaptions.maxError; }
    /// Per step, rates × factors.
    const std::vector<Matrix>& swapPseudoRoots() const { return results().swapPseudoRoots; }
    const Matrix& swapPseudoRoot(Size step) const;
    const std::vector<Volatility>& timeDependentCalibratedSwaptionVols(Size rate) const;

protected:
    /// What a pass works from. Only the caplet variances change from one pass to the next.
    struct PassInput {
        std::vector<Matrix> correlationRoots; ///< Per step, rates × factors.
        Matrix inverseZed;                    ///< Row i: the weights of the swap rates in forward i.
        Matrix swapVariances;                 ///< Rates × steps; 0 once a rate has fixed.
        std::vector<Real> capletVariances;
        std::vector<Volatility> swaptionVols; ///< The market's, per rate.
        Natural innerMaxIter = 0;
        Real innerTol = 0.0;
    };

    struct PassResult {
        Matrix deviations; ///< Rates × steps: the standard deviation of each swap rate over each step.
        Natural failures = 0;
        Real deformationSize = notSet;
    };

    /// Writes the second rate's vols for steps 0 to n + 1, and says whether both caplet and swaption are met.
    using CapletSolver = std::function<bool(const CapletFit&, std::span<Real> vols)>;

    /// Fails unless the parts of the market fit each other.
    explicit CTSMMCapletCalibration(Market market);

    const EvolutionDescription& evolution() const { return market_.evolution; }
    Size numberOfRates() const { return evolution().numberOfRates(); }
    void checkCalibrated() const;

    /// A pass that fits one caplet after another, taking the swap rates after its two to move as the first does.
    static PassResult fitInTurn(const PassInput& input, const CapletSolver& solver);

private:
    struct Repricing {
        std::vector<Volatility> modelVols;
        Real rmsError = 0.0;
        Real maxError = 0.0;
    };

    struct Results {
        Natural failures = 0;
        Real deformationSize = notSet;
        std::vector<Matrix> swapPseudoRoots;
        Repricing caplets;
        Repricing swaptions;
    };

    virtual PassResult calibrationPass(const PassInput& input) = 0;
    /// Told once a calibration has ended, `succeeded` or thrown, by a kind that keeps more than the results: it then
    /// keeps what its passes found, or puts back what it held before.
    virtual void endCalibration(bool /*succeeded*/) {}

    void performChecks() const;
    void checkRateIndex(Size rate) const;
    PassInput prepare(Size factors) const;
    Results assess(const PassInput& input, const PassResult& pass) const;
    Repricing reprice(const std::vector<Real>& modelVariances, const std::vector<Volatility>& marketVols) const;
    const Results& results() const;

    Market market_;
    std::vector<Volatility> mktSwaptionVols_;
    std::optional<Results> results_;
    std::vector<std::vector<Volatility>> calibratedVols_; ///< Per rate and step; valid while there are results.
};

} // namespace Zantor
