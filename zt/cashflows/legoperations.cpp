/*
 * Orders a leg's flows by date and registers observers with whatever announces each flow's
 * changes, picked by the flow's concrete type.
 */
#include "zt/cashflows/legoperations.hpp"

#include "zt/cashflows/fixedratecoupon.hpp"
#include "zt/cashflows/floatingratecoupon.hpp"
#include "zt/utilities/exacttype.hpp"

#include <algorithm>

namespace Zantor {

namespace {

bool neverChanges(const CashFlow& flow) {
    // The exact type is required: a class derived from FixedRateCoupon does not count as
    // unchanging, so it is still observed.
    return isExactly<FixedRateCoupon>(flow);
}

} // namespace

void sortByDate(std::span<boost::shared_ptr<CashFlow>> flows) {
    std::ranges::stable_sort(flows, {}, [](const auto& flow) { return flow->date(); });
}

boost::shared_ptr<Observable> notifierOf(const boost::shared_ptr<CashFlow>& flow) {
    if (neverChanges(*flow))
        return {};
    if (const auto* coupon = dynamic_cast<const FloatingRateCoupon*>(flow.get()))
        return coupon->notifier();
    return flow;
}

void observeFlows(Observer& observer, const Leg& leg) {
    for (const auto& flow : leg)
        observer.registerWith(notifierOf(flow));
}

} // namespace Zantor
