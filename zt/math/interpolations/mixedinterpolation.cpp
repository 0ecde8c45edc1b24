/*
 * Joins two interpolations through the same nodes: a point left of the switch node is answered by
 * the linear one, any other by the cubic. Both are updated together, as the next point may need
 * either.
 */
#include "zt/math/interpolations/mixedinterpolation.hpp"

#include "zt/errors.hpp"
#include "zt/math/interpolations/linearinterpolation.hpp"

#include <boost/make_shared.hpp>

namespace Zantor {

namespace {

class MixedInterpolationImpl final : public Interpolation::Impl {
public:
    MixedInterpolationImpl(std::span<const Real> x, std::span<const Real> y, Size switchIndex,
                           const CubicInterpolation::Settings& settings)
        : Impl(x, y), switchIndex_(checked(switchIndex)), linear_(x, y), cubic_(x, y, settings) {}

    void update() override {
        linear_.update();
        cubic_.update();
    }

    Real value(Real x) const override { return partAt(x)(x, true); }
    Real derivative(Real x) const override { return partAt(x).derivative(x, true); }
    Real secondDerivative(Real x) const override { return partAt(x).secondDerivative(x, true); }

    Real primitive(Real x) const override {
        const Real switchPoint = x_[switchIndex_];
        if (x < switchPoint)
            return linear_.primitive(x, true);
        // The cubic's area is counted from the switch node only, which keeps the primitive
        // continuous there. If the linear one gives 3.0 at the switch, and the cubic 3.2 there and
        // 5.0 at `x`, the result is 4.8.
        return linear_.primitive(switchPoint) + cubic_.primitive(x, true) - cubic_.primitive(switchPoint);
    }

private:
    // Called while the members are initialised: the base already holds `x_`, and `switchIndex_` is
    // declared first, so a bad index fails before either fit is built.
    Size checked(Size switchIndex) const {
        ZT_REQUIRE(switchIndex < x_.size(),
                   "too large n (" << switchIndex << ") for " << x_.size() << "-element x sequence");
        return switchIndex;
    }

    const Interpolation& partAt(Real x) const {
        if (x < x_[switchIndex_])
            return linear_;
        return cubic_;
    }

    Size switchIndex_;
    LinearInterpolation linear_;
    CubicInterpolation cubic_;
};

} // namespace

MixedLinearCubicInterpolation::MixedLinearCubicInterpolation(std::span<const Real> x, std::span<const Real> y,
                                                             Size switchIndex,
                                                             const CubicInterpolation::Settings& settings)
    : Interpolation(boost::make_shared<MixedInterpolationImpl>(x, y, switchIndex, settings)) {}

} // namespace Zantor
