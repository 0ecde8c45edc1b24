#pragma once

#include "zt/experimental/volatility/blackvolsurface.hpp"
#include "zt/termstructures/underlying.hpp"
#include "zt/termstructures/volatility/quotesbystrike.hpp"

#include <vector>

namespace Zantor {

/// SABR smiles fitted to an at-the-money curve plus quoted volatility spreads, at fixed distances from the index's
/// forward. Dates and conventions are the curve's. Nothing is cached.
///
/// The smile for a time t expires 365·t whole days after the reference date. That must be a fixing date of the index
/// and, whatever the surface is allowed to extrapolate, within the range of the curve.
class SabrVolSurface : public InterestRateVolSurface {
public:
    /// `volSpreads` has a row for each tenor and a column for each of three or more increasing `atmRateSpreads`.
    /// With three, the smiles keep β at its start value, 0.5, and fit the other parameters.
    SabrVolSurface(boost::shared_ptr<InterestRateIndex> index, const Handle<BlackAtmVolCurve>& atmCurve,
                   std::vector<Period> optionTenors, std::vector<Spread> atmRateSpreads, QuoteRows volSpreads);

    const DayCounter& dayCounter() const override { return atmCurve_->dayCounter(); }
    const Calendar& calendar() const override { return atmCurve_->calendar(); }
    Natural settlementDays() const override { return atmCurve_->settlementDays(); }
    Date referenceDate() const override { return atmCurve_->referenceDate(); }
    Date maxDate() const override { return atmCurve_->maxDate(); }
    Time maxTime() const override { return atmCurve_->maxTime(); }

    /// One for each rate spread, linear in time between and beyond the tenors, of which it needs two or more. Fails for
    /// a date before the reference date.
    std::vector<Volatility> volatilitySpreads(Date optionDate) const;
    std::vector<Volatility> volatilitySpreads(Period optionTenor) const;

    void accept(AcyclicVisitor& visitor) override;

private:
    /// As of the present reference date. Fails unless they increase.
    std::vector<Time> optionTimes() const;
    boost::shared_ptr<SmileSection> smileSectionImpl(Time optionTime) const override;

    Underlying<BlackAtmVolCurve> atmCurve_;
    std::vector<Period> optionTenors_;
    std::vector<Spread> atmRateSpreads_;
    QuoteRows volSpreads_;
};

} // namespace Zantor
