#pragma once

#include "rv/property.hpp"
#include "zt/cashflows/cashflow.hpp"

#include <vector>

namespace ZantorAddin {

using FlowTable = std::vector<std::vector<Ravlin::property_t>>;

/// A row of twenty titles, then a row for each flow paid after `afterDate` (for every flow, if that is null). A cell
/// that does not apply, or that needs a missing fixing, curve or pricer, holds the text "#N/A".
FlowTable flowAnalysis(const Zantor::Leg& leg, Zantor::Date afterDate);

} // namespace ZantorAddin
