/*
 * Integrates by comparing a coarse and a fine rule that share nodes, so that the error estimate
 * costs few extra evaluations. The non-adaptive class keeps the whole interval and moves to larger
 * rules, drawing on one store of samples. The adaptive class keeps one pair of rules and halves
 * the interval instead. Both update the base's mutable statistics during a const call, so one
 * object must not run two integrations at the same time.
 */
#include "zt/math/integrals/kronrodintegral.hpp"

#include "zt/errors.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace Zantor {

namespace {

/// The positive nodes on [−1, 1]. Each nested rule uses as many of the leading ones as it has weights.
constexpr Real nestedNodes[] = {
    0.9739065285171717,  0.8650633666889845,  0.6794095682990244, 0.4333953941292472,  0.14887433898163122,
    0.9956571630258081,  0.9301574913557082,  0.7808177265864169, 0.5627571346686047,  0.2943928627014602,
    0.999333360901932,   0.9874334029080889,  0.9548079348142663, 0.9001486957483283,  0.8251983149831141,
    0.732148388989305,   0.6228479705377252,  0.4994795740710565, 0.36490166134658075, 0.2222549197766013,
    0.07465061746138332, 0.9999029772627293,  0.9979898959866788, 0.9921754978606873,  0.9813581635727128,
    0.9650576238583847,  0.9431676131336706,  0.9158064146855072, 0.8832216577713164,  0.8457107484624157,
    0.8035576580352309,  0.7570057306854956,  0.7062732097873218, 0.6515894665011779,  0.5932233740579611,
    0.531493605970832,   0.46676362304202285, 0.3994248478592188, 0.3298748771061883,  0.25850355920216156,
    0.18569539656834666, 0.11184221317990747, 0.03735212339461987};
constexpr Real weights10[] = {0.06667134430868814, 0.1494513491505806, 0.21908636251598204, 0.26926671930999635,
                              0.29552422471475287};
// The first five weights belong to the nodes of the 10-point rule, the other five to the nodes
// added here. The larger tables continue in this way, so the order of the entries must match
// `nestedNodes`.
constexpr Real weights21[] = {0.032558162307964725, 0.07503967481091996,  0.10938715880229764,  0.13470921731147334,
                              0.14773910490133849,  0.011694638867371874, 0.054755896574351995, 0.0931254545836976,
                              0.12349197626206584,  0.14277593857706009};
constexpr Real weights43[] = {0.016296734289666565, 0.0375228761208695,   0.05469490205825544,  0.06735541460947808,
                              0.07387019963239395,  0.005768556059769796, 0.027371890593248842, 0.04656082691042883,
                              0.06174499520144257,  0.07138726726869339,  0.001844477640212414, 0.010798689585891651,
                              0.021895363867795427, 0.032597463975345686, 0.04216313793519181,  0.050741939600184575,
                              0.05837939554261925,  0.06474640495144589,  0.06956619791235648,  0.07282444147183322,
                              0.07450775101417512};
constexpr Real weights87[] = {
    0.008148377384149173,  0.018761438201562824,   0.027347451050052287,  0.03367770731163793,   0.036935099820427905,
    0.0028848724302115306, 0.013685946022712702,   0.02328041350288831,   0.03087249761171336,   0.03569363363941877,
    0.0009152833452022414, 0.005399280219300471,   0.01094767960111893,   0.016298731696787336,  0.021081568889203834,
    0.025370969769253827,  0.029189697756475754,   0.03237320246720279,   0.034783098950365146,  0.03641222073135179,
    0.037253875503047706,  0.00027414556376207234, 0.0018071241550579428, 0.0040968692827591646, 0.006758290051847379,
    0.009549957672201646,  0.012329447652244854,   0.015010447346388952,  0.01754896798624319,   0.019938037786440887,
    0.022194935961012286,  0.024339147126000805,   0.026374505414839208,  0.0282869107887712,    0.030052581128092695,
    0.03164675137143993,   0.033050413419978504,   0.034255099704226064,  0.03526241266015668,   0.0360769896228887,
    0.03669860449845609,   0.037120549269832576,   0.03733422875193504};

// A rule with n weights has 2n points, plus one if it uses the centre: 43 weights make the
// 87-point rule.
struct NestedRule {
    std::span<const Real> weights; ///< For each pair of nodes ±x.
    Real centreWeight;
};

constexpr NestedRule rule10{weights10, 0.0};
constexpr NestedRule rule21{weights21, 0.1494455540029169};
constexpr NestedRule rule43{weights43, 0.07472214751740301};
constexpr NestedRule rule87{weights87, 0.037361073762679026};

/// An integrand's values at the nested nodes, each computed when a rule first needs it.
class NestedSamples {
public:
    // Keeps a reference to the integrand, which must outlive this object. The centre is sampled in
    // the initialiser list, so `f_` and `centre_` must stay declared before `atCentre_`.
    NestedSamples(const Integrator::Integrand& f, Real a, Real b)
        : f_(f), centre_((b + a) * 0.5), halfWidth_((b - a) * 0.5), atCentre_(f(centre_)) {}

