#pragma once

#include "zt/termstructures/bootstraphelper.hpp"

#include <span>
#include <vector>

namespace Zantor {

class BootstrapTraits;
class InterpolatedCurve;

inline constexpr Real defaultBootstrapAccuracy = 1.0e-12;
/// The accuracy bounds the error of each node value, a discount factor, a rate or a probability: the root searches
/// stop once their bracket is narrower, and one coarser than a basis point returns little more than its first guess.
inline constexpr Real coarsestBootstrapAccuracy = 1.0e-4;

/// Solves for the nodes of a curve, one for each helper that has not expired, so that every helper reprices its quote.
///
/// The nodes are found in order of date, each by a one-dimensional root search. With a global interpolation a node
/// also moves the curve before it, so the passes are repeated until the nodes settle. Where two nodes lie so close
/// that each moves the other's helper almost as much as its own, the passes stall, and Newton's method then solves for
/// all nodes at once. A fit starts from the previous solution if there is one, and again from scratch if that fails.
template <class Curve>
class IterativeBootstrap {
public:
    using Helper = BootstrapHelper<Curve>;
    using Helpers = std::vector<boost::shared_ptr<Helper>>;

    /// For a member of `curve`, which must price with `nodes`. Registers the curve with the helpers, of which there
    /// must be some, and has them join it, reading none of them. `accuracy` bounds the error of each node value; it
    /// must be positive and no coarser than `coarsestBootstrapAccuracy`.
    IterativeBootstrap(Curve& curve, InterpolatedCurve& nodes, const BootstrapTraits& traits, Helpers helpers,
                       Real accuracy);
    IterativeBootstrap(const IterativeBootstrap&) = delete;
    IterativeBootstrap& operator=(const IterativeBootstrap&) = delete;
    /// Detaches the helpers, which may outlive the curve.
    ~IterativeBootstrap();

    /// Fits the nodes to the current quotes and dates. After a failure they must not be used.
    void calculate();

    /// Fails where two of `helpers` that have not expired at `reference` fix the curve at one date, their latest,
    /// naming both: "more than one instrument with maturity September 17th, 2014: 'd1' and 'd2'". A helper's dates
    /// may move with the evaluation date, so a fit asks this again.
    static void requireOnePerPillar(const Helpers& helpers, Date reference);

private:
    enum class Start { Cold, Warm };
    struct JointSolution {
        Size iterations;
        Real improvement;
    };

    /// Fills `sorted` with `given` in order of their latest dates, those on one date in the order given, and answers
    /// those later than `reference`.
    static std::span<const boost::shared_ptr<Helper>> sortedAlive(const Helpers& given, Helpers& sorted,
                                                                  Date reference);
    void initialize();
    /// `requireOnePerPillar` for helpers sorted by their latest dates.
    static void requireOnePerSortedPillar(std::span<const boost::shared_ptr<Helper>> sorted);
    void prepareHelpers();
    void fit(Start start);
    void settle();
    bool solveJointly(std::span<const Real> start, JointSolution& solution);
    bool solveJointly(std::vector<Real> values, bool damped, JointSolution& solution);
    void solvePass(Start start, Size pass);
    void solveNode(Size node, Start start, Size pass);
    /// Sets nodes 1 to n and returns the quote errors of their helpers.
    std::vector<Real> errorsAt(std::span<const Real> values);
    Real errorOf(Size node);

    Curve& curve_;
    InterpolatedCurve& nodes_;
    const BootstrapTraits& traits_;
    Helpers helpers_; ///< As given.
    Real accuracy_;
    /// Sorted afresh from `helpers_` at each fit, since a helper's dates may move with the evaluation date: a vector
    /// sorted in place would keep the order of the last fit's dates where two come to share one.
    Helpers sorted_;
    std::span<const boost::shared_ptr<Helper>> alive_; ///< The end of `sorted_`; entry i fixes node i + 1.
    bool hasValidCurve_ = false;
};

extern template class IterativeBootstrap<YieldTermStructure>;
extern template class IterativeBootstrap<DefaultProbabilityTermStructure>;

} // namespace Zantor
