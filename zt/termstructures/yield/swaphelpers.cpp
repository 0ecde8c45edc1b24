/*
 * Builds swaps whose floating legs forecast on the curve being fitted, and implies from each the
 * fixed rate that makes it worth nothing. A constructor clones the index onto the helper's curve,
 * then builds the swap on the shared discounting handle and adopts it, which sets the helper's
 * dates. When the curves change, only that handle is relinked, so the swap need not be rebuilt. A
 * fit then asks for the implied quote, which parRate works out from the two legs.
 */
#include "zt/termstructures/yield/swaphelpers.hpp"

#include "zt/cashflows/cashflows.hpp"
#include "zt/indexes/swapindex.hpp"
#include "zt/instruments/makeois.hpp"
#include "zt/instruments/makevanillaswap.hpp"
#include "zt/settings.hpp"
#include "zt/termstructures/yield/moneymarkethelpers.hpp"

#include <algorithm>
#include <utility>

namespace Zantor {

namespace {

SwapConventions conventionsOf(const SwapIndex& index) {
    return {index.tenor(), index.fixingCalendar(), index.fixedLegTenor().frequency(), index.fixedLegConvention(),
            index.dayCounter()};
}

} // namespace

ParSwapHelper::ParSwapHelper(const Handle<Quote>& rate, const Handle<YieldTermStructure>& discountingCurve)
    : RelativeDateRateHelper(rate), discountingCurve_(discountingCurve) {
    // The swap does not observe its curves, so the helper must hear of a change in the discounting
    // curve itself.
    registerWith(discountingCurve_);
}

void ParSwapHelper::update() {
    // Left to the next fit, a relinking of the discounting curve could come in the middle of a valuation of the swap.
    termStructureChanged();
    RelativeDateRateHelper::update();
}

void ParSwapHelper::termStructureChanged() {
    // A handle ignores a link to its present target, so an owning link to the helper's own curve must be dropped first.
    const bool ownsCurve = !discounting_.empty() && discounting_.currentLink().use_count() > 0;
    // With no curve to fit, the link is cleared even if a discounting curve was given. A use count
    // of zero marks a pointer that owns nothing, for which no such reset is needed.
    if (termStructure().empty() || (ownsCurve && discountingCurve_.empty()))
        discounting_.linkTo(nullptr, false);
    if (!termStructure().empty())
        discounting_.linkTo((discountingCurve_.empty() ? termStructure() : discountingCurve_).currentLink(), false);
}

// Caching must be off before the first valuation: the swap is not told when its curves move, and
// would go on giving results of an earlier state of the fit. The maturity is read before the last
// floating coupon, so that an empty leg fails there and not in back().
void ParSwapHelper::adopt(FixedFloatingSwap& swap) {
    swap.disableCaching();
    earliestDate_ = swap.startDate();
    const Date maturity = swap.maturityDate(); // Fails for an empty leg.
    // The floating leg is laid out on one schedule, so that its last coupon forecasts or compounds latest: past the
    // legs' end only where its index keeps other business days than they do.
    latestDate_ = std::max({maturity, swap.lastPaymentDate(), swap.floatingLeg().back()->latestDateRead()});
}

Rate ParSwapHelper::parRate(const FixedFloatingSwap& swap, Spread spread, bool includeSettlementDateFlows) const {
    const YieldTermStructure& curve = *discounting_;
    const Date settlement = curve.referenceDate();
    const Real fixedBps = CashFlows::bps(*swap.legRecord(0), curve, includeSettlementDateFlows, settlement, settlement);
    // Guards the division below, for instance when no fixed coupon is left to pay.
    ZT_REQUIRE(fixedBps != 0.0, "result not available");

    Real floatingNpv = 0.0;
    Real floatingBps = 0.0;
    CashFlows::npvbps(*swap.legRecord(1), curve, includeSettlementDateFlows, settlement, settlement, floatingNpv,
                      floatingBps);
    // A leg's BPS is its value per basis point of rate, so dividing by it alone would give a
    // number of basis points; the factor basisPoint turns that into a rate. With a fixed and a
    // floating BPS of 0.045, a floating value of 13.5 and a spread of 0.001, the rate is (0.00135
    // + 0.000045) / 0.045 = 3.1%.
    return (floatingNpv * basisPoint + floatingBps * spread) / fixedBps;
}

SwapRateHelper::SwapRateHelper(const Handle<Quote>& rate, const SwapIndex& swapIndex, const Handle<Quote>& spread,
                               Period forwardStart, const Handle<YieldTermStructure>& discountingCurve)
    : SwapRateHelper(rate, conventionsOf(swapIndex), *swapIndex.iborIndex(), spread, forwardStart, discountingCurve) {}

SwapRateHelper::SwapRateHelper(const Handle<Quote>& rate, SwapConventions conventions, const IborIndex& iborIndex,
                               const Handle<Quote>& spread, Period forwardStart,
                               const Handle<YieldTermStructure>& discountingCurve)
    : ParSwapHelper(rate, discountingCurve), conventions_(std::move(conventions)),
      index_(cloneForHelper(*this, iborIndex, termStructure())), spread_(spread), forwardStart_(forwardStart) {
    registerWith(spread_);
    // Called in the body of this class's constructor, since a virtual call from a base constructor
    // would not reach this override, and since it reads the members set above.
    initializeDates();
}

Spread SwapRateHelper::spread() const {
    return spread_.empty() ? 0.0 : spread_->value();
}

// The spread is left out of the swap and added in parRate, so that a move of its quote needs no
// new swap.
void SwapRateHelper::initializeDates() {
    swap_ = MakeVanillaSwap(conventions_.tenor, index_, 0.0, forwardStart_)
                .withDiscountingTermStructure(discounting())
                .withFixedLegDayCount(conventions_.fixedDayCount)
                .withFixedLegTenor(Period(conventions_.fixedFrequency))
                .withFixedLegConvention(conventions_.fixedConvention)
                .withFixedLegTerminationDateConvention(conventions_.fixedConvention)
                .withFixedLegCalendar(conventions_.calendar)
                .withFloatingLegCalendar(conventions_.calendar);
    adopt(*swap_);
}

Real SwapRateHelper::impliedQuoteImpl() const {
    // Flows on the curve's reference date are left out here whatever the settings say, unlike in
    // the overnight helpers.
    return parRate(*swap_, spread(), false);
}

void SwapRateHelper::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        RateHelper::accept(visitor);
}

