#include "zt/pricingengines/vanilla/fdvanillaengine.hpp"

#include "zt/methods/finitedifferences/bsmoperator.hpp"
#include "zt/termstructures/yield/flatforward.hpp"
#include "zt/termstructures/yield/interpolatedyieldcurve.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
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
    : BlackScholesEngine(std::move(process)), timeSteps_(timeSteps), gridPoints_(gridPoints),
      timeDependent_(timeDependent) {
    checkTimeSteps(timeSteps);
    // One step of the scheme over the whole life rings: a ten-year call at 10 % answers below zero.
    ZT_REQUIRE(timeSteps >= 2, "at least 2 time steps required, " << timeSteps << " not allowed");
    ZT_REQUIRE(gridPoints <= maxTimeSteps,
               "gridPoints must be at most " << maxTimeSteps << ", " << gridPoints << " not allowed");
}

Array FDVanillaEngine::priceGrid(Time residualTime, Real strike) const {
    const Real spot = process_->x0();
    requirePositiveSpot(spot);
    const Real variance = process_->blackVolatility()->blackVariance(residualTime, spot);
    ZT_REQUIRE(residualTime > 0.0, "finite differences need a positive time to expiry");
    ZT_REQUIRE(variance > 0.0, "finite differences need a positive variance");

    // Four standard deviations and a little to each side, and at least a tenth beyond the strike.
    constexpr Real strikeMargin = 1.1;
    Real reach = std::exp(4.0 * std::sqrt(variance) + 0.08);
    if (strike > 0.0)
        reach = std::max({reach, strikeMargin * spot / strike, strikeMargin * strike / spot});
    const Size points = safeGridSize(gridPoints_, residualTime);
    requireDriftResolved(2.0 * std::log(reach), points, residualTime, variance);
    return logSpacedGrid(spot / reach, spot * reach, points - 1);
}

void FDVanillaEngine::requireDriftResolved(Real width, Size points, Time residualTime, Real variance) const {
    // Central differences keep the values from oscillating, and so from going below zero, only while the drift moves
    // the log price across a cell no faster than the diffusion spreads it there: the cell's Péclet number |ν|·Δx/σ²
    // is at most 1. Over the option's life that is |νT|·Δx ≤ σ²T, with the carry and the variance of the whole life.
    // The curves are read as the operator reads them, beyond their last dates too.
    const Real carry = std::log(process_->dividendYield()->discount(residualTime, true) /
                                process_->riskFreeRate()->discount(residualTime, true));
    const Real drift = std::abs(carry - 0.5 * variance);
    const Real spacing = width / Real(points - 1);
    if (drift * spacing <= variance)
        return;
    const Real needed = std::ceil(width * drift / variance) + 1.0;
    std::ostringstream least;
    if (needed <= Real(maxTimeSteps))
        least << static_cast<std::uint64_t>(needed) << " grid points at least";
    else
        least << "more grid points than the " << maxTimeSteps << " that a grid may have";
    ZT_FAIL("the finite-difference grid cannot resolve the drift: too few steps for so low a volatility ("
            << least.str() << ")");
}

FDVanillaEngine::Setup FDVanillaEngine::setUp(bool earlyExercise, std::vector<Time> stoppingTimes) const {
    auto payoff = strikedPayoff(arguments_.payoff);
    const Time residualTime = process_->time(arguments_.exercise->lastDate());
    SampledCurve intrinsic(priceGrid(residualTime, payoff->strike()), *payoff);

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
    FiniteDifferenceModel model(makeBSMOperator(process_, intrinsic.grid(), residualTime, coefficients),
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

void FDAmericanEngine::calculate() const {
    const Exercise& exercise = *arguments_.exercise;
    refuseBermudan(exercise);
    const bool early = exercise.type() == Exercise::American;
    // The window opens on the first date of the exercise, or today if that is past; a European one never opens early.
    const Time opens = early ? std::max(process_->time(exercise.date(0)), 0.0) : maxReal;
    const bool openToday = opens == 0.0;
    Setup setup = setUp(early, early && !openToday ? std::vector<Time>{opens} : std::vector<Time>{});
    SampledCurve prices = setup.intrinsicValues, control = setup.intrinsicValues;
    const auto paidAtExpiry = deferral(setup.residualTime);
    setup.model.rollback(prices.values(), setup.residualTime, 0.0, timeSteps_,
                         ExerciseWindow(AmericanCondition(prices.values(), paidAtExpiry), opens));
    setup.model.rollback(control.values(), setup.residualTime, 0.0, timeSteps_);
    setResults(prices);

    const ExpiryMarket market = marketAt(*process_, exercise.lastDate(), setup.payoff->strike());
    const BlackCalculator european = market.calculator(setup.payoff);
    Real value = results_.value - control.valueAtCenter() + european.value();
    // The correction can take the value below what exercising today pays.
    if (openToday) {
        const Real exercisedToday = (*setup.payoff)(market.spot);
        value = std::max(value, paidAtExpiry ? exercisedToday * paidAtExpiry(0.0) : exercisedToday);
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
