#include "zt/models/marketmodels/calibration/maxhomogeneitycalibration.hpp"

#include "zt/errors.hpp"
#include "zt/math/matrixutilities/basisincompleteordered.hpp"
#include "zt/math/optimization/spherecylinder.hpp"
#include "zt/math/quadratic.hpp"
#include "zt/models/marketmodels/calibration/capletfit.hpp"

#include <algorithm>
#include <cmath>

namespace Zantor {

namespace {

/// The first caplet leaves no choice: it fixes the vol of step 0, and the swaption that of step 1.
bool fitFirstCaplet(const CapletFit& fit, Real priority, std::span<Real> vols) {
    const Real first = fit.w0 * fit.rateOneVols[0];
    const Quadratic capletError(fit.w1 * fit.w1, 2.0 * first * fit.w1 * fit.correlations[0],
                                first * first - fit.targetVariance);
    Real lower = 0.0, upper = 0.0;
    const bool capletMet = capletError.realRoots(lower, upper);

    const Real totalVariance = DotProduct(fit.rateTwoHomogeneousVols, fit.rateTwoHomogeneousVols);
    if (const Real left = totalVariance - lower * lower; left >= 0.0) {
        vols[0] = lower;
        vols[1] = std::sqrt(left);
        return capletMet;
    }
    vols[0] = priority < 0.5 ? lower : std::sqrt(totalVariance);
    vols[1] = 0.0;
    return false;
}

/// Two orthonormal rows whose plane holds both vectors, the first row along the first vector.
Matrix planeThrough(const Array& first, std::span<const Real> second) {
    BasisIncompleteOrdered basis(first.size());
    basis.addVector(first);
    basis.addVector(Array(second));
    for (Size axis = 0; axis < first.size() && basis.basisSize() < 2; ++axis) {
        Array unit(first.size());
        unit[axis] = 1.0;
        basis.addVector(unit);
    }
    return basis.basisAsRows();
}

/// The vols that meet the swaption lie on a sphere about the origin. Those that meet the caplet lie on a cylinder, as
/// the caplet has fixed before the last step. The closest common point lies in the space of three dimensions spanned by
/// the cylinder's centre, the homogeneous vols and the last step.
bool fitClosestPoint(const CapletFit& fit, Real priority, Natural maxIterations, Real tolerance, std::span<Real> vols) {
    const Size n = fit.stepIndex();
    const Real ratio = fit.w0 / fit.w1;
    Array centre(n + 1);
    for (Size j = 0; j <= n; ++j)
        centre[j] = -ratio * fit.correlations[j] * fit.rateOneVols[j];
    const Real uncorrelated = ratio * ratio * DotProduct(fit.rateOneVols, fit.rateOneVols) - DotProduct(centre, centre);
    // Negative when even the vols on the cylinder's axis leave the caplet too much variance.
    const Real squaredRadius = fit.targetVariance / (fit.w1 * fit.w1) - uncorrelated;
    const Real cylinderRadius = std::sqrt(std::max(squaredRadius, 0.0));

    const std::span<const Real> homogeneous = fit.rateTwoHomogeneousVols;
    const std::span<const Real> early = homogeneous.first(n + 1);
    const Real sphereRadius = std::sqrt(DotProduct(homogeneous, homogeneous));
    const Matrix plane = planeThrough(centre, early);
    const Real offset = DotProduct(plane.row(0), centre);
    const Real lastStepWeight = n == 1 ? 1.0 : 0.5 * static_cast<Real>(n - 1);
    const SphereCylinderOptimizer optimizer(sphereRadius, cylinderRadius, offset, DotProduct(plane.row(0), early),
                                            DotProduct(plane.row(1), early), homogeneous.back(), lastStepWeight);

    SphereCylinderOptimizer::Point point{};
    if (!optimizer.intersectionNonEmpty())
        point[0] = (1.0 - priority) * (offset - cylinderRadius) + priority * sphereRadius;
    else if (maxIterations > 0)
        point = optimizer.closestPoint(maxIterations, tolerance);
    else
        point = optimizer.projectOntoIntersection();

    for (Size j = 0; j <= n; ++j)
        vols[j] = point[0] * plane[0][j] + point[1] * plane[1][j];
    vols.back() = point[2];
    return squaredRadius >= 0.0 && optimizer.intersectionNonEmpty();
}

} // namespace

CTSMMCapletMaxHomogeneityCalibration::CTSMMCapletMaxHomogeneityCalibration(Market market, Real caplet0Swaption1Priority)
    : CTSMMCapletCalibration(std::move(market)), priority_(caplet0Swaption1Priority) {
    ZT_REQUIRE(priority_ >= 0.0 && priority_ <= 1.0,
               "caplet0Swaption1Priority (" << priority_ << ") must be in [0.0, 1.0]");
}

CTSMMCapletCalibration::PassResult CTSMMCapletMaxHomogeneityCalibration::calibrationPass(const PassInput& input) {
    Real deformation = 0.0;
    PassResult result = fitInTurn(input, [&](const CapletFit& fit, std::span<Real> vols) {
        const bool met = fit.stepIndex() == 0
                             ? fitFirstCaplet(fit, priority_, vols)
                             : fitClosestPoint(fit, priority_, input.innerMaxIter, input.innerTol, vols);
        deformation += fit.deformation(vols);
        return met;
    });
    result.deformationSize = deformation;
    return result;
}

} // namespace Zantor
