#include "zt/pricingengines/vanilla/fdvanillaengine.hpp"

#include "zt/instruments/oneassetoption.hpp"
#include "zt/math/distributions/normaldistribution.hpp"
#include "zt/methods/finitedifferences/bsmoperator.hpp"
#include "zt/pricingengines/blackformula.hpp"
#include "zt/pricingengines/vanilla/binomialengine.hpp"
#include "zt/pricingengines/vanilla/earlyexercisebound.hpp"
#include "zt/termstructures/yield/flatforward.hpp"
#include "zt/termstructures/yield/interpolatedyieldcurve.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>

namespace Zantor {

namespace {

Size safeGridSize(Size gridPoints, Time residualTime) {
    return std::max(gridPoints, static_cast<Size>(10.0 + 2.0 * std::max(residualTime - 1.0, 0.0)));
}

/// Whether the curve's instantaneous forward rate is the same at every time, as the curve itself says; a curve that
/// cannot tell is taken as not flat.
bool isFlatInTime(const YieldTermStructure& curve) {
    if (const auto* flat = dynamic_cast<const FlatForward*>(&curve))
        return flat->isFlatInTime();
    const auto* interpolated = dynamic_cast<const InterpolatedYieldCurve*>(&curve);
    return interpolated && interpolated->isFlatInTime();
}

/// Early exercise within a window that closes at expiry.
class ExerciseWindow final : public StepCondition {
public:
    ExerciseWindow(AmericanCondition exercise, Time opens) : exercise_(std::move(exercise)), opens_(opens) {}
    void applyTo(Array& values, Time t) const override {
        if (t >= opens_)
            exercise_.applyTo(values, t);
    }

private:
    AmericanCondition exercise_;
    Time opens_;
};

/// What a price `value` may be out by and still be of its size: half of it, or half a thousandth of the spot where
/// it is less, below which no price is told from none.
Real halfTheValue(Real spot, Real value) {
    constexpr Real negligible = 1.0e-3;
    return 0.5 * std::max(std::abs(value), negligible * spot);
}

/// A quarter of the width in the price of a cell `spacing` wide in the log price, at the spot: what a grid resolves.
Real cellResolution(Real spot, Real spacing) {
    return 0.25 * spot * spacing;
}

/// What a grid of the option's whole life sees: the carry ln(F/S) and the variance σ²T over it.
struct DriftOverLife {
    Real spot;
    Option::Type type;
    Real strike;
    Real carry;
    Real variance;
    DiscountFactor discount;

    Real resolution(Real spacing) const { return cellResolution(spot, spacing); }

    /// The drift of the log price over the life, νT = ln(F/S) − σ²T/2.
    Real drift() const { return carry - 0.5 * variance; }

    /// Whether the drift over the life crosses a cell `spacing` wide faster than the diffusion spreads across it:
    /// the cell's Péclet number |ν|·Δx/σ², over the life |νT|·Δx/σ²T, passes 1.
    bool driftOutrunsDiffusion(Real spacing) const { return std::abs(drift()) * spacing > variance; }

    /// Whether what early exercise adds may be a figure below a cell `spacing` wide that the grid misses: where the
    /// drift crosses more than a sixteenth of the cell while the diffusion spreads across it, a Péclet number past
    /// 1/16. Early exercise then pays while the share is still within about σ²/|ν| of where it starts, a distance
    /// that shrinks to a cell and below as the number grows. Over the sweep of the grids and 95,000 more cells of 10
    /// steps or more, what early exercise adds on the grid was off a fine tree's by all of what it may be out by only
    /// past 0.21, and by a quarter of it on grids of 32 steps or more only past 0.10; below 1/16 by at most a third of
    /// it. An ordinary book of options, in and out of the money, has no cell past 0.021.
    bool premiumMayHideBelowACell(Real spacing) const { return driftOutrunsDiffusion(16.0 * spacing); }

