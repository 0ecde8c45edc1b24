/*
 * Builds one- and two-dimensional interpolations as worksheet objects and reads values,
 * derivatives, coefficients and ranges back from them. The cubic constructors share one argument
 * list, which ends in the order of the fields of `Cubic::Settings`; the classes behind them check
 * periodic ends first and then build the scheme. Evaluations in one dimension go through a single
 * helper, which asks the object for its current library interpolation at each x and refuses points
 * outside the nodes unless extrapolation is allowed. The two-dimensional functions work on the
 * library's surface directly and keep the same rule for each coordinate.
 */
#include "worksheet/checks.hpp"
#include "worksheet/nodearguments.hpp"
#include "zt/math/interpolations/mixedinterpolation.hpp"
#include "zto/interpolation.hpp"

namespace ZantorAddin {
/// The kind of a looped x: unlike other looped numbers, one that does not convert fails the whole call.
struct Abscissa;
} // namespace ZantorAddin

// `Abscissa` is never defined, as it serves only as a tag that selects this specialization.
// Everything but `traits` is inherited from the kind of a plain double. The specialization has to
// stand before the first `looping<Abscissa>`, which would otherwise instantiate the primary
// template.
template <>
struct Ravlin::ArgumentKind<ZantorAddin::Abscissa> : ArgumentKind<double> {
    // This hides the base's `traits` as a whole: a field not named here takes the default of
    // `KindTraits`, not the value that `ArgumentKind<double>` gives it.
    static constexpr KindTraits traits{.stored = Stored::Real, .checkedBeforeLoop = true};
};

namespace ZantorAddin {

ZT_CATEGORY(interpolation, math);

using Cubic = Zantor::CubicInterpolation;

// Both classes take, after their own arguments, the members of `Cubic::Settings` in order.

/// A cubic through the nodes, whose periodic ends are refused by the argument that each rule concerns: both ends
/// Periodic and three nodes at least where it is built, the first and last ordinates equal whenever they are read.
class CubicThroughNodes : public Interpolation {
protected:
    // Sets `periodic_` when the approximation is Spline and at least one end is Periodic, then
    // applies the rules that need no ordinates. The equality of the end values is left to
    // `requireEqualEnds`, since the ordinates are quotes. The parameter `x` hides the accessor,
    // hence `this->x()` in the body.
    CubicThroughNodes(const vector<Real>& x, const Quotes& y, const Cubic::Settings& settings)
        : Interpolation(x, y),
          periodic_(settings.approximation == Cubic::Spline &&
                    (settings.leftCondition == Cubic::Periodic || settings.rightCondition == Cubic::Periodic)) {
        // Under any other approximation the boundary conditions pass unchecked here: Kruger with a
        // Periodic left end returns at this point.
        if (!periodic_)
            return;
        // At least one end is Periodic by now, so a false `left` means that the right one is. The
        // message blames the end that does not match: Periodic on the left with SecondDerivative
        // on the right is refused by RightConditionType.
        const bool left = settings.leftCondition == Cubic::Periodic;
        ZT_REQUIRE(left && settings.rightCondition == Cubic::Periodic,
                   "argument '" << (left ? "RightConditionType" : "LeftConditionType") << "': "
                                << (left ? "LeftConditionType" : "RightConditionType")
                                << " is Periodic, which needs the other end to be Periodic too");
        ZT_REQUIRE(this->x().size() >= 3, "argument 'XArray': Periodic boundary condition requires at least 3 points ("
                                              << this->x().size() << " are given)");
    }

    // Called by the derived constructors from their bodies, once the checks above have passed and
    // `periodic_` is set, which the failure path reads.
    template <class Scheme, class... Arguments>
    void build(const Arguments&... arguments) {
        try {
            interpolateWith<Scheme>(arguments...);
        } catch (const std::exception&) {
            // Unequal ends throw from here and so replace the library's error with one that names
            // YArray. If they are equal, or the rule does not apply, the call returns and `throw;`
            // passes on the original error unchanged.
            requireEqualEnds();
            throw;
        }
    }

    // Gives a later recalculation the same treatment as the first build: ends that were equal at
    // construction may differ once a quote has moved.
    void performCalculations() const override {
        try {
            Interpolation::performCalculations();
        } catch (const std::exception&) {
            requireEqualEnds();
            throw;
        }
    }

private:
    // Runs only after a calculation has failed, so the exact comparison can never refuse data that
    // the scheme has accepted; it only chooses the message. Ends of 1.0 and 1.2 are refused by
    // YArray, ends of 1.0 and 1.0 return quietly. `quoted()` is tested before the ordinates are
    // read, and the order of the conditions matters for that.
    void requireEqualEnds() const {
        ZT_REQUIRE(!periodic_ || !quoted() || y().front() == y().back(),
                   "argument 'YArray': Periodic boundary condition requires the first and last values to be equal ("
                       << y().front() << " and " << y().back() << " are given)");
    }

