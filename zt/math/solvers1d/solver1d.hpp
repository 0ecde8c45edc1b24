#pragma once

#include "zt/errors.hpp"
#include "zt/math/comparison.hpp"
#include "zt/types.hpp"

#include <cmath>
#include <string>

namespace Zantor {

/// A guess that does not lie strictly inside the range searched, whose text says so in the library's words.
class GuessOutsideRange : public Error {
public:
    GuessOutsideRange(const std::string& text, Real lower, Real upper) : Error(text), lower_(lower), upper_(upper) {}

    /// The ends of the range, which a guess must lie above and below.
    Real lower() const { return lower_; }
    Real upper() const { return upper_; }

private:
    Real lower_, upper_;
};

/// The state of one search for a root: a bracket, the function's values at its ends, and the evaluation budget.
struct RootSearch {
    /// Fails unless the accuracy is positive, and raises it to at least the machine epsilon.
    RootSearch(Real requestedAccuracy, Size evaluationLimit);

    /// Counts one evaluation of the function; fails when that exceeds the limit.
    void countEvaluation() {
        if (++evaluations > maxEvaluations)
            failEvaluations();
    }

    void requireRange() const;
    /// Fails unless the function changes sign over the bracket and `guess` lies strictly inside, with a
    /// `GuessOutsideRange` where it does not.
    void requireBracketAround(Real guess) const;
    [[noreturn]] void failToBracket() const;
    [[noreturn]] void failEvaluations() const;

    Real accuracy;
    Size maxEvaluations;
    Size evaluations = 2; ///< The two ends of the bracket count.
    Real xMin = 0.0;
    Real xMax = 0.0;
    Real fxMin = 0.0;
    Real fxMax = 0.0;
};

/// Base of the one-dimensional root finders. It checks or finds a bracket, and hands over to
/// `Method::solveImpl(f, search, start)`, which refines the root from a point inside it.
///
/// `f` is any callable from a real to a real. It may have side effects (a bootstrap writes every trial value into its
/// curve), so the number and order of its calls are part of each method's contract. `accuracy` bounds the error in x.
template <class Method>
class Solver1D {
public:
    /// The limit for each search; 100 unless set.
    void setMaxEvaluations(Size evaluations) { maxEvaluations_ = evaluations; }

    /// Searches for a bracket outward from `guess`. The first probe, at a distance of `step`, takes `f` to increase.
    template <class F>
    Real solve(F&& f, Real accuracy, Real guess, Real step) const {
        RootSearch s(accuracy, maxEvaluations_);
        s.xMin = s.xMax = guess;
        s.fxMin = s.fxMax = f(guess);
        if (close(s.fxMax, 0.0))
            return guess;
        if (s.fxMax > 0.0)
            s.fxMin = f(s.xMin -= step);
        else
            s.fxMax = f(s.xMax += step);

        constexpr Real growth = 1.6;
        bool tieMovesMin = true;
        // Once the bracket has overflowed, no number of further evaluations can help.
        for (; s.evaluations <= s.maxEvaluations && std::isfinite(s.xMax - s.xMin); ++s.evaluations) {
            if (s.fxMin * s.fxMax <= 0.0) {
                if (close(s.fxMin, 0.0))
                    return s.xMin;
                if (close(s.fxMax, 0.0))
                    return s.xMax;
                return Method::solveImpl(f, s, (s.xMax + s.xMin) / 2.0);
            }
            // The end with the smaller value moves outward. Ties alternate, and a move of xMin then counts twice.
            bool moveMin = std::fabs(s.fxMin) < std::fabs(s.fxMax);
            if (!moveMin && !(std::fabs(s.fxMin) > std::fabs(s.fxMax))) {
                moveMin = tieMovesMin;
                tieMovesMin = !tieMovesMin;
                s.evaluations += moveMin ? 1 : 0;
            }
            if (moveMin)
                s.fxMin = f(s.xMin += growth * (s.xMin - s.xMax));
            else
                s.fxMax = f(s.xMax += growth * (s.xMax - s.xMin));
        }
        s.failToBracket();
    }

    /// Searches within [xMin, xMax]. Unless an end is itself a root, `f` must change sign between the ends, and
    /// `guess` must lie strictly between them.
    template <class F>
    Real solve(F&& f, Real accuracy, Real guess, Real xMin, Real xMax) const {
        RootSearch s(accuracy, maxEvaluations_);
        s.xMin = xMin;
        s.xMax = xMax;
        s.requireRange();
        s.fxMin = f(xMin);
        if (close(s.fxMin, 0.0))
            return xMin;
        s.fxMax = f(xMax);
        if (close(s.fxMax, 0.0))
            return xMax;
        s.requireBracketAround(guess);
        return Method::solveImpl(f, s, guess);
    }

private:
    Size maxEvaluations_ = 100;
};

} // namespace Zantor
