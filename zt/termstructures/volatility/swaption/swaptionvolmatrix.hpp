#pragma once

#include "zt/math/interpolations/interpolation2d.hpp"
#include "zt/termstructures/volatility/swaption/swaptionvoldiscrete.hpp"

namespace Zantor {

/// At-the-money volatilities, the same at every strike: bilinear in option time and swap length between the quotes,
/// and beyond them. Its smile sections are flat snapshots without an at-the-money level.
class SwaptionVolatilityMatrix : public SwaptionVolatilityDiscrete {
public:
    /// `vols` has a row for each option tenor and a column for each swap tenor.
    SwaptionVolatilityMatrix(const Calendar& calendar, BusinessDayConvention convention,
                             const std::vector<Period>& optionTenors, const std::vector<Period>& swapTenors,
                             QuoteRows vols, const DayCounter& dayCounter);

    Date maxDate() const override { return optionDates().back(); }
    Period maxSwapTenor() const override { return swapTenors().back(); }
    Rate minStrike() const override { return -maxReal; }
    Rate maxStrike() const override { return maxReal; }

    /// The row and column of the lower corner of the grid cell that holds the point, or is nearest to it.
    std::pair<Size, Size> locate(Date optionDate, Period swapTenor) const;

private:
    using SwaptionVolatilityDiscrete::smileSectionImpl;
    using SwaptionVolatilityDiscrete::volatilityImpl;

    void checkInputs() const;
    void performCalculations() const override;
    Volatility volatilityImpl(Time optionTime, Time swapLength, Rate) const override;
    boost::shared_ptr<SmileSection> smileSectionImpl(Time optionTime, Time swapLength) const override;

    QuoteRows volHandles_;
    mutable Matrix volatilities_;
    Interpolation2D interpolation_;
};

} // namespace Zantor
