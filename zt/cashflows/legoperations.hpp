#pragma once

#include "zt/cashflows/cashflow.hpp"

#include <span>

namespace Zantor {

/// By payment date; flows of one date keep their order.
void sortByDate(std::span<boost::shared_ptr<CashFlow>> flows);

/// What to register with to hear of every change to `flow`: a floating coupon's notifier, null for a fixed-rate coupon,
/// which never changes, and otherwise the flow itself.
boost::shared_ptr<Observable> notifierOf(const boost::shared_ptr<CashFlow>& flow);

/// Makes `observer` hear of every change to the leg, once per notifier rather than once per coupon: the floating
/// coupons that a leg builder makes share one.
void observeFlows(Observer& observer, const Leg& leg);

} // namespace Zantor
