#include "zt/pricingengines/swap/discountingswapengine.hpp"

#include "common/prefetchahead.hpp"
#include "common/slab.hpp"
#include "zt/cashflows/cashflows.hpp"
#include "zt/settings.hpp"
#include "zt/utilities/formatters.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

namespace Zantor {

namespace {

/// Apart, so that the check of each valuation stays inline.
[[noreturn]] void failBeforeReferenceDate(Date date, Date referenceDate, const char* name) {
    ZT_FAIL(name << " date (" << date << ") before discount curve reference date (" << referenceDate << ")");
}

Date orReferenceDate(Date date, Date referenceDate, const char* name) {
    if (date.isNull())
        return referenceDate;
    if (date < referenceDate) [[unlikely]]
        failBeforeReferenceDate(date, referenceDate, name);
    return date;
}

/// The swaps of a book each have their own engine, which the curve's handle tells of a move among thousands: a long
/// notification asks ahead for the swap that each engine tells, and for the start of the swap's object.
[[maybe_unused]] const bool chainAheadKnown =
    Common::ChainsAhead<Observer>::add<DiscountingSwapEngine, &Observable::askObserverAhead<Common::MemoryAhead>,
                                       &Observable::askObserverObjectAhead<Common::MemoryAhead>>();

} // namespace

// A swap asks ahead for its engine's records and the half line after them (`Swap::askMemoryOfObjects`), which hold the
// fields that a valuation reads of this engine's own.
static_assert(sizeof(DiscountingSwapEngine) <= sizeof(Swap::engine) + Common::cacheLineBytes / 2,
              "the engine's own fields lie in the half line after its records");

// A valuation reads every line of the engine and writes, of its arguments, the flags of the legs' records found
// current, and its results: in a place of whole lines of its slab, those lie in three lines, the flags in the line of
// the results' value, and the engine in six.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
struct DiscountingSwapEngine::LaidOut {
    static constexpr std::size_t line = Common::cacheLineBytes;
    static constexpr std::size_t firstFlag = Common::slabSharedOffset + offsetof(DiscountingSwapEngine, arguments_) +
                                             sizeof(Swap::arguments) - 2 * sizeof(Swap::LegArguments) +
                                             offsetof(Swap::LegArguments, recordFoundCurrent);
    static constexpr std::size_t resultsEnd =
        Common::slabSharedOffset + offsetof(DiscountingSwapEngine, results_) + sizeof(Swap::results);
    static_assert(sizeof(Swap::LegArguments) == offsetof(Swap::LegArguments, recordFoundCurrent) + sizeof(void*) &&
                      offsetof(Swap::arguments, legs) + sizeof(Swap::arguments::legs) == sizeof(Swap::arguments) &&
                      sizeof(Swap::arguments::legs) == 3 * sizeof(void*) + 2 * sizeof(Swap::LegArguments) &&
                      offsetof(DiscountingSwapEngine, results_) ==
                          offsetof(DiscountingSwapEngine, arguments_) + sizeof(Swap::arguments),
                  "the legs' flags lie just before the results, at the end of the engine's list of two legs");
    static_assert(firstFlag / line + 2 == (resultsEnd - 1) / line &&
                      (Common::slabSharedOffset + offsetof(DiscountingSwapEngine, results_) + sizeof(void*)) / line ==
                          firstFlag / line,
                  "what a valuation writes of the engine lies in three lines of its place");
    static_assert(Common::slabSharedOffset + sizeof(DiscountingSwapEngine) <= 6 * line,
                  "the engine lies in six lines of its place");
};
#pragma GCC diagnostic pop

boost::shared_ptr<DiscountingSwapEngine> DiscountingSwapEngine::make(Handle<YieldTermStructure> discountCurve,
                                                                     std::optional<bool> includeSettlementDateFlows,
                                                                     Date settlementDate, Date npvDate) {
    return Common::makeSlabShared<DiscountingSwapEngine, true>(std::move(discountCurve), includeSettlementDateFlows,
                                                               settlementDate, npvDate);
}

DiscountingSwapEngine::DiscountingSwapEngine(Handle<YieldTermStructure> discountCurve,
                                             std::optional<bool> includeSettlementDateFlows, Date settlementDate,
                                             Date npvDate)
    : discountCurve_(std::move(discountCurve)), includeSettlementDateFlows_(includeSettlementDateFlows),
      settlementDate_(settlementDate), npvDate_(npvDate) {
    registerWith(discountCurve_);
}

void DiscountingSwapEngine::calculate() const {
    ZT_REQUIRE(!discountCurve_.empty(), "discounting term structure handle is empty");
    const YieldTermStructure& curve = *discountCurve_;
    const Date referenceDate = curve.referenceDate();
    const Date settlementDate = orReferenceDate(settlementDate_, referenceDate, "settlement");
    const Date npvDate = orReferenceDate(npvDate_, referenceDate, "npv");
    results_.valuationDate = npvDate;
    // The engine's own dates, the npv date and the first leg's ends, are looked up among the factors that the curve
    // keeps in one reading of its state, which holds until the curve is next asked: a factor found is the one that the
    // curve would give, and a date not found is asked where it was asked before.
    KnownDiscounts::View kept = curve.keptDiscounts();
    if (const DiscountFactor* known = kept.find(npvDate)) [[likely]] {
        results_.npvDateDiscount = *known;
    } else {
        try {
            results_.npvDateDiscount = curve.discount(npvDate);
        } catch (const std::exception&) {
            // The date is the engine's own, which the curve's words would not name.
            if (!npvDate_.isNull() && !curve.allowsExtrapolation() && npvDate > curve.maxDate())
                ZT_FAIL("npv date (" << npvDate << ") is past the discount curve's last date (" << curve.maxDate()
                                     << ")");
            throw;
        }
        // A stale curve kept nothing until it was asked.
        kept = curve.keptDiscounts();
    }
    // The settings are read only where the engine has no flag of its own.
    const bool includeFlows =
        includeSettlementDateFlows_ ? *includeSettlementDateFlows_ : Settings::instance().includeReferenceDateEvents();
    auto& legs = arguments_.legs;
    results_.value = 0.0;
    // The legs of a swap mostly start and end on the same dates: a factor asked for one leg's end serves the next
    // leg's end on the same date, which the curve in its state would give again.
    Date endsBefore[] = {Date(), Date()};
    DiscountFactor factorsBefore[] = {nullReal, nullReal};
    // So does a factor that the curve keeps at the first leg's ends, looked up while the view holds.
    if (!legs.empty()) {
        const Date firstEnds[] = {legs[0].startDate, legs[0].maturityDate};
        for (Size end = 0; end < 2; ++end) {
            if (const DiscountFactor* known = kept.find(firstEnds[end])) {
                endsBefore[end] = firstEnds[end];
                factorsBefore[end] = *known;
            }
        }
    }
    const auto discountAtEnd = [&](Size end, Date date) {
        if (date != endsBefore[end]) {
            endsBefore[end] = date;
            factorsBefore[end] = curve.discount(date);
        }
        return factorsBefore[end];
    };
    for (Size i = 0; i < legs.size(); ++i) {
        const Swap::LegArguments& terms = legs[i];
        // The swap's word that it found the record current holds for this valuation alone: one made again on the same
        // arguments, after a coupon may have taken another pricer, checks the record.
        const bool recordFoundCurrent = std::exchange(legs[i].recordFoundCurrent, false);
        CashFlows::NpvAndBps figures{};
        // Null for an empty leg, and at a date before the reference date.
        DiscountFactor ends[] = {nullReal, nullReal};
        try {
            // The leg needs no factor at the npv date of its own.
            figures = CashFlows::npvAndBps(*terms.record, curve, includeFlows, settlementDate, npvDate,
                                           results_.npvDateDiscount, recordFoundCurrent);
            if (!terms.record->empty()) {
                // Each end that lies ahead on the curve, the start first: two single asks, each answered inline
                // where the curve keeps the factor, cost less than one ask of both.
                if (terms.startDate >= referenceDate)
                    ends[0] = discountAtEnd(0, terms.startDate);
                if (terms.maturityDate >= referenceDate)
                    ends[1] = discountAtEnd(1, terms.maturityDate);
            }
        } catch (const std::exception& e) {
            ZT_FAIL(asOrdinal(i + 1) << " leg: " << e.what());
        }
        const Real sign = terms.payer;
        results_.legFigures.push_back({sign * figures.npv, sign * figures.bps, ends[0], ends[1]});
        results_.value += sign * figures.npv;
        // With a leg valued, a swap is about half valued: what a loop over a book left to be asked within this
        // valuation, for a swap further on, goes out now, while this swap's second leg keeps the core busy.
        Common::askWhatIsLeft();
    }
}

} // namespace Zantor
