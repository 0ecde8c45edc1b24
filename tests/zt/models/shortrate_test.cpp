/*
 * Checks short-rate models against closed forms, limits and values worked out independently, from
 * the process underneath up to calibration. SlopedCurve supplies the market curve through a
 * handle, and BondOnLattice is the payoff rolled back through a model's tree, so one asset
 * measures both bonds and options on them. The convergence tests price on 200 and 800 steps and
 * judge the ratio of the two errors as well as the size of the finer one. The calibration helpers
 * hold a reference to the model being fitted, so error() follows the parameters as the optimizer
 * changes them.
 */
#include "tests/support/closedforms.hpp"
#include "tests/support/expectations.hpp"
#include "zt/math/matrix.hpp"
#include "zt/math/optimization/levenbergmarquardt.hpp"
#include "zt/math/optimization/projection.hpp"
#include "zt/models/constraints.hpp"
#include "zt/models/shortrate/convexitybias.hpp"
#include "zt/models/shortrate/hullwhite.hpp"
#include "zt/processes/ornsteinuhlenbeckprocess.hpp"
#include "zt/termstructures/yieldtermstructure.hpp"
#include "zt/time/daycounters/actualfixed.hpp"

#include <algorithm>
#include <cmath>

namespace {

using namespace Zantor;
using namespace Testing;
using boost::make_shared;

/// Zero rates that rise by `slope` a year from 2 %.
class SlopedCurve : public YieldTermStructure {
public:
    explicit SlopedCurve(Real slope = 0.003)
        : YieldTermStructure(Date(40000), Calendar(), Actual365Fixed()), slope_(slope) {}
    Date maxDate() const override { return Date::maxDate(); }

private:
    // The zero rate is itself linear in time, so the exponent is quadratic: with the default
    // slope, five years give a rate of 0.035 and a discount of exp(-0.175), about 0.8395.
    DiscountFactor discountImpl(Time t) const override { return std::exp(-(0.02 + slope_ * t) * t); }
    Real slope_;
};

/// One unit at the time where it is put on the lattice; with an expiry, a call on that bond.
class BondOnLattice : public DiscretizedAsset {
public:
    explicit BondOnLattice(std::optional<Time> expiry = {}, Real strike = 0.0) : expiry_(expiry), strike_(strike) {}
    // The asset asks for no times of its own, so the caller's grid has to contain the expiry;
    // steps of 5/200 and 5/800 both have a node at 2.0.
    std::vector<Time> mandatoryTimes() const override { return {}; }

private:
    void reset(Size size) override { values_ = Array(size, 1.0); }
    // Turns the bond values into the call's payoff when the rollback stands at the expiry. Without
    // an expiry nothing is adjusted and the asset stays a plain bond.
    void postAdjustValuesImpl() override {
        if (expiry_ && isOnTime(*expiry_))
            for (Real& value : values_)
                value = std::max(value - strike_, 0.0);
    }

