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
// they are the accrual periods, nor amounts for swaplets, nor a fixed leg's amounts and annuities where each follows
// from its accrual period at the leg's one rate and nominal, nor the forecast periods where they run along the payment
// dates; what only some passes read (the fixing dates and forecast periods) lies after what every pass reads, and what
// only a leg of mixed flows reads (the kinds of the flows) last, kept for such a leg alone; the flows themselves are
// reached through the leg's entries; each column is held in the record's head by its distance and length; and the
// records of a book lie side by side, in the order of their making, each from the start of a cache line where it fits a
// slab's place. What a record takes, what a repricing reads of it and what a repricing of a book costs stand in the
// table of figures of the speed notebook, docs/speed.md.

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
/// neighbouring coupons whose records are priced alike (one record, or records that differ only in gearing and spread)
/// are valued by their pricer in one call. Any other flow is asked for its
/// amount, and a flow that is not a coupon for its date.
///
/// The record points to the leg's entries without owning them: the leg must outlive it, and neither take other flows
/// nor be copied over while it lives (whoever replaces a leg's flows makes a new record). It stays current while no
/// coupon of the leg takes another pricer; a new record is then needed.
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

    /// The period over which an Ibor index forecasts a swaplet's fixing; null dates for a swaplet that has none.
    struct ForecastPeriod {
        Date start;
        Date end;
    };

    /// The swaplets from `first` on, up to the next run, hold `record` or records priced alike with it
    /// (`FloatingCouponCommon::pricesAlike`), which differ at most in gearing and spread.
    struct Run {
        std::uint32_t first;
        const FloatingCouponCommon* record;
    };

    /// What every flow of the leg has in common, which lets a valuation take them as they lie: coupons with an annuity
    /// and no ex-coupon date, paid on dates that never decrease, all either of fixed amounts or swaplets of one run.
    /// A buyer then gets every flow paid after the settlement date.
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
        bool keepsRates : 1 = false;
        /// The swaplets' nominals; none where they all have one, bit for bit (`oneNominal`).
        bool keepsNominals : 1 = false;
        /// The annuities; none where the flows are all swaplets whose annuities are their one nominal × their accrual
        /// periods, bit for bit.
        bool keepsAnnuities : 1 = true;
        /// The times of the forecast periods; none where each is its coupon's accrual period, bit for bit, as where the
        /// coupon accrues over its index's period with the index's day count.
        bool keepsForecastTimes : 1 = false;
        /// Every swaplet accrues and has a forecast period, and none fixes before the one before it: those that fix
        /// after a day then follow all those that do not.
        bool fixesInOrder : 1 = false;
        /// The flows are all swaplets whose forecast periods follow one another, each from the end of the one before
        /// it, and each end at its coupon's payment date, as along a vanilla floating leg: the record keeps no dates of
        /// the periods but the first start.
        bool forecastsAlongPayments : 1 = false;
        /// The flows are all fixed coupons on one nominal at one rate whose amounts are, bit for bit, what that
        /// rate simply compounded pays over their accrual periods (`simpleInterest`, zt/cashflows/legkernel.hpp), and
        /// whose annuities are the nominal × those periods: the record keeps the accrual periods, and of the amounts
        /// that one rate alone, as a fixed leg of a swap has them.
        bool amountsOfOneRate : 1 = false;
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
    /// distance and length (`Common::CompactArray`). What the leg itself answers is not kept: the flows are reached
    /// through the leg's entries, and a leg of one shape keeps neither the kinds of its flows nor its coupons apart.
    ///
    /// The places are declared in another order than their columns lie: those that a leg of one shape never reads
    /// first, in the line that the block's count of owners starts, and then those that a valuation of either shape
    /// reads, which with the plan and what the columns share fill the next line (`LegRecord::LaidOut`).
    struct Columns {
        /// Of the swaplets' records, each once; read by every valuation, first.
        Common::CompactArray<Notifier> notifiers;
        /// None where every forecast period's time is its coupon's accrual period, bit for bit, as where the coupon
        /// accrues over its index's period with the index's day count.
        Common::CompactArray<Time> forecastTimes;
        /// None where every swaplet pays its fixing as it is.
        Common::CompactArray<SwapletRate> rates;
        /// None where every swaplet has the same nominal.
        Common::CompactArray<Real> nominals;
        /// None where the forecast periods go along the payment dates (`Plan::forecastsAlongPayments`): each then
        /// ends at its coupon's payment date and starts at the one before, the first at `forecastStart(0)`.
        Common::CompactArray<ForecastPeriod> forecastPeriods;
        Common::CompactArray<Run> runs;
        /// The swaplets', and a fixed leg's where its amounts follow from one rate (`Plan::amountsOfOneRate`).
        Common::CompactArray<Time> accrualPeriods;
        /// The swaplets' fixing dates.
        Common::CompactArray<Date> fixingDates;
        Common::CompactArray<Date> payments;
        /// None where the flows are all swaplets; where the amounts follow from one rate
        /// (`Plan::amountsOfOneRate`), that rate alone, which a pass reads once.
        Common::CompactArray<Real> amounts;
        /// None where the flows are all swaplets whose annuities are their one nominal × their accrual periods, bit
        /// for bit.
        Common::CompactArray<Real> annuities;
    };
    /// What only a leg of mixed flows reads, none for a leg of one shape: the columns' places apart, past what a
    /// valuation of one shape reads.
    struct MixedColumns {
        /// The swaplets' coupons, read for the fixings of the past only; none where the flows are all swaplets, each
        /// then the flow at its own position.
        Common::CompactArray<const FloatingRateCoupon*> coupons;
        Common::CompactArray<Flow> flows;
    };

    /// For `make`, which alone can fill the arrays, each for its member of `Columns`, in the order in which they lie.
    LegRecord(Common::TrailingArray<Notifier, &Columns::notifiers> notifiers,
              Common::TrailingArray<Run, &Columns::runs> runs, Common::TrailingArray<Date, &Columns::payments> payments,
              Common::TrailingArray<Real, &Columns::amounts> amounts,
              Common::TrailingArray<Real, &Columns::annuities> annuities,
              Common::TrailingArray<Time, &Columns::accrualPeriods> accrualPeriods,
              Common::TrailingArray<Time, &Columns::forecastTimes> forecastTimes,
              Common::TrailingArray<SwapletRate, &Columns::rates> rates,
              Common::TrailingArray<Real, &Columns::nominals> nominals,
              Common::TrailingArray<Date, &Columns::fixingDates> fixingDates,
              Common::TrailingArray<ForecastPeriod, &Columns::forecastPeriods> forecastPeriods,
              Common::TrailingArray<const FloatingRateCoupon*, &MixedColumns::coupons> coupons,
              Common::TrailingArray<Flow, &MixedColumns::flows> flows)
        : columns_{.notifiers = std::move(notifiers),
                   .forecastTimes = std::move(forecastTimes),
                   .rates = std::move(rates),
                   .nominals = std::move(nominals),
                   .forecastPeriods = std::move(forecastPeriods),
                   .runs = std::move(runs),
                   .accrualPeriods = std::move(accrualPeriods),
                   .fixingDates = std::move(fixingDates),
                   .payments = std::move(payments),
                   .amounts = std::move(amounts),
                   .annuities = std::move(annuities)},
          mixed_{.coupons = std::move(coupons), .flows = std::move(flows)} {}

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
    /// What a leg of mixed flows reads of each flow; none for a leg of one shape.
    std::span<const Flow> flows() const { return mixed_.flows.elements(); }
    /// What a valuation reads of the flow at position `i`: kept for a leg of mixed flows, and the same for every
    /// flow of a leg of one shape, a coupon with no ex-coupon date of the shape's kind.
    Flow flowAt(Size i) const {
        if (plan_.shape == Shape::Mixed)
            return mixed_.flows[i];
        return {.exCoupon = Date(),
                .swaplet = static_cast<std::uint32_t>(i),
                .kind = plan_.shape == Shape::Fixed ? Amount::Fixed : Amount::Swaplet,
                .isCoupon = true};
    }
    /// The coupons' payment dates, which never change, side by side in the order of the flows; null for a flow that
    /// is not a coupon.
    std::span<const Date> payments() const { return columns_.payments.elements(); }
    /// The fixed amounts as kept, in the order of the flows: zero for a flow of another kind; none where the flows are
    /// all swaplets; the one rate alone where the amounts follow from it (`Plan::amountsOfOneRate`).
    std::span<const Real> amounts() const { return columns_.amounts.elements(); }
    /// Every swaplet's, where they have one, or every fixed coupon's where the amounts follow from one rate.
    Real oneNominal() const { return oneNominal_; }
    /// The columns, for the kernels.
    const Columns& columns() const { return columns_; }
    /// The flow itself, at that position, from the leg's entries.
    const CashFlow& flow(Size i) const { return *entries_[i]; }
    /// The `k`-th swaplet's coupon.
    const FloatingRateCoupon& swapletCoupon(Size k) const {
        return plan_.shape == Shape::Mixed ? *mixed_.coupons[k] : static_cast<const FloatingRateCoupon&>(flow(k));
    }
    /// The number of swaplets.
    Size swapletCount() const { return columns_.fixingDates.size(); }
    /// The start of the `k`-th swaplet's forecast period.
    Date forecastStart(Size k) const {
        if (!plan_.forecastsAlongPayments)
            return columns_.forecastPeriods[k].start;
        return k > 0 ? columns_.payments[k - 1] : firstForecastStart_;
    }
    /// The forecast periods of the `count` swaplets from `first`: where they lie in the record, or else laid out along
    /// the payment dates in `laidOut`.
    const ForecastPeriod* forecastPeriods(Size first, Size count, std::span<ForecastPeriod> laidOut) const;
    /// Ordered by their first swaplets, the first from 0; none without swaplets.
    std::span<const Run> runs() const { return columns_.runs.elements(); }
    const Plan& plan() const { return plan_; }
    Shape shape() const { return plan_.shape; }

    /// What a valuation reads, the record's head included, for a loop that asks for memory ahead over a book
    /// (common/prefetchahead.hpp): worked out from the columns as they are kept and what the plan says a valuation
    /// reads, for whoever keeps the record to keep beside it, as a swap keeps those of its legs (`Swap::legsRead_`).
    Common::LinesRead reads() const;

