#include "zt/cashflows/legoperations.hpp"

#include "zt/cashflows/fixedratecoupon.hpp"
#include "zt/cashflows/floatingratecoupon.hpp"

#include <algorithm>
#include <typeinfo>

namespace Zantor {

namespace {

bool neverChanges(const CashFlow& flow) {
    return typeid(flow) == typeid(FixedRateCoupon);
}

boost::shared_ptr<Observable> notifierOf(const boost::shared_ptr<CashFlow>& flow,
                                         boost::shared_ptr<CouponNotifier>& group) {
    if (neverChanges(*flow))
        return {};
    if (auto* coupon = dynamic_cast<FloatingRateCoupon*>(flow.get()))
        return coupon->notifier(group);
    return flow;
}

} // namespace

void sortByDate(std::span<boost::shared_ptr<CashFlow>> flows) {
    std::ranges::stable_sort(flows, {}, [](const auto& flow) { return flow->date(); });
}

boost::shared_ptr<Observable> notifierOf(const boost::shared_ptr<CashFlow>& flow) {
    boost::shared_ptr<CouponNotifier> own;
    return notifierOf(flow, own);
}

void observeFlows(Observer& observer, const Leg& leg) {
    boost::shared_ptr<CouponNotifier> group;
    for (const auto& flow : leg)
        observer.registerWith(notifierOf(flow, group));
}

} // namespace Zantor
