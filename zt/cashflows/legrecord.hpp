#pragma once

// The constants of a leg's flows, laid out flat for valuing the leg again and again. A book holds its swaps' coupons by
// the hundred thousand, and repricing it after a move of the market read each coupon's memory in turn: every coupon is
// an object of its own kind, reached through a pointer, most of whose bytes a valuation never needs. What a valuation
// reads and what never changes (dates, accrual periods, nominals, gearings, spreads, fixed amounts) is copied here
// once, in the order of the flows, into one allocation per leg, in columns, so that a valuation reads no byte that it
// does not use. The record is compiled, when it is made, into a plan (`Plan`): its shape and which columns it keeps,
// so that a valuation takes the kernel of that shape (zt/cashflows/legkernel.hpp) and tests no column. A leg whose
// flows are all of one kind is valued from the columns as they lie, its swaplets with the discount factors read at the
// payment dates, which the forecasts on the same curve take rather than ask for again. A book of 10,000 swaps outgrows
// the processor's caches, so that a repricing waits on memory for every byte that it reads: gearings and spreads are
// not kept where the swaplets pay their fixings as they are, a nominal that they all share is kept once, and with it
// the annuities, which are that nominal × the accrual periods, the times of the forecast periods are not kept where
// they are the accrual periods, nor amounts for swaplets; what only some passes read (the dates of the forecast
// periods) lies after what every pass reads, and what only a leg of mixed flows reads (the kinds of the flows, and the
// flows themselves) in a block apart; each column is held in the record's head by its distance and length; and the
// records of a book lie side by side, in the order of their making, each from the start of a cache line where it fits a
// slab's place. What a record takes, what a repricing reads of it and what a repricing of a book costs stand in the
// table of measured figures of the architecture page.

#include "common/prefetchahead.hpp"
#include "common/trailingarrays.hpp"
#include "zt/cashflows/cashflow.hpp"
#include "zt/cashflows/floatingratecoupon.hpp"

#include <cstdint>
#include <span>

namespace Zantor {

class Coupon;

/// The constants of a leg's flows, in the order of the flows. A flow of fixed amount is kept with that amount. A
/// floating coupon whose amount is its pricer's swaplet is kept with what its pricer reads (`Swaplet`), and the
/// neighbouring coupons that hold one record are valued by its pricer in one call. Any other flow is asked for its
/// amount, and a flow that is not a coupon for its date.
///
/// The record points to the flows without owning them: the leg must outlive it. It stays current while no coupon of
/// the leg takes another pricer; a new record is then needed.
class LegRecord final {
public:
    /// How a flow's amount is found.
    enum class Amount : std::uint8_t {
        Fixed,   ///< Kept in the record.
        Swaplet, ///< From the pricer of the coupon's record, with the neighbouring coupons that hold it.
        Asked,   ///< From the flow.
    };

    /// What a valuation reads of a flow besides its payment date, fixed amount and annuity, which lie in columns of
    /// their own where they are kept.
    struct Flow {
        /// A coupon's, which never changes; null for another flow.
        Date exCoupon;
        /// The position among the swaplets, for that kind.
        std::uint32_t swaplet;
        Amount kind;
        bool isCoupon;
    };

    /// The swaplets from `first` on, up to the next run, hold `record`.
    struct Run {
        std::uint32_t first;
        const FloatingCouponCommon* record;
    };

    /// What every flow of the leg has in common, which lets a valuation take them as they lie: coupons with an annuity
    /// and no ex-coupon date, paid on dates that never decrease, all either of fixed amounts or swaplets on one
    /// record. A buyer then gets every flow paid after the settlement date.
    enum class Shape : std::uint8_t {
        Mixed,
        Fixed,
        Swaplets,
    };

