#pragma once

#include "zt/handle.hpp"
#include "zt/math/interpolations/interpolation.hpp"
#include "zt/patterns/observable.hpp"
#include "zt/types.hpp"

#include <boost/shared_ptr.hpp>

#include <vector>

namespace Zantor {

class EvolutionDescription;
class MarketModel;
class YieldTermStructure;

/// Builds market models for any evolution, and notifies when it would build other ones.
class MarketModelFactory : public Observable {
public:
    virtual boost::shared_ptr<MarketModel> create(const EvolutionDescription& evolution, Size factors) const = 0;
};

/// Builds `FlatVol` models on the simple forward rates of a yield curve, with time-homogeneous exponential
/// correlations.
///
/// The volatilities are those of undisplaced rates, interpolated linearly at the fixing times, which must lie within
/// `times`. A model's volatility is smaller by the factor F/(F + displacement).
class FlatVolFactory : public MarketModelFactory, public Observer {
public:
    /// Volatilities beyond the last time are ignored. The long-term correlation must lie in [0, 1] and `beta` be
    /// positive.
    FlatVolFactory(Real longTermCorrelation, Real beta, std::vector<Time> times, std::vector<Volatility> volatilities,
                   Handle<YieldTermStructure> yieldCurve, Spread displacement);
    FlatVolFactory(const FlatVolFactory&) = delete;
    FlatVolFactory& operator=(const FlatVolFactory&) = delete;

    boost::shared_ptr<MarketModel> create(const EvolutionDescription& evolution, Size factors) const override;
    void update() override { notifyObservers(); }

private:
    Real longTermCorrelation_;
    Real beta_;
    std::vector<Time> times_;
    std::vector<Volatility> volatilities_;
    Interpolation volatilityCurve_;
    Handle<YieldTermStructure> yieldCurve_;
    Spread displacement_;
};

} // namespace Zantor
