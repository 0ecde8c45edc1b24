#pragma once

#include "zt/indexes/iborindex.hpp"
#include "zt/time/keptfortoday.hpp"

#include <optional>

namespace Zantor {

class MakeVanillaSwap;
class VanillaSwap;

/// The fair fixed rate of a standard swap against an Ibor index, starting on the value date. The index's day counter
/// is that of the fixed leg.
class SwapIndex : public InterestRateIndex {
public:
    /// Without `discounting` the swap is discounted on the forwarding curve. With it, even an empty handle, the
    /// discounting is exogenous.
    SwapIndex(const std::string& familyName, Period tenor, Natural settlementDays, const Currency& currency,
              const Calendar& fixingCalendar, Period fixedLegTenor, BusinessDayConvention fixedLegConvention,
              const DayCounter& fixedLegDayCounter, boost::shared_ptr<IborIndex> iborIndex,
              std::optional<Handle<YieldTermStructure>> discounting = std::nullopt);

    Period fixedLegTenor() const { return fixedLegTenor_; }
    BusinessDayConvention fixedLegConvention() const { return fixedLegConvention_; }
    const boost::shared_ptr<IborIndex>& iborIndex() const { return iborIndex_; }
    bool exogenousDiscount() const { return discounting_.has_value(); }
    const Handle<YieldTermStructure>& forwardingTermStructure() const { return iborIndex_->forwardingTermStructure(); }
    /// Empty unless the discounting is exogenous.
    Handle<YieldTermStructure> discountingTermStructure() const;

    /// A builder set to the index's conventions and the value date of `fixingDate`. It discounts on the forwarding
    /// curve.
    MakeVanillaSwap swapBuilder(Date fixingDate, Rate fixedRate) const;
    /// A new swap that fixes on `fixingDate`, with a fixed rate of zero, priced on the index's curves. It is the
    /// caller's own: an engine set on it changes no forecast of the index.
    boost::shared_ptr<VanillaSwap> makeUnderlyingSwap(Date fixingDate) const;
    /// The same swap, which the index forecasts with. The last one built is kept and shared, and so cannot be changed;
    /// it is built again once the evaluation date or a calendar's holidays move, which may move its dates.
    boost::shared_ptr<const VanillaSwap> underlyingSwap(Date fixingDate) const;
    Rate forecastFixing(Date fixingDate) const override;
    Date maturityDate(Date valueDate) const override;

    /// The index of the same family with another tenor, on the same Ibor index and curves.
    boost::shared_ptr<SwapIndex> clone(Period tenor) const;
    /// The same index, with the same fixings, on other curves.
    boost::shared_ptr<SwapIndex> clone(const Handle<YieldTermStructure>& forwarding) const;
    boost::shared_ptr<SwapIndex> clone(const Handle<YieldTermStructure>& forwarding,
                                       const Handle<YieldTermStructure>& discounting) const;

private:
    boost::shared_ptr<SwapIndex> with(Period tenor, const boost::shared_ptr<IborIndex>& iborIndex,
                                      const std::optional<Handle<YieldTermStructure>>& discounting) const;

    Period swapTenor_; ///< As given, not normalized: on a calendar 14 days are business days and two weeks are not.
    Period fixedLegTenor_;
    BusinessDayConvention fixedLegConvention_;
    boost::shared_ptr<IborIndex> iborIndex_;
    std::optional<Handle<YieldTermStructure>> discounting_;
    struct LastSwap {
        Date lastFixingDate; ///< The date for which `swap` was built.
        boost::shared_ptr<const VanillaSwap> swap;
    };
    mutable KeptForToday<LastSwap> lastSwap_;
};

} // namespace Zantor