    /// What `make` compiles the record into, so that a valuation takes the kernel of its shape
    /// (zt/cashflows/legkernel.hpp) and tests no column: its shape, and which of the columns that most legs leave
    /// empty it keeps.
    struct Plan {
        Shape shape = Shape::Mixed;
        /// The swaplets' gearings and spreads; none where every swaplet pays its fixing as it is, with a gearing of 1
        /// and a spread of +0, so that fixing + 0 is its rate, bit for bit. A spread of −0 is kept, since it would
        /// keep the sign of a fixing of −0.
        bool keepsRates = false;
        /// The swaplets' nominals; none where they all have one, bit for bit (`oneNominal`).
        bool keepsNominals = false;
        /// The annuities; none where the flows are all swaplets whose annuities are their one nominal × their accrual
        /// periods, bit for bit.
        bool keepsAnnuities = true;
        /// The times of the forecast periods; none where each is its coupon's accrual period, bit for bit, as where the
        /// coupon accrues over its index's period with the index's day count.
        bool keepsForecastTimes = false;
        /// Every swaplet accrues and has a forecast period, and none fixes before the one before it: those that fix
        /// after a day then follow all those that do not.
        bool fixesInOrder = false;
        /// The flows are all swaplets whose forecast periods follow one another, each from the end of the one before
        /// it, and each end at its coupon's payment date, as along a vanilla floating leg.
        bool forecastsAlongPayments = false;
    };

    static boost::shared_ptr<const LegRecord> make(const Leg& leg);

    /// A notifier of the swaplets' records, with the version of its records when the record was made.
    struct Notifier {
        const CouponNotifier* notifier;
        std::uint64_t version;
    };

    /// The columns, in the order of the flows, in one block with the record: first those that every valuation of a
    /// leg of one shape reads, side by side, so that it reads one stretch of the block, and then those that only some
    /// read. The block comes from the slabs of whole cache lines (common/slab.hpp), so that the records of a book lie
    /// side by side, size by size, in the order of their making; each column is held in the record's head by its
    /// distance and length (`Common::CompactArray`), and the columns that no valuation of a leg of one shape reads lie
    /// in a block apart (`ColdColumns`).
    struct Columns {
        /// Of the swaplets' records, each once; read by every valuation, first.
        Common::CompactArray<Notifier> notifiers;
        Common::CompactArray<Run> runs;
        Common::CompactArray<Date> payments;
        /// None where the flows are all swaplets.
        Common::CompactArray<Real> amounts;
        /// None where the flows are all swaplets whose annuities are their one nominal × their accrual periods, bit
        /// for bit.
        Common::CompactArray<Real> annuities;
        Common::CompactArray<Time> accrualPeriods;
        /// None where every forecast period's time is its coupon's accrual period, bit for bit, as where the coupon
        /// accrues over its index's period with the index's day count.
        Common::CompactArray<Time> forecastTimes;
        /// None where every swaplet pays its fixing as it is.
        Common::CompactArray<SwapletRate> rates;
        /// None where every swaplet has the same nominal.
        Common::CompactArray<Real> nominals;
        /// Along the payment dates, only the first is read.
        Common::CompactArray<IborForecastDates> forecastDates;
        /// Read for the fixings of the past only.
        Common::CompactArray<const FloatingRateCoupon*> coupons;
    };

    /// What only a leg of mixed flows reads, and a valuation that asks the flows themselves, in the order of the
    /// flows.
    struct ColdColumns final {
        ColdColumns(Common::TrailingArray<Flow> flows, Common::TrailingArray<const CashFlow*> pointers)
            : flows(std::move(flows)), pointers(std::move(pointers)) {}

        Common::TrailingArray<Flow> flows;
        Common::TrailingArray<const CashFlow*> pointers;
    };

    /// For `make`, which alone can fill the arrays, each for its member of `Columns`.
    LegRecord(Common::TrailingArray<Notifier, &Columns::notifiers> notifiers,
              Common::TrailingArray<Run, &Columns::runs> runs, Common::TrailingArray<Date, &Columns::payments> payments,
              Common::TrailingArray<Real, &Columns::amounts> amounts,
              Common::TrailingArray<Real, &Columns::annuities> annuities,
              Common::TrailingArray<Time, &Columns::accrualPeriods> accrualPeriods,
              Common::TrailingArray<Time, &Columns::forecastTimes> forecastTimes,
              Common::TrailingArray<SwapletRate, &Columns::rates> rates,
              Common::TrailingArray<Real, &Columns::nominals> nominals,
              Common::TrailingArray<IborForecastDates, &Columns::forecastDates> forecastDates,
              Common::TrailingArray<const FloatingRateCoupon*, &Columns::coupons> coupons)
        : columns_{.notifiers = std::move(notifiers),
                   .runs = std::move(runs),
                   .payments = std::move(payments),
                   .amounts = std::move(amounts),
                   .annuities = std::move(annuities),
                   .accrualPeriods = std::move(accrualPeriods),
                   .forecastTimes = std::move(forecastTimes),
                   .rates = std::move(rates),
                   .nominals = std::move(nominals),
                   .forecastDates = std::move(forecastDates),
                   .coupons = std::move(coupons)} {}

