#pragma once

#include "zt/handle.hpp"
#include "zt/math/matrix.hpp"
#include "zt/math/optimization/endcriteria.hpp"

namespace Zantor {

class CmsMarket;
class OptimizationMethod;
class SwaptionVolatilityStructure;

/// Fits a SABR cube's β for each swap index of a CMS market, and the mean reversion of the market's pricers, to the
/// quoted spreads.
class CmsMarketCalibration {
public:
    enum CalibrationType : Integer { OnSpread, OnPrice, OnForwardPrice };

    /// `weights` has a row for each swap length and a column for each swap index. Nothing is checked until `compute`.
    CmsMarketCalibration(const Handle<SwaptionVolatilityStructure>& volCube, boost::shared_ptr<CmsMarket> cmsMarket,
                         Matrix weights, CalibrationType calibrationType);

    /// The guess and the result are the βs, within [0, 1], followed by the mean reversion. The cube and the pricers are
    /// left at the result; a calibration that fails gives back to both what its trials changed.
    Array compute(const boost::shared_ptr<EndCriteria>& endCriteria,
                  const boost::shared_ptr<OptimizationMethod>& method, const Array& guess, bool isMeanReversionFixed);
    /// Fails, as `compute` does before it starts, unless the guess has a β for each swap index and a mean reversion,
    /// and the weights fit the market.
    void checkTerms(const Array& guess, bool isMeanReversionFixed) const;

    const Handle<SwaptionVolatilityStructure>& volCube() const { return volCube_; }
    const boost::shared_ptr<CmsMarket>& cmsMarket() const { return cmsMarket_; }

    /// The outcome of the last `compute` that succeeded. Before it the error is null and the tables are empty.
    Real error() const { return outcome_.error; }
    EndCriteria::Type endCriteria() const { return outcome_.endCriteria; }
    const Matrix& sparseSabrParameters() const { return outcome_.sparseSabrParameters; }
    const Matrix& denseSabrParameters() const { return outcome_.denseSabrParameters; }
    const Matrix& browseCmsMarket() const { return outcome_.cmsMarket; }

private:
    class ObjectiveFunction;

    struct Outcome {
        Real error = nullReal;
        EndCriteria::Type endCriteria = EndCriteria::None;
        Matrix sparseSabrParameters;
        Matrix denseSabrParameters;
        Matrix cmsMarket;
    };

    Handle<SwaptionVolatilityStructure> volCube_;
    boost::shared_ptr<CmsMarket> cmsMarket_;
    Matrix weights_;
    CalibrationType calibrationType_;
    Outcome outcome_;
};

} // namespace Zantor
