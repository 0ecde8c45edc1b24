#pragma once

#include "zt/cashflows/cashflow.hpp"
#include "zt/cashflows/legrecord.hpp"
#include "zt/instruments/instrument.hpp"
#include "zt/time/calendar.hpp"

#include <vector>

namespace Zantor {

/// What the ready-made bonds have in common.
struct BondTerms {
    Natural settlementDays = 0;
    Real faceAmount = 100.0;
    BusinessDayConvention paymentConvention = Following;
    Real redemption = 100.0; ///< Per 100 of the face amount.
    Date issueDate{};        ///< Null: the bond has always been tradable.
};

/// A leg of coupons and repayments that changes hands some business days after the trade.
///
/// Prices and accrued amounts are per 100 of the notional outstanding; all other amounts are money. A null date stands
/// for the bond's settlement date. `BondFunctions` has the figures that need no engine.
class Bond : public Instrument {
public:
    /// A view of the bond being valued, good for that valuation only.
    class arguments : public virtual PricingEngine::arguments {
    public:
        void validate() const override;

        Date settlementDate;
        const Leg* cashflows = nullptr;
        /// That of `cashflows`, current for the valuation.
        const LegRecord* record = nullptr;
    };

    class results : public Instrument::results {
    public:
        void reset() override;

        Real settlementValue = nullReal;
    };

    class engine : public GenericEngine<arguments, results> {};

    /// Adds to `coupons` a repayment at par for each drop in their nominals, which must never rise.
    /// In both constructors the issue date, if there is one, must precede the first payment.
    Bond(Natural settlementDays, Calendar calendar, Date issueDate = Date(), Leg coupons = {});
    /// Takes `cashflows` as complete, and the last of them as the redemption whatever its date. A null maturity date is
    /// that of the flows. The face amount must be positive.
    Bond(Natural settlementDays, Calendar calendar, Real faceAmount, Date maturityDate, Date issueDate, Leg cashflows);

    Natural settlementDays() const { return settlementDays_; }
    const Calendar& calendar() const { return calendar_; }
    Date issueDate() const { return issueDate_; }
    /// The last payment may be adjusted to another day.
    Date maturityDate() const;

    /// Coupons and repayments.
    const Leg& cashflows() const { return cashflows_; }
    /// The flat record of the cash flows, for valuing them again and again; made again once a coupon has taken another
    /// pricer.
    const LegRecord& cashflowRecord() const { return record_.of(cashflows_); }
    const Leg& redemptions() const { return redemptions_; }
    /// Fails unless there is exactly one.
    const boost::shared_ptr<CashFlow>& redemption() const;
    /// The amounts outstanding one after another; the last is 0.
    const std::vector<Real>& notionals() const { return notionals_; }

    /// Never before the issue date. A null `tradeDate` is the evaluation date.
    Date settlementDate(Date tradeDate = Date()) const;
    /// On the day of a repayment, what is left after it. Fails for a bond without flows.
    Real notional(Date date = Date()) const;
    /// From the issue date, if there is one, while something is outstanding. A null `date` is the settlement date.
    bool isTradable(Date date = Date()) const;
    /// As the bond's market quotes it; 0 once the bond is redeemed.
    virtual Real accruedAmount(Date date = Date()) const;
    Date nextCashFlowDate(Date date = Date()) const;
    Rate nextCouponRate(Date date = Date()) const;

    /// What the flows after the settlement date are worth on that date.
    Real settlementValue() const;
    /// Both are 0 for a redeemed bond, which then needs no engine.
    Real dirtyPrice() const;
    Real cleanPrice() const;

    bool isExpired() const override;
    void setupArguments(PricingEngine::arguments* record) const override;
    void fetchResults(const PricingEngine::results* record) const override;
    void checkEngine(const PricingEngine& engine) const override;

protected:
    /// A bond without flows; the derived constructor goes on with `setCoupons` or `setRedemption`. Fails unless the
    /// face amount is positive, the redemption not negative, and the issue date, if any, before the maturity date.
    Bond(const BondTerms& terms, Calendar calendar, Date maturityDate);

    /// For coupons on one nominal, of which `redemption` percent is repaid with the last.
    void setCoupons(Leg coupons, Real redemption);
    /// Appends one repayment, of `redemption` percent of `notional`.
    void setRedemption(Real notional, Real redemption, Date date);

    void setupExpired() const override;

private:
    void requireIssueBeforeFirstPayment() const;
    void calculateNotionalsFromCashflows();
    void addRedemptions(Real percentage);
    void redeemAtOnce(Real notional, Date date);

    Natural settlementDays_;
    Calendar calendar_;
    Date issueDate_;
    Date maturityDate_;
    Leg cashflows_;
    KeptLegRecord record_;
    Leg redemptions_;
    std::vector<Real> notionals_;
    std::vector<Date> repaymentDates_; ///< On date i the notional drops from entry i to entry i + 1.
    mutable Real settlementValue_ = nullReal;
};

} // namespace Zantor