    /// What central differences on cells `spacing` wide in the log price add over the life to the value of the share
    /// itself: they grow the price at ν·sinh Δy/Δy + σ²·(cosh Δy − 1)/Δy² in place of r − q.
    Real forwardBias(Real spacing) const {
        const Real excess =
            drift() * (std::sinh(spacing) / spacing - 1.0) +
            variance * (std::expm1(spacing) + std::expm1(-spacing) - spacing * spacing) / (2.0 * spacing * spacing);
        return spot * std::exp(carry) * discount * std::abs(std::expm1(excess));
    }

    /// The variance over the life that the scheme diffuses on cells `spacing` wide in the log price: the volatility's
    /// while the drift does not outrun the diffusion, and beyond it that of the moves in the direction of the drift
    /// that keep the forward exact, about |ln(F/S)|·Δx.
    Real schemeVariance(Real spacing) const {
        if (!driftOutrunsDiffusion(spacing))
            return variance;
        if (drift() > 0.0)
            return carry * spacing * spacing / std::expm1(spacing);
        return carry < 0.0 ? carry * spacing * spacing / std::expm1(-spacing) : -drift() * spacing;
    }

    /// The reach of a grid of `points`, from the spot to either end as a factor, at least `reach`, that keeps an end
    /// where the payoff grows with the price far enough from the forward. The ends keep the payoff's slope, where
    /// that of a European option is the slope times the dividend discount to expiry: so that the difference moves the
    /// price by no more than the grid resolves (on the cells of the grid at `reach`), the shares beyond the end, times
    /// the difference, must be worth at most that.
    Real reachHoldingTheCarry(const StrikedTypePayoff& payoff, Real reach, Size points) const {
        const DiscountFactor dividends = std::exp(carry) * discount;
        const Real spacing = 2.0 * std::log(reach) / Real(points - 1);
        const Real tail = resolution(spacing) / (spot * std::abs(1.0 - dividends) * dividends);
        if (!(tail < 0.5))
            return reach;
        // The shares beyond a level b above the spot are worth S·e^{−qT}·N(d₁(b)): d₁ at most −x, with N(−x) the tail.
        const Real beyond = -InverseCumulativeNormal::standard_value(tail) * std::sqrt(variance) + 0.5 * variance;
        const Real upper = spot * reach, lower = spot / reach, step = std::exp(-spacing);
        if (payoff(upper) != payoff(upper * step))
            reach = std::max(reach, std::exp(carry + beyond));
        if (payoff(lower) != payoff(lower / step))
            reach = std::max(reach, std::exp(-carry + beyond - variance));
        return reach;
    }

