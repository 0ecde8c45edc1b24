/*
 * Reads at-the-money figures off a smile and adds option dates that follow an index's fixings. A
 * volatility or variance query builds the smile for its time and evaluates it at that smile's own
 * at-the-money level. A visitor with no match for the index-based surface is tried as a
 * BlackVolSurface visitor before the visit fails.
 */
#include "zt/experimental/volatility/blackvolsurface.hpp"

#include "zt/errors.hpp"
#include "zt/indexes/interestrateindex.hpp"
#include "zt/patterns/visitor.hpp"
#include "zt/termstructures/volatility/smilesection.hpp"

namespace Zantor {

boost::shared_ptr<SmileSection> BlackVolSurface::smileSection(Time optionTime, bool extrapolate) const {
    checkRange(optionTime, extrapolate);
    return smileSectionImpl(optionTime);
}

Volatility BlackVolSurface::atmVolImpl(Time optionTime) const {
    const boost::shared_ptr<SmileSection> smile = smileSectionImpl(optionTime);
    return smile->volatility(smile->atmLevel());
}

Real BlackVolSurface::atmVarianceImpl(Time optionTime) const {
    const boost::shared_ptr<SmileSection> smile = smileSectionImpl(optionTime);
    return smile->variance(smile->atmLevel());
}

void BlackVolSurface::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        ZT_FAIL("not a BlackVolSurface term structure visitor");
}

InterestRateVolSurface::InterestRateVolSurface(boost::shared_ptr<InterestRateIndex> index,
                                               BusinessDayConvention convention, const DayCounter& dayCounter)
    : BlackVolSurface(convention, dayCounter), index_(std::move(index)) {
    registerWith(index_);
}

Date InterestRateVolSurface::optionDateFromTenor(Period tenor) const {
    // The reference date may be a holiday of the index: a Saturday moves to Monday, if that is a
    // business day, before the spot lag is counted.
    const Date spot = index_->valueDate(index_->fixingCalendar().adjust(referenceDate(), Following));
    return index_->fixingDate(spot + tenor);
}

void InterestRateVolSurface::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        BlackVolSurface::accept(visitor);
}

} // namespace Zantor
