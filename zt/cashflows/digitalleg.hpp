#pragma once

#include "zt/cashflows/digitalcoupon.hpp"
#include "zt/cashflows/floatingleg.hpp"

namespace Zantor {

class CmsCoupon;
class IborCoupon;
class IborIndex;
class SwapIndex;

/// The digital calls, or puts, of a leg. Each list has an entry for each period; a short list repeats its last entry.
struct DigitalOptions {
    std::vector<Rate> strikes{}; ///< Empty or null: no option.
    Position::Type position = Position::Long;
    bool includesAtm = false;
    std::vector<Rate> cashRates{}; ///< Empty or null: the option pays the coupon's rate.
};

/// Builds a leg of digital coupons over coupons of the kind `Underlying`. The caller must set a pricer of that kind.
template <class IndexKind, class Underlying>
class DigitalLeg : public FloatingLegBuilder<DigitalLeg<IndexKind, Underlying>, IndexKind> {
    using Base = FloatingLegBuilder<DigitalLeg, IndexKind>;

public:
    using Base::Base;

    DigitalLeg& withCalls(DigitalOptions calls) { return this->set(calls_, std::move(calls)); }
    DigitalLeg& withPuts(DigitalOptions puts) { return this->set(puts_, std::move(puts)); }
    DigitalLeg& withReplication(DigitalReplication replication) { return this->set(replication_, replication); }

    operator Leg() const;

private:
    // A digital coupon has no bounds.
    using Base::withCaps, Base::withFloors;

    DigitalOptions calls_;
    DigitalOptions puts_;
    DigitalReplication replication_;
};

using DigitalIborLeg = DigitalLeg<IborIndex, IborCoupon>;
using DigitalCmsLeg = DigitalLeg<SwapIndex, CmsCoupon>;

} // namespace Zantor
