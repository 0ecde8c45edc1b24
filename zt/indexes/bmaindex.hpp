#pragma once

#include "zt/handle.hpp"
#include "zt/indexes/interestrateindex.hpp"
#include "zt/termstructures/yieldtermstructure.hpp"

namespace Zantor {

/// The weekly U.S. municipal rate, named "BMA". It fixes on the first New York business day on or after each
/// Wednesday, and runs to the business day after the next Wednesday.
class BMAIndex : public InterestRateIndex {
public:
    explicit BMAIndex(const Handle<YieldTermStructure>& forwarding = {});

    bool isValidFixingDate(Date date) const override;
    Date maturityDate(Date valueDate) const override;
    Rate forecastFixing(Date fixingDate) const override;

private:
    Handle<YieldTermStructure> forwarding_;
};

} // namespace Zantor
