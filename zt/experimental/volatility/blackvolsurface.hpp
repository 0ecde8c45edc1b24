#pragma once

#include "zt/experimental/volatility/blackatmvolcurve.hpp"

namespace Zantor {

class InterestRateIndex;
class SmileSection;

/// A smile for every expiry. The at-the-money figures are read off the smile, which each query builds anew.
class BlackVolSurface : public BlackAtmVolCurve {
public:
    boost::shared_ptr<SmileSection> smileSection(Time optionTime, bool extrapolate = false) const;

    void accept(AcyclicVisitor& visitor) override;

protected:
    using BlackAtmVolCurve::BlackAtmVolCurve;

private:
    virtual boost::shared_ptr<SmileSection> smileSectionImpl(Time optionTime) const = 0;
    Volatility atmVolImpl(Time optionTime) const override;
    Real atmVarianceImpl(Time optionTime) const override;
};

/// A surface for options on the fixings of an index, which it observes.
class InterestRateVolSurface : public BlackVolSurface {
public:
    const boost::shared_ptr<InterestRateIndex>& index() const { return index_; }

    /// The fixing date of the period that starts `tenor` after spot. It hides the calendar rule of the base class,
    /// which the at-the-money queries go on using.
    Date optionDateFromTenor(Period tenor) const;

    void accept(AcyclicVisitor& visitor) override;

protected:
    /// The derived class supplies the reference date.
    InterestRateVolSurface(boost::shared_ptr<InterestRateIndex> index, BusinessDayConvention convention,
                           const DayCounter& dayCounter = DayCounter());

private:
    boost::shared_ptr<InterestRateIndex> index_;
};

} // namespace Zantor