private:
    /// Laid out for a valuation of a leg of one shape to read one line of the head (`LaidOut`): the places of the
    /// columns, the plan, the first forecast start and the one nominal side by side, what only a mixed leg or a failed
    /// kernel reads after them.
    Columns columns_;
    Plan plan_;
    /// The first swaplet's forecast start, where the periods go along the payment dates.
    Date firstForecastStart_;
    /// Every swaplet's, where they have one, or every fixed coupon's where the amounts follow from one rate.
    Real oneNominal_ = 0.0;
    MixedColumns mixed_;
    /// The leg's entries, which the leg keeps where they are while it lives and the record is current.
    const boost::shared_ptr<CashFlow>* entries_ = nullptr;

    /// The bytes that the block holds before the head, its count of owners and the pointer to the head, and the bytes
    /// that a valuation of a leg of one shape reads of the head from the place of its runs on.
    static constexpr std::size_t valuedHeadStart = 24;
    static constexpr std::size_t valuedHeadBytes = Common::cacheLineBytes;
    /// The static assertions of that layout, in legrecord.cpp.
    struct LaidOut;
};

/// The record of one leg, kept by whoever holds the leg for valuing it again and again: made when first asked, and
/// made again once a coupon of the leg has taken another pricer. Whoever replaces the leg's flows calls `reset`;
/// whoever keeps something made from the record, such as what it reads, is told when the record is made anew.
class KeptLegRecord {
public:
    KeptLegRecord() = default;
    /// A copy keeps no record: its holder's leg has entries of its own, which a record of the other's does not reach.
    KeptLegRecord(const KeptLegRecord&) {}
    KeptLegRecord& operator=(const KeptLegRecord&) {
        reset();
        return *this;
    }
    /// The record moves with the leg, whose entries stay where they are.
    KeptLegRecord(KeptLegRecord&&) = default;
    KeptLegRecord& operator=(KeptLegRecord&&) = default;

