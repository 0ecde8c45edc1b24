#pragma once

#include "zt/handle.hpp"
#include "zt/instruments/vanillaswap.hpp"

namespace Zantor {

class YieldTermStructure;

/// Builds a market-standard payer swap on a nominal of 1 that starts `forwardStart` after the spot date, the index's
/// fixing days on the floating leg's calendar after the index's dealing date: on a weekend or holiday it is laid out
/// from the next business day of the index's fixing calendar. Unless `forwardStart` is negative it never fixes before
/// that day: where the floating leg's calendar is open on a day the index's is not, a start that would starts on the
/// first business day of the leg's calendar from which it does not (`InterestRateIndex::startFixingFromToday`). The
/// fixed leg is semiannual Actual/365 (Fixed) in sterling and annual 30/360 in any other currency. The swap discounts
/// on the index's forwarding curve, and a null fixed rate stands for the fair one.
class MakeVanillaSwap {
public:
    MakeVanillaSwap(Period swapTenor, boost::shared_ptr<IborIndex> iborIndex, Rate fixedRate = nullReal,
                    Period forwardStart = Period());

    MakeVanillaSwap& withType(VanillaSwap::Type type);
    MakeVanillaSwap& withNominal(Real nominal);
    MakeVanillaSwap& withEffectiveDate(Date effectiveDate);
    /// Takes the place of the swap tenor.
    MakeVanillaSwap& withTerminationDate(Date terminationDate);
    /// For both legs; `Backward` by default.
    MakeVanillaSwap& withRule(DateGeneration::Rule rule);

    MakeVanillaSwap& withFixedLegTenor(Period tenor);
    MakeVanillaSwap& withFixedLegCalendar(const Calendar& calendar);
    MakeVanillaSwap& withFixedLegConvention(BusinessDayConvention convention);
    MakeVanillaSwap& withFixedLegTerminationDateConvention(BusinessDayConvention convention);
    MakeVanillaSwap& withFixedLegDayCount(const DayCounter& dayCounter);

    MakeVanillaSwap& withFloatingLegCalendar(const Calendar& calendar);
    MakeVanillaSwap& withFloatingLegSpread(Spread spread);

    /// Either of them also decides the fair rate; the later call counts.
    MakeVanillaSwap& withPricingEngine(boost::shared_ptr<PricingEngine> engine);
    MakeVanillaSwap& withDiscountingTermStructure(const Handle<YieldTermStructure>& discountCurve);

    operator boost::shared_ptr<VanillaSwap>() const;
    operator VanillaSwap() const;

private:
    Date startDate() const;
    bool isSterling() const;
    Period fixedTenor() const;
    DayCounter fixedDayCount() const;
    /// The one given, or else the discounting engine on the curve, made once for every swap of this builder.
    const boost::shared_ptr<PricingEngine>& engine() const;

    Period swapTenor_;
    boost::shared_ptr<IborIndex> iborIndex_;
    Rate fixedRate_;
    Period forwardStart_;
    Date effectiveDate_;
    Date terminationDate_;
    VanillaSwap::Type type_ = VanillaSwap::Payer;
    Real nominal_ = 1.0;
    DateGeneration::Rule rule_ = DateGeneration::Backward;
    Period fixedTenor_;
    Calendar fixedCalendar_;
    BusinessDayConvention fixedConvention_ = ModifiedFollowing;
    BusinessDayConvention fixedTerminationDateConvention_ = ModifiedFollowing;
    DayCounter fixedDayCount_;
    Calendar floatingCalendar_;
    Spread floatingSpread_ = 0.0;
    Handle<YieldTermStructure> discountCurve_;
    mutable boost::shared_ptr<PricingEngine> engine_;
    mutable bool engineChosen_ = false;
};

} // namespace Zantor
