#include "zt/experimental/volatility/abcdatmvolcurve.hpp"

#include "zt/patterns/visitor.hpp"
#include "zt/quotes/derivedquote.hpp"

#include <algorithm>

namespace Zantor {

namespace {

std::vector<Size> includedPositions(Size count, const std::vector<bool>& isIncluded) {
    const bool oneForAll = isIncluded.size() == 1;
    if (!oneForAll)
        requireOnePerOptionTenor(count, isIncluded.size(), "inclusion's flags");
    std::vector<Size> positions;
    for (Size i = 0; i < count; ++i)
        if (isIncluded[oneForAll ? 0 : i])
            positions.push_back(i);
    return positions;
}

/// Whether the quote has a value that it refuses to give now, as one whose input's rule refuses it: it may move back.
bool refusesItsValue(const Handle<Quote>& quote) {
    return !quote.empty() && quote->isValid() && !givesValue(quote);
}

} // namespace

AbcdAtmVolCurve::AbcdAtmVolCurve(Natural settlementDays, const Calendar& calendar, std::vector<Period> optionTenors,
                                 std::vector<Handle<Quote>> volatilities, const std::vector<bool>& isIncluded,
                                 BusinessDayConvention convention, const DayCounter& dayCounter)
    : BlackAtmVolCurve(settlementDays, calendar, convention, dayCounter),
      grid_(std::move(optionTenors), volatilities.size(), "volatilities"), quotes_(std::move(volatilities)),
      included_(includedPositions(quotes_.size(), isIncluded)), includedTimes_(included_.size()),
      includedVols_(included_.size()) {
    for (const Handle<Quote>& quote : quotes_)
        registerWith(quote);
    // Fitted now, so that a curve that no reader could use is refused when it is built; but not while a quote refuses
    // its value: the curve then fails where it is read, naming the quote, until the quote moves back.
    if (std::ranges::none_of(quotes_, refusesItsValue))
        calculate();
}

std::vector<Period> AbcdAtmVolCurve::optionTenorsInInterpolation() const {
    std::vector<Period> tenors;
    for (const Size i : included_)
        tenors.push_back(optionTenors()[i]);
    return tenors;
}

void AbcdAtmVolCurve::update() {
    invalidateDates();
    LazyObject::update();
}

void AbcdAtmVolCurve::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        ZT_FAIL("not a AbcdAtmVolCurve visitor");
}

const OptionGrid& AbcdAtmVolCurve::currentGrid() const {
    grid_.layOut(*this);
    return grid_;
}

const AbcdInterpolation& AbcdAtmVolCurve::fit() const {
    calculate();
    return *interpolation_;
}

void AbcdAtmVolCurve::performCalculations() const {
    const std::vector<Time>& times = optionTimes();
    std::vector<Volatility> vols;
    for (const Handle<Quote>& quote : quotes_)
        vols.push_back(quote->value());

    for (Size n = 0; n < included_.size(); ++n) {
        includedTimes_[n] = times[included_[n]];
        includedVols_[n] = vols[included_[n]];
    }
    if (interpolation_)
        interpolation_->update();
    else
        interpolation_.emplace(includedTimes_, includedVols_);
}

Volatility AbcdAtmVolCurve::atmVolImpl(Time optionTime) const {
    const AbcdInterpolation& shape = fit();
    // Beyond the included option times k stays at its nearest value, so that the curve follows its Abcd shape.
    const Time within = std::clamp(optionTime, includedTimes_.front(), includedTimes_.back());
    return shape.k(within) * shape(optionTime, true);
}

Real AbcdAtmVolCurve::atmVarianceImpl(Time optionTime) const {
    // The square would hide a volatility below 0.
    const Volatility sigma = requireVolatility(atmVolImpl(optionTime), optionTime, nullReal);
    return sigma * sigma * optionTime;
}

} // namespace Zantor
