/*
 * Builds Libor indexes by currency and computes their value and maturity dates. The general term
 * index fixes on London days but places its value and maturity dates on days that suit London and
 * the financial centre together, while the euro term index counts them on TARGET. LiborFamily
 * chooses between the two: its constructor looks the currency up once, and the factory methods
 * build from the row found, or create the euro classes when there is none.
 */
#include "zt/indexes/ibor/libor.hpp"

#include "zt/errors.hpp"
#include "zt/time/calendars/jointcalendar.hpp"
#include "zt/time/calendars/markets.hpp"
#include "zt/time/daycounters/actualfixed.hpp"

#include <boost/make_shared.hpp>

#include <algorithm>

namespace Zantor {

namespace {

Calendar london() {
    return UnitedKingdom(UnitedKingdom::Exchange);
}

// Euro dates run on TARGET alone, which the London-joined calendars of the callers would not
// reproduce.
void refuseEuro(const Currency& currency) {
    ZT_REQUIRE(currency != EURCurrency(), "for EUR Libor dedicated EurLibor constructor must be used");
}

} // namespace

Libor::Libor(const std::string& familyName, Period tenor, Natural settlementDays, const Currency& currency,
             const Calendar& financialCenterCalendar, const DayCounter& dayCounter,
             const Handle<YieldTermStructure>& forwarding)
    : TermDepositIndex(familyName, tenor, settlementDays, currency, london(), dayCounter, forwarding),
      financialCenterCalendar_(financialCenterCalendar),
      jointCalendar_(JointCalendar(london(), financialCenterCalendar, JoinHolidays)) {
    refuseEuro(currency);
}

Date Libor::valueDate(Date fixingDate) const {
    checkFixingDate(fixingDate);
    // The lag is counted in London days, and just the resulting date is moved to a day open in
    // both centres. A holiday of the other centre inside the lag therefore does not lengthen it.
    return jointCalendar_.adjust(fixingCalendar().advance(fixingDate, fixingDays(), Days));
}

Date Libor::maturityDate(Date valueDate) const {
    return jointCalendar_.advance(valueDate, tenor(), businessDayConvention(), endOfMonth());
}

boost::shared_ptr<IborIndex> Libor::clone(const Handle<YieldTermStructure>& forwarding) const {
    // Passes the centre's own calendar, not the joint one, because the constructor joins London to
    // it.
    return boost::make_shared<Libor>(familyName(), tenor(), fixingDays(), currency(), financialCenterCalendar_,
                                     dayCounter(), forwarding);
}

// The joint calendar is the fixing calendar itself here, so a fixing day must be open in both
// centres, whereas Libor asks for London alone.
DailyTenorLibor::DailyTenorLibor(const std::string& familyName, Natural settlementDays, const Currency& currency,
                                 const Calendar& financialCenterCalendar, const DayCounter& dayCounter,
                                 const Handle<YieldTermStructure>& forwarding)
    : IborIndex(familyName, Period(1, Days), settlementDays, currency,
                JointCalendar(london(), financialCenterCalendar, JoinHolidays), Following, false, dayCounter,
                forwarding) {
    refuseEuro(currency);
}

EURLibor::EURLibor(Period tenor, const Handle<YieldTermStructure>& forwarding)
    : TermDepositIndex("EURLibor", tenor, 2, EURCurrency(), JointCalendar(london(), TARGET(), JoinBusinessDays),
                       Actual360(), forwarding),
      target_(TARGET()) {}

Date EURLibor::valueDate(Date fixingDate) const {
    checkFixingDate(fixingDate);
    // London holidays do not count: with TARGET open on Friday and Monday, a Thursday fixing has
    // its value date on Monday even if London is closed on Friday.
    return target_.advance(fixingDate, fixingDays(), Days);
}

Date EURLibor::maturityDate(Date valueDate) const {
    return target_.advance(valueDate, tenor(), businessDayConvention(), endOfMonth());
}

DailyTenorEURLibor::DailyTenorEURLibor(Natural settlementDays, const Handle<YieldTermStructure>& forwarding)
    : IborIndex("EURLibor", Period(1, Days), settlementDays, EURCurrency(), TARGET(), Following, false, Actual360(),
                forwarding) {}

struct LiborFamily::Market {
    Currency currency;
    std::string familyName;
    Natural settlementDays;
    Calendar financialCenter;
    DayCounter dayCounter;
};

LiborFamily::LiborFamily(const Currency& currency) {
    // The table must be static, because market_ keeps a pointer into it after the constructor
    // returns.
    static const Market markets[] = {
        {USDCurrency(), "USDLibor", 2, UnitedStates(UnitedStates::Settlement), Actual360()},
        {GBPCurrency(), "GBPLibor", 0, london(), Actual365Fixed()},
        {JPYCurrency(), "JPYLibor", 2, Japan(), Actual360()},
        {CHFCurrency(), "CHFLibor", 2, Switzerland(), Actual360()},
    };
    // No row is assigned for the euro; the factory methods take a null market_ as the sign to
    // build the euro classes.
    if (currency == EURCurrency())
        return;
    market_ = std::ranges::find(markets, currency, &Market::currency);
    ZT_REQUIRE(market_ != std::end(markets), "Unhandled currency " << currency);
}

boost::shared_ptr<IborIndex> LiborFamily::index(Period tenor, const Handle<YieldTermStructure>& forwarding) const {
    if (!market_)
        return boost::make_shared<EURLibor>(tenor, forwarding);
    return boost::make_shared<Libor>(market_->familyName, tenor, market_->settlementDays, market_->currency,
                                     market_->financialCenter, market_->dayCounter, forwarding);
}

boost::shared_ptr<IborIndex> LiborFamily::dailyIndex(Natural settlementDays,
                                                     const Handle<YieldTermStructure>& forwarding) const {
    if (!market_)
        return boost::make_shared<DailyTenorEURLibor>(settlementDays, forwarding);
    // The caller's settlement days replace the row's, so a GBP index is not bound to the table's 0
    // here.
    return boost::make_shared<DailyTenorLibor>(market_->familyName, settlementDays, market_->currency,
                                               market_->financialCenter, market_->dayCounter, forwarding);
}

} // namespace Zantor
