#pragma once

#include "zt/types.hpp"

namespace Zantor {

/// Fails unless a + d, c and d are all non-negative.
void validateAbcdParameters(Real a, Real b, Real c, Real d);

/// The instantaneous volatility of a forward rate as a function of the time τ left to its fixing:
/// g(τ) = (a + b·τ)·e^(−c·τ) + d, and 0 once the rate has fixed. `T` and `S` are the fixing times of two rates.
class AbcdFunction {
public:
    AbcdFunction(Real a, Real b, Real c, Real d);

    Real a() const { return a_; }
    Real b() const { return b_; }
    Real c() const { return c_; }
    Real d() const { return d_; }

    Volatility shortTermVolatility() const { return a_ + d_; }
    Volatility longTermVolatility() const { return d_; }
    /// The τ of the hump, or 0 if there is none, and g there. They fail when g grows without bound.
    Time maximumLocation() const;
    Volatility maximumVolatility() const;

    /// g(`timeToFixing`).
    Volatility instantaneousValue(Time timeToFixing) const;
    /// g(T − u)·g(S − u).
    Real instantaneousCovariance(Time u, Time T, Time S) const;
    Real instantaneousVariance(Time u, Time T) const { return instantaneousCovariance(u, T, T); }
    Volatility instantaneousVolatility(Time u, Time T) const;

    /// The integral of the instantaneous covariance over [0, t]; 0 for a `t` after either fixing.
    Real primitive(Time t, Time T, Time S) const;
    /// The integral of the instantaneous covariance over [t1, t2].
    Real covariance(Time t1, Time t2, Time T, Time S) const;
    Real variance(Time tMin, Time tMax, Time T) const { return covariance(tMin, tMax, T, T); }
    /// The root mean square of the instantaneous volatility over [tMin, tMax], which may be a single point.
    Volatility volatility(Time tMin, Time tMax, Time T) const;

private:
    Real integral(Time from, Time to, Time T, Time S) const;

    Real a_;
    Real b_;
    Real c_;
    Real d_;
};

} // namespace Zantor