    /// The rule's integral of `transform(f(x))` over [−1, 1].
    template <class Transform = std::identity>
    Real sum(const NestedRule& rule, Transform transform = {}) {
        // `pairs_` carries over between calls, so only nodes not yet seen cost evaluations. Going
        // from 21 to 43 points adds 11 pairs, or 22 calls, and returning to a smaller rule adds
        // none.
        for (; pairs_ < rule.weights.size(); ++pairs_) {
            const Real offset = halfWidth_ * nestedNodes[pairs_];
            right_[pairs_] = f_(centre_ + offset);
            left_[pairs_] = f_(centre_ - offset);
        }
        // The transform works on stored values, so another integral over the same nodes needs no
        // new calls. The centre is skipped at zero weight because zero times a non-finite value
        // would be NaN.
        Real total = rule.centreWeight == 0.0 ? 0.0 : rule.centreWeight * transform(atCentre_);
        for (Size k = 0; k < rule.weights.size(); ++k)
            total += rule.weights[k] * (transform(right_[k]) + transform(left_[k]));
        return total;
    }

    Real halfWidth() const { return halfWidth_; }
    Size count() const { return 2 * pairs_ + 1; }

private:
    const Integrator::Integrand& f_;
    Real centre_;
    Real halfWidth_;
    Real atCentre_;
    Size pairs_ = 0;
    std::array<Real, std::size(nestedNodes)> right_{};
    std::array<Real, std::size(nestedNodes)> left_{};
};

/// Piessens's estimate of the error of a rule, from its difference to the rule before. `magnitude` is the integral of
/// |f|, which bounds the rounding, and `variation` that of |f − mean|.
Real estimatedError(Real difference, Real magnitude, Real variation) {
    Real error = std::fabs(difference);
    // The power shrinks small differences and inflates large ones. With a variation of 1, a
    // difference of 1e-8 becomes about 2.8e-9, one of 1e-6 becomes 2.8e-6, and one of 0.01 is
    // capped at 1, the variation itself. A zero variation would divide by zero, so the plain
    // difference stands.
    if (variation != 0.0 && error != 0.0)
        error = variation * std::min(1.0, std::pow(200.0 * error / variation, 1.5));
    constexpr Real rounding = 50.0 * machineEpsilon;
    // Rounding sets a floor under the estimate, unless the floor itself would fall below the
    // normal doubles.
    if (magnitude > std::numeric_limits<Real>::min() / rounding)
        error = std::max(error, rounding * magnitude);
    return error;
}

struct KronrodNode {
    Real offset;
    Real kronrodWeight;
    Real gaussWeight;
};

constexpr KronrodNode kronrodCentre{0.0, 0.209482141084728, 0.417959183673469};
// The first three pairs and the centre form the 7-point Gauss rule. The last four belong to the
// Kronrod rule alone, hence their zero Gauss weights.
constexpr KronrodNode kronrodPairs[] = {
    {0.405845151377397, 0.190350578064785, 0.381830050505119},
    {0.741531185599394, 0.140653259715525, 0.279705391489277},
    {0.949107912342758, 0.063092092629979, 0.129484966168870},
    {0.207784955007898, 0.204432940075298, 0.0},
    {0.586087235467691, 0.169004726639267, 0.0},
    {0.864864423359769, 0.104790010322250, 0.0},
    {0.991455371120813, 0.022935322010529, 0.0},
};
constexpr Size kronrodPoints = 2 * std::size(kronrodPairs) + 1;

} // namespace