// The static cast is unchecked and relies on the clone of an overnight index being one too.
OvernightSwapHelper::OvernightSwapHelper(const Handle<Quote>& fixedRate, const OvernightIndex& index,
                                         const Handle<YieldTermStructure>& discountingCurve)
    : ParSwapHelper(fixedRate, discountingCurve),
      index_(boost::static_pointer_cast<OvernightIndex>(cloneForHelper(*this, index, termStructure()))) {}

void OvernightSwapHelper::setSwap(boost::shared_ptr<OvernightIndexedSwap> swap) {
    swap_ = std::move(swap);
    adopt(*swap_);
}

Real OvernightSwapHelper::impliedQuoteImpl() const {
    return parRate(*swap_, 0.0, Settings::instance().includeReferenceDateEvents());
}

OISRateHelper::OISRateHelper(Natural settlementDays, Period tenor, const Handle<Quote>& fixedRate,
                             const OvernightIndex& index, const Handle<YieldTermStructure>& discountingCurve)
    : OvernightSwapHelper(fixedRate, index, discountingCurve), settlementDays_(settlementDays), tenor_(tenor) {
    initializeDates();
}

// Reads the index, so it can run only once the base class is constructed.
void OISRateHelper::initializeDates() {
    setSwap(
        MakeOIS(tenor_, index(), 0.0).withDiscountingTermStructure(discounting()).withSettlementDays(settlementDays_));
}

void OISRateHelper::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        RateHelper::accept(visitor);
}

DatedOISRateHelper::DatedOISRateHelper(Date startDate, Date endDate, const Handle<Quote>& fixedRate,
                                       const OvernightIndex& overnightIndex,
                                       const Handle<YieldTermStructure>& discountingCurve)
    : OvernightSwapHelper(fixedRate, overnightIndex, discountingCurve) {
    // Built once, as the dates are fixed: initializeDates does nothing here, and a new evaluation
    // date leaves the swap as it is.
    setSwap(MakeOIS(Period(), index(), 0.0)
                .withDiscountingTermStructure(discounting())
                .withEffectiveDate(startDate)
                .withTerminationDate(endDate));
}

// A visitor that does not handle this type is passed on to the general helper's accept.
void DatedOISRateHelper::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        RateHelper::accept(visitor);
}

} // namespace Zantor
