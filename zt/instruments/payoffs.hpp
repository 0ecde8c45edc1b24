#pragma once

#include "zt/instruments/option.hpp"
#include "zt/position.hpp"
#include "zt/types.hpp"

#include <string>

namespace Zantor {

class AcyclicVisitor;

/// The amount paid as a function of the underlying's price at exercise. Payoffs are immutable.
class Payoff {
public:
    virtual ~Payoff() = default;

    virtual std::string name() const = 0;
    /// The name and the terms, such as "Vanilla Call, 100 strike".
    virtual std::string description() const = 0;
    virtual Real operator()(Real price) const = 0;
    /// Offers the payoff as its own class, then as a `Payoff`; fails if the visitor takes neither.
    virtual void accept(AcyclicVisitor& visitor);
};

/// A payoff that is a call or a put.
class TypePayoff : public Payoff {
public:
    Option::Type optionType() const { return type_; }
    std::string description() const override;

protected:
    explicit TypePayoff(Option::Type type) : type_(type) {}

    /// +1 for a call and −1 for a put; fails for any other type.
    Real sign() const;

private:
    Option::Type type_;
};

class StrikedTypePayoff : public TypePayoff {
public:
    Real strike() const { return strike_; }
    std::string description() const override;

protected:
    StrikedTypePayoff(Option::Type type, Real strike) : TypePayoff(type), strike_(strike) {}

    /// How far `price` is in the money: S − K for a call, K − S for a put.
    Real moneyAmount(Real price) const;

private:
    Real strike_;
};

/// max(S − K, 0) for a call, max(K − S, 0) for a put.
class PlainVanillaPayoff : public StrikedTypePayoff {
public:
    PlainVanillaPayoff(Option::Type type, Real strike) : StrikedTypePayoff(type, strike) {}

    std::string name() const override { return "Vanilla"; }
    Real operator()(Real price) const override;
    void accept(AcyclicVisitor& visitor) override;
};

/// A plain payoff struck at a fraction of the price itself; `strike()` is that fraction.
class PercentageStrikePayoff : public StrikedTypePayoff {
public:
    PercentageStrikePayoff(Option::Type type, Real moneyness) : StrikedTypePayoff(type, moneyness) {}

    std::string name() const override { return "PercentageStrike"; }
    Real operator()(Real price) const override;
    void accept(AcyclicVisitor& visitor) override;
};

/// Pays the asset when strictly in the money.
class AssetOrNothingPayoff : public StrikedTypePayoff {
public:
    AssetOrNothingPayoff(Option::Type type, Real strike) : StrikedTypePayoff(type, strike) {}

    std::string name() const override { return "AssetOrNothing"; }
    Real operator()(Real price) const override;
    void accept(AcyclicVisitor& visitor) override;
};

/// Pays a fixed amount when strictly in the money.
class CashOrNothingPayoff : public StrikedTypePayoff {
public:
    CashOrNothingPayoff(Option::Type type, Real strike, Real cashPayoff)
        : StrikedTypePayoff(type, strike), cashPayoff_(cashPayoff) {}

    Real cashPayoff() const { return cashPayoff_; }

    std::string name() const override { return "CashOrNothing"; }
    std::string description() const override;
    Real operator()(Real price) const override;
    void accept(AcyclicVisitor& visitor) override;

private:
    Real cashPayoff_;
};

/// At or in the money for the first strike, pays the difference from the second, which may be negative.
class GapPayoff : public StrikedTypePayoff {
public:
    GapPayoff(Option::Type type, Real strike, Real secondStrike)
        : StrikedTypePayoff(type, strike), secondStrike_(secondStrike) {}

    Real secondStrike() const { return secondStrike_; }

    std::string name() const override { return "Gap"; }
    std::string description() const override;
    Real operator()(Real price) const override;
    void accept(AcyclicVisitor& visitor) override;

private:
    Real secondStrike_;
};

/// Pays S / K when K ≤ S < K₂. Always a call.
class SuperFundPayoff : public StrikedTypePayoff {
public:
    SuperFundPayoff(Real strike, Real secondStrike);

    Real secondStrike() const { return secondStrike_; }

    std::string name() const override { return "SuperFund"; }
    Real operator()(Real price) const override;
    void accept(AcyclicVisitor& visitor) override;

private:
    Real secondStrike_;
};

/// Pays a fixed amount when K ≤ S < K₂. Always a call.
class SuperSharePayoff : public StrikedTypePayoff {
public:
    SuperSharePayoff(Real strike, Real secondStrike, Real cashPayoff);

    Real secondStrike() const { return secondStrike_; }
    Real cashPayoff() const { return cashPayoff_; }

    std::string name() const override { return "SuperShare"; }
    std::string description() const override;
    Real operator()(Real price) const override;
    void accept(AcyclicVisitor& visitor) override;

private:
    Real secondStrike_;
    Real cashPayoff_;
};

/// S − K for a long position and K − S for a short one, with no floor. The strike may not be negative.
class ForwardTypePayoff : public Payoff {
public:
    ForwardTypePayoff(Position::Type position, Real strike);

    Position::Type position() const { return position_; }
    Real strike() const { return strike_; }

    std::string name() const override { return "Forward"; }
    std::string description() const override;
    Real operator()(Real price) const override;

private:
    Position::Type position_;
    Real strike_;
};

} // namespace Zantor