    /// Whether every coupon still holds the record that it held when this was made. Inline, over the notifiers as a
    /// plain array: a valuation asks it of every leg, twice.
    bool isCurrent() const {
        for (const Notifier& known : columns_.notifiers.elements())
            if (known.notifier->recordsVersion() != known.version)
                return false;
        return true;
    }
    /// Fails unless current: a record that a coupon's change of pricer has left behind points to what may have died.
    void requireCurrent() const;

    /// The number of flows.
    Size size() const { return columns_.payments.size(); }
    bool empty() const { return size() == 0; }
    std::span<const Flow> flows() const { return cold_->flows.elements(); }
    /// The coupons' payment dates, which never change, side by side in the order of the flows; null for a flow that
    /// is not a coupon.
    std::span<const Date> payments() const { return columns_.payments.elements(); }
    /// The fixed amounts, in the order of the flows; zero for a flow of another kind, and none where the flows are
    /// all swaplets.
    std::span<const Real> amounts() const { return columns_.amounts.elements(); }
    /// Every swaplet's, where they have one.
    Real oneNominal() const { return oneNominal_; }
    /// The columns, for the kernels.
    const Columns& columns() const { return columns_; }
    /// The flow itself, at that position.
    const CashFlow& flow(Size i) const { return *cold_->pointers[i]; }
    /// Ordered by their first swaplets, the first from 0; none without swaplets.
    std::span<const Run> runs() const { return columns_.runs.elements(); }
    const Plan& plan() const { return plan_; }
    Shape shape() const { return plan_.shape; }

    /// What a valuation reads, the record's head included, named when the record is made, for a loop that asks for
    /// memory ahead over a book (common/prefetchahead.hpp).
    const Common::LinesRead& reads() const { return reads_; }

private:
    /// What `reads` names, from the columns as they are kept and what the plan says a valuation reads.
    Common::LinesRead readsOfValuation() const;

    Columns columns_;
    boost::shared_ptr<const ColdColumns> cold_;
    /// Every swaplet's, where they have one.
    Real oneNominal_ = 0.0;
    Plan plan_;
    /// What the plan's kernel reads, named once when the record is made.
    Common::LinesRead reads_;
};

/// The record of one leg, kept by whoever holds the leg for valuing it again and again: made when first asked, and
/// made again once a coupon of the leg has taken another pricer. Whoever replaces the leg's flows calls `reset`.
class KeptLegRecord {
public:
    /// `leg` is the leg that this keeps the record of, always the same one.
    const LegRecord& of(const Leg& leg) const {
        if (!isCurrent()) [[unlikely]]
            remake(leg);
        return *kept_;
    }
    boost::shared_ptr<const LegRecord> sharedOf(const Leg& leg) const {
        of(leg);
        return kept_;
    }
    void reset() {
        kept_.reset();
        reads_ = {};
        notifier_ = {};
    }
    /// The record as it is kept, which may be stale; null before it is first made.
    const LegRecord* kept() const { return kept_.get(); }
    /// What a valuation of the kept record reads, its head included (`LegRecord::reads`), kept beside the record so
    /// that a loop that asks for memory ahead finds it without waiting for the record; nothing before it is made.
    const Common::LinesRead& reads() const { return reads_; }

private:
    /// Whether a record is kept and current (`LegRecord::isCurrent`). A record of one notifier, or none, as most are,
    /// is found current from the copy of its notifier kept here, reading nothing of the record, whose head is then
    /// first read by its valuation.
    bool isCurrent() const {
        if (!kept_)
            return false;
        if (notifier_.notifier) [[likely]]
            return notifier_.notifier->recordsVersion() == notifier_.version;
        return notifier_.version != ofSeveral || kept_->isCurrent();
    }
    /// Apart, so that finding the record current takes no more than asking it.
    [[gnu::noinline]] void remake(const Leg& leg) const;

    mutable boost::shared_ptr<const LegRecord> kept_;
    mutable Common::LinesRead reads_;
    /// The version beside a null notifier where the kept record has several notifiers, which it compares itself.
    static constexpr std::uint64_t ofSeveral = 1;
    /// The kept record's notifier and its version where it has one alone; a null notifier where it has none, or
    /// several (with `ofSeveral`).
    mutable LegRecord::Notifier notifier_{};
};

} // namespace Zantor
