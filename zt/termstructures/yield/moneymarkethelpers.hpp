#pragma once

#include "zt/indexes/iborindex.hpp"
#include "zt/termstructures/bootstraphelper.hpp"

namespace Zantor {

/// How the period of a deposit or FRA is laid out and accrued, where no index says so.
struct DepositConventions {
    Period tenor;
    Natural fixingDays;
    Calendar calendar;
    BusinessDayConvention convention;
    bool endOfMonth;
    DayCounter dayCounter;
};

/// A helper quoted as one fixing of an Ibor index, which starts the index's value date after its dealing date, or
/// `periodToStart` after that. Its fixing is never before today, and so is forecast on its curve.
class IborFixingHelper : public RelativeDateRateHelper {
protected:
    IborFixingHelper(const Handle<Quote>& rate, Period periodToStart, const IborIndex& index);
    IborFixingHelper(const Handle<Quote>& rate, Period periodToStart, const DepositConventions& conventions);

private:
    void initializeDates() final;
    Real impliedQuoteImpl() const final;

    Period periodToStart_;
    boost::shared_ptr<IborIndex> index_;
    Date fixingDate_;
};

/// A deposit that starts on the spot date, quoted as a simple rate.
class DepositRateHelper final : public IborFixingHelper {
public:
    /// Only the conventions of the index are used, neither its curve nor its fixings.
    DepositRateHelper(const Handle<Quote>& rate, const IborIndex& index);
    DepositRateHelper(const Handle<Quote>& rate, const DepositConventions& conventions);

    void accept(AcyclicVisitor& visitor) override;
};

/// A forward-rate agreement that starts `periodToStart` after the spot date, quoted as a simple rate.
class FraRateHelper final : public IborFixingHelper {
public:
    FraRateHelper(const Handle<Quote>& rate, Period periodToStart, const IborIndex& index);
    FraRateHelper(const Handle<Quote>& rate, Period periodToStart, const DepositConventions& conventions);

    void accept(AcyclicVisitor& visitor) override;
};

/// A futures contract on a deposit that starts on the IMM date of any month, quoted as the price
/// 100·(1 − forward rate − convexity adjustment). The handle of the adjustment may be empty. Until it matures it
/// fixes a node, but once its period has started it cannot be priced on a curve that begins later, and fails.
class FuturesRateHelper final : public RateHelper {
public:
    FuturesRateHelper(const Handle<Quote>& price, Date immDate, Natural lengthInMonths, const Calendar& calendar,
                      BusinessDayConvention convention, bool endOfMonth, const DayCounter& dayCounter,
                      const Handle<Quote>& convexityAdjustment = {});
    /// A null end date is the third monthly IMM date after the start.
    FuturesRateHelper(const Handle<Quote>& price, Date immDate, Date endDate, const DayCounter& dayCounter,
                      const Handle<Quote>& convexityAdjustment = {});
    /// The end-of-month rule of the index is not applied.
    FuturesRateHelper(const Handle<Quote>& price, Date immDate, const IborIndex& index,
                      const Handle<Quote>& convexityAdjustment = {});

    /// As quoted, whatever its sign.
    Rate convexityAdjustment() const;
    /// The forward rate that the quoted price stands for. Like the implied quote, it refuses a negative adjustment.
    Rate quotedForwardRate() const;

    void accept(AcyclicVisitor& visitor) override;

private:
    void setPeriod(Date start, Date end, const DayCounter& dayCounter);
    Rate checkedConvexityAdjustment() const;
    Real impliedQuoteImpl() const override;

    Handle<Quote> convexityAdjustment_;
    Time yearFraction_ = 0.0;
};

/// A copy of `index` for `helper` to price with. It forecasts on `curve`, and tells the helper of new fixings but not
/// of the relinking that every fit starts with, which would leave the curve stale for ever.
boost::shared_ptr<IborIndex> cloneForHelper(RateHelper& helper, const IborIndex& index,
                                            const Handle<YieldTermStructure>& curve);

} // namespace Zantor
