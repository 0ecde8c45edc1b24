#pragma once

#include "zt/instruments/fixedfloatingswap.hpp"

namespace Zantor {

class OvernightIndex;

/// A fixed rate against a compounded overnight index, on one schedule. Payments are adjusted with `Following`.
class OvernightIndexedSwap : public FixedFloatingSwap {
public:
    /// What the holder does with the fixed rate.
    enum Type : Integer { Receiver = -1, Payer = 1 };

    /// An empty day counter stands for the index's. The schedule must have been generated from a tenor.
    OvernightIndexedSwap(Type type, Real nominal, const Schedule& schedule, Rate fixedRate,
                         const DayCounter& fixedDayCount, const boost::shared_ptr<OvernightIndex>& overnightIndex,
                         Spread spread = 0.0);
    /// One nominal for each period; a short list repeats its last entry.
    OvernightIndexedSwap(Type type, std::vector<Real> nominals, const Schedule& schedule, Rate fixedRate,
                         const DayCounter& fixedDayCount, const boost::shared_ptr<OvernightIndex>& overnightIndex,
                         Spread spread = 0.0);

    Type type() const { return paysFixed() ? Payer : Receiver; }

    const Leg& overnightLeg() const { return floatingLeg(); }
    Real overnightLegNPV() const { return floatingLegNPV(); }
    Real overnightLegBPS() const { return floatingLegBPS(); }
};

} // namespace Zantor
