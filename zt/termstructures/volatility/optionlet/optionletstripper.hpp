#pragma once

#include "zt/termstructures/volatility/optionlet/strippedoptionlet.hpp"
#include "zt/time/period.hpp"

namespace Zantor {

class CapFloorTermVolSurface;

/// Base of the tables that are stripped from term volatilities, whose conventions they share.
///
/// With an index of tenor τ, optionlet i fixes after (i + 1)·τ and is the last one of the spot-starting cap of length
/// (i + 2)·τ. The grid runs as far as the surface's longest tenor allows.
class OptionletStripper : public StrippedOptionletBase {
public:
    const std::vector<Rate>& optionletStrikes(Size i) const override;
    std::vector<Rate> atmOptionletRates() const override;
    const std::vector<Date>& optionletPaymentDates() const;
    const std::vector<Time>& optionletAccrualPeriods() const;
    /// Needs no calculation.
    const std::vector<Period>& optionletFixingTenors() const { return fixingTenors_; }

    const boost::shared_ptr<CapFloorTermVolSurface>& termVolSurface() const { return termVolSurface_; }
    const boost::shared_ptr<IborIndex>& index() const { return index_; }

protected:
    /// Fails when the surface is shorter than two index tenors.
    OptionletStripper(boost::shared_ptr<CapFloorTermVolSurface> termVolSurface, boost::shared_ptr<IborIndex> index);

    Period capFloorLength(Size i) const;
    /// Takes over the up-to-date results of a stripper with the same grid.
    void copyResultsOf(const OptionletStripper& other) const;

    mutable std::vector<Rate> atmRates_;
    mutable std::vector<Date> paymentDates_;
    mutable std::vector<Time> accrualPeriods_;

private:
    boost::shared_ptr<CapFloorTermVolSurface> termVolSurface_;
    boost::shared_ptr<IborIndex> index_;
    std::vector<Period> fixingTenors_;
};

} // namespace Zantor
