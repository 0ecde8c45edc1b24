#pragma once

#include "zt/instruments/oneassetoption.hpp"

#include <vector>

namespace Zantor {

/// The engine protocol of a strip of forward-starting options, each struck at a percentage of the underlying on its
/// reset date. The library has engines for it, but no instrument.
struct CliquetOption {
    class arguments : public Option::arguments {
    public:
        void validate() const override;
        void clear() override { *this = arguments(); }

        Real accruedCoupon = nullReal; ///< Null unless the option has started.
        Real startedValue = nullReal;  ///< The underlying at the previous reset; null unless the option has started.
        Real localCap = nullReal;
        Real localFloor = nullReal;
        Real globalCap = nullReal;
        Real globalFloor = nullReal;
        std::vector<Date> resetDates; ///< Strictly ascending, and before the maturity.
    };
    using engine = GenericEngine<arguments, OneAssetOption::results>;
};

} // namespace Zantor
