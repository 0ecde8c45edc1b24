#pragma once

#include "zt/cashflows/cashflow.hpp"
#include "zt/cashflows/legrecord.hpp"
#include "zt/instruments/instrument.hpp"

#include <boost/container/small_vector.hpp>

#include <cstddef>
#include <span>
#include <vector>

namespace Zantor {

/// An exchange of legs. The figures of a paid leg carry a minus sign.
class Swap : public Instrument {
public:
    /// What never changes of a leg once it is set, and what a valuation reads of it: its flows are kept apart
    /// (`Swap::leg`), since only building, inspecting and making a record read them.
    struct LegTerms {
        Real payer = 1.0; ///< −1 for a paid leg, +1 for a received one.
        /// `CashFlows::startDate` and `maturityDate` of the flows; null for an empty leg.
        Date startDate;
        Date maturityDate;
        /// The flat record of the flows, made at the first valuation that asks for it and again after a coupon has
        /// taken another pricer (`Swap::recordOf`).
        KeptLegRecord kept;
    };

    /// What an engine reads of one leg, good for one valuation only. The flows are the record's to reach.
    struct LegArguments {
        /// Current for the valuation.
        const LegRecord* record = nullptr;
        Real payer = 1.0;
        Date startDate;
        Date maturityDate;
        /// Whether the swap found the record current as it handed it over (`KeptLegRecord::of`), so that the engine's
        /// valuation does not ask again. An engine takes the word for one valuation and clears it; a record handed over
        /// otherwise is checked.
        bool recordFoundCurrent = false;
    };

    /// The legs of the swap being valued, so that an engine reads nothing of the swap itself.
    class arguments : public virtual PricingEngine::arguments {
    public:
        void validate() const override;

        boost::container::small_vector<LegArguments, 2> legs;
    };

    /// An engine's figures for one leg, null where it gives none.
    struct LegFigures {
        Real npv = nullReal;
        Real bps = nullReal;
        DiscountFactor startDiscount = nullReal;
        DiscountFactor endDiscount = nullReal;
    };
    /// The figures of each leg in one list, kept in place for two legs, so that a valuation of a book reads no list of
    /// its own for each swap, and a reset and a fill write one list's length.
    using FiguresPerLeg = boost::container::small_vector<LegFigures, 2>;

    class results : public Instrument::results {
    public:
        void reset() override;

        /// One for each leg, in the swap's order, or none where the engine gives no figure of any leg.
        FiguresPerLeg legFigures;
        DiscountFactor npvDateDiscount = nullReal;
    };

    class engine : public GenericEngine<arguments, results> {};

    Swap(Leg paidLeg, Leg receivedLeg);
    /// `payer` marks the paid legs, of which there must be some.
    Swap(std::vector<Leg> legs, const std::vector<bool>& payer);

    /// Legs count from 0.
    const Leg& leg(Size j) const;
    /// The flat record of that leg's flows, for valuing it again and again, made again if a coupon has taken another
    /// pricer.
    boost::shared_ptr<const LegRecord> legRecord(Size j) const;
    /// What a loop over a book asks for ahead of the swap's next valuation: what the current records of its legs read
    /// (`LegRecord::reads`), leg after leg.
    const Common::LinesReadUpTo<2 * Common::LinesRead::capacity>& legsRead() const { return legsRead_; }
    /// What the next valuation reads, for a loop that asks for memory ahead over a book (common/prefetchahead.hpp),
    /// in two steps: the swap's object and its engine's with its records; once the swap's bytes have arrived, what
    /// its legs' records read, which the swap keeps beside them, left to be asked within the valuation that the loop
    /// hands out next, where its engine asks for what is left. `Ahead` is a `Common::MemoryAhead`, or what reads the
    /// lines asked for.
    template <class Ahead>
    void askMemoryOfObjects(Ahead& ahead) const;
    template <class Ahead>
    void askMemoryOfRecords(Ahead& ahead) const {
        ahead.leave(legsRead_);
    }
    /// Null when the engine does not provide them.
    Real legNPV(Size j) const;
    Real legBPS(Size j) const;

    /// The earliest start and the latest maturity of the legs, none of which may be empty.
    Date startDate() const;
    Date maturityDate() const;
    /// The latest payment of the legs; null without flows.
    Date lastPaymentDate() const { return lastPayment_; }

    bool isExpired() const override;
    void setupArguments(PricingEngine::arguments* record) const override;
    void fetchResults(const PricingEngine::results* record) const override;
    void checkEngine(const PricingEngine& engine) const override;
    /// What `checkEngine` asks of an engine for any swap, for a caller that has no swap yet: fails with "wrong engine
    /// type" unless `engine` takes a swap's terms and answers a swap's figures.
    static void requireSwapEngine(const PricingEngine& engine);

protected:
    /// Empty legs, for a derived class to fill with `setLeg`.
    explicit Swap(Size legCount);

