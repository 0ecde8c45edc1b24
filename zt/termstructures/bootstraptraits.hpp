#pragma once

#include "zt/types.hpp"

namespace Zantor {

class InterpolatedCurve;

/// Where a root search for one node starts, and between which values it looks.
struct NodeSearch {
    Real lowerBound;
    Real guess;
    Real upperBound;
};

/// What a bootstrap must know of the quantity that the nodes hold. The nodes before the one asked about are solved.
class BootstrapTraits {
public:
    virtual ~BootstrapTraits() = default;

    /// The value of every node before the fit.
    virtual Real initialNodeValue() const = 0;
    /// The search when nothing is known of this node and the later ones; the interpolation ends at the one before.
    virtual NodeSearch coldSearch(const InterpolatedCurve& nodes, Size node) const = 0;
    /// The search when all nodes hold an earlier solution.
    virtual NodeSearch warmSearch(const InterpolatedCurve& nodes, Size node) const = 0;
    virtual void storeNodeValue(InterpolatedCurve& nodes, Size node, Real value) const = 0;

    static const BootstrapTraits& ofDiscountFactors();
    /// Zero yields and instantaneous forward rates.
    static const BootstrapTraits& ofInterestRates();
    static const BootstrapTraits& ofHazardRates();
};

} // namespace Zantor
