#pragma once

#include "zt/cashflows/cashflow.hpp"

#include <vector>

namespace Zantor {

/// A cash flow paid by the underlying of an equity option.
class Dividend : public CashFlow {
public:
    using CashFlow::amount;
    /// The amount paid when the underlying stands at the given level.
    virtual Real amount(Real underlying) const = 0;

    Date date() const override { return date_; }
    void accept(AcyclicVisitor& visitor) override;

protected:
    explicit Dividend(Date date) : date_(date) {}

private:
    Date date_;
};

class FixedDividend : public Dividend {
public:
    FixedDividend(Real amount, Date date) : Dividend(date), amount_(amount) {}

    Real amount() const override { return amount_; }
    Real amount(Real) const override { return amount_; }

private:
    Real amount_;
};

using DividendSchedule = std::vector<boost::shared_ptr<Dividend>>;

/// One fixed dividend for each date, in the order given.
DividendSchedule DividendVector(const std::vector<Date>& dates, const std::vector<Real>& amounts);

} // namespace Zantor
