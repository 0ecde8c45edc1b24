/*
 * Holds the table of strikes and volatilities by optionlet, which StrippedOptionlet fills straight
 * from quotes. Its input is checked once at construction, while fixing times and quoted values are
 * worked out at calculation, since the evaluation date and the quotes may change. The base's
 * accessors calculate before they read, except the one for strikes, which returns the row as it
 * stands.
 */
#include "zt/termstructures/volatility/optionlet/strippedoptionlet.hpp"

#include "zt/indexes/iborindex.hpp"
#include "zt/settings.hpp"
#include "zt/termstructures/volatility/optiongrid.hpp"
#include "zt/utilities/ordering.hpp"

namespace Zantor {

namespace {

// The row is returned by reference into the table, so a later calculation can change what the
// caller sees.
const std::vector<Real>& rowOf(const std::vector<std::vector<Real>>& rows, Size i, const char* name) {
    ZT_REQUIRE_INDEX(i, rows.size(), "the number of optionlets",
                     "index (" << i << ") must be less than " << name << " size (" << rows.size() << ")");
    return rows[i];
}

QuotesByStrike quotesOn(const std::vector<Date>& dates, std::vector<Rate> strikes, QuoteRows rows) {
    ZT_REQUIRE(!dates.empty(), "empty optionlet tenor vector");
    requireOnePerOptionTenor(dates.size(), rows.size(), "volatility rows");
    // The first date must lie strictly after the evaluation date: today is refused too. Emptiness
    // is ruled out beforehand because front() needs an element.
    ZT_REQUIRE(dates.front() > evaluationDate(), "first option date (" << dates.front() << ") is in the past");
    requireIncreasing(dates, "option dates");
    QuotesByStrike quotes(std::move(strikes), std::move(rows));
    ZT_REQUIRE(!quotes.strikes().empty(), "no strikes given");
    return quotes;
}

} // namespace

// Each optionlet gets its own copy of the strikes, so a row can later grow alone, as
// OptionletStripper2 makes it do.
StrippedOptionletBase::Table::Table(Size count, const std::vector<Rate>& commonStrikes)
    : fixingDates(count), fixingTimes(count), strikes(count, commonStrikes),
      volatilities(count, std::vector<Volatility>(commonStrikes.size())) {}

StrippedOptionletBase::StrippedOptionletBase(Natural settlementDays, Calendar calendar,
                                             BusinessDayConvention convention, DayCounter dayCounter)
    : settlementDays_(settlementDays), calendar_(std::move(calendar)), convention_(convention),
      dayCounter_(std::move(dayCounter)) {
    registerWith(Settings::instance().evaluationDate());
}

const std::vector<Rate>& StrippedOptionletBase::optionletStrikes(Size i) const {
    return rowOf(table_.strikes, i, "optionletStrikes");
}

const std::vector<Volatility>& StrippedOptionletBase::optionletVolatilities(Size i) const {
    calculate();
    return rowOf(table_.volatilities, i, "optionletVolatilities");
}

const std::vector<Date>& StrippedOptionletBase::optionletFixingDates() const {
    calculate();
    return table_.fixingDates;
}

const std::vector<Time>& StrippedOptionletBase::optionletFixingTimes() const {
    calculate();
    return table_.fixingTimes;
}

void StrippedOptionletBase::measureFixingTimes() const {
    // Times count from the settlement date, not the evaluation date: under Actual/365 a fixing 73
    // days after settlement is at 0.2.
    const Date settlement = calendar_.advance(evaluationDate(), settlementDays_, Days);
    for (Size i = 0; i < optionletCount(); ++i)
        table_.fixingTimes[i] = dayCounter_.yearFraction(settlement, table_.fixingDates[i]);
}

StrippedOptionlet::StrippedOptionlet(Natural settlementDays, const Calendar& calendar, BusinessDayConvention convention,
                                     boost::shared_ptr<IborIndex> iborIndex, const std::vector<Date>& optionletDates,
                                     std::vector<Rate> strikes, QuoteRows volatilities, const DayCounter& dayCounter)
    : StrippedOptionletBase(settlementDays, calendar, convention, dayCounter), iborIndex_(std::move(iborIndex)),
      quotes_(quotesOn(optionletDates, std::move(strikes), std::move(volatilities))) {
    // The strikes parameter has been moved from, so the checked copy in quotes_ supplies them.
    table_ = Table(optionletDates.size(), quotes_.strikes());
    table_.fixingDates = optionletDates;
    observeQuotes(*this, quotes_.rows());
}

std::vector<Rate> StrippedOptionlet::atmOptionletRates() const {
    std::vector<Rate> rates;
    for (const Date date : optionletFixingDates())
        rates.push_back(iborIndex_->fixing(date, true));
    return rates;
}

void StrippedOptionlet::performCalculations() const {
    // Repeated each time, since the settlement date moves with the evaluation date while the
    // fixing dates stay put.
    measureFixingTimes();
    for (Size i = 0; i < optionletCount(); ++i)
        quotes_.read(i, table_.volatilities[i]);
}

} // namespace Zantor
