#pragma once

#include "zt/handle.hpp"
#include "zt/instruments/instrument.hpp"
#include "zt/instruments/payoffs.hpp"
#include "zt/interestrate.hpp"
#include "zt/position.hpp"

namespace Zantor {

class IborIndex;
class YieldTermStructure;

/// A forward purchase of a deposit at a simple rate k. With index fixing r, year fraction t and discount factor P at
/// maturity, the long side is worth P·N·(r − k)·t. It needs no engine, and counts as expired from its fixing date on.
class ForwardRateAgreement : public Instrument {
public:
    /// All conventions are the index's, and r is its fixing for `valueDate` whatever the maturity date. Fails unless
    /// the maturity, once adjusted, is after the value date, the notional is positive and that fixing is known or can
    /// be forecast.
    ForwardRateAgreement(Date valueDate, Date maturityDate, Position::Type position, Rate strikeForwardRate,
                         Real notionalAmount, boost::shared_ptr<IborIndex> index,
                         Handle<YieldTermStructure> discountCurve);

    /// The index's spot date.
    Date settlementDate() const;
    bool isExpired() const override;

    /// These three answer after expiry too.
    InterestRate forwardRate() const;
    /// What the deposit repays at maturity: N·(1 + r·t).
    Real forwardValue() const;
    /// The forward value, discounted.
    Real spotValue() const;

private:
    void performCalculations() const override;
    InterestRate simpleRate(Rate rate) const;
    Rate indexFixing() const;
    Real repaymentAt(Rate rate) const;
    ForwardTypePayoff checkedPayoff(Position::Type position, Rate strike) const;

    boost::shared_ptr<IborIndex> index_;
    Handle<YieldTermStructure> discountCurve_;
    Date valueDate_;
    Date maturityDate_;
    Real notionalAmount_;
    ForwardTypePayoff payoff_;
};

} // namespace Zantor
