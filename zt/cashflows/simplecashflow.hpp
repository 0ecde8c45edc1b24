#pragma once

#include "zt/cashflows/cashflow.hpp"

namespace Zantor {

/// A fixed amount on a fixed date; neither may be null.
class SimpleCashFlow : public CashFlow {
public:
    SimpleCashFlow(Real amount, Date date);

    Date date() const override { return date_; }
    Real amount() const override { return amount_; }
    bool hasFixedAmount() const final { return true; }
    void accept(AcyclicVisitor& visitor) override;

private:
    Real amount_;
    Date date_;
};

/// The final repayment of a bond's principal.
class Redemption : public SimpleCashFlow {
public:
    using SimpleCashFlow::SimpleCashFlow;
    void accept(AcyclicVisitor& visitor) override;
};

/// A repayment of principal before maturity.
class AmortizingPayment : public SimpleCashFlow {
public:
    using SimpleCashFlow::SimpleCashFlow;
    void accept(AcyclicVisitor& visitor) override;
};

} // namespace Zantor
