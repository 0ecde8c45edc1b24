/*
 * Lays out the flows of a leg as a table, with a row of titles followed by one row per flow paid
 * after a given date. Each flow accepts a visitor, whose overloads go from the general kind to the
 * special one: the visit for plain cash flows appends a row filled with "#N/A", and each more
 * specific visit first calls its base and then overwrites the cells it knows. What does not apply,
 * or cannot be computed, thus stays "#N/A".
 */
#include "zto/flowanalysis.hpp"

#include "zt/cashflows/cappedflooredcoupon.hpp"
#include "zt/cashflows/digitalcoupon.hpp"
#include "zt/indexes/interestrateindex.hpp"

#include <exception>
#include <iterator>

namespace ZantorAddin {

namespace {

using namespace Zantor;

// The values are positions in a row and in `titles`, so a new column goes at the same place in
// both.
enum Column {
    PaymentDate,
    Amount,
    Nominal,
    AccrualStartDate,
    AccrualEndDate,
    AccrualDays,
    IndexName,
    FixingDays,
    FixingDate,
    DayCounterName,
    AccrualPeriod,
    EffectiveRate,
    Floor,
    Gearing,
    IndexFixing,
    ConvexityAdjustment,
    CouponSpread,
    Cap,
    CallDigitalPayoff,
    PutDigitalPayoff,
    // Must stay last: its value is the number of columns before it, and so the width of a row.
    ColumnCount
};

constexpr const char* titles[] = {"Payment Date",
                                  "Amount",
                                  "Nominal",
                                  "Accrual Start Date",
                                  "Accrual End Date",
                                  "Accrual Days",
                                  "Index",
                                  "Fixing Days",
                                  "Fixing Dates",
                                  "Day Counter",
                                  "Accrual Period",
                                  "Effective Rate",
                                  "Floor",
                                  "Gearing",
                                  "Index Fixing",
                                  "Conv. Adj.",
                                  "Spread",
                                  "Cap",
                                  "Call Digital Payoff",
                                  "Put Digital Payoff"};
// Catches a title or column added on one side alone. It compares counts, not order, so two swapped
// titles would still compile.
static_assert(std::size(titles) == ColumnCount);

/// Each visit adds a row: the visit of the base class fills what the kinds share, and the kind adds its own cells.
class AnalysisGenerator : public AcyclicVisitor,
                          public Visitor<CashFlow>,
                          public Visitor<Coupon>,
                          public Visitor<FloatingRateCoupon>,
                          public Visitor<CappedFlooredCoupon>,
                          public Visitor<DigitalCoupon> {
public:
    AnalysisGenerator() { rows_.emplace_back(std::begin(titles), std::end(titles)); }

    // Moves the rows out, and so can be called just on a generator that is being given up.
    FlowTable analysis() && { return std::move(rows_); }

    void visit(CashFlow& flow) override {
        // The one place where a flow's row begins. Visits of other kinds must reach it before they
        // write a cell, or they would overwrite the previous row, or the titles.
        rows_.emplace_back(ColumnCount, "#N/A");
        // Dates are stored as serial numbers, which a spreadsheet can format as dates: 1 January
        // 2024 is 45292.
        cell(PaymentDate) = flow.date().serialNumber();
        fillIfAvailable(Amount, [&] { return flow.amount(); });
    }

    void visit(Coupon& coupon) override {
        // The cast picks the overload for the base. Without it the call would choose this same
        // function and never end.
        visit(static_cast<CashFlow&>(coupon));
        cell(Nominal) = coupon.nominal();
        cell(AccrualStartDate) = coupon.accrualStartDate().serialNumber();
        cell(AccrualEndDate) = coupon.accrualEndDate().serialNumber();
        cell(AccrualDays) = coupon.accrualDays();
        cell(DayCounterName) = coupon.dayCounter().name();
        cell(AccrualPeriod) = coupon.accrualPeriod();
        // Guarded separately from the amount, so the dates, nominal and accrual cells are filled
        // even when the rate cannot be computed.
        fillIfAvailable(EffectiveRate, [&] { return coupon.rate(); });
    }

    void visit(FloatingRateCoupon& coupon) override {
        visit(static_cast<Coupon&>(coupon));
        cell(IndexName) = coupon.index()->name();
        cell(FixingDays) = static_cast<Integer>(coupon.fixingDays());
        cell(FixingDate) = coupon.fixingDate().serialNumber();
        cell(Gearing) = coupon.gearing();
        cell(CouponSpread) = coupon.spread();
        fillIfAvailable(IndexFixing, [&] { return coupon.indexFixing(); });
        fillIfAvailable(ConvexityAdjustment, [&] { return coupon.convexityAdjustment(); });
    }

    void visit(CappedFlooredCoupon& coupon) override {
        visit(static_cast<FloatingRateCoupon&>(coupon));
        // A coupon may have a cap, a floor or both; a null rate means that the side is absent, and
        // its cell keeps "#N/A".
        fillUnlessNull(Floor, coupon.floor());
        fillUnlessNull(Cap, coupon.cap());
    }

    void visit(DigitalCoupon& coupon) override {
        visit(static_cast<FloatingRateCoupon&>(coupon));
        // A digital coupon has no floor or cap as such, so its put strike shares the Floor column
        // and its call strike the Cap column.
        fillUnlessNull(Floor, coupon.putStrike());
        fillUnlessNull(Cap, coupon.callStrike());
        fillUnlessNull(CallDigitalPayoff, coupon.callDigitalPayoff());
        fillUnlessNull(PutDigitalPayoff, coupon.putDigitalPayoff());
    }

private:
    // Refers to the newest row. The reference is for immediate use, as appending another row may
    // move the rows.
    Ravlin::property_t& cell(Column column) { return rows_.back()[column]; }

    void fillUnlessNull(Column column, Real value) {
        if (value != nullReal)
            cell(column) = value;
    }

    // If compute() throws, the assignment does not take place and the cell keeps its "#N/A".
    // Values read outside this helper are unguarded: an exception from them ends the whole
    // analysis.
    void fillIfAvailable(Column column, const auto& compute) {
        try {
            cell(column) = compute();
        } catch (const std::exception&) {
            // The table is where users look to see which flow lacks its market data.
        }
    }

    FlowTable rows_;
};

} // namespace

// The comparison is strict: with afterDate 15 June, a flow paid on 15 June is left out and one on
// 16 June is kept. An empty leg, or one with no later flow, gives the row of titles alone. The leg
// must hold no null pointers, as each flow is dereferenced.
FlowTable flowAnalysis(const Leg& leg, Date afterDate) {
    AnalysisGenerator generator;
    for (const auto& flow : leg)
        if (flow->date() > afterDate)
            flow->accept(generator);
    return std::move(generator).analysis();
}

} // namespace ZantorAddin
