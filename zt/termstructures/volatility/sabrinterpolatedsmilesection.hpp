#pragma once

#include "zt/termstructures/volatility/interpolatedsmilesection.hpp"
#include "zt/termstructures/volatility/sabrinterpolation.hpp"

#include <optional>

namespace Zantor {

/// The SABR smile fitted to quoted volatilities, afresh from the given start after every change. Quotes without a value
/// are left out. The section follows the evaluation date.
///
/// With `hasFloatingStrikes` the strikes are spreads over the forward, and the volatilities over `atmVolatility`,
/// which is otherwise not read.
class SabrInterpolatedSmileSection : public LazySmileSection {
public:
    /// Fails at once on start values that are no SABR parameters.
    SabrInterpolatedSmileSection(Date optionDate, const Handle<Quote>& forward, std::vector<Rate> strikes,
                                 bool hasFloatingStrikes, const Handle<Quote>& atmVolatility,
                                 std::vector<Handle<Quote>> volatilities, SabrFit fit, DayCounter dayCounter);
    SabrInterpolatedSmileSection(Date optionDate, Rate forward, std::vector<Rate> strikes, bool hasFloatingStrikes,
                                 Volatility atmVolatility, const std::vector<Volatility>& volatilities, SabrFit fit,
                                 DayCounter dayCounter);

    Rate minStrike() const override { return fitted().xMin(); }
    Rate maxStrike() const override { return fitted().xMax(); }
    Rate atmLevel() const override { return fitted().forward(); }

    Real alpha() const { return fitted().alpha(); }
    Real beta() const { return fitted().beta(); }
    Real nu() const { return fitted().nu(); }
    Real rho() const { return fitted().rho(); }
    Real rmsError() const { return fitted().rmsError(); }
    Real maxError() const { return fitted().maxError(); }
    EndCriteria::Type endCriteria() const { return fitted().endCriteria(); }

private:
    const SABRInterpolation& fitted() const;
    void performCalculations() const override;
    Volatility volatilityImpl(Rate strike) const override { return fitted()(strike, true); }

    Handle<Quote> forward_;
    std::vector<Rate> strikes_;
    bool hasFloatingStrikes_;
    Handle<Quote> atmVolatility_;
    std::vector<Handle<Quote>> volHandles_;
    SabrFit fit_;

    mutable std::vector<Rate> actualStrikes_;
    mutable std::vector<Volatility> vols_;
    mutable std::optional<SABRInterpolation> sabrInterpolation_;
};

} // namespace Zantor
