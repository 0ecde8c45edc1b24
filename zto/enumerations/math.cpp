/*
 * Registers two sorts of entry: texts for enumeration values, and texts for functions that build
 * an interpolation from nodes. The builders are instances of three small templates, plain(),
 * natural() and surface(), which bring differing library constructors to a common signature. They
 * are registered with enumerateClasses() under the type name of what they return, which keeps
 * curves and surfaces apart.
 */
#include "zt/math/interpolations/flatinterpolation.hpp"
#include "zt/math/interpolations/linearinterpolation.hpp"
#include "zt/math/interpolations/loginterpolation.hpp"
#include "zt/math/matrixutilities/pseudosqrt.hpp"
#include "zt/math/optimization/endcriteria.hpp"
#include "zt/termstructures/volatility/abcdinterpolation.hpp"
#include "zto/enumerations.hpp"
#include "zto/interpolation.hpp"

namespace ZantorAddin {

namespace {

using Nodes = std::span<const Real>;
using Cubic = Zantor::CubicInterpolation;
using LogCubic = Zantor::LogCubicInterpolation;

// Lets the table below say what the third template argument of natural() switches on.
constexpr bool monotonic = true;

// For schemes that need nothing but the nodes. The nodes are spans, so the caller's arrays must
// stay alive at least through the call.
template <class Scheme>
Zantor::Interpolation plain(Nodes x, Nodes y) {
    return Scheme(x, y);
}

/// With a second derivative of zero at both ends.
template <class Scheme, Cubic::DerivativeApprox approximation, bool filtered = false>
Zantor::Interpolation natural(Nodes x, Nodes y) {
    // The settings are template arguments, so that each instance still takes just x and y like
    // those of plain(). "MonotonicParabolic" ends here as CubicInterpolation(x, y, {Parabolic,
    // true}), "LogParabolic" as LogCubicInterpolation(x, y, {Parabolic, false}).
    return Scheme(x, y, {approximation, filtered});
}

// The counterpart of plain() for two dimensions: x and y are the nodes of the axes and z holds the
// values on the grid they span.
template <class Scheme>
Zantor::Interpolation2D surface(Nodes x, Nodes y, const Matrix& z) {
    return Scheme(x, y, z);
}

void enumerateInterpolations() {
    // These two tables yield bare enumeration values. The curves further down do not depend on
    // them, as natural() gets its approximation at compile time and not by text.
    enumerate<Cubic::BoundaryCondition>({
        {"FirstDerivative", Cubic::FirstDerivative},
        {"Lagrange", Cubic::Lagrange},
        {"NotAKnot", Cubic::NotAKnot},
        {"Periodic", Cubic::Periodic},
        {"SecondDerivative", Cubic::SecondDerivative},
    });
    enumerate<Cubic::DerivativeApprox>({
        {"Akima", Cubic::Akima},
        {"FritschButland", Cubic::FritschButland},
        {"Kruger", Cubic::Kruger},
        {"Parabolic", Cubic::Parabolic},
        {"Spline", Cubic::Spline},
    });

    // The text alone decides scheme, approximation and filter, so a new combination needs a row of
    // its own. An entry without `monotonic` is unfiltered, the logarithmic Kruger and
    // Fritsch-Butland ones included.
    const Entries<InterpolationCreator> curves = {
        {"Abcd", plain<Zantor::AbcdInterpolation>},
        {"BackwardFlat", plain<Zantor::BackwardFlatInterpolation>},
        {"CubicNaturalSpline", natural<Cubic, Cubic::Spline>},
        {"ForwardFlat", plain<Zantor::ForwardFlatInterpolation>},
        {"FritschButlandCubic", natural<Cubic, Cubic::FritschButland>},
        {"FritschButlandLogCubic", natural<LogCubic, Cubic::FritschButland>},
        {"KrugerCubic", natural<Cubic, Cubic::Kruger>},
        {"KrugerLogCubic", natural<LogCubic, Cubic::Kruger>},
        {"Linear", plain<Zantor::LinearInterpolation>},
        {"LogCubicNaturalSpline", natural<LogCubic, Cubic::Spline>},
        {"LogLinear", plain<Zantor::LogLinearInterpolation>},
        {"LogParabolic", natural<LogCubic, Cubic::Parabolic>},
        {"MonotonicCubicNaturalSpline", natural<Cubic, Cubic::Spline, monotonic>},
        {"MonotonicLogCubicNaturalSpline", natural<LogCubic, Cubic::Spline, monotonic>},
        {"MonotonicLogParabolic", natural<LogCubic, Cubic::Parabolic, monotonic>},
        {"MonotonicParabolic", natural<Cubic, Cubic::Parabolic, monotonic>},
        {"Parabolic", natural<Cubic, Cubic::Parabolic>},
    };
    // The family is the type name of the result, so a lookup has to form its key from the same
    // type, Interpolation, and not from a concrete scheme such as LinearInterpolation.
    enumerateClasses(Ravlin::typeName<Zantor::Interpolation>(), curves);

    const Entries<Interpolation2DCreator> surfaces = {
        {"BiCubic", surface<Zantor::BicubicSpline>},
        {"BiLinear", surface<Zantor::BilinearInterpolation>},
    };
    enumerateClasses(Ravlin::typeName<Zantor::Interpolation2D>(), surfaces);
}

} // namespace

// "None" occurs in both tables below; the type given to enumerate() tells the two apart.
ZT_ENUMERATIONS {
    using Zantor::EndCriteria, Zantor::SalvagingAlgorithm;

    enumerateInterpolations();
    enumerate<EndCriteria::Type>({
        {"MaxIterations", EndCriteria::MaxIterations},
        {"None", EndCriteria::None},
        {"StationaryFunctionAccuracy", EndCriteria::StationaryFunctionAccuracy},
        {"StationaryFunctionValue", EndCriteria::StationaryFunctionValue},
        {"StationaryPoint", EndCriteria::StationaryPoint},
        {"Unknown", EndCriteria::Unknown},
        {"ZeroGradientNorm", EndCriteria::ZeroGradientNorm},
    });
    enumerate<SalvagingAlgorithm::Type>({
        {"Higham", SalvagingAlgorithm::Higham},
        {"Hypersphere", SalvagingAlgorithm::Hypersphere},
        {"LowerDiagonal", SalvagingAlgorithm::LowerDiagonal},
        {"None", SalvagingAlgorithm::None},
        {"Spectral", SalvagingAlgorithm::Spectral},
    });
}

} // namespace ZantorAddin
