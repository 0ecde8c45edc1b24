#pragma once

#include "zt/termstructures/volatility/volatilitytermstructure.hpp"

namespace Zantor {

class SmileSection;

/// The Black volatilities of swaptions, by expiry, underlying swap and strike. A swap is given by its tenor, in months
/// or years, or by its length in years. Every query checks the swap, the expiry and the strike, in that order;
/// `extrapolate` waives the upper limits of the first two and both limits of the last. An answer below 0, or no number,
/// fails (`requireVolatility`).
class SwaptionVolatilityStructure : public VolatilityTermStructure {
public:
    Volatility volatility(Period optionTenor, Period swapTenor, Rate strike, bool extrapolate = false) const;
    Volatility volatility(Date optionDate, Period swapTenor, Rate strike, bool extrapolate = false) const;
    Volatility volatility(Date optionDate, Time swapLength, Rate strike, bool extrapolate = false) const;
    Volatility volatility(Time optionTime, Time swapLength, Rate strike, bool extrapolate = false) const;

    /// σ²t.
    Real blackVariance(Period optionTenor, Period swapTenor, Rate strike, bool extrapolate = false) const;
    Real blackVariance(Date optionDate, Period swapTenor, Rate strike, bool extrapolate = false) const;
    Real blackVariance(Date optionDate, Time swapLength, Rate strike, bool extrapolate = false) const;

    boost::shared_ptr<SmileSection> smileSection(Period optionTenor, Period swapTenor, bool extrapolate = false) const;
    boost::shared_ptr<SmileSection> smileSection(Date optionDate, Period swapTenor, bool extrapolate = false) const;
    boost::shared_ptr<SmileSection> smileSection(Time optionTime, Time swapLength, bool extrapolate = false) const;

    virtual Period maxSwapTenor() const = 0;

    static Time swapLength(Period swapTenor);
    /// To the nearest whole month.
    static Time swapLength(Date start, Date end);

protected:
    using VolatilityTermStructure::VolatilityTermStructure;

    /// Called after the checks. The date forms convert to times unless overridden.
    virtual Volatility volatilityImpl(Time optionTime, Time swapLength, Rate strike) const = 0;
    virtual Volatility volatilityImpl(Date optionDate, Period swapTenor, Rate strike) const;
    virtual boost::shared_ptr<SmileSection> smileSectionImpl(Time optionTime, Time swapLength) const = 0;
    virtual boost::shared_ptr<SmileSection> smileSectionImpl(Date optionDate, Period swapTenor) const;

private:
    void checkSwapTenor(Period swapTenor, bool extrapolate) const;
    void checkSwapTenor(Time swapLength, bool extrapolate) const;
};

} // namespace Zantor
