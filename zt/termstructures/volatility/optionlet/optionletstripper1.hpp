#pragma once

#include "zt/cashflows/cashflow.hpp"
#include "zt/instruments/option.hpp"
#include "zt/math/matrix.hpp"
#include "zt/termstructures/volatility/optionlet/optionletstripper.hpp"

namespace Zantor {

class YieldTermStructure;

/// Strips a term volatility surface strike by strike: the difference between two consecutive caps, each at its term
/// volatility, is the price of one caplet, for which Black's formula is inverted.
class OptionletStripper1 : public OptionletStripper {
public:
    /// Strikes below `switchStrike` are stripped from floors; if it is null, the first calculation sets it for good to
    /// the mean of the at-the-money rates. `accuracy` bounds the error in σ√t. Without a `discountCurve` the index's
    /// forwarding curve discounts.
    OptionletStripper1(boost::shared_ptr<CapFloorTermVolSurface> termVolSurface, boost::shared_ptr<IborIndex> index,
                       Rate switchStrike = nullReal, Real accuracy = 1.0e-6, Natural maxIterations = 100,
                       const Handle<YieldTermStructure>& discountCurve = {});

    /// A row for each optionlet and a column for each strike; prices are for a nominal of 1.
    const Matrix& capFloorPrices() const;
    const Matrix& capFloorVolatilities() const;
    const Matrix& optionletPrices() const;

    /// Calculates only if none was given.
    Rate switchStrike() const;

private:
    void performCalculations() const override;
    /// The leg of each cap, as of the evaluation date. Fills in the dates and rates of the optionlets.
    std::vector<Leg> layOutCaps() const;
    void stripColumn(Size j, const std::vector<Leg>& legs) const;
    Real impliedStdDev(Size i, Size j, Option::Type type) const;
    const Handle<YieldTermStructure>& discounting() const;

    bool choosesSwitchStrike_;
    mutable Rate switchStrike_;
    Real accuracy_;
    Natural maxIterations_;
    Handle<YieldTermStructure> discountCurve_;

    mutable Matrix capFloorPrices_;
    mutable Matrix capFloorVolatilities_;
    mutable Matrix optionletPrices_;
    mutable Matrix stdDevs_; ///< Each is the start of its next search.
};

} // namespace Zantor
