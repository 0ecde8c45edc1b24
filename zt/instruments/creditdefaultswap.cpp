/*
 * Builds the premium leg and upfront flow of a credit default swap once, and exchanges whole
 * records with the engine. The constructor fills in the defaults and keeps the result as an
 * arguments record, which `setupArguments` copies out unchanged. Results come back through
 * `fetchResults` into `figures_`, and the public figures are read after `calculate()` has brought
 * them up to date.
 */
#include "zt/instruments/creditdefaultswap.hpp"

#include "zt/cashflows/fixedratecoupon.hpp"
#include "zt/cashflows/simplecashflow.hpp"

#include <algorithm>
#include <utility>

namespace Zantor {

namespace {

// Without an upfront this gives a zero flow and not an empty pointer, since `validate` insists on
// a payment. A fraction of 0.02 on a notional of 10,000,000 gives a flow of 200,000.
boost::shared_ptr<CashFlow> makeUpfrontPayment(const CreditDefaultSwap::Terms& terms, Date accrualStart) {
    if (!terms.upfront)
        return boost::make_shared<SimpleCashFlow>(0.0, accrualStart);
    const Date date = terms.upfront->date.isNull() ? accrualStart : terms.upfront->date;
    ZT_REQUIRE(date >= terms.protectionStart, "upfront can not be due before contract start");
    return boost::make_shared<SimpleCashFlow>(terms.notional * terms.upfront->fraction, date);
}

} // namespace

CreditDefaultSwap::CreditDefaultSwap(Terms terms, const Schedule& schedule, BusinessDayConvention paymentConvention,
                                     const DayCounter& dayCounter) {
    // This default must be set before the upfront is built, because the upfront date is checked
    // against the protection start.
    if (terms.protectionStart.isNull())
        terms.protectionStart = schedule.startDate();
    ZT_REQUIRE(terms.protectionStart <= schedule.startDate(), "protection can not start after accrual");
    if (!terms.claim)
        terms.claim = boost::make_shared<FaceValueClaim>();
    registerWith(terms.claim);

    contract_.leg = FixedRateLeg(schedule)
                        .withNotionals(terms.notional)
                        .withCouponRates(terms.runningSpread, dayCounter)
                        .withPaymentAdjustment(paymentConvention);
    contract_.upfrontPayment = makeUpfrontPayment(terms, schedule.startDate());
    // Moved last, as the leg and the upfront are built from `terms` above.
    contract_.terms = std::move(terms);
}

Rate CreditDefaultSwap::fairSpread() const {
    // The call to `figures()` triggers the calculation, so the member can be read directly
    // afterwards.
    ZT_REQUIRE(figures().fairSpread != nullReal, "fair spread not available");
    return figures_.fairSpread;
}

Real CreditDefaultSwap::fairUpfront() const {
    ZT_REQUIRE(figures().fairUpfront != nullReal, "fair upfront not available");
    return figures_.fairUpfront;
}

const CreditDefaultSwap::Figures& CreditDefaultSwap::figures() const {
    calculate();
    return figures_;
}

bool CreditDefaultSwap::isExpired() const {
    return std::all_of(contract_.leg.rbegin(), contract_.leg.rend(),
                       [](const auto& flow) { return flow->hasOccurred(); });
}

void CreditDefaultSwap::checkEngine(const PricingEngine& engine) const {
    Instrument::checkEngine(engine);
    requireArgumentsOf<arguments>(engine);
    requireResultsOf<results>(engine);
}

void CreditDefaultSwap::setupArguments(PricingEngine::arguments* record) const {
    argumentsAs<arguments>(record) = contract_;
}

void CreditDefaultSwap::fetchResults(const PricingEngine::results* record) const {
    Instrument::fetchResults(record);
    figures_ = resultsAs<results>(record).figures;
}

// Zeros and not nulls, so the fair spread and fair upfront of an expired swap return 0 instead of
// failing.
void CreditDefaultSwap::setupExpired() const {
    Instrument::setupExpired();
    figures_ = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
}

// Null is tested apart from zero to give each its own message. A negative notional and a zero
// spread both pass.
void CreditDefaultSwap::arguments::validate() const {
    ZT_REQUIRE(terms.notional != nullReal, "notional not set");
    ZT_REQUIRE(terms.notional != 0.0, "null notional set");
    ZT_REQUIRE(terms.runningSpread != nullReal, "spread not set");
    ZT_REQUIRE(!leg.empty(), "coupons not set");
    ZT_REQUIRE(upfrontPayment, "upfront payment not set");
    ZT_REQUIRE(terms.claim, "claim not set");
    ZT_REQUIRE(!terms.protectionStart.isNull(), "protection start date not set");
}

// Returns the figures to null, so one that the engine leaves unset is reported as unavailable and
// not as the value of an earlier run.
void CreditDefaultSwap::results::reset() {
    Instrument::results::reset();
    figures = {};
}

} // namespace Zantor
