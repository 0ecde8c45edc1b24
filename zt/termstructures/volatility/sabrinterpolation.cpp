/*
 * Fits SABR parameters to Black volatilities by least squares, searching over unconstrained
 * variables that are mapped to parameters within bounds. `update` drives it: it refreshes the
 * formulas for the present forward, then searches from the start values and, while the error is
 * too large, from further points. The best result is stored, and `value` and the accessors read
 * it. `coordinates`, `startOf`, `isFixed_` and the arrays of variables share one order of
 * parameters, which must be kept in step.
 */
#include "zt/termstructures/volatility/sabrinterpolation.hpp"

#include "zt/math/interpolations/fittedinterpolation.hpp"
#include "zt/math/optimization/levenbergmarquardt.hpp"
#include "zt/math/randomnumbers/haltonrsg.hpp"
#include "zt/pricingengines/blackformula.hpp"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace Zantor {

namespace {

// Keeps a free α above zero, as the formula divides by a volatility proportional to it.
constexpr Real margin = 1.0e-7;
// The square of the 5.0 in `toScale`, so that the map jumps there by no more than `margin`. The
// two must change together.
constexpr Real largestScale = 25.0;
// Short of 1, so that 1 − ρ, a divisor in the formula, stays at about 0.0001 or more.
constexpr Real largestCorrelation = 0.9999;

/// How one parameter follows from an unconstrained variable.
struct Coordinate {
    Real SabrParameters::*parameter;
    Real (*direct)(Real variable);
    /// A value that `direct` cannot reach goes to the nearest one that it can.
    Real (*inverse)(Real parameter);
    /// The variable from which to restart, for a draw from [0, 1).
    Real (*restart)(Real draw);
};

Real toScale(Real x) {
    return std::abs(x) < 5.0 ? x * x + margin : largestScale;
}

Real fromScale(Real y) {
    return std::sqrt(std::clamp(y, margin, largestScale) - margin);
}

// The result is a variable, not yet a parameter: through the maps below it puts alpha between
// about 0 and 1, and beta between about 0.37 and 1.
Real insideUnitInterval(Real draw) {
    return 0.999998 * draw + 1.0e-6;
}

// The floor in beta's inverse avoids the logarithm of 0, so a free beta that starts at 0 is
// searched from 1e-7.
constexpr std::array<Coordinate, 4> coordinates = {{
    {&SabrParameters::alpha, toScale, fromScale, insideUnitInterval},
    {&SabrParameters::beta, [](Real x) { return std::abs(x) < 1000.0 ? std::exp(-x * x) : margin; },
     [](Real y) { return std::sqrt(-std::log(std::max(y, margin))); }, insideUnitInterval},
    {&SabrParameters::nu, toScale, fromScale, [](Real draw) { return 5.0 * draw + 1.0e-6; }},
    {&SabrParameters::rho, [](Real x) { return std::abs(x) < 10.0 ? largestCorrelation * std::sin(x) : margin; },
     [](Real y) { return std::asin(std::clamp(y / largestCorrelation, -1.0, 1.0)); },
     [](Real draw) { return (2.0 * draw - 1.0) * 0.999999; }},
}};

/// In the order of `coordinates`.
std::array<FitParameter, 4> startOf(const SabrFit& fit) {
    return {fit.alpha.orDefault(std::sqrt(0.2)), fit.beta.orDefault(0.5), fit.nu.orDefault(std::sqrt(0.4)),
            fit.rho.orDefault(0.0)};
}

class SABRInterpolationImpl final : public FittedInterpolationImpl {
public:
    struct Result {
        SabrParameters parameters;
        Real rmsError = nullReal;
        Real maxError = nullReal;
        EndCriteria::Type outcome = EndCriteria::None;
    };

