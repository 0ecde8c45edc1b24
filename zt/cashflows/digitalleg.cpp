/*
 * Turns the builder's schedule and terms into a leg of digital coupons, each over an Ibor or CMS
 * coupon made for it alone.
 */
#include "zt/cashflows/digitalleg.hpp"

#include "zt/cashflows/cmscoupon.hpp"
#include "zt/cashflows/flowblock.hpp"
#include "zt/cashflows/iborcoupon.hpp"
#include "zt/cashflows/legperiods.hpp"
#include "zt/indexes/swapindex.hpp"

#include <boost/make_shared.hpp>

namespace Zantor {

namespace {

// An empty list yields a null, which means no option for a strike and the coupon's own rate for a
// cash rate. Strikes of 0.04 and 0.05 over three periods give 0.04, 0.05 and 0.05.
DigitalOption optionForPeriod(const DigitalOptions& options, Size position) {
    return {.strike = valueForPeriod(options.strikes, position, nullReal),
            .position = options.position,
            .includesAtm = options.includesAtm,
            .cashRate = valueForPeriod(options.cashRates, position, nullReal)};
}

} // namespace

template <class IndexKind, class Underlying>
DigitalLeg<IndexKind, Underlying>::operator Leg() const {
    // The underlying coupon has memory of its own: the digital coupon owns it.
    const auto makeCoupon = [this](const FloatingPeriod& terms, FlowBlock& flows) {
        return flows.make<DigitalCoupon>(boost::make_shared<Underlying>(terms.period, this->index_, terms.rate),
                                         optionForPeriod(calls_, terms.position),
                                         optionForPeriod(puts_, terms.position), replication_);
    };
    return FloatingLeg<DigitalCoupon>(this->schedule_, this->index_, this->terms_, makeCoupon,
                                      {{"call rates", calls_.strikes.size()}, {"put rates", puts_.strikes.size()}});
}

// The conversion's body is visible only here, so a leg over another kind of coupon needs its own
// instantiation to link.
template class DigitalLeg<IborIndex, IborCoupon>;
template class DigitalLeg<SwapIndex, CmsCoupon>;

} // namespace Zantor
