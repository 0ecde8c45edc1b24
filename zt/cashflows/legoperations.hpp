#pragma once

#include "zt/cashflows/cashflow.hpp"

#include <span>

namespace Zantor {

/// By payment date; flows of one date keep their order.
void sortByDate(std::span<boost::shared_ptr<CashFlow>> flows);

/// Makes `observer` hear of every change to the leg. Fixed-rate coupons never change, and cost no registration.
void observeFlows(Observer& observer, const Leg& leg);

} // namespace Zantor