    SABRInterpolationImpl(std::span<const Real> x, std::span<const Real> y, Time expiry, Rate forward,
                          const SabrFit& fit)
        : FittedInterpolationImpl("SABR", x, y), expiry_(expiry), forward_(forward), fit_(fit), weights_(x.size()) {
        ZT_REQUIRE(expiry > 0.0, "expiry time must be positive: " << expiry << " not allowed");
        start_ = startingParameters(fit);
        for (const FitParameter& parameter : startOf(fit))
            isFixed_.push_back(parameter.isFixed);
        result_.parameters = start_;

        if (!fit_.method)
            fit_.method = boost::make_shared<LevenbergMarquardt>();
        if (!fit_.endCriteria)
            fit_.endCriteria = boost::make_shared<EndCriteria>(SabrFit::defaultMaxIterations, 100, 1e-8, 1e-8, 1e-8);
    }

    void update() override {
        validateSabrForward(forward_);
        if (fit_.vegaWeighted)
            weights_ = vegaWeights();
        // Each formula holds the logarithm of forward over strike, so all are rebuilt in case the
        // forward has changed, each after its strike is known to be positive.
        formulas_.clear();
        for (const Rate strike : x_) {
            validateSabrStrike(strike);
            formulas_.emplace_back(strike, forward_);
        }
        // Assigned last, so that an exception keeps the former result. With all four parameters
        // fixed there is nothing to minimise, and just the errors are measured.
        result_ = freeCount() == 0 ? measure(start_, EndCriteria::None) : search(start_);
    }

    Real value(Real strike) const override {
        validateSabrStrike(strike);
        validateSabrForward(forward_);
        return sabrVolatilityUnchecked(strike, forward_, expiry_, result_.parameters);
    }

    // `value` uses the new forward at once, but with the parameters of the earlier fit until
    // `update` has run.
    void setForward(Rate forward) { forward_ = forward; }
    Rate forward() const { return forward_; }
    Time expiry() const { return expiry_; }
    const FitWeights& weights() const { return weights_; }
    const Result& result() const { return result_; }

private:
    Size freeCount() const { return static_cast<Size>(std::ranges::count(isFixed_, false)); }

    // The weights are derivatives by standard deviation. Vega is √expiry times that, one factor
    // for all strikes, so the proportions are the same. A volatility of 0.2 over 4 years enters as
    // √(0.04 · 4) = 0.4.
    FitWeights vegaWeights() const {
        std::vector<Real> vegas(x_.size());
        for (Size i = 0; i < x_.size(); ++i)
            vegas[i] = blackFormulaStdDevDerivative(x_[i], forward_, std::sqrt(y_[i] * y_[i] * expiry_));
        // So far out of the money, or so near or far in time, that every vega vanishes: nothing weights the errors.
        ZT_REQUIRE(vegas.empty() || std::ranges::any_of(vegas, [](Real vega) { return vega > 0.0; }),
                   "a fit weighted by vega has no weights: no option of the strikes has vega at expiry "
                       << expiry_ << " and forward " << forward_);
        return FitWeights(std::move(vegas));
    }

    Array modelMinusMarket(const SabrParameters& parameters) const {
        Array differences(x_.size());
        for (Size i = 0; i < x_.size(); ++i)
            differences[i] = formulas_[i](expiry_, parameters) - y_[i];
        return differences;
    }

    Result measure(const SabrParameters& parameters, EndCriteria::Type outcome) const {
        const Array errors = modelMinusMarket(parameters);
        return {parameters, weights_.rmsError(errors), largestError(errors), outcome};
    }

    // Fixed parameters come from `start_` and skip the maps with their bounds: a fixed alpha of 30
    // stays 30, where a free one is held to about 25.
    SabrParameters parametersAt(const Array& variables) const {
        SabrParameters parameters = start_;
        for (Size i = 0; i < coordinates.size(); ++i)
            if (!isFixed_[i])
                parameters.*coordinates[i].parameter = coordinates[i].direct(variables[i]);
        return parameters;
    }

    Array variablesAt(const SabrParameters& parameters) const {
        Array variables(coordinates.size());
        for (Size i = 0; i < coordinates.size(); ++i)
            variables[i] = coordinates[i].inverse(parameters.*coordinates[i].parameter);
        return variables;
    }

