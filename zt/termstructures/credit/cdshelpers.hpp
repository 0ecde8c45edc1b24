#pragma once

#include "zt/instruments/creditdefaultswap.hpp"
#include "zt/termstructures/bootstraphelper.hpp"

namespace Zantor {

/// The standard swap that a credit quote refers to, and what it is valued with.
struct CdsHelperTerms {
    Period tenor;           ///< From the evaluation date, not from the start of the protection.
    Natural settlementDays; ///< Calendar days from the evaluation date to the start of the protection.
    Calendar calendar;
    Frequency frequency;
    BusinessDayConvention paymentConvention;
    DateGeneration::Rule rule;
    DayCounter dayCounter;
    Real recoveryRate; ///< In [0, 1].
    Handle<YieldTermStructure> discountCurve;
    bool settlesAccrual = true;
    bool paysAtDefaultTime = true;
};

/// A quoted credit default swap, valued with the mid-point engine. Its node lies on its last payment date.
class CdsHelper : public RelativeDateBootstrapHelper<DefaultProbabilityTermStructure> {
protected:
    /// `includeSettlementDateFlows` is the engine's.
    CdsHelper(const Handle<Quote>& quote, CdsHelperTerms terms, std::optional<bool> includeSettlementDateFlows);

    const CdsHelperTerms& terms() const { return terms_; }
    /// Lays the swap out from the evaluation date, and takes the helper's dates from it.
    void rebuildSwap(Rate runningSpread, std::optional<CreditDefaultSwap::Upfront> upfront);
    const CreditDefaultSwap& repricedSwap() const;

private:
    CdsHelperTerms terms_;
    boost::shared_ptr<PricingEngine> engine_;
    boost::shared_ptr<CreditDefaultSwap> swap_;
};

/// Quoted as the running spread of a swap without upfront payment.
class SpreadCdsHelper final : public CdsHelper {
public:
    SpreadCdsHelper(const Handle<Quote>& runningSpread, CdsHelperTerms terms);

private:
    void initializeDates() override;
    Real impliedQuoteImpl() const override;
};

/// Quoted as the upfront payment, a fraction of the notional, of a swap with a given running spread. The payment is due
/// `upfrontSettlementDays` business days after the evaluation date, and counts even if that is today.
class UpfrontCdsHelper final : public CdsHelper {
public:
    UpfrontCdsHelper(const Handle<Quote>& upfront, Rate runningSpread, CdsHelperTerms terms,
                     Integer upfrontSettlementDays);

private:
    void initializeDates() override;
    Real impliedQuoteImpl() const override;

    Rate runningSpread_;
    Integer upfrontSettlementDays_;
};

} // namespace Zantor
