#pragma once

#include "zt/cashflows/floatingratecoupon.hpp"
#include "zt/optiontype.hpp"
#include "zt/position.hpp"

namespace Zantor {

struct Replication {
    /// Whether the replicating spread pays the coupon's holder at most, about or at least as much as the digital.
    enum Type : Integer { Sub, Central, Super };
};

/// How a digital option is approximated by a spread of two options whose strikes are `gap` apart.
class DigitalReplication {
public:
    explicit DigitalReplication(Replication::Type type = Replication::Central, Real gap = 1.0e-4)
        : type_(type), gap_(gap) {}

    Replication::Type replicationType() const { return type_; }
    Real gap() const { return gap_; }

private:
    Replication::Type type_;
    Real gap_;
};

/// A digital call or put on the rate of a coupon, gearing and spread included.
struct DigitalOption {
    /// Null: there is no such option.
    Rate strike = nullReal;
    Position::Type position = Position::Long;
    /// Whether it pays when the rate is fixed exactly at the strike.
    bool includesAtm = false;
    /// What it pays. Null: the coupon's rate itself.
    Rate cashRate = nullReal;
};

/// A floating coupon plus or minus a digital call and a digital put on its own rate.
class DigitalCoupon : public OptionCoupon {
public:
    /// Fails unless the gap is positive, for a cash rate without a strike, for a negative strike, and for a call strike
    /// below half the gap.
    DigitalCoupon(boost::shared_ptr<FloatingRateCoupon> underlying, const DigitalOption& call, const DigitalOption& put,
                  const DigitalReplication& replication);

    /// The options are replicated by caps and floors until the fixing is known.
    Rate rate() const override;

    Rate callStrike() const { return call_.strike; }
    Rate putStrike() const { return put_.strike; }
    Rate callDigitalPayoff() const { return call_.cashRate; }
    Rate putDigitalPayoff() const { return put_.cashRate; }

    void accept(AcyclicVisitor& visitor) override;

private:
    bool hasFixed() const;
    Rate replicatedRate(OptionType type, const DigitalOption& option, Rate plainRate) const;

    DigitalOption call_;
    DigitalOption put_;
    DigitalReplication replication_;
};

} // namespace Zantor
