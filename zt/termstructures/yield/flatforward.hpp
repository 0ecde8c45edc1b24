#pragma once

#include "zt/termstructures/yieldtermstructure.hpp"

#include <optional>

namespace Zantor {

/// A curve with one rate for all maturities. The conventions are checked when the curve is built, and so is a rate
/// given as a number; a quote's rate, which moves, at each query after it moved (see `InterestRate::check`).
class FlatForward final : public YieldTermStructure {
public:
    FlatForward(Date referenceDate, Handle<Quote> forward, const DayCounter& dayCounter,
                Compounding compounding = Continuous, Frequency frequency = Annual);
    FlatForward(Date referenceDate, Rate forward, const DayCounter& dayCounter, Compounding compounding = Continuous,
                Frequency frequency = Annual);
    FlatForward(Natural settlementDays, const Calendar& calendar, Handle<Quote> forward, const DayCounter& dayCounter,
                Compounding compounding = Continuous, Frequency frequency = Annual);

    Date maxDate() const override { return Date::maxDate(); }
    void update() override;
    /// Whether the instantaneous forward rate is the same at every time: it is under continuous or periodic
    /// compounding, and not under simple interest, alone or before or after periodic compounding.
    bool isFlatInTime() const { return compounding_ == Continuous || compounding_ == Compounded; }

private:
    void checkConventions() const;
    DiscountFactor discountImpl(Time t) const override;

    Handle<Quote> forward_;
    Compounding compounding_;
    Frequency frequency_;
    mutable std::optional<InterestRate> rate_;
};

} // namespace Zantor
