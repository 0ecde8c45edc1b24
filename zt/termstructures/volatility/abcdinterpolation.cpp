/*
 * Gives the fitted Abcd curve the interface of an interpolation. An update fits to the nodes and
 * stores two things: the calibration, which answers values, and the ratios k of the nodes to it,
 * which a separate linear interpolation joins. The outer class reaches both by casting its
 * implementation to the concrete type.
 */
#include "zt/termstructures/volatility/abcdinterpolation.hpp"

#include "zt/math/interpolations/fittedinterpolation.hpp"
#include "zt/math/interpolations/linearinterpolation.hpp"
#include "zt/termstructures/volatility/abcd.hpp"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <optional>

namespace Zantor {

namespace {

class AbcdInterpolationImpl final : public FittedInterpolationImpl {
public:
    AbcdInterpolationImpl(std::span<const Real> x, std::span<const Real> y, const AbcdFit& fit)
        : FittedInterpolationImpl("Abcd", x, y), start_(fit), k_(x.size()), kInterpolation_(x, k_) {
        validateAbcdParameters(fit.a.value, fit.b.value, fit.c.value, fit.d.value);
    }

    void update() override {
        // From the start, then on from where that search stopped, keeping the better: the fit depends on the
        // volatilities alone, so that a refit answers as a fresh curve does.
        AbcdCalibration next = fittedFrom(start_);
        if (AbcdCalibration resumed = fittedFrom(next.fit()); resumed.error() <= next.error())
            next = std::move(resumed);
        // Written into the existing storage, to which kInterpolation_ refers; its update then
        // takes up the new ratios.
        std::ranges::copy(next.k(x_, y_), k_.begin());
        kInterpolation_.update();
        // Stored last, so that a search that fails leaves the previous fit and ratios in place.
        calibration_ = std::move(next);
    }

    // The fit alone, without k: a node quoted at 0.22 where the fit gives 0.20 answers 0.20, and
    // its k is 1.1.
    Real value(Real t) const override {
        ZT_REQUIRE(t >= 0.0, "time must be non negative: " << t << " not allowed");
        return calibration_->value(t);
    }

    const AbcdCalibration& calibration() const { return *calibration_; }
    const std::vector<Real>& k() const { return k_; }
    Real k(Time t) const { return kInterpolation_(t); }

private:
    // Copies the nodes at each call, so that a changed volatility is seen by the next update.
    AbcdCalibration fittedFrom(const AbcdFit& start) const {
        AbcdCalibration calibration({x_.begin(), x_.end()}, {y_.begin(), y_.end()}, start);
        calibration.compute();
        return calibration;
    }

    AbcdFit start_;
    std::optional<AbcdCalibration> calibration_; ///< Set by the first update, which is part of construction.
    std::vector<Real> k_;
    LinearInterpolation kInterpolation_;
};

// Throws std::bad_cast for any other implementation; the constructor below installs this one.
const AbcdInterpolationImpl& asAbcd(const Interpolation::Impl& impl) {
    return dynamic_cast<const AbcdInterpolationImpl&>(impl);
}

} // namespace

AbcdInterpolation::AbcdInterpolation(std::span<const Time> times, std::span<const Volatility> volatilities,
                                     const AbcdFit& fit)
    : Interpolation(boost::make_shared<AbcdInterpolationImpl>(times, volatilities, fit)) {}

// The reference is to an object inside the implementation, so the next update changes what it
// shows.
const AbcdCalibration& AbcdInterpolation::calibration() const {
    return asAbcd(impl()).calibration();
}

const std::vector<Real>& AbcdInterpolation::k() const {
    return asAbcd(impl()).k();
}

Real AbcdInterpolation::k(Time t) const {
    return asAbcd(impl()).k(t);
}

} // namespace Zantor
