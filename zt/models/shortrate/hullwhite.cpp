/*
 * Prices bonds and bond options off a yield curve and builds dynamics and trees that agree with
 * it. The short rate is a state that starts at 0 plus a shift, and the curve enters through that
 * shift. The dynamics take the shift from a formula, whereas the tree solves for it one step at a
 * time, since its steps are discrete. Bond options need no shift: they read the curve's discount
 * factors directly.
 */
#include "zt/models/shortrate/hullwhite.hpp"

#include "zt/math/decayintegral.hpp"
#include "zt/pricingengines/blackformula.hpp"
#include "zt/termstructures/yieldtermstructure.hpp"

#include <cmath>

namespace Zantor {

namespace {

Rate instantaneousForward(const YieldTermStructure& curve, Time t) {
    return curve.forwardRate(t, t, Continuous, NoFrequency).rate();
}

/// The shift that fits the continuous-time model: f(0, t) + ½·(σ·B(0, t))².
class AnalyticShift : public Parameter::Impl {
public:
    AnalyticShift(const Handle<YieldTermStructure>& curve, Real a, Volatility sigma)
        : curve_(curve), a_(a), sigma_(sigma) {}

    Real value(const Array&, Time t) const override {
        const Real bondVolatility = sigma_ * decayIntegral(a_, t);
        return instantaneousForward(*curve_, t) + 0.5 * bondVolatility * bondVolatility;
    }

private:
    Handle<YieldTermStructure> curve_;
    // Copies of the numbers, so that dynamics already handed out keep them when the model is
    // calibrated again.
    Real a_;
    Volatility sigma_;
};

} // namespace

HullWhite::HullWhite(const Handle<YieldTermStructure>& termStructure, Real a, Volatility sigma)
    : Vasicek(instantaneousForward(*termStructure, 0.0), a, 0.0, sigma), TermStructureConsistentModel(termStructure) {
    // The base constructor has put constants here. Replacing them leaves only a and σ to calibrate
    // and makes b() and lambda() return 0.
    arguments_[Level] = NullParameter();
    arguments_[RiskPrice] = NullParameter();
    registerWith(termStructure);
}

boost::shared_ptr<OneFactorModel::ShortRateDynamics> HullWhite::dynamics() const {
    const TermStructureFittingParameter shift(boost::make_shared<AnalyticShift>(termStructure(), a(), sigma()));
    return boost::make_shared<Dynamics>(shift, a(), sigma(), 0.0);
}

boost::shared_ptr<Lattice> HullWhite::tree(const TimeGrid& grid) const {
    const auto shifts = boost::make_shared<TermStructureFittingParameter::NumericalImpl>();
    const auto lattice = boost::make_shared<ShortRateTree>(
        boost::make_shared<Dynamics>(TermStructureFittingParameter(shifts), a(), sigma(), 0.0), grid);

    // The state prices of one time need only the earlier shifts, so each shift has a closed form.
    for (Size i = 0; i + 1 < grid.size(); ++i) {
        // The lattice reads the same table through its dynamics, so the shifts must be set in the
        // order of time: these prices discount over the earlier steps, whose shifts have to be
        // there already.
        const Array& statePrices = lattice->statePrices(i);
        Real unshiftedBond = 0.0;
        for (Size j = 0; j < statePrices.size(); ++j)
            unshiftedBond += statePrices[j] * std::exp(-lattice->underlying(i, j) * grid.dt(i));
        // A shift s multiplies the unshifted sum by exp(−s·dt), and this s makes the product the
        // curve's discount factor. At the root, with state price 1 and state 0, a discount factor
        // of 0.95 after half a year gives ln(1 / 0.95) / 0.5 = 0.1026.
        shifts->set(grid[i], std::log(unshiftedBond / termStructure()->discount(grid[i + 1])) / grid.dt(i));
    }
    return lattice;
}

Real HullWhite::A(Time t, Time T) const {
    const YieldTermStructure& curve = *termStructure();
    const Real duration = B(t, T);
    const Real bondVolatility = sigma() * duration;
    // B(0, 2t) is twice the integral of exp(−2·a·s) over s from 0 to t, hence 0.25 instead of 0.5.
    // At t = 0 the term vanishes.
    const Real convexity = 0.25 * bondVolatility * bondVolatility * B(0.0, 2.0 * t);
    return std::exp(duration * instantaneousForward(curve, t) - convexity) * curve.discount(T) / curve.discount(t);
}

Real HullWhite::discountBondOption(Option::Type type, Real strike, Time maturity, Time bondMaturity) const {
    return discountBondOption(type, strike, maturity, maturity, bondMaturity);
}

Real HullWhite::discountBondOption(Option::Type type, Real strike, Time maturity, Time bondStart,
                                   Time bondMaturity) const {
    const YieldTermStructure& curve = *termStructure();
    // The strike is paid at bondStart and so is discounted from there, not from the option's
    // maturity: a strike of 0.9 with a discount factor of 0.95 enters as 0.855.
    return blackFormula(type, strike * curve.discount(bondStart), curve.discount(bondMaturity),
                        bondStdDev(maturity, bondStart, bondMaturity));
}

} // namespace Zantor