    /// Whether a grid of `points` over `width` prices the option within its own error: the price that the extra
    /// diffusion of the scheme adds, as Black's formula gives it, takes at most half of its resolution, a quarter of a
    /// cell's width in the price (the error of reading between two nodes a price whose slope turns by one at the
    /// strike), and leaves the other half to the error of the differences themselves; nor may it move the price by
    /// half of itself.
    bool answersWithin(Real width, Size points) const {
        const Real spacing = width / Real(points - 1);
        if (strike <= 0.0)
            return true;
        const Real forward = spot * std::exp(carry);
        const Real value = blackFormula(type, strike, forward, std::sqrt(variance), discount);
        // A price worth less than a cell lives in the tail of the distribution, which central differences carry only
        // while they weigh the neighbour against the drift as well: on cells whose Péclet number is at most ½, where
        // that weight is at least a third of the other, and not where it fades to nothing as the number nears 1.
        if (value < resolution(spacing) && halfTheValue(spot, value) > halfTheValue(spot, 0.0) &&
            driftOutrunsDiffusion(2.0 * spacing))
            return false;
        const Real diffused = schemeVariance(spacing);
        if (diffused == variance)
            return true;
        const Real added = blackFormula(type, strike, forward, std::sqrt(diffused), discount) - value;
        return std::abs(added) <= std::min(0.5 * resolution(spacing), halfTheValue(spot, value));
    }
};

/// What a grid of `residualTime` sees of the option on `process`, whose Black variance to expiry at the spot is
/// `variance`, and whose curves it reads as the operator reads them, beyond their last dates too.
DriftOverLife driftOverLife(const GeneralizedBlackScholesProcess& process, const StrikedTypePayoff& payoff,
                            Time residualTime, Real variance) {
    const DiscountFactor riskFree = process.riskFreeRate()->discount(residualTime, true);
    return {process.x0(),    payoff.optionType(),
            payoff.strike(), std::log(process.dividendYield()->discount(residualTime, true) / riskFree),
            variance,        riskFree};
}

/// The refusal of a grid too coarse for the option, saying what to give.
[[noreturn]] void refuseForTheDrift(const std::string& whatToGive) {
    ZT_FAIL(
        "the finite-difference grid cannot resolve the drift: too few steps for so low a volatility: " << whatToGive);
}

/// What a refusal says of the time steps, or of the grid points where not `steps`, that it names: that `named`
/// answers, and so does every count from it to twice it, or to the most that a grid may take.
std::string countsThatAnswer(Size named, bool steps) {
    std::ostringstream text;
    text << (steps ? "the engine's argument 'TimeSteps' answers at " : "the engine's gridPoints answer at ") << named
         << ", and at every count from " << named << " to " << std::min(2 * named, maxTimeSteps);
    return text.str();
}

/// The least size in (`refused`, `answering`] that `answers`, by bisection, where `refused` does not and `answering`
/// does: it answers and the size below it does not, whatever the test; where the test is not monotone in the size, a
/// smaller one that answers may lie below a refused one and is not seen.
Size leastThatAnswers(Size refused, Size answering, const std::function<bool(Size)>& answers) {
    while (answering - refused > 1) {
        const Size middle = refused + (answering - refused) / 2;
        (answers(middle) ? answering : refused) = middle;
    }
    return answering;
}

/// Fails where the grid of `points` cannot price the option within its own error, naming the least that answers of
/// what was `given`: time steps, of which the grid takes one fewer as points, or points.
void requireResolved(const DriftOverLife& life, const StrikedTypePayoff& payoff, Real narrowest, Size points,
                     Time residualTime, Size given, bool givenAreSteps) {
    const auto answersOn = [&](Size tried) {
        return life.answersWithin(2.0 * std::log(life.reachHoldingTheCarry(payoff, narrowest, tried)), tried);
    };
    if (answersOn(points))
        return;
    // The least that answers, by bisection: a grid answers wherever its cells hold the drift against the variance,
    // and the diffusion that the scheme adds shrinks with its cells.
    const auto answers = [&](Size tried) {
        return answersOn(safeGridSize(givenAreSteps ? tried - 1 : tried, residualTime));
    };
    std::ostringstream least;
    if (!answers(maxTimeSteps))
        least << "more " << (givenAreSteps ? "time steps" : "grid points") << " than the " << maxTimeSteps
              << " that a grid may take";
    else
        least << countsThatAnswer(leastThatAnswers(given, maxTimeSteps, answers), givenAreSteps);
    refuseForTheDrift(least.str());
}

/// The refusals of an exercise that a grid does not value, naming the grid that does.
void refuseAmerican(const Exercise& exercise) {
    ZT_REQUIRE(exercise.type() != Exercise::American,
               "an American exercise is not handled: use the finite-difference grid for one (FDA)");
}

void refuseBermudan(const Exercise& exercise) {
    ZT_REQUIRE(exercise.type() != Exercise::Bermudan,
               "a Bermudan exercise is not handled: use the finite-difference grid for one (FDB)");
}

} // namespace

FDVanillaEngine::FDVanillaEngine(boost::shared_ptr<GeneralizedBlackScholesProcess> process, Size timeSteps,
                                 Size gridPoints, bool timeDependent)
    : FDVanillaEngine(std::move(process), timeSteps, gridPoints, timeDependent, false) {}

FDVanillaEngine::FDVanillaEngine(boost::shared_ptr<GeneralizedBlackScholesProcess> process, Size timeSteps)
    : FDVanillaEngine(std::move(process), timeSteps, timeSteps - 1, false, true) {}

FDVanillaEngine::FDVanillaEngine(boost::shared_ptr<GeneralizedBlackScholesProcess> process, Size timeSteps,
                                 Size gridPoints, bool timeDependent, bool gridFollowsSteps)
    : BlackScholesEngine(std::move(process)), timeSteps_(timeSteps), gridPoints_(gridPoints),
      timeDependent_(timeDependent), gridFollowsSteps_(gridFollowsSteps) {
    checkTimeSteps(timeSteps);
    // One step of the scheme over the whole life rings: a ten-year call at 10 % answers below zero.
    ZT_REQUIRE(timeSteps >= 2, "at least 2 time steps required, " << timeSteps << " not allowed");
    ZT_REQUIRE(gridPoints <= maxTimeSteps,
               "gridPoints must be at most " << maxTimeSteps << ", " << gridPoints << " not allowed");
}

std::pair<Array, BSMDifferences> FDVanillaEngine::priceGrid(Time residualTime, const StrikedTypePayoff& payoff,
                                                            bool premiumOnly) const {
    const Real spot = process_->x0();
    requirePositiveSpot(spot);
    const Real variance = process_->blackVolatility()->blackVariance(residualTime, spot);
    ZT_REQUIRE(residualTime > 0.0, "finite differences need a positive time to expiry");
    ZT_REQUIRE(variance > 0.0, "finite differences need a positive variance");
    const DriftOverLife life = driftOverLife(*process_, payoff, residualTime, variance);

    // Four standard deviations and a little to each side, and at least a tenth beyond the strike.
    constexpr Real strikeMargin = 1.1;
    const Real strike = payoff.strike();
    Real reach = std::exp(4.0 * std::sqrt(variance) + 0.08);
    if (strike > 0.0)
        reach = std::max({reach, strikeMargin * spot / strike, strikeMargin * strike / spot});
    const Size points = safeGridSize(gridPoints_, residualTime);
    // The extra diffusion moves a European price, which a grid that prices only what early exercise adds to the
    // closed form takes from the closed form.
    if (!premiumOnly)
        requireResolved(life, payoff, reach, points, residualTime, gridFollowsSteps_ ? timeSteps_ : gridPoints_,
                        gridFollowsSteps_);
    reach = life.reachHoldingTheCarry(payoff, reach, points);
    const Real spacing = 2.0 * std::log(reach) / Real(points - 1);
    // Where the bias of central differences in the forward would take more than a quarter of the resolution (a long
    // life at a high carry on wide cells), their drift is fitted to keep the forward exact; the American grid's bias
    // cancels in what early exercise adds.
    const bool keepForward = !premiumOnly && life.forwardBias(spacing) > 0.25 * life.resolution(spacing);
    return {logSpacedGrid(spot / reach, spot * reach, points - 1), {life.driftOutrunsDiffusion(spacing), keepForward}};
}

FDVanillaEngine::Setup FDVanillaEngine::setUp(bool earlyExercise, std::vector<Time> stoppingTimes,
                                              bool premiumOnly) const {
    auto payoff = strikedPayoff(arguments_.payoff);
    const Time residualTime = process_->time(arguments_.exercise->lastDate());
    auto [prices, differences] = priceGrid(residualTime, *payoff, premiumOnly);
    SampledCurve intrinsic(std::move(prices), *payoff);

    const BlackVolTermStructure& volatility = *process_->blackVolatility();
    BSMCoefficients coefficients = BSMCoefficients::Frozen;
    if (timeDependent_) {
        coefficients = BSMCoefficients::Local;
    } else {
        // The rates at expiry, and the volatility of the option's whole life, are right only where they are flat.
        const bool stepVariance =
            earlyExercise && !volatility.isFlatInTime(volatility.timeFromReference(arguments_.exercise->lastDate()));
        const bool stepRates = !isFlatInTime(*process_->riskFreeRate()) || !isFlatInTime(*process_->dividendYield());
        if (stepRates)
            coefficients = stepVariance ? BSMCoefficients::StepForward : BSMCoefficients::StepForwardRates;
        else if (stepVariance)
            coefficients = BSMCoefficients::StepForwardVariance;
    }

    // At both ends the solution keeps the slope of the payoff.
    const Array& values = intrinsic.values();
    const Size last = values.size() - 1;
    FiniteDifferenceModel model(makeBSMOperator(process_, intrinsic.grid(), residualTime, coefficients, differences),
                                {values[1] - values[0], values[last] - values[last - 1]}, std::move(stoppingTimes));
    return {std::move(payoff), residualTime, std::move(intrinsic), std::move(model)};
}

std::function<DiscountFactor(Time)> FDVanillaEngine::deferral(Time residualTime) const {
    if (!payoffAtExpiry(*arguments_.exercise))
        return {};
    return [curve = process_->riskFreeRate(), residualTime](Time t) {
        return curve->discount(residualTime, true) / curve->discount(t, true);
    };
}

void FDVanillaEngine::setResults(const SampledCurve& prices) const {
    results_.value = finitePrice(prices.valueAtCenter());
    results_.delta = prices.firstDerivativeAtCenter();
    results_.gamma = prices.secondDerivativeAtCenter();
    results_.additionalResults()["priceCurve"] = prices;
}

void FDEuropeanEngine::calculate() const {
    // Rolled back without a condition, an early exercise would be valued as a European one.
    refuseAmerican(*arguments_.exercise);
    refuseBermudan(*arguments_.exercise);
    Setup setup = setUp(false);
    SampledCurve prices = setup.intrinsicValues;
    setup.model.rollback(prices.values(), setup.residualTime, 0.0, timeSteps_);
    setResults(prices);
    results_.theta = blackScholesTheta(*process_, results_.value, results_.delta, results_.gamma);
}

namespace {

/// The value of 1 paid at `later` as seen at `earlier`, on a curve read beyond its last date too.
DiscountFactor discountBetween(const YieldTermStructure& curve, Time earlier, Time later) {
    return curve.discount(later, true) / curve.discount(earlier, true);
}

/// The times at which a grid of `steps` over [0, `expiry`] exercises within a window that opens at `opens`.
std::vector<Time> windowTimes(Time opens, Time expiry, Size steps) {
    std::vector<Time> times{opens};
    for (Size i = 1; i <= steps; ++i)
        if (const Time t = expiry * Real(i) / Real(steps); t > opens)
            times.push_back(t);
    return times;
}

/// Whether exercising at any of `times` can pay more than holding to `expiry`: holding a call is worth at least
/// S·D_q(t, T) − K·D_r(t, T), which is at least S − K wherever D_q(t, T) ≥ max(1, D_r(t, T)); a put mirrors it.
/// An exercise paid at expiry is paid (S − K)·D_r(t, T) and loses against holding wherever D_q(t, T) ≥ D_r(t, T).
bool earlyExerciseMayPay(const GeneralizedBlackScholesProcess& process, Option::Type type, bool paidAtExpiry,
                         const std::vector<Time>& times, Time expiry) {
    return std::ranges::any_of(times, [&](Time t) {
        const DiscountFactor dividends = discountBetween(*process.dividendYield(), t, expiry),
                             riskFree = discountBetween(*process.riskFreeRate(), t, expiry);
        const DiscountFactor paid = type == Option::Call ? dividends : riskFree,
                             forgone = type == Option::Call ? riskFree : dividends;
        return paid < forgone || (!paidAtExpiry && paid < 1.0);
    });
}

/// `value`, or where it is more, the most that an American option exercisable at `times` can be worth: what it pays
/// is less than the share for a call, and less than the strike for a put, so it is worth less than the most that one
/// of those is worth when paid at one of the times (or, where the payoff waits, at expiry, discounted back by
/// `paidAtExpiry`). The most is at least what either end of the window gives, so only a value above both asks the
/// other times.
Real cappedByTheBound(Real value, const GeneralizedBlackScholesProcess& process, const StrikedTypePayoff& payoff,
                      const std::function<DiscountFactor(Time)>& paidAtExpiry, const std::vector<Time>& times) {
    const YieldTermStructure &riskFree = *process.riskFreeRate(), &dividends = *process.dividendYield();
    const auto paid = [&](Time t) {
        const DiscountFactor waiting = paidAtExpiry ? paidAtExpiry(t) : 1.0;
        return payoff.optionType() == Option::Call ? process.x0() * dividends.discount(t, true) * waiting
                                                   : payoff.strike() * riskFree.discount(t, true) * waiting;
    };
    Real most = std::max(paid(times.front()), paid(times.back()));
    if (value <= most)
        return value;
    for (const Time t : times)
        most = std::max(most, paid(t));
    return std::min(value, most);
}

} // namespace

Real FDAmericanEngine::mostThatEarlyExerciseAdds() const {
    const Exercise& exercise = *arguments_.exercise;
    if (payoffAtExpiry(exercise))
        return maxReal;
    // The market of the tree: the rates to expiry and the volatility at the spot, constant over the life.
    const Date expiry = exercise.lastDate();
    const Time t = process_->time(expiry);
    const Real spot = process_->x0(), volatility = process_->blackVolatility()->blackVol(expiry, spot);
    const ExpiryMarket tree{spot, std::exp(-continuousZeroRate(*process_->riskFreeRate(), expiry) * t),
                            std::exp(-continuousZeroRate(*process_->dividendYield(), expiry) * t),
                            volatility * volatility * t};
    return Zantor::mostThatEarlyExerciseAdds(symmetricCall(*strikedPayoff(arguments_.payoff), tree), t);
}

Size FDAmericanEngine::treeSteps(Size gridSteps) const {
    // Where the diffusion outruns the drift, a tree of a hundred steps already adds what one of thousands does to
    // within a hundredth. Where the drift outruns it, early exercise pays while the share is still near where it
    // starts: over about σ²/ν², in which the diffusion reaches as far as the drift ν. A tree of one step in that time
    // is out by about a third of the premium, of four by a sixth, of eight or more by less than a tenth. The most for
    // the drift bounds the cost, a quarter of a second; beyond it the tree is coarser.
    constexpr Real perDiffusionTime = 8.0, mostForTheDrift = 10000.0;
    const Time expiry = process_->time(arguments_.exercise->lastDate());
    const DriftOverLife life = driftOverLife(*process_, *strikedPayoff(arguments_.payoff), expiry,
                                             process_->blackVolatility()->blackVariance(expiry, process_->x0()));
    const Real forTheDrift = std::min(perDiffusionTime * life.drift() * life.drift() / life.variance, mostForTheDrift);
    return std::max(4 * gridSteps, Size(std::ceil(forTheDrift)));
}

Real FDAmericanEngine::treePremium(Size steps) const {
    const auto onTree = [&](Size n, const boost::shared_ptr<Exercise>& exercise) {
        VanillaOption option(arguments_.payoff, exercise);
        option.setPricingEngine(boost::make_shared<BinomialVanillaEngine>(BinomialTree::Trigeorgis, process_, n));
        return option.NPV();
    };
    const auto european = boost::make_shared<EuropeanExercise>(arguments_.exercise->lastDate());
    return 0.5 * (onTree(steps, arguments_.exercise) - onTree(steps, european) +
                  onTree(steps + 1, arguments_.exercise) - onTree(steps + 1, european));
}

void FDAmericanEngine::requireTheTreesPremium(Real premium, Real european) const {
    // What the two may differ by: half of what the value may be out by, which leaves the other half to the tree's
    // error.
    const auto allowed = [&](Real premiums) { return 0.5 * halfTheValue(process_->x0(), european + premiums); };
    // A tree adds at least nothing and, but for its own error, at most what early exercise can add at all, so that it
    // differs from the grid by no more than what the grid adds and that bound together: where they are within what
    // the two may differ by, no tree can refuse the grid, and its value is within that of the option's own.
    if (std::abs(premium) + mostThatEarlyExerciseAdds() <= allowed(0.0))
        return;
    // The trees taken, by their steps: the grids that a refusal tries share one until four times theirs is more.
    std::map<Size, Real> trees;
    // How far apart the two are, as a share of what they may differ by.
    const auto apart = [&](Real onGrid, Size gridSteps) {
        const Size steps = treeSteps(gridSteps);
        auto tree = trees.find(steps);
        if (tree == trees.end())
            tree = trees.emplace(steps, treePremium(steps)).first;
        const Real onTree = tree->second;
        return std::abs(onGrid - onTree) / allowed(std::min(std::abs(onGrid), std::abs(onTree)));
    };
    if (apart(premium, timeSteps_) <= 1.0)
        return;
    // A grid of other steps is checked as it would be if asked for itself, or not at all.
    std::map<Size, Real> tried;
    const auto apartOn = [&](Size steps) {
        if (const auto known = tried.find(steps); known != tried.end())
            return known->second;
        const auto other = boost::make_shared<FDAmericanEngine>(process_, steps);
        other->checkOnATree_ = false;
        VanillaOption option(arguments_.payoff, arguments_.exercise);
        option.setPricingEngine(other);
        option.NPV();
        return tried.emplace(steps, other->checked_ ? apart(other->premium_, steps) : 0.0).first->second;
    };
    // What the grid adds swings from one count to the next: a grid of an odd count of points has the spot on a node
    // and one of an even count between two, and the tree follows the count too, so that near the least count that
    // answers others above it are refused (a call answering at 85 steps was refused at 86, 88, 90 and 92). The count
    // named agrees within 0.7 of what a request may differ by, with the next, and so does the first count whose grid
    // has more than the fewest points where it lies within twice the count, so that the counts above it answer: over
    // the sweep of the grids and 680 refusals of cells from 2 to 1,000 steps, every count from the one named up to
    // twice it answers.
    constexpr Real namedWithin = 0.7;
    const auto withTheNext = [&](Size steps) {
        return apartOn(steps) <= namedWithin && apartOn(steps + 1) <= namedWithin;
    };
    const Size firstBeyondTheFewest = safeGridSize(0, process_->time(arguments_.exercise->lastDate())) + 2;
    const auto answers = [&](Size steps) {
        return withTheNext(steps) && (steps + 1 >= firstBeyondTheFewest || firstBeyondTheFewest > 2 * steps ||
                                      withTheNext(firstBeyondTheFewest));
    };
    // Doubling the steps until a grid answers, then the least between the last refused and it; beyond the most that
    // a tree of four times their steps allows, grids are not checked.
    constexpr Size mostChecked = (maxTimeSteps - 1) / 4;
    Size refused = timeSteps_;
    std::ostringstream least;
    for (;;) {
        if (refused >= mostChecked) {
            least << "more time steps than the " << mostChecked << " that a grid checked on a tree may take";
            break;
        }
        if (const Size doubled = std::min(2 * refused, mostChecked); !answers(doubled)) {
            refused = doubled;
        } else {
            least << countsThatAnswer(leastThatAnswers(refused, doubled, answers), true);
            break;
        }
    }
    refuseForTheDrift(least.str());
}

void FDAmericanEngine::calculate() const {
    const Exercise& exercise = *arguments_.exercise;
    refuseBermudan(exercise);
    const bool early = exercise.type() == Exercise::American;
    checked_ = false;
    // The window opens on the first date of the exercise, or today if that is past; a European one never opens early.
    const Time opens = early ? std::max(process_->time(exercise.date(0)), 0.0) : maxReal;
    const bool openToday = opens == 0.0;
    Setup setup = setUp(early, early && !openToday ? std::vector<Time>{opens} : std::vector<Time>{}, true);
    SampledCurve prices = setup.intrinsicValues, control = setup.intrinsicValues;
    const auto paidAtExpiry = deferral(setup.residualTime);
    setup.model.rollback(prices.values(), setup.residualTime, 0.0, timeSteps_,
                         ExerciseWindow(AmericanCondition(prices.values(), paidAtExpiry), opens));
    setup.model.rollback(control.values(), setup.residualTime, 0.0, timeSteps_);
    setResults(prices);

    const ExpiryMarket market = marketAt(*process_, exercise.lastDate(), setup.payoff->strike());
    const BlackCalculator european = market.calculator(setup.payoff);
    const Real premium = results_.value - control.valueAtCenter();
    Real value = premium + european.value();
    if (early) {
        const std::vector<Time> times = windowTimes(opens, setup.residualTime, timeSteps_);
        // The grid is out by no more than its resolution; where that is more than half the value, what early
        // exercise adds may be a figure below a cell that the grid does not see, where the drift outweighs the
        // diffusion on the cell or the grid exercises on few dates, and a finer tree, whose nodes are spaced by the
        // volatility and not by the grid's reach, must add about the same. A tree takes one volatility, a plain
        // payoff and no more steps than a grid. On cells of any Péclet number, what early exercise adds was off the
        // tree's by all of what it may be out by on grids of up to 3 steps, by half of it up to 8, and from 10 steps
        // on by at most a third of it.
        constexpr Size fewestStepsUnchecked = 10;
        const Array& nodes = setup.intrinsicValues.grid();
        const Real spacing = std::log(nodes[1] / nodes[0]);
        const BlackVolTermStructure& volatility = *process_->blackVolatility();
        checked_ =
            gridFollowsSteps() && cellResolution(market.spot, spacing) > halfTheValue(market.spot, value) &&
            (timeSteps_ < fewestStepsUnchecked ||
             driftOverLife(*process_, *setup.payoff, setup.residualTime,
                           volatility.blackVariance(setup.residualTime, market.spot))
                 .premiumMayHideBelowACell(spacing)) &&
            boost::dynamic_pointer_cast<PlainVanillaPayoff>(setup.payoff) &&
            volatility.isFlatInTime(volatility.timeFromReference(exercise.lastDate())) &&
            treeSteps(timeSteps_) + 1 <= maxTimeSteps &&
            earlyExerciseMayPay(*process_, setup.payoff->optionType(), bool(paidAtExpiry), times, setup.residualTime);
        premium_ = premium;
        if (checked_ && checkOnATree_)
            requireTheTreesPremium(premium, european.value());
        // Early exercise adds nothing below the European value, and what it pays bounds it above; the correction can
        // also take the value below what exercising today pays.
        value = cappedByTheBound(std::max(value, european.value()), *process_, *setup.payoff, paidAtExpiry, times);
        if (openToday) {
            const Real exercisedToday = (*setup.payoff)(market.spot);
            value = std::max(value, paidAtExpiry ? exercisedToday * paidAtExpiry(0.0) : exercisedToday);
        }
    }
    results_.value = finitePrice(value);
    results_.delta = results_.delta - control.firstDerivativeAtCenter() + european.delta(market.spot);
    results_.gamma = results_.gamma - control.secondDerivativeAtCenter() + european.gamma(market.spot);
}

std::vector<Time> FDBermudanEngine::exerciseTimes() const {
    std::vector<Time> times;
    for (const Date date : arguments_.exercise->dates()) {
        const Time t = process_->time(date);
        if (times.empty())
            ZT_REQUIRE(t >= 0.0, "first date (" << t << ") cannot be negative");
        else
            ZT_REQUIRE(times.back() < t,
                       "dates must be in increasing order: " << times.back() << " is not strictly smaller than " << t);
        times.push_back(t);
    }
    return times;
}

void FDBermudanEngine::calculate() const {
    // An American exercise's dates are the ends of its window, which this grid would take for two exercise dates.
    refuseAmerican(*arguments_.exercise);
    const std::vector<Time> times = exerciseTimes();
    // With its one date at expiry the option is a European, and priced as one.
    Setup setup = setUp(times.size() > 1);
    SampledCurve prices = setup.intrinsicValues;
    const AmericanCondition exercise(prices.values(), deferral(setup.residualTime));
    for (Size j = times.size() - 1; j > 0; --j) {
        setup.model.rollback(prices.values(), times[j], times[j - 1], timeSteps_);
        exercise.applyTo(prices.values(), times[j - 1]);
    }

    if (const Time first = times.front(); first > 0.0) {
        const Time meanStep = setup.residualTime / Real(timeSteps_ * (times.size() + 1));
        const Time lastStep = first <= meanStep ? first / 2.0 : meanStep;
        setup.model.rollback(prices.values(), first, lastStep, timeSteps_);
        setup.model.rollback(prices.values(), lastStep, 0.0, 1);
    }
    setResults(prices);
}

} // namespace Zantor
