#pragma once

#include "zt/indexes/ibor/termdepositindex.hpp"

namespace Zantor {

/// Libor in a currency other than the euro: fixed on London days, and settled on days on which the currency's
/// financial centre is open too.
class Libor : public TermDepositIndex {
public:
    Libor(const std::string& familyName, Period tenor, Natural settlementDays, const Currency& currency,
          const Calendar& financialCenterCalendar, const DayCounter& dayCounter,
          const Handle<YieldTermStructure>& forwarding = {});

    Date valueDate(Date fixingDate) const override;
    Date maturityDate(Date valueDate) const override;
    boost::shared_ptr<IborIndex> clone(const Handle<YieldTermStructure>& forwarding) const override;

private:
    Calendar financialCenterCalendar_;
    Calendar jointCalendar_;
};

/// One-day Libor in a currency other than the euro, fixed only when London and the financial centre are both open.
class DailyTenorLibor : public IborIndex {
public:
    DailyTenorLibor(const std::string& familyName, Natural settlementDays, const Currency& currency,
                    const Calendar& financialCenterCalendar, const DayCounter& dayCounter,
                    const Handle<YieldTermStructure>& forwarding = {});
};

/// Euro Libor: fixed when London or TARGET is open, and settled on TARGET days. Its clone is a plain Ibor index, which
/// settles on the fixing calendar.
class EURLibor : public TermDepositIndex {
public:
    explicit EURLibor(Period tenor, const Handle<YieldTermStructure>& forwarding = {});

    Date valueDate(Date fixingDate) const override;
    Date maturityDate(Date valueDate) const override;

private:
    Calendar target_;
};

/// One-day euro Libor, on TARGET days.
class DailyTenorEURLibor : public IborIndex {
public:
    explicit DailyTenorEURLibor(Natural settlementDays, const Handle<YieldTermStructure>& forwarding = {});
};

/// The Libor indexes of one currency, with that market's conventions.
class LiborFamily {
public:
    /// Fails for any currency but EUR, USD, GBP, CHF and JPY.
    explicit LiborFamily(const Currency& currency);

    boost::shared_ptr<IborIndex> index(Period tenor, const Handle<YieldTermStructure>& forwarding = {}) const;
    /// 0, 1 and 2 settlement days give the overnight, tomorrow-next and spot-next rates.
    boost::shared_ptr<IborIndex> dailyIndex(Natural settlementDays,
                                            const Handle<YieldTermStructure>& forwarding = {}) const;

private:
    struct Market;

    const Market* market_ = nullptr; ///< Null for the euro, which has classes of its own.
};

} // namespace Zantor
