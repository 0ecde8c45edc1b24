#pragma once

#include <cmath>

namespace Testing {

/// The Black volatility of a SABR model by Hagan, Kumar, Lesniewski and Woodward (2002), equation 2.17, as printed. It
/// has no limit at the money: keep the strike away from the forward.
inline double haganAsPrinted(double K, double f, double t, double alpha, double beta, double nu, double rho) {
    const double scale = std::pow(f * K, (1 - beta) / 2), m = (1 - beta) * std::log(f / K);
    const double z = nu / alpha * scale * std::log(f / K);
    const double x = std::log((std::sqrt(1 - 2 * rho * z + z * z) + z - rho) / (1 - rho));
    return alpha / (scale * (1 + m * m / 24 + std::pow(m, 4) / 1920)) * z / x *
           (1 + t * (std::pow((1 - beta) * alpha / scale, 2) / 24 + rho * beta * nu * alpha / (4 * scale) +
                     (2 - 3 * rho * rho) / 24 * nu * nu));
}

} // namespace Testing
