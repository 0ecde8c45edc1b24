#pragma once

#include "zt/termstructures/volatility/volatilitytermstructure.hpp"

namespace Zantor {

class SmileSection;

/// The Black volatilities of single caplets and floorlets, by fixing date and strike. Every query checks the date and
/// the strike; `extrapolate` waives the upper limit of the one and both limits of the other. An answer below 0, or no
/// number, fails (`requireVolatility`).
class OptionletVolatilityStructure : public VolatilityTermStructure {
public:
    Volatility volatility(Period optionTenor, Rate strike, bool extrapolate = false) const;
    Volatility volatility(Date optionDate, Rate strike, bool extrapolate = false) const;
    Volatility volatility(Time optionTime, Rate strike, bool extrapolate = false) const;

    /// σ²t.
    Real blackVariance(Period optionTenor, Rate strike, bool extrapolate = false) const;
    Real blackVariance(Date optionDate, Rate strike, bool extrapolate = false) const;

    boost::shared_ptr<SmileSection> smileSection(Date optionDate, bool extrapolate = false) const;
    boost::shared_ptr<SmileSection> smileSection(Time optionTime, bool extrapolate = false) const;

protected:
    using VolatilityTermStructure::VolatilityTermStructure;

    /// Called after the checks. The date forms convert to a time unless overridden.
    virtual Volatility volatilityImpl(Time optionTime, Rate strike) const = 0;
    virtual Volatility volatilityImpl(Date optionDate, Rate strike) const;
    virtual boost::shared_ptr<SmileSection> smileSectionImpl(Time optionTime) const = 0;
    virtual boost::shared_ptr<SmileSection> smileSectionImpl(Date optionDate) const;
};

} // namespace Zantor