    // There is one draw for each free parameter, so the iterator moves on for those alone: with
    // beta fixed, three draws go to alpha, nu and rho. `parametersAt` does not read the entries of
    // fixed parameters.
    Array restartVariables(std::span<const Real> draws) const {
        Array variables(coordinates.size());
        auto draw = draws.begin();
        for (Size i = 0; i < coordinates.size(); ++i)
            if (!isFixed_[i])
                variables[i] = coordinates[i].restart(*draw++);
        return variables;
    }

    Real errorOf(const Result& result) const { return fit_.useMaxError ? result.maxError : result.rmsError; }

    Result search(const SabrParameters& from) const {
        const LeastSquaresFit problem{
            [this](const Array& x) { return weights_.residuals(modelMinusMarket(parametersAt(x))); }, std::identity(),
            isFixed_};
        std::optional<HaltonRsg> restarts; // Seeding it costs as much as a pass.
        std::optional<Result> best;
        Real bestError = maxReal;

        Array variables = variablesAt(from);
        for (Size pass = 1;; ++pass) {
            const EndCriteria::Type outcome = problem.minimize(variables, *fit_.method, *fit_.endCriteria);
            const Result result = measure(parametersAt(variables), outcome);
            const Real error = errorOf(result);
            // An error that is NaN or infinite fails this comparison, so such a pass is never
            // kept; if no pass is kept, the fit fails below.
            if (error < bestError) {
                bestError = error;
                best = result;
            }
            // Tested after the pass, so even a `maxGuesses` of 0 gives one pass, and 50 gives at
            // most 49 restarts. A NaN error also ends the search.
            if (pass >= fit_.maxGuesses || !(error > fit_.errorAccept))
                break;
            // The constant seed gives the same restart points in each fit, which keeps refits
            // reproducible.
            if (!restarts)
                restarts.emplace(freeCount(), 42);
            variables = restartVariables(restarts->nextSequence().value);
        }
        ZT_REQUIRE(best, "SABR fit failed");
        return *best;
    }

    Time expiry_;
    Rate forward_;
    SabrFit fit_;
    SabrParameters start_ = {};
    std::vector<bool> isFixed_;
    FitWeights weights_;
    std::vector<SabrFormula> formulas_; ///< One for each strike, at the forward of the last fit.
    Result result_;
};

const SABRInterpolationImpl& asSabr(const Interpolation::Impl& impl) {
    return dynamic_cast<const SABRInterpolationImpl&>(impl);
}

} // namespace

SabrParameters startingParameters(const SabrFit& fit) {
    const std::array start = startOf(fit);
    SabrParameters parameters{};
    for (Size i = 0; i < start.size(); ++i)
        parameters.*coordinates[i].parameter = start[i].value;
    // Fixed values bypass the bounded maps, so an invalid one has to be caught here.
    validateSabrParameters(parameters);
    return parameters;
}

SABRInterpolation::SABRInterpolation(std::span<const Rate> strikes, std::span<const Volatility> volatilities,
                                     Time expiry, Rate forward, const SabrFit& fit)
    : Interpolation(boost::make_shared<SABRInterpolationImpl>(strikes, volatilities, expiry, forward, fit),
                    NotUpdated()) {}

void SABRInterpolation::setForward(Rate forward) {
    dynamic_cast<SABRInterpolationImpl&>(impl()).setForward(forward);
}

Time SABRInterpolation::expiry() const {
    return asSabr(impl()).expiry();
}

Rate SABRInterpolation::forward() const {
    return asSabr(impl()).forward();
}

// The reference is to the stored result, which the next successful `update` overwrites.
const SabrParameters& SABRInterpolation::parameters() const {
    return asSabr(impl()).result().parameters;
}

const std::vector<Real>& SABRInterpolation::weights() const {
    return asSabr(impl()).weights().values();
}

Real SABRInterpolation::rmsError() const {
    return asSabr(impl()).result().rmsError;
}

Real SABRInterpolation::maxError() const {
    return asSabr(impl()).result().maxError;
}

EndCriteria::Type SABRInterpolation::endCriteria() const {
    return asSabr(impl()).result().outcome;
}

} // namespace Zantor