    /// Also makes the swap observe those of the flows that can change.
    void setLeg(Size j, Leg leg, bool paid);
    void setupExpired() const override;
    void engineChanged(const PricingEngine* engine) override;

    /// The engine's results as a swap's, for an override of `fetchResults` that reads more of them once the swap's
    /// has read what it keeps.
    const results& resultsGiven(const PricingEngine::results* record) const { return *engineResults_.of(record); }

    /// Each kept in the swap itself while there are at most two legs.
    using PerLeg = boost::container::small_vector<LegTerms, 2>;
    using FlowsPerLeg = boost::container::small_vector<Leg, 2>;

    // In the order of the layout asserted in the source (`LaidOut`), whatever their access.
    PerLeg legs_;
    Date lastPayment_; ///< Over all legs; null without flows.

private:
    TypedRecord<PricingEngine::arguments, arguments> engineArguments_;

protected:
    /// Written at each valuation: between the engine's records, so that in a place of whole lines of its slab the
    /// figures of two legs fill one line.
    mutable FiguresPerLeg legFigures_;

private:
    TypedRecord<const PricingEngine::results, const results> engineResults_;

    /// Fails unless the swap has a leg `j`.
    void requireLeg(Size j) const {
        if (j >= legs_.size()) [[unlikely]]
            failNoLeg(j);
    }
    [[noreturn, gnu::cold]] void failNoLeg(Size j) const;
    /// The record of leg `j`, of `terms`, made anew where it is not current, and with it what the legs' records read:
    /// only then are the leg's flows read.
    const LegRecord& recordOf(Size j, const LegTerms& terms) const {
        if (terms.kept.isCurrent()) [[likely]]
            return *terms.kept.kept();
        return remadeRecordOf(j);
    }
    [[gnu::noinline]] const LegRecord& remadeRecordOf(Size j) const;
    /// Names in `legsRead_` what the current records of the legs read, leg after leg.
    [[gnu::noinline]] void nameLegsRead() const;
    static const bool chainAheadKnown_;

    /// What the records of the legs read (`LegRecord::reads`), those of two legs in full, leg after leg: one list, so
    /// that a loop over a book that asks for memory ahead asks for all of it in one call, with no loop over the legs,
    /// and without waiting for the records themselves. Named anew whenever a leg's record is made anew, from those of
    /// the legs whose records are current then; until then it names what a record that is no longer current read,
    /// which is only asked for and never read. Past two legs, what no longer fits is not asked for.
    mutable Common::LinesReadUpTo<2 * Common::LinesRead::capacity> legsRead_;

protected:
    /// The flows of each leg, after what a valuation reads, which they would otherwise lie among.
    FlowsPerLeg flows_;

private:
    /// The registrations beyond the evaluation date's: the engine's and those of the legs.
    InlineRegistrations registrations_{*this};

    /// The stretches that the records of a vanilla swap's legs name (`LegRecord::reads`): of the floating leg, its
    /// notifier's version, its coupons' record, its head's line and its columns; of the fixed leg, its head's line and
    /// its columns.
    static constexpr std::size_t stretchesOfVanillaLegs = 6;
    /// What a valuation reads of a swap, asked for with its object: its first bytes, up to the stretches of `legsRead_`
    /// that the legs of a vanilla swap name; a longer list is read on from there as it is asked for.
    static const std::size_t bytesValued;

    /// Asserts the layout above, in the source.
    struct LaidOut;
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
inline const std::size_t Swap::bytesValued =
    offsetof(Swap, legsRead_) + Swap::stretchesOfVanillaLegs * sizeof(std::uintptr_t);
#pragma GCC diagnostic pop

template <class Ahead>
void Swap::askMemoryOfObjects(Ahead& ahead) const {
    // A swap's engine is a `Swap::engine` (`checkEngine`), whose records follow its base, and a derived engine keeps
    // what it reads of its own in the half line after them, as the discounting engine keeps its curve and dates: that
    // half line is asked for too, and nothing beyond, where the next engine of a book would begin. Of the swap itself,
    // what lies after its legs' reads (its registrations, what a derived class keeps, its observers) is read by
    // building, inspecting and notifying it, not by a valuation, and the lines of those reads are asked for by the
    // next step as it reads them.
    ahead.template askStart<sizeof(Swap::engine) + Common::cacheLineBytes / 2>(engine_.get());
    ahead.template askBeyond<Instrument, bytesValued>(this);
}

} // namespace Zantor
