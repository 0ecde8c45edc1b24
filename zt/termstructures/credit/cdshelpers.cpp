/*
 * Prices a quoted credit default swap on the curve being fitted and returns the fair spread or
 * fair upfront that a bootstrap compares with the quote. The base lays the swap out from the
 * evaluation date and reprices it on demand; the two helper kinds differ in which number is quoted
 * and in what they pass to the layout. The swap exists only once initializeDates has run, so each
 * constructor ends with that call.
 */
#include "zt/termstructures/credit/cdshelpers.hpp"

#include "zt/pricingengines/credit/midpointcdsengine.hpp"
#include "zt/settings.hpp"

#include <utility>

namespace Zantor {

namespace {

// The fair spread and the fair upfront do not depend on these, as long as they are not zero.
constexpr Real anyNotional = 100.0;
constexpr Rate anyRate = 0.01;

} // namespace

// The engine reads terms_ and not the parameter, which has been moved from by then. This relies on
// terms_ being declared before engine_ in the class.
CdsHelper::CdsHelper(const Handle<Quote>& quote, CdsHelperTerms terms, std::optional<bool> includeSettlementDateFlows)
    : RelativeDateBootstrapHelper(quote), terms_(std::move(terms)),
      engine_(boost::make_shared<MidPointCdsEngine>(termStructure(), terms_.recoveryRate, terms_.discountCurve,
                                                    includeSettlementDateFlows)) {
    registerWith(terms_.discountCurve);
}

void CdsHelper::rebuildSwap(Rate runningSpread, std::optional<CreditDefaultSwap::Upfront> upfront) {
    const Date today = evaluationDate();
    const Date protectionStart = today + terms_.settlementDays;
    // The end counts from today and not from the protection start: with 1 settlement day and a
    // tenor of 5 years, the schedule is asked to run from tomorrow, rolled to a business day, to
    // five years from today.
    const Schedule schedule = MakeSchedule()
                                  .from(terms_.calendar.adjust(protectionStart, terms_.paymentConvention))
                                  .to(today + terms_.tenor)
                                  .withFrequency(terms_.frequency)
                                  .withCalendar(terms_.calendar)
                                  .withConvention(terms_.paymentConvention)
                                  .withTerminationDateConvention(Unadjusted)
                                  .withRule(terms_.rule);
    earliestDate_ = schedule.startDate();
    // The termination date is left unadjusted in the schedule, so it is rolled here to the day of
    // the last payment, where the node must lie.
    latestDate_ = terms_.calendar.adjust(schedule.endDate(), terms_.paymentConvention);

    // Each rebuild replaces the swap, so a reference obtained from repricedSwap must not be kept
    // across one. The new swap has no engine until the shared one is set below.
    swap_ =
        boost::make_shared<CreditDefaultSwap>(CreditDefaultSwap::Terms{.side = Protection::Buyer,
                                                                       .notional = anyNotional,
                                                                       .runningSpread = runningSpread,
                                                                       .upfront = upfront,
                                                                       .settlesAccrual = terms_.settlesAccrual,
                                                                       .paysAtDefaultTime = terms_.paysAtDefaultTime,
                                                                       .protectionStart = protectionStart},
                                              schedule, terms_.paymentConvention, terms_.dayCounter);
    swap_->setPricingEngine(engine_);
}

const CreditDefaultSwap& CdsHelper::repricedSwap() const {
    // InterpolatedCurve takes a trial value without notifying anyone, so the swap cannot tell that
    // its results are stale. Without a forced recalculation the solver could see the same error at
    // every trial.
    swap_->recalculate();
    return *swap_;
}

SpreadCdsHelper::SpreadCdsHelper(const Handle<Quote>& runningSpread, CdsHelperTerms terms)
    : CdsHelper(runningSpread, std::move(terms), std::nullopt) {
    initializeDates();
}

void SpreadCdsHelper::initializeDates() {
    rebuildSwap(anyRate, std::nullopt);
}

Real SpreadCdsHelper::impliedQuoteImpl() const {
    return repricedSwap().fairSpread();
}

UpfrontCdsHelper::UpfrontCdsHelper(const Handle<Quote>& upfront, Rate runningSpread, CdsHelperTerms terms,
                                   Integer upfrontSettlementDays)
    : CdsHelper(upfront, std::move(terms), true), runningSpread_(runningSpread),
      upfrontSettlementDays_(upfrontSettlementDays) {
    // Comes last because it reads runningSpread_ and upfrontSettlementDays_, which are set only
    // after the base constructor has returned.
    initializeDates();
}

void UpfrontCdsHelper::initializeDates() {
    const Date upfrontDate =
        terms().calendar.advance(evaluationDate(), upfrontSettlementDays_, Days, terms().paymentConvention);
    // The running spread is the real one, since the fair upfront depends on it; only the upfront
    // amount is arbitrary.
    rebuildSwap(runningSpread_, CreditDefaultSwap::Upfront{anyRate, upfrontDate});
}

Real UpfrontCdsHelper::impliedQuoteImpl() const {
    // Restores the global settings on leaving the scope, also by an exception. The swap is
    // repriced within it, so that the changed setting is in force when the upfront is valued.
    const SavedSettings saved;
    Settings::instance().includeTodaysCashFlows() = true;
    return repricedSwap().fairUpfront();
}

} // namespace Zantor