    /// `leg` is the leg that this keeps the record of, always the same one; `remade()` is called once the record has
    /// been made anew.
    template <class Remade>
    const LegRecord& of(const Leg& leg, Remade&& remade) const {
        if (!isCurrent()) [[unlikely]] {
            remake(leg);
            remade();
        }
        return *kept_;
    }
    const LegRecord& of(const Leg& leg) const {
        return of(leg, [] {});
    }
    template <class Remade>
    boost::shared_ptr<const LegRecord> sharedOf(const Leg& leg, Remade&& remade) const {
        of(leg, remade);
        return kept_;
    }
    void reset() {
        kept_.reset();
        notifier_ = {};
    }
    /// The record as it is kept, which may be stale; null before it is first made.
    const LegRecord* kept() const { return kept_.get(); }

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

private:
    /// Apart, so that finding the record current takes no more than asking it.
    [[gnu::noinline]] void remake(const Leg& leg) const;

    mutable boost::shared_ptr<const LegRecord> kept_;
    /// The version beside a null notifier where the kept record has several notifiers, which it compares itself.
    static constexpr std::uint64_t ofSeveral = 1;
    /// The kept record's notifier and its version where it has one alone; a null notifier where it has none, or
    /// several (with `ofSeveral`).
    mutable LegRecord::Notifier notifier_{};

    /// Reads and changes the copy of the notifier, for a test that finding the record current reads the copy.
    friend struct KeptNotifierCopy;
};

} // namespace Zantor
