/*
 * Minimises a cost by moving a simplex of n + 1 points through the space of the variables, using
 * cost values alone. `minimize` builds the polytope around the problem's current point, and each
 * iteration then ranks the vertices, tests for an end and tries a move. Ranking has to come first,
 * because the size test and the moves read the vertex sum and the indices that it sets. Whatever
 * ends the loop, the vertex ranked best goes back into the problem.
 */
#include "zt/math/optimization/simplex.hpp"

#include "zt/errors.hpp"
#include "zt/math/optimization/stagnation.hpp"

#include <cmath>

namespace Zantor {

namespace {

/// The n + 1 vertices of one minimisation, with their costs.
class Polytope {
public:
    Polytope(Problem& problem, Real lambda)
        : problem_(problem), dimension_(problem.currentValue().size()),
          vertices_(dimension_ + 1, problem.currentValue()), values_(dimension_ + 1) {
        // Vertex 0 stays at the starting point, and vertex i + 1 is sent from there along axis i,
        // so that the simplex can span all dimensions.
        for (Size i = 0; i < dimension_; ++i) {
            Array axis(dimension_);
            axis[i] = 1.0;
            problem.constraint().update(vertices_[i + 1], axis, lambda);
        }
        for (Size i = 0; i <= dimension_; ++i)
            values_[i] = problem.value(vertices_[i]);
    }

    /// Finds the best and the two worst vertices; ties go to the earlier one.
    void rank() {
        // Summed afresh, because `shrink` moves vertices without updating the sum.
        sum_ = Array(dimension_);
        for (const Array& vertex : vertices_)
            sum_ += vertex;

        best_ = 0;
        worst_ = values_[0] < values_[1] ? 1 : 0;
        secondWorst_ = 1 - worst_;
        for (Size i = 1; i <= dimension_; ++i) {
            // Vertex 1 may be the worst from the start, and the test `i != worst_` keeps it from
            // becoming the second worst too. Costs 3, 5, 4 give worst 1 and second worst 2.
            if (values_[i] > values_[worst_]) {
                secondWorst_ = worst_;
                worst_ = i;
            } else if (values_[i] > values_[secondWorst_] && i != worst_) {
                secondWorst_ = i;
            }
            if (values_[i] < values_[best_])
                best_ = i;
        }
    }

    /// The mean distance of the vertices from their centre.
    Real size() const {
        const auto count = static_cast<Real>(vertices_.size());
        const Array centre = sum_ * (1.0 / count);
        Real total = 0.0;
        for (const Array& vertex : vertices_) {
            const Array offset = vertex - centre;
            total += std::sqrt(DotProduct(offset, offset));
        }
        return total / count;
    }

    /// Reflects the worst vertex, then expands, contracts or shrinks. False when the constraint blocks a move.
    bool improve() {
        const auto reflected = moveWorst(-1.0);
        if (!reflected)
            return false;
        // A factor of exactly -1 means that the constraint did not shorten the step, so a longer
        // one may pay. Once the reflected point has replaced the worst vertex, factor 2 doubles
        // its offset in the same direction.
        if (reflected->value <= values_[best_] && reflected->factor == -1.0)
            return moveWorst(2.0).has_value();
        if (reflected->value >= values_[secondWorst_]) {
            // Saved first, because `moveWorst` overwrites it when the contracted point is better.
            const Real worstValue = values_[worst_];
            const auto contracted = moveWorst(0.5);
            if (!contracted)
                return false;
            if (contracted->value >= worstValue)
                shrink();
        }
        return true;
    }

    Real bestValue() const { return values_[best_]; }

    void reportBest() const {
        problem_.setCurrentValue(vertices_[best_]);
        problem_.setFunctionValue(values_[best_]);
    }

private:
    struct Trial {
        Real factor;
        Real value;
    };

    /// Tries the point at `factor` times the worst vertex's offset from the centre of the opposite face, halving the
    /// factor until the constraint admits it. The point replaces the vertex if it is better.
    std::optional<Trial> moveWorst(Real factor) {
        for (; std::fabs(factor) / 2.0 > machineEpsilon; factor /= 2.0) {
            // With c the centre of the other n vertices, the point is c + factor · (worst − c),
            // written in terms of the full sum to avoid another pass. For (0, 0), (1, 0) and (0,
            // 1) with the first one worst, factor −1 gives weight 1 and the point (1, 1).
            const Real weight = (1.0 - factor) / static_cast<Real>(dimension_);
            Array point = sum_ * weight - vertices_[worst_] * (weight - factor);
            if (!problem_.constraint().test(point))
                continue;
            const Real value = problem_.value(point);
            if (value < values_[worst_]) {
                values_[worst_] = value;
                // The sum needs the old vertex, so it changes before the vertex does.
                sum_ += point - vertices_[worst_];
                vertices_[worst_] = std::move(point);
            }
            return Trial{factor, value};
        }
        return std::nullopt;
    }

    // Halves the distance of the other vertices to the best one, at n cost evaluations. The sum
    // and the ranking are out of date until the next `rank`.
    void shrink() {
        for (Size i = 0; i <= dimension_; ++i) {
            if (i == best_)
                continue;
            vertices_[i] = 0.5 * (vertices_[i] + vertices_[best_]);
            values_[i] = problem_.value(vertices_[i]);
        }
    }

    Problem& problem_;
    // Declared ahead of the vertices and their costs, whose initialisers use it.
    Size dimension_;
    std::vector<Array> vertices_;
    Array values_;
    Array sum_; ///< Of the vertices.
    Size best_ = 0;
    Size worst_ = 0;
    Size secondWorst_ = 0;
};

} // namespace

Simplex::Simplex(Real lambda) : lambda_(lambda) {
    ZT_REQUIRE(std::isfinite(lambda) && lambda > 0.0, "simplex lambda (" << lambda << ") must be positive and finite");
}

EndCriteria::Type Simplex::minimize(Problem& problem, const EndCriteria& endCriteria) {
    ZT_REQUIRE(!problem.currentValue().empty(), "no variables given");
    problem.reset();
    Polytope polytope(problem, lambda_);
    Stagnation stagnation;
    EndCriteria::Type outcome = EndCriteria::None;
    for (Size iteration = 1; outcome == EndCriteria::None; ++iteration) {
        polytope.rank();
        // Iterations count from 1, so a limit of 1 ranks the first simplex and moves nothing.
        if (iteration >= endCriteria.maxIterations() || stagnation.hasSetIn(polytope.bestValue()))
            outcome = EndCriteria::MaxIterations;
        else if (polytope.size() < endCriteria.rootEpsilon())
            outcome = EndCriteria::StationaryPoint;
        else if (!polytope.improve())
            outcome = EndCriteria::StationaryFunctionValue;
    }
    polytope.reportBest();
    return outcome;
}

} // namespace Zantor
