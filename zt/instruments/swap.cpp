#include "zt/instruments/swap.hpp"

#include "common/prefetchahead.hpp"
#include "common/slab.hpp"
#include "zt/cashflows/cashflows.hpp"
#include "zt/cashflows/legoperations.hpp"
#include "zt/cashflows/legrecord.hpp"
#include "zt/settings.hpp"

#include <algorithm>
#include <cstddef>

namespace Zantor {

void Swap::arguments::validate() const {}

void Swap::results::reset() {
    Instrument::results::reset();
    legFigures.clear();
    npvDateDiscount = nullReal;
}

Swap::Swap(Size legCount) : legs_(legCount), legFigures_(legCount), flows_(legCount) {}

Swap::Swap(Leg paidLeg, Leg receivedLeg) : Swap(2) {
    setLeg(0, std::move(paidLeg), true);
    setLeg(1, std::move(receivedLeg), false);
}

Swap::Swap(std::vector<Leg> legs, const std::vector<bool>& payer) : Swap(legs.size()) {
    ZT_REQUIRE(!legs.empty(), "no legs given");
    ZT_REQUIRE(payer.size() == legs.size(),
               "size mismatch between payer (" << payer.size() << ") and legs (" << legs.size() << ")");
    for (Size j = 0; j < legs.size(); ++j)
        setLeg(j, std::move(legs[j]), payer[j]);
}

void Swap::setLeg(Size j, Leg leg, bool paid) {
    LegTerms& terms = legs_[j];
    Leg& flows = flows_[j];
    flows = std::move(leg);
    terms.kept.reset();
    terms.payer = paid ? -1.0 : 1.0;
    observeFlows(*this, flows);
    terms.startDate = flows.empty() ? Date() : CashFlows::startDate(flows);
    terms.maturityDate = flows.empty() ? Date() : CashFlows::maturityDate(flows);
    for (const auto& flow : flows)
        lastPayment_ = std::max(lastPayment_, flow->date());
}

void Swap::failNoLeg(Size j) const {
    ZT_FAIL("the swap has no leg " << j << ": its " << legs_.size() << " are numbered from 0");
}

const Leg& Swap::leg(Size j) const {
    requireLeg(j);
    return flows_[j];
}

boost::shared_ptr<const LegRecord> Swap::legRecord(Size j) const {
    requireLeg(j);
    // The legs' terms and flows are held side by side, as many of each: `j` is checked once, above.
    return legs_.data()[j].kept.sharedOf(flows_.data()[j], [this] { nameLegsRead(); });
}

Real Swap::legNPV(Size j) const {
    requireLeg(j);
    calculate();
    return legFigures_[j].npv;
}

Real Swap::legBPS(Size j) const {
    requireLeg(j);
    calculate();
    return legFigures_[j].bps;
}

Date Swap::startDate() const {
    ZT_REQUIRE(!legs_.empty(), "no legs given");
    Date start = Date::maxDate();
    for (Size j = 0; j < legs_.size(); ++j) {
        ZT_REQUIRE(!flows_[j].empty(), "empty leg");
        start = std::min(start, legs_[j].startDate);
    }
    return start;
}

Date Swap::maturityDate() const {
    ZT_REQUIRE(!legs_.empty(), "no legs given");
    Date maturity = Date::minDate();
    for (Size j = 0; j < legs_.size(); ++j) {
        ZT_REQUIRE(!flows_[j].empty(), "empty leg");
        maturity = std::max(maturity, legs_[j].maturityDate);
    }
    return maturity;
}

namespace {

/// Apart, so that the test of a swap with flows to come takes no more than a comparison of dates.
[[gnu::noinline]] bool haveOccurred(std::span<const Leg> legs) {
    // Looking from the end, the first flow settles the matter for a live swap.
    return std::all_of(legs.begin(), legs.end(), [](const Leg& flows) {
        return std::all_of(flows.rbegin(), flows.rend(), [](const auto& flow) { return flow->hasOccurred(); });
    });
}

} // namespace

bool Swap::isExpired() const {
    // A flow paid after the evaluation date is still to come, whatever the settings.
    return lastPayment_ <= evaluationDate() && haveOccurred(flows_);
}

void Swap::checkEngine(const PricingEngine& engine) const {
    Instrument::checkEngine(engine);
    requireSwapEngine(engine);
}

void Swap::requireSwapEngine(const PricingEngine& engine) {
    requireArgumentsOf<arguments>(engine);
    requireResultsOf<results>(engine);
}

void Swap::engineChanged(const PricingEngine* engine) {
    Instrument::engineChanged(engine);
    engineArguments_.bind(engine ? engine->getArguments() : nullptr);
    engineResults_.bind(engine ? engine->getResults() : nullptr);
}

void Swap::setupArguments(PricingEngine::arguments* record) const {
    auto* terms = engineArguments_.of(record);
    ZT_REQUIRE(terms, "wrong argument type");
    const Size legs = legs_.size();
    // The engine's list mostly has these legs' length from the valuation before.
    if (terms->legs.size() != legs) [[unlikely]]
        terms->legs.resize(legs);
    const LegTerms* leg = legs_.data();
    LegArguments* given = terms->legs.data();
    // Field by field: a whole struct assigned is laid out on the stack first and then copied. A swap's own engine
    // mostly holds these terms from the valuation before, and reads them: a field is written only where it differs,
    // since a line written to, even with what it held, is written back to memory, once for each engine of a book.
    const auto keep = [](auto& field, auto value) {
        if (field != value) [[unlikely]]
            field = value;
    };
    for (Size j = 0; j < legs; ++j) {
        LegArguments& to = given[j];
        keep(to.record, &recordOf(j, leg[j]));
        keep(to.payer, leg[j].payer);
        keep(to.startDate, leg[j].startDate);
        keep(to.maturityDate, leg[j].maturityDate);
        keep(to.recordFoundCurrent, true);
    }
}

// A swap's fields follow its instrument's own, in the order above and with no room between but for alignment, and its
// virtual bases follow them, its observers last before its `Observer` side: the steps that ask ahead for a swap ask for
// it up to what its legs' records read (`askMemoryOfObjects`), and a long notification for the word before that side.
namespace {
/// The first place aligned to `alignment` after the `bytes` bytes from `offset`.
constexpr std::size_t after(std::size_t offset, std::size_t bytes, std::size_t alignment) {
    return (offset + bytes + alignment - 1) / alignment * alignment;
}
} // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
struct Swap::LaidOut {
    static_assert(offsetof(Swap, legs_) == sizeof(Instrument) - sizeof(Observable) - sizeof(Observer) &&
                      offsetof(Swap, lastPayment_) == offsetof(Swap, legs_) + sizeof(PerLeg) &&
                      offsetof(Swap, engineArguments_) ==
                          after(offsetof(Swap, lastPayment_), sizeof(Date), alignof(decltype(engineArguments_))) &&
                      offsetof(Swap, legFigures_) == offsetof(Swap, engineArguments_) + sizeof(engineArguments_) &&
                      offsetof(Swap, engineResults_) == offsetof(Swap, legFigures_) + sizeof(FiguresPerLeg) &&
                      offsetof(Swap, legsRead_) == offsetof(Swap, engineResults_) + sizeof(engineResults_) &&
                      offsetof(Swap, flows_) == offsetof(Swap, legsRead_) + sizeof(legsRead_) &&
                      offsetof(Swap, registrations_) == offsetof(Swap, flows_) + sizeof(FlowsPerLeg),
                  "a swap's fields lie in their order, with no room between");
    // A valuation of a vanilla swap reads its fields up to the stretches that its legs' records name, and of its legs
    // their terms, which keep no flows: in a place of whole lines of its slab, what it reads then lies in six lines,
    // and its chain asks for no more.
    static_assert(sizeof(LegTerms) == sizeof(Real) + 2 * sizeof(Date) + sizeof(KeptLegRecord) &&
                      sizeof(PerLeg) == 3 * sizeof(void*) + 2 * sizeof(LegTerms) &&
                      sizeof(engineArguments_) == 2 * sizeof(void*) && sizeof(engineResults_) == 2 * sizeof(void*) &&
                      sizeof(legsRead_) == 2 * sizeof(Common::LinesRead) && bytesValued > offsetof(Swap, legsRead_) &&
                      Common::slabSharedOffset + bytesValued <= 6 * Common::cacheLineBytes,
                  "what a valuation reads of a swap lies in six lines");
    // Of those, a valuation writes the instrument's fields, in the first, and the figures of two legs, which then fill
    // another.
    static_assert(sizeof(FiguresPerLeg) == 3 * sizeof(void*) + 2 * sizeof(LegFigures) &&
                      2 * sizeof(LegFigures) == Common::cacheLineBytes &&
                      (Common::slabSharedOffset + offsetof(Swap, legFigures_) + 3 * sizeof(void*)) %
                              Common::cacheLineBytes ==
                          0,
                  "a valuation writes two lines of a swap");
    static_assert(sizeof(Swap) ==
                      offsetof(Swap, registrations_) + sizeof(registrations_) + sizeof(Observable) + sizeof(Observer),
                  "a swap's virtual bases follow its fields");
    // An engine's results, which every valuation resets and fills, are the instrument's and one list of leg figures
    // with room for two legs: four lists would hold four heads, each written at a reset and at each leg's fill.
    static_assert(offsetof(Swap::results, legFigures) == sizeof(Instrument::results) &&
                      sizeof(FiguresPerLeg) == 3 * sizeof(void*) + 2 * sizeof(LegFigures) &&
                      offsetof(Swap::results, npvDateDiscount) ==
                          offsetof(Swap::results, legFigures) + sizeof(FiguresPerLeg) &&
                      sizeof(Swap::results) == offsetof(Swap::results, npvDateDiscount) + sizeof(DiscountFactor),
                  "a swap's results are one list of leg figures after the instrument's");
};
#pragma GCC diagnostic pop

const bool Swap::chainAheadKnown_ =
    Common::ChainsAhead<Instrument>::add<Swap, &Swap::askMemoryOfObjects<Common::MemoryAhead>,
                                         &Swap::askMemoryOfRecords<Common::MemoryAhead>>();

const LegRecord& Swap::remadeRecordOf(Size j) const {
    return legs_[j].kept.of(flows_[j], [this] { nameLegsRead(); });
}

void Swap::nameLegsRead() const {
    // A leg whose record is not current, or not made yet, is left out: its record is made anew at its next valuation,
    // which names the list again.
    legsRead_ = {};
    for (const LegTerms& terms : legs_)
        if (terms.kept.isCurrent())
            legsRead_.append(terms.kept.kept()->reads());
}

void Swap::fetchResults(const PricingEngine::results* record) const {
    const results* typed = engineResults_.of(record);
    if (!typed) {
        Instrument::fetchResults(record);
        ZT_FAIL("wrong result type");
    }
    const results& answer = *typed;
    copyResults(answer);
    const Size legs = legFigures_.size();
    const FiguresPerLeg& given = answer.legFigures;
    if (given.size() == legs) [[likely]] {
        std::copy_n(given.data(), legs, legFigures_.data());
    } else {
        ZT_REQUIRE(given.empty(), "wrong number of leg figures returned");
        std::fill(legFigures_.begin(), legFigures_.end(), LegFigures{});
    }
}

void Swap::setupExpired() const {
    Instrument::setupExpired();
    std::fill(legFigures_.begin(), legFigures_.end(), LegFigures{0.0, 0.0, 0.0, 0.0});
}

} // namespace Zantor
