#pragma once

#include "zt/event.hpp"
#include "zt/time/date.hpp"
#include "zt/types.hpp"

#include <boost/shared_ptr.hpp>

#include <optional>
#include <vector>

namespace Zantor {

class Coupon;

/// An amount paid on `date()`.
class CashFlow : public Event {
public:
    /// Not discounted.
    virtual Real amount() const = 0;
    /// Whether `amount()` gives the same for ever, so that a valuation may keep it.
    virtual bool hasFixedAmount() const { return false; }

    /// As for any event, except that on the evaluation date the setting `includeTodaysCashFlows`, if it holds a value,
    /// takes the place of `includeRefDate`.
    bool hasOccurred(Date refDate = Date(), std::optional<bool> includeRefDate = {}) const final;

    /// The first day on which a buyer no longer gets this flow; null when there is none.
    virtual Date exCouponDate() const { return {}; }
    /// A null `refDate` stands for the evaluation date.
    bool isExCoupon(Date refDate = Date()) const;

    /// This flow if it accrues, else null. Valuations ask it of every flow, so it is cheaper than a cast.
    virtual const Coupon* asCoupon() const { return nullptr; }
    /// The latest date at which a valuation of the flow reads a curve: its payment, or the end of the period over
    /// which it forecasts or compounds where that is later, as where its index keeps other business days than its
    /// schedule.
    virtual Date latestDateRead() const { return date(); }

    void accept(AcyclicVisitor& visitor) override;
};

/// Flows in the order of payment. A copy of a leg shares the flows.
using Leg = std::vector<boost::shared_ptr<CashFlow>>;

} // namespace Zantor
