#include "zt/cashflows/legoperations.hpp"

#include "zt/cashflows/fixedratecoupon.hpp"

#include <algorithm>
#include <typeinfo>

namespace Zantor {

namespace {

bool neverChanges(const CashFlow& flow) {
    return typeid(flow) == typeid(FixedRateCoupon);
}

} // namespace

void sortByDate(std::span<boost::shared_ptr<CashFlow>> flows) {
    std::ranges::stable_sort(flows, {}, [](const auto& flow) { return flow->date(); });
}

void observeFlows(Observer& observer, const Leg& leg) {
    for (const auto& flow : leg)
        if (!neverChanges(*flow))
            observer.registerWith(flow);
}

} // namespace Zantor
