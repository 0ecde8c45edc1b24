/*
 * Ties a coupon to a swap index: the coupon fixes its date when built, makes the underlying swap
 * on demand for that date, and takes only pricers made for it. The capped and floored form wraps
 * such a coupon, and the leg builder picks between the two types.
 */
#include "zt/cashflows/cmscoupon.hpp"

#include "zt/cashflows/cmscouponpricer.hpp"
#include "zt/errors.hpp"
#include "zt/indexes/swapindex.hpp"

#include <boost/make_shared.hpp>

namespace Zantor {

// The base's `fixingDate` is called by its qualified name, since a virtual call would return the
// member being set.
CmsCoupon::CmsCoupon(const CouponPeriod& period, const boost::shared_ptr<SwapIndex>& index,
                     const FloatingRateTerms& terms)
    : FloatingRateCoupon(period, index, terms), fixingDate_(FloatingRateCoupon::fixingDate()) {}

const SwapIndex& CmsCoupon::swapIndex() const {
    // The cast is unchecked; it holds because the constructor takes nothing but a `SwapIndex`.
    return static_cast<const SwapIndex&>(*index());
}

const VanillaSwap& CmsCoupon::underlyingSwap() const {
    return *underlyingSwap_.get([this] { return swapIndex().underlyingSwap(fixingDate_); });
}

void CmsCoupon::offerPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer, PricerChange& change) {
    // Checked first, so an unfit pricer fails before the coupon changes.
    checkPricer(pricer);
    setPricer(pricer, change);
}

void CmsCoupon::checkPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer) const {
    // A null pricer fails too, as its cast gives null.
    ZT_REQUIRE(dynamic_cast<const CmsCouponPricer*>(pricer.get()), "pricer not compatible with CMS coupon");
}

void CmsCoupon::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        FloatingRateCoupon::accept(visitor);
}

CappedFlooredCmsCoupon::CappedFlooredCmsCoupon(const CouponPeriod& period, const boost::shared_ptr<SwapIndex>& index,
                                               const FloatingRateTerms& terms, Rate cap, Rate floor)
    : CappedFlooredCoupon(boost::make_shared<CmsCoupon>(period, index, terms), cap, floor) {}

void CappedFlooredCmsCoupon::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        CappedFlooredCoupon::accept(visitor);
}

// Out of line: inlined at its callers, the move of the schedule's flags trips a false warning of one compiler.
CmsLeg::CmsLeg(Schedule schedule, boost::shared_ptr<SwapIndex> index)
    : FloatingLegBuilder(std::move(schedule), std::move(index)) {}

CmsLeg::operator Leg() const {
    return FloatingLeg<CmsCoupon, CappedFlooredCmsCoupon>(schedule_, index_, terms_);
}

} // namespace Zantor