    // In a fully constructed object, true means that both ends are Periodic and that there are at
    // least three nodes.
    bool periodic_;
};

class CubicInterpolation : public CubicThroughNodes {
public:
    // The pack fills `Cubic::Settings` by position, so the worksheet arguments, this pack and the
    // fields must keep one order. The settings are made twice, once for the base's checks and once
    // for the scheme.
    CubicInterpolation(const vector<Real>& x, const Quotes& y, const auto&... settings)
        : CubicThroughNodes(x, y, Cubic::Settings{settings...}) {
        build<Cubic>(Cubic::Settings{settings...});
    }
};

// Not a `CubicInterpolation`, although it takes the same settings: it is built with another
// scheme, so the functions that read cubic coefficients do not take it.
class MixedLinearCubicInterpolation : public CubicThroughNodes {
public:
    MixedLinearCubicInterpolation(const vector<Real>& x, const Quotes& y, Size switchIndex, const auto&... settings)
        : CubicThroughNodes(x, y, Cubic::Settings{settings...}) {
        // The base constructor has run already, so a fault in the periodic ends is reported before
        // one in the index. With 5 nodes, 0 to 4 are accepted and 5 is refused.
        ZT_REQUIRE(switchIndex < x.size(), "argument 'SwitchIndex': " << switchIndex << " is no node of XArray, whose "
                                                                       << x.size() << " nodes are numbered from 0 to "
                                                                       << x.size() - 1);
        build<Zantor::MixedLinearCubicInterpolation>(switchIndex, Cubic::Settings{settings...});
    }
};

namespace {

constexpr auto xValues = looping<Abscissa>("XValues", "x values.");
// A plain argument, unlike the looped x: one y serves all the x values of a call.
constexpr auto yValue = arg<Real>("YValue", "y value.");
/// An infinite value lies outside every range.
constexpr auto xValuesInRange = xValues.admittingInfinity();
constexpr auto allowExtrapolation =
    arg<bool>("AllowExtrapolation", "allow extrapolation flag. Default value = false.").byDefault(false);

/// A constructor whose arguments end with the settings of a cubic.
template <class T>
Function cubicConstructor(const auto&... ownArguments) {
    // The arguments reach the constructor of `T` by position: nodes, ordinates, the class's own
    // arguments, then the six settings. With the defaults the approximation is Kruger, so the
    // rules for periodic ends do not apply until Spline is chosen.
    return constructor<T>(
        xArray,
        yQuotes,
        ownArguments...,
        arg<Cubic::DerivativeApprox>("DerApprox", "Derivative Approximation (Spline, Parabolic, FritschButland, "
            "Akima, Kruger); FourthOrder, of which no scheme is built, is refused. Default value = Kruger.")
            .byDefault("Kruger"),
        arg<bool>("Monotonic", "monotonicity constraint flag. Default value = true.").byDefault(true),
        arg<Cubic::BoundaryCondition>("LeftConditionType", "left boundary condition (NotAKnot, FirstDerivative, "
            "SecondDerivative, Periodic, Lagrange). Periodic, at both ends together, makes the Spline's curve and its "
            "first two derivatives meet at the ends, of data whose first and last values are equal. "
            "Default value = SecondDerivative.").byDefault("SecondDerivative"),
        arg<Real>("LeftConditionValue", "left condition value. Default value = 0.0.").byDefault(0.0),
        arg<Cubic::BoundaryCondition>("RightConditionType", "right boundary condition (NotAKnot, FirstDerivative, "
            "SecondDerivative, Periodic, Lagrange). Periodic, at both ends together, makes the Spline's curve and its "
            "first two derivatives meet at the ends, of data whose first and last values are equal. "
            "Default value = SecondDerivative.").byDefault("SecondDerivative"),
        arg<Real>("RightConditionValue", "right condition value. Default value = 0.0.").byDefault(0.0));
}

// Wraps any operation of the form (x, extrapolate), so that values, derivatives and primitives
// refuse the same points with the same message.
Function evaluation(const char* help, Real (Zantor::Interpolation::*operation)(Real, bool) const) {
    return member<Interpolation>(help,
        xValues,
        allowExtrapolation,
        [operation](const Interpolation& interpolation, Real x, bool extrapolate) {
            // Fetched once for each x, so that the range check, its message and the evaluation all
            // use the same interpolation.
            const Zantor::Interpolation& current = interpolation.current();
            // The range is asked for only when extrapolation is not allowed. With nodes from 1 to
            // 5 and no extrapolation, x = 6 is refused as outside [1, 5].
            ZT_REQUIRE(current.extrapolates(extrapolate) || current.isInRange(x),
                       "argument 'XValues': " << x << " is outside the x range [" << current.xMin() << ", "
                                              << current.xMax() << "], and extrapolation is not allowed");
            return Checks::refusedAtValueOn<Zantor::OutsideTheModel>(
                "XValues", x, [&] { return (current.*operation)(x, extrapolate); });
        });
}

// `Element` is deduced from the accessor, so one helper serves both the numeric coefficients and
// the monotonicity flags.
template <class Element>
Function cubicResult(const char* help, const vector<Element>& (Cubic::*result)() const) {
    return member<CubicInterpolation>(help, [result](const CubicInterpolation& interpolation) {
        // The lambda declares no return type, so it returns a copy of the vector rather than a
        // reference into the interpolation.
        return (interpolation.current<Cubic>().*result)();
    });
}

} // namespace

// This sets a flag on the object itself, while AllowExtrapolation goes with a single evaluation.
// The defaults differ too: TRUE here, FALSE there.
ZT_FUNCTION(ztExtrapolatorEnableExtrapolation) = member<Extrapolator>(
    "Sets the enable extrapolation flag to the given Extrapolator object.",
    arg<bool>("ExtrapolationFlag", "global extrapolation flag. Default value = true.").byDefault(true),
    &Extrapolator::enableExtrapolation);

// One dimension.

ZT_FUNCTION(ztInterpolation) = constructor<GenericInterp>(
    arg<string>("InterpolationType", "interpolation type (e.g BackwardFlat, ForwardFlat, MonotonicCubicNaturalSpline). "
        "Default value = MonotonicCubicNaturalSpline.").byDefault("MonotonicCubicNaturalSpline")
        .choosingFrom(registeredUnder<Zantor::Interpolation, Choices::Registry::Classes>),
    xArray.checkedWithOthersBy(&Checks::timeUnderAbcd),
    yQuotes.checkedWithOthersBy(&Checks::volatilityUnderAbcd));

ZT_FUNCTION(ztCubicInterpolation) = cubicConstructor<CubicInterpolation>();

// SwitchIndex comes third on the worksheet, after the nodes and ordinates and before the settings,
// as in the constructor of the class.
ZT_FUNCTION(ztMixedLinearCubicInterpolation) = cubicConstructor<MixedLinearCubicInterpolation>(
    arg<Size>("SwitchIndex", "zero based knot index at which interpolation switches from linear to cubic."));

ZT_FUNCTION(ztInterpolationInterpolate) = evaluation(
    "Returns interpolated values using the given Interpolation object.",
    &Zantor::Interpolation::operator());

ZT_FUNCTION(ztInterpolationDerivative) = evaluation(
    "Returns the first derivative function values using the given Interpolation object.",
    &Zantor::Interpolation::derivative);

ZT_FUNCTION(ztInterpolationSecondDerivative) = evaluation(
    "Returns the second derivative function values using the given Interpolation object.",
    &Zantor::Interpolation::secondDerivative);

ZT_FUNCTION(ztInterpolationPrimitive) = evaluation(
    "Returns the primitive function values using the given Interpolation object.",
    &Zantor::Interpolation::primitive);

// Takes the x values that admit infinity, so an infinite x gets FALSE as its answer instead of
// being refused as an argument.
ZT_FUNCTION(ztInterpolationIsInRange) = member<Zantor::Interpolation>(
    "Returns TRUE if the input value is in the allowed interpolation range for the given Interpolation object.",
    xValuesInRange,
    &Zantor::Interpolation::isInRange);

ZT_FUNCTION(ztInterpolationXmin) = member<Zantor::Interpolation>(
    "Returns the minimum value of the x array for the given Interpolation object.",
    &Zantor::Interpolation::xMin).returningCell();

ZT_FUNCTION(ztInterpolationXmax) = member<Zantor::Interpolation>(
    "Returns the maximum value of the x array for the given Interpolation object.",
    &Zantor::Interpolation::xMax).returningCell();

ZT_FUNCTION(ztCubicInterpolationACoefficients) = cubicResult(
    "Returns the a coefficients of the cubic interpolants for the given CubicSplineInterpolation object.",
    &Cubic::aCoefficients);

ZT_FUNCTION(ztCubicInterpolationBCoefficients) = cubicResult(
    "Returns the b coefficients of the cubic interpolants for the given CubicSplineInterpolation object.",
    &Cubic::bCoefficients);

ZT_FUNCTION(ztCubicInterpolationCCoefficients) = cubicResult(
    "Returns the c coefficients of the cubic interpolants for the given CubicSplineInterpolation object.",
    &Cubic::cCoefficients);

ZT_FUNCTION(ztCubicInterpolationPrimitiveConstants) = cubicResult(
    "Returns the constant terms in the primitive of the cubic interpolants for the given CubicSplineInterpolation "
    "object.",
    &Cubic::primitiveConstants);

ZT_FUNCTION(ztCubicInterpolationMonotonicityAdjustments) = cubicResult(
    "Returns a vector of bool (one per cubic) indicating if there has been a monotonicity adjustment.",
    &Cubic::monotonicityAdjustments);

// Two dimensions.

ZT_FUNCTION(ztInterpolation2D) = constructor<Interpolation2D>(
    arg<string>("InterpolationType", "2D-interpolation type (e.g BiLinear, BiCubic). Default value = BiLinear.")
        .byDefault("BiLinear")
        .choosingFrom(registeredUnder<Zantor::Interpolation2D, Choices::Registry::Classes>),
    // A grid's axes increase strictly, unlike the nodes of one dimension, which are sorted.
    arg<vector<Real>>("XArray", "x array.").checkedBy(&Checks::nonEmptyIncreasing),
    arg<vector<Real>>("YArray", "y array.").checkedBy(&Checks::nonEmptyIncreasing),
    arg<Matrix>("ZMatrix", "z-matrix values."));

ZT_FUNCTION(ztInterpolation2DInterpolate) = member<Zantor::Interpolation2D>(
    "Returns interpolated values for the (x,y) input for the given Interpolation2D object.",
    looping<Abscissa>("XValue", "x value(s)."),
    yValue,
    allowExtrapolation,
    [](const Zantor::Interpolation2D& surface, Real x, Real y, bool extrapolate) {
        // Each coordinate is tested together with the other axis's minimum, which is in range, so
        // a failure can only come from the coordinate under test. On a grid with x from 0 to 10
        // and y from 0 to 5, the point (12, 3) is refused by XValue and (4, 7) by YValue.
        if (!extrapolate && !surface.allowsExtrapolation()) {
            // A point outside is refused by the coordinate that lies outside the nodes.
            ZT_REQUIRE(surface.isInRange(x, surface.yMin()), "argument 'XValue': " << x << " is outside the x range ["
                                                                 << surface.xMin() << ", " << surface.xMax()
                                                                 << "], and extrapolation is not allowed");
            // Reached only when x is in range, so a point that is outside on both axes is reported
            // by its x.
            ZT_REQUIRE(surface.isInRange(surface.xMin(), y), "argument 'YValue': " << y << " is outside the y range ["
                                                                 << surface.yMin() << ", " << surface.yMax()
                                                                 << "], and extrapolation is not allowed");
        }
        return surface(x, y, extrapolate);
    });

// Both coordinates admit infinity here, whereas the evaluation above takes them without it.
ZT_FUNCTION(ztInterpolation2DIsInRange) = member<Zantor::Interpolation2D>(
    "Returns TRUE if the (x,y) input value is in the allowed interpolation range for the given Interpolation2D object.",
    xValuesInRange,
    yValue.admittingInfinity(),
    &Zantor::Interpolation2D::isInRange);

ZT_FUNCTION(ztInterpolation2DXmin) = member<Zantor::Interpolation2D>(
    "Returns the minimum value of the x array for the given Interpolation2D object.",
    &Zantor::Interpolation2D::xMin).returningCell();

ZT_FUNCTION(ztInterpolation2DXmax) = member<Zantor::Interpolation2D>(
    "Returns the maximum value of the x array for the given Interpolation2D object.",
    &Zantor::Interpolation2D::xMax).returningCell();

ZT_FUNCTION(ztInterpolation2DYmin) = member<Zantor::Interpolation2D>(
    "Returns the minimum value of the y array for the given Interpolation2D object.",
    &Zantor::Interpolation2D::yMin).returningCell();

ZT_FUNCTION(ztInterpolation2DYmax) = member<Zantor::Interpolation2D>(
    "Returns the maximum value of the y array for the given Interpolation2D object.",
    &Zantor::Interpolation2D::yMax).returningCell();

ZT_FUNCTION(ztInterpolation2DXvalues) = member<Zantor::Interpolation2D>(
    "Returns the x array grid for the given Interpolation2D object.",
    &Zantor::Interpolation2D::xValues);

ZT_FUNCTION(ztInterpolation2DYvalues) = member<Zantor::Interpolation2D>(
    "Returns the y array grid for the given Interpolation2D object.",
    &Zantor::Interpolation2D::yValues);

ZT_FUNCTION(ztInterpolation2DzData) = member<Zantor::Interpolation2D>(
    "Returns the z data matrix grid for the given Interpolation2D object.",
    &Zantor::Interpolation2D::zData);

} // namespace ZantorAddin