    std::optional<Time> expiry_;
    Real strike_;
};

Handle<YieldTermStructure> slopedCurve() {
    return Handle<YieldTermStructure>(make_shared<SlopedCurve>());
}

TEST(OrnsteinUhlenbeck, HasExactMomentsThroughBothInterfaces) {
    const OrnsteinUhlenbeckProcess process(0.5, 0.1, 0.0, 0.03);
    // Exact moments over two years from 0.05: the distance 0.02 to the level 0.03 decays by
    // exp(-0.5·2), and the variance is 0.1²/(2·0.5)·(1 - exp(-2·0.5·2)).
    const Real mean = 0.03 + 0.02 * std::exp(-1.0), variance = 0.01 * (1 - std::exp(-2.0));
    const StochasticProcess& general = process;
    EXPECT_NEAR(general.covariance(0.0, Array{0.05}, 2.0)[0][0], variance, 1e-16);
    EXPECT_NEAR(general.evolve(0.0, Array{0.05}, 2.0, Array{1.5})[0], mean + 1.5 * std::sqrt(variance), 1e-15);
    // The Euler scheme ignores the pull of the speed and gives 0.1²·2 = 0.02, which shows that the
    // exact figure above comes from the process's own override.
    EXPECT_NEAR(EulerDiscretization().covariance(general, 0.0, Array{0.05}, 2.0)[0][0], 0.02, 1e-16);
    // At zero speed the formula would divide by zero; the limit is volatility²·time, here 0.25·2.
    EXPECT_EQ(OrnsteinUhlenbeckProcess(0.0, 0.5).variance(0.0, 0.0, 2.0), 0.5);
    EXPECT_FAILS(OrnsteinUhlenbeckProcess(-0.01, -1.0), "negative speed given");
}

TEST(Vasicek, BondsMatchTheClosedFormForEverySpeed) {
    const Real b = 0.04, sigma = 0.02, lambda = 0.1;
    // The two middle speeds lie close on either side of a·T = 0.5, so a jump between them would
    // show against the one formula used for all four.
    for (const Real a : {0.01, 0.0499, 0.0501, 0.7}) {
        const Real B = (1 - std::exp(-10 * a)) / a;
        const Real logA =
            (B - 10) * (b + lambda * sigma / a - sigma * sigma / (2 * a * a)) - sigma * sigma * B * B / (4 * a);
        EXPECT_NEAR(Vasicek(0.03, a, b, sigma, lambda).discount(10), std::exp(logA - 0.03 * B), 1e-12);
    }
    // The closed form loses its digits here, since it divides nearly cancelling terms by a². The
    // expected value is the limit exp(sigma²·T³/6) = exp(1e-4·1000/6) = 1.016806.
    for (const Real a : {1e-7, 1e-9})
        EXPECT_NEAR(Vasicek(0.0, a, 0.0, 0.01).discount(10), 1.016806, 1e-6);
    EXPECT_FAILS(Vasicek(0.0, 0.0, 0.0, 0.01), "0: invalid value");
}

/// The value today of `asset`, put on `tree` at `maturity`.
Real onTree(const boost::shared_ptr<Lattice>& tree, BondOnLattice asset, Time maturity = 5.0) {
    // The asset is taken by value, so a caller's copy keeps its state. Initializing sets the
    // payoff at the maturity, and the rollback to 0 must come before the value is read.
    asset.initialize(tree, maturity);
    asset.rollback(0.0);
    return asset.presentValue();
}

TEST(ShortRateTrees, ConvergeAtFirstOrderToTheClosedFormOfABondOption) {
    const HullWhite hullWhite(slopedCurve(), 0.1, 0.01);
    const Vasicek vasicek(0.03, 0.3, 0.05, 0.02);
    for (const Vasicek* model : {static_cast<const Vasicek*>(&hullWhite), &vasicek}) {
        // The error of a tree is of first order, but its factor depends on where the strike falls between the nodes
        // at expiry, which changes with the step. The option is struck at the tree's bond in the state the tree starts
        // from, a node at every time whatever the step, so that the kink of the payoff stays on a node.
        const auto error = [&](Size steps) {
            const auto tree = model->tree(TimeGrid(5.0, steps));
            const Array states = tree->grid(2.0);
            // The search compares doubles exactly, so the start state must be a node at 2.0
            // without any rounding, for either number of steps.
            const auto start = std::ranges::find(states, model->dynamics()->process().x0());
            EXPECT_NE(start, states.end());
            BondOnLattice bond;
            bond.initialize(tree, 5.0);
            bond.rollback(2.0);
            // The bond has been rolled back only to the expiry, so this is its value there at the
            // node of the start state, not its value today.
            const Real strike = bond.values()[start - states.begin()];
            return onTree(tree, BondOnLattice(2.0, strike)) / model->discountBondOption(Option::Call, strike, 2, 5) - 1;
        };
        const Real at200 = error(200), at800 = error(800);
        // Four times the steps leave a quarter of a first-order error, hence a ratio of 4; a
        // second-order one would give 16. The bound on the finer error is needed too, as a ratio
        // says nothing about size.
        EXPECT_NEAR(at200 / at800, 4.0, 0.6);
        EXPECT_LT(std::abs(at800), 1e-3);
    }

    BondOnLattice option(2.0, 0.9);
    option.initialize(vasicek.tree(TimeGrid(5.0, 200)), 5.0);
    // Once the asset stands at 0, going to 2.0 would mean moving forward in time, which a rollback
    // must refuse.
    option.rollback(0.0);
    EXPECT_FAILS(option.rollback(2.0), "cannot roll the asset back to2 (it is already at t = 0)");
}

TEST(Vasicek, TheBondsOfItsTreeConvergeAtFirstOrder) {
    // Each step is discounted at the rate of its first node, which the drift towards b leaves behind.
    const Vasicek model(0.03, 0.3, 0.05, 0.02);
    const auto coarse = model.tree(TimeGrid(5.0, 200)), fine = model.tree(TimeGrid(5.0, 800));
    for (const Time t : {1.0, 2.5, 5.0}) {
        const Real at200 = onTree(coarse, BondOnLattice(), t) / model.discount(t) - 1;
        const Real at800 = onTree(fine, BondOnLattice(), t) / model.discount(t) - 1;
        // The tolerance is tighter than for the option, as a bond's payoff has no kink to fall
        // between nodes.
        EXPECT_NEAR(at200 / at800, 4.0, 0.2) << t;
        EXPECT_LT(std::abs(at800), 1e-4) << t;
    }
}

TEST(HullWhite, RepricesItsCurveAndFollowsIt) {
    RelinkableHandle<YieldTermStructure> curve(make_shared<SlopedCurve>());
    const HullWhite model(curve, 0.1, 0.01);
    const TimeGrid grid(10.0, 40);
    const auto tree = model.tree(grid);
    for (const Time t : grid) {
        BondOnLattice bond;
        bond.initialize(tree, t);
        // The bond still stands at t when its present value is asked for, with no rollback before.
        // The loop also covers t = 0, where both sides are 1.
        EXPECT_NEAR(bond.presentValue(), curve->discount(t), 1e-12);
    }
    // The model was built on the handle, so it must price from the new curve without being
    // rebuilt: the rate at 7 is 0.02 + 0.001·7 = 0.027.
    curve.linkTo(make_shared<SlopedCurve>(0.001));
    EXPECT_NEAR(model.discount(7), std::exp(-0.027 * 7), 1e-14);

    // P(t, T) = P(T)/P(t)·exp(−B·x − ½·B²·Var x − B·σ²·B(0, t)²/2) at the state x.
    const Real B = model.B(2, 5), shift = 0.5 * std::pow(0.01 * model.B(0, 2), 2);
    // Var x at t = 2 is sigma²·(1 - exp(-2·a·t))/(2·a) with a = 0.1 and sigma = 0.01, about
    // 1.65e-4.
    const Real variance = 1e-4 * (1 - std::exp(-0.4)) / 0.2;
    EXPECT_NEAR(model.discountBond(2, 5, model.dynamics()->shortRate(2, 0.01)),
                curve->discount(5.0) / curve->discount(2.0) * std::exp(-B * (0.01 + shift) - 0.5 * B * B * variance),
                1e-12);
}

TEST(HullWhite, AnOptionOnALaterBondKeepsItsDigitsAtLowSpeed) {
    const auto curve = slopedCurve();
    const auto expectStdDev = [&](Real a, Real stdDev) {
        // Struck at the forward price of the bond from 3 to 5, put and call are worth the same,
        // and the price shrinks to P(5)·(2·N(s/2) - 1) = P(5)·erf(s/√8).
        const Real atTheMoney = curve->discount(5.0) / curve->discount(3.0);
        EXPECT_NEAR(HullWhite(curve, a, 0.01).discountBondOption(Option::Put, atTheMoney, 2, 3, 5),
                    curve->discount(5.0) * std::erf(stdDev / std::sqrt(8.0)), 1e-8);
    };
    expectStdDev(0.1, 0.1 * std::sqrt((1 - std::exp(-0.4)) / 0.2) * (std::exp(-0.1) - std::exp(-0.3)));
    // As the speed goes to zero, the deviation tends to sigma·(5 - 3)·√2, about 0.0283, so the put
    // is worth about 0.8395·erf(0.01) = 0.0095.
    expectStdDev(1e-7, 0.01 * 2 * std::sqrt(2.0));
}

TEST(HullWhite, ConvexityBiasAndItsLimits) {
    EXPECT_NEAR(hullWhiteConvexityBias(94.5, 1, 1.25, 0.01, 0.03) /
                    Testing::hullWhiteFuturesBias(94.5, 1, 1.25, 0.01, 0.03),
                1.0, 1e-11);
    // Neither a zero speed nor a period of no length may divide by zero: each must join smoothly
    // with a value 1e-9 away.
    EXPECT_NEAR(hullWhiteConvexityBias(94.5, 2, 2.25, 0.01, 0), hullWhiteConvexityBias(94.5, 2, 2.25, 0.01, 1e-9),
                1e-12);
    EXPECT_NEAR(hullWhiteConvexityBias(94.5, 2, 2, 0.01, 0.03), hullWhiteConvexityBias(94.5, 2, 2 + 1e-9, 0.01, 0.03),
                1e-12);
    EXPECT_FAILS(hullWhiteConvexityBias(94.5, 2, 1, 0.01, 0.03), "T (1) must not be less than t (2)");
}

TEST(CalibratedModel, RecoversTheParametersBehindItsInstruments) {
    struct BondOption : CalibrationHelper {
        BondOption(const HullWhite& model, const HullWhite& truth, Time expiry)
            : model(model), truth(truth), expiry(expiry) {}
        Real price(const HullWhite& m) const { return m.discountBondOption(Option::Call, 0.9, expiry, expiry + 3); }
        Real error() const override { return price(model) / price(truth) - 1.0; }
        // References, not copies: `model` changes under the helper during the search, and both
        // models must outlive it.
        const HullWhite &model, &truth;
        Time expiry;
    };
    const HullWhite truth(slopedCurve(), 0.08, 0.012);
    HullWhite model(slopedCurve(), 0.15, 0.02);
    std::vector<boost::shared_ptr<CalibrationHelper>> instruments;
    for (const Time expiry : {1.0, 3.0, 7.0})
        instruments.push_back(make_shared<BondOption>(model, truth, expiry));
    LevenbergMarquardt method;
    const EndCriteria criteria(1000, 100, 1e-12, 1e-12, 1e-12);

    // The speed is held fixed, so it must stay exactly 0.15 while the volatility alone moves down
    // from 0.02.
    model.calibrate(instruments, method, criteria, Constraint(), {4, 1, 1}, {true, false});
    EXPECT_EQ(model.a(), 0.15);
    EXPECT_LT(model.sigma(), 0.02);

    // This run starts from what the first one left, with both parameters free and three
    // instruments to determine them.
    model.calibrate(instruments, method, criteria);
    EXPECT_NEAR(model.a(), 0.08, 1e-6);
    EXPECT_NEAR(model.sigma(), 0.012, 1e-6);
    EXPECT_NE(model.endCriteria(), EndCriteria::None);
    // One weight for three instruments is refused.
    EXPECT_FAILS(model.calibrate(instruments, method, criteria, Constraint(), {1}), "mismatch between number of");
}

/// A calibration that fails on its way gives the model back the parameters it began with, which its users price with:
/// an instrument that has no price past a speed of 0.2 stops the search from 0.15 towards 0.3.
TEST(CalibratedModel, ACalibrationThatFailsGivesBackTheParameters) {
    struct PricedBelowASpeed : CalibrationHelper {
        explicit PricedBelowASpeed(const HullWhite& model) : model(model) {}
        Real error() const override {
            if (model.a() >= 0.2)
                throw std::runtime_error("no price at this speed");
            return model.a() - 0.3;
        }
        const HullWhite& model;
    };
    HullWhite model(slopedCurve(), 0.15, 0.02);
    const std::vector<boost::shared_ptr<CalibrationHelper>> instruments = {make_shared<PricedBelowASpeed>(model)};
    LevenbergMarquardt method;
    // The volatility is held fixed, which leaves one free parameter for the single instrument.
    EXPECT_FAILS(model.calibrate(instruments, method, EndCriteria(1000, 100, 1e-12, 1e-12, 1e-12), Constraint(), {},
                                 {false, true}),
                 "no price at this speed");
    // Exact equality is meant: the old values are put back, not approached, and no reason for
    // ending is recorded.
    EXPECT_EQ(model.a(), 0.15);
    EXPECT_EQ(model.sigma(), 0.02);
    EXPECT_EQ(model.endCriteria(), EndCriteria::None);
}

TEST(CalibratedModel, AWrongCountOfParametersChangesNothing) {
    Vasicek model(0.03, 0.1, 0.2, 0.3, 0.4);
    EXPECT_FAILS(model.setParams({1, 2, 3}), "parameter array too small");
    EXPECT_FAILS(model.setParams({1, 2, 3, 4, 5}), "parameter array too big!");
    // Four parameters are expected, as the initial rate 0.03 is not among them. Neither the short
    // nor the long array may leave part of its values behind.
    EXPECT_EQ(model.params(), (Array{0.1, 0.2, 0.3, 0.4}));
}

TEST(CalibratedModel, ConstraintsCombineAndProject) {
    const Vasicek model(0.03, 0.1, 0.2, 0.3, 0.4);
    // The first and last parameters stay at 0.1 and 0.4, so the two numbers tested are the second
    // and third: {-1, 1} stands for {0.1, -1, 1, 0.4}.
    const ProjectedConstraint free(CompositeConstraint(model.constraint(), BoundaryConstraint(-1, 1)),
                                   Projection(model.params(), {true, false, false, true}));
    EXPECT_TRUE(free.test({-1, 1}));
    // Zero lies within [-1, 1] but the model's own constraint refuses it for the third parameter,
    // which is also why the lower bound below is 0 there and not -1.
    EXPECT_FALSE(free.test({-1, 0}));
    EXPECT_FALSE(free.test({1.01, 1}));
    EXPECT_EQ(free.lowerBound({0, 0}), (Array{-1, 0}));
    EXPECT_EQ(free.upperBound({0, 0}), (Array{1, 1}));

    EXPECT_TRUE(BoundaryConstraint(0.5, 0.5).test({0.5}));
    EXPECT_FAILS(BoundaryConstraint(1, -1), "lower bound (1) must not exceed upper bound (-1)");
    // A comparison with NaN is false, so the check has to be one that passes only when the bounds
    // are in order.
    EXPECT_FAILS(BoundaryConstraint(std::nan(""), 1), "lower bound (nan) must not exceed upper bound (1)");
}

} // namespace
