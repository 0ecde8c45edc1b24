/*
 * Interpolates a grid of quoted volatilities and ignores the strike. The interpolation is built
 * once over a matrix that each calculation refills in place, so volatilityImpl calls calculate()
 * before reading it. Smile sections take their single level from volatilityImpl too.
 */
#include "zt/termstructures/volatility/swaption/swaptionvolmatrix.hpp"

#include "zt/errors.hpp"
#include "zt/termstructures/volatility/smilesection.hpp"

#include <boost/make_shared.hpp>

namespace Zantor {

SwaptionVolatilityMatrix::SwaptionVolatilityMatrix(const Calendar& calendar, BusinessDayConvention convention,
                                                   const std::vector<Period>& optionTenors,
                                                   const std::vector<Period>& swapTenors, QuoteRows vols,
                                                   const DayCounter& dayCounter)
    : SwaptionVolatilityDiscrete(optionTenors, swapTenors, 0, calendar, convention, dayCounter),
      volHandles_(std::move(vols)) {
    // Checks the member, since the argument has been moved from, and does so before any quote is
    // observed.
    checkInputs();
    observeQuotes(*this, volHandles_);
    volatilities_ = Matrix(optionTenors.size(), swapTenors.size());
    // Built last because it refers to the matrix and the grid. Later code must change the elements
    // of volatilities_, not its size.
    interpolation_ = BilinearInterpolation(swapLengths(), optionTimes(), volatilities_);
}

// performCalculations indexes the quotes by the matrix's dimensions, so a missing row or a short
// one would be read past its end.
void SwaptionVolatilityMatrix::checkInputs() const {
    ZT_REQUIRE(volHandles_.size() == optionTenors().size(), "mismatch between number of option dates ("
                                                                << optionTenors().size() << ") and number of rows ("
                                                                << volHandles_.size() << ") in the vol matrix");
    for (const auto& row : volHandles_)
        ZT_REQUIRE(row.size() == swapTenors().size(), "mismatch between number of swap tenors ("
                                                          << swapTenors().size() << ") and number of columns ("
                                                          << row.size() << ") in the vol matrix");
}

std::pair<Size, Size> SwaptionVolatilityMatrix::locate(Date optionDate, Period swapTenor) const {
    // Row first, then column, the reverse of the interpolation's arguments. With swap lengths 1, 2
    // and 5, a three-year swap gives column 1, and so does a ten-year one. No quote is read.
    return {locateInterval(optionTimes(), timeFromReference(optionDate)),
            locateInterval(swapLengths(), swapLength(swapTenor))};
}

void SwaptionVolatilityMatrix::performCalculations() const {
    // The interpolation holds the option times by reference and never asks for them through
    // optionTimes(), so stale ones must be refreshed here.
    refreshOptionDates();
    for (Size i = 0; i < volatilities_.rows(); ++i)
        for (Size j = 0; j < volatilities_.columns(); ++j)
            volatilities_[i][j] = volHandles_[i][j]->value();
}

Volatility SwaptionVolatilityMatrix::volatilityImpl(Time optionTime, Time swapLength, Rate) const {
    calculate();
    // Extrapolation is always allowed at this point, because the public queries have already
    // applied the limits.
    return interpolation_(swapLength, optionTime, true);
}

boost::shared_ptr<SmileSection> SwaptionVolatilityMatrix::smileSectionImpl(Time optionTime, Time swapLength) const {
    // The null strike has no effect, as volatilityImpl does not read it.
    return boost::make_shared<FlatSmileSection>(optionTime, volatilityImpl(optionTime, swapLength, nullReal),
                                                dayCounter());
}

} // namespace Zantor