GaussKronrodNonAdaptive::GaussKronrodNonAdaptive(Real absoluteAccuracy, Size maxEvaluations, Real relativeAccuracy)
    : Integrator(absoluteAccuracy, maxEvaluations), relativeAccuracy_(relativeAccuracy) {}

Real GaussKronrodNonAdaptive::integrate(const Integrand& f, Real a, Real b) const {
    // The base has already put the limits in order, so what this still refuses is a NaN limit.
    ZT_REQUIRE(a < b, "b must be greater than a)");
    NestedSamples samples(f, a, b);
    const Real h = samples.halfWidth();
    // Half the integral over [−1, 1], an interval of length 2, is the mean. This call samples all
    // 21 points, and the next sums, including that of `rule10`, reuse them.
    const Real mean = 0.5 * samples.sum(rule21);
    const Real magnitude = h * samples.sum(rule21, [](Real y) { return std::fabs(y); });
    const Real variation = h * samples.sum(rule21, [mean](Real y) { return std::fabs(y - mean); });

    Real sum = samples.sum(rule10);
    // The 10-point sum serves only as the first comparison. Each pass measures a rule against the
    // one before it, while `magnitude` and `variation` keep their 21-point values.
    for (const NestedRule& rule : {rule21, rule43, rule87}) {
        const Real coarser = sum;
        sum = samples.sum(rule);
        const Real error = estimatedError((sum - coarser) * h, magnitude, variation);
        setAbsoluteError(error);
        if (error < absoluteAccuracy() || error < std::fabs(sum * h) * relativeAccuracy_)
            break;
    }
    // The limit on evaluations is not consulted in the loop. It takes effect in
    // `integrationSuccess`, which is false for 87 points against a limit of 50.
    increaseNumberOfEvaluations(samples.count());
    return sum * h;
}

GaussKronrodAdaptive::GaussKronrodAdaptive(Real tolerance, Size maxEvaluations)
    : Integrator(tolerance, maxEvaluations) {
    // The first interval is evaluated before the budget is checked, so the budget must cover at
    // least that one.
    ZT_REQUIRE(maxEvaluations >= kronrodPoints,
               "required maxEvaluations (" << maxEvaluations << ") not allowed. It must be >= 15");
}

Real GaussKronrodAdaptive::integrate(const Integrand& f, Real a, Real b) const {
    return integrateRecursively(f, a, b, absoluteAccuracy());
}

// Each half gets half the tolerance, so the estimated errors of the accepted pieces add up to less
// than the tolerance of the whole.
Real GaussKronrodAdaptive::integrateRecursively(const Integrand& f, Real a, Real b, Real tolerance) const {
    const Real halfWidth = (b - a) * 0.5;
    const Real centre = (b + a) * 0.5;
    const Real atCentre = f(centre);
    Real gauss = atCentre * kronrodCentre.gaussWeight;
    Real kronrod = atCentre * kronrodCentre.kronrodWeight;
    for (const KronrodNode& node : kronrodPairs) {
        // Taking the left value in a statement of its own fixes the order of the calls to `f`,
        // which C++ leaves open for the operands of a sum.
        const Real left = f(centre - halfWidth * node.offset);
        const Real both = left + f(centre + halfWidth * node.offset);
        gauss += both * node.gaussWeight;
        kronrod += both * node.kronrodWeight;
    }
    increaseNumberOfEvaluations(kronrodPoints);

    const Real error = std::fabs(kronrod * halfWidth - gauss * halfWidth);
    // The comparison is strict and false for NaN, so neither a non-finite error nor a zero
    // tolerance, which repeated halving ends in, can be accepted here.
    if (error < tolerance)
        return kronrod * halfWidth;

    // Where no halving can help, spending the budget would first overflow the stack.
    const bool hopeless = !std::isfinite(error) || tolerance == 0.0;
    // A split needs room for both halves, 30 evaluations. From the first interval's 15 that makes
    // 45, so a limit of 44 fails here and one of 45 allows a single split.
    ZT_REQUIRE(!hopeless && numberOfEvaluations() + 2 * kronrodPoints <= maxEvaluations(),
               "maximum number of function evaluations exceeded");
    // The right half is finished first, again to fix the order of evaluation. Both halves draw on
    // the same running count.
    const Real rightHalf = integrateRecursively(f, centre, b, tolerance / 2.0);
    return rightHalf + integrateRecursively(f, a, centre, tolerance / 2.0);
}

} // namespace Zantor
