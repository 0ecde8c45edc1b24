#include "zt/instruments/instrument.hpp"

#include "zt/settings.hpp"

#include <boost/make_shared.hpp>

#include <atomic>
#include <cstddef>

namespace Zantor {

// What a valuation of a book reads of each instrument, its flags, valuation date, value and error estimate, lies in
// the word after its table of virtual functions and the two after that: the flag of caching and the date fill the
// padding after the flags of its base. Its own fields are followed at once by its virtual bases, which a derived class
// moves to its end.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
struct Instrument::LaidOut {
    static_assert(offsetof(Instrument, cachesResults_) == offsetof(Instrument, frozen_) + sizeof(bool) &&
                      offsetof(Instrument, valuationDate_) + sizeof(Date) == offsetof(Instrument, NPV_) &&
                      offsetof(Instrument, NPV_) == sizeof(void*) + sizeof(Real) &&
                      offsetof(Instrument, errorEstimate_) == offsetof(Instrument, NPV_) + sizeof(Real),
                  "the fields that a valuation reads lie in the instrument's first four words");
    static_assert(sizeof(additionalResults_) == sizeof(boost::shared_ptr<const void>) &&
                      offsetof(Instrument, additionalResults_) == offsetof(Instrument, errorEstimate_) + sizeof(Real) &&
                      offsetof(Instrument, engine_) ==
                          offsetof(Instrument, additionalResults_) + sizeof(additionalResults_),
                  "what an engine gives beyond its value lies apart, behind a pointer");
    static_assert(sizeof(Instrument) ==
                      offsetof(Instrument, engine_) + sizeof(engine_) + sizeof(Observable) + sizeof(Observer),
                  "the instrument holds no padding");
};

// An engine's results follow its arguments in the engine, and a valuation writes them all: what an engine gives beyond
// its figures takes one word among them, so that a book's engines span the fewest lines.
struct Instrument::results::LaidOut {
    static_assert(sizeof(additionalResults_) == sizeof(void*) &&
                      offsetof(results, additionalResults_) == offsetof(results, valuationDate) + sizeof(Real) &&
                      sizeof(results) == offsetof(results, additionalResults_) + sizeof(additionalResults_),
                  "what an engine gives beyond its figures lies apart, behind a pointer");
};
#pragma GCC diagnostic pop

void Instrument::results::reset() {
    value = nullReal;
    errorEstimate = nullReal;
    valuationDate = Date();
    // Most engines give none, and clearing an empty map takes a call.
    if (additionalResults_ && !additionalResults_->empty())
        additionalResults_->clear();
}

Instrument::results::results(const results& other)
    : PricingEngine::results(other), value(other.value), errorEstimate(other.errorEstimate),
      valuationDate(other.valuationDate) {
    if (other.additionalResults_)
        additionalResults_ = std::make_unique<AdditionalResults>(*other.additionalResults_);
}

Instrument::results& Instrument::results::operator=(const results& other) {
    value = other.value;
    errorEstimate = other.errorEstimate;
    valuationDate = other.valuationDate;
    if (other.additionalResults_)
        additionalResults() = *other.additionalResults_;
    else
        additionalResults_.reset();
    return *this;
}

Instrument::AdditionalResults& Instrument::results::additionalResults() {
    if (!additionalResults_)
        additionalResults_ = std::make_unique<AdditionalResults>();
    return *additionalResults_;
}

Instrument::Instrument() {
    registerWith(Settings::instance().evaluationDate());
}

Real Instrument::NPV() const {
    calculate();
    ZT_REQUIRE(NPV_ != nullReal, "NPV not provided");
    return NPV_;
}

Real Instrument::errorEstimate() const {
    calculate();
    ZT_REQUIRE(errorEstimate_ != nullReal, "error estimate not provided");
    return errorEstimate_;
}

Date Instrument::valuationDate() const {
    calculate();
    ZT_REQUIRE(!valuationDate_.isNull(), "valuation date not provided");
    return valuationDate_;
}

const boost::any& Instrument::additionalResult(const std::string& tag) const {
    calculate();
    ZT_REQUIRE(additionalResults_, tag << " not provided");
    const auto found = additionalResults_->find(tag);
    ZT_REQUIRE(found != additionalResults_->end(), tag << " not provided");
    return found->second;
}

void Instrument::setPricingEngine(const boost::shared_ptr<PricingEngine>& engine) {
    unregisterWith(engine_);
    engine_ = engine;
    registerWith(engine_);
    engineChanged(engine_.get());
    update();
}

void Instrument::engineChanged(const PricingEngine*) {}

void Instrument::calculate() const {
    if (isExpired()) {
        setupExpired();
        calculated_ = true;
        return;
    }
    if (!cachesResults_)
        calculated_ = false;
    LazyObject::calculate();
}

void Instrument::performCalculations() const {
    ZT_REQUIRE(engine_, "null pricing engine");
    // Reached through its pointer once: each `engine_->` loads and tests the pointer again.
    PricingEngine& engine = *engine_;
    engine.reset();
    PricingEngine::arguments* arguments = engine.getArguments();
    setupArguments(arguments);
    arguments->validate();
    engine.calculate();
    fetchResults(engine.getResults());
}

void Instrument::setupArguments(PricingEngine::arguments*) const {
    ZT_FAIL("Instrument::setupArguments() not implemented");
}

void Instrument::fetchResults(const PricingEngine::results* record) const {
    copyResults(resultsAs<results>(record, "no results returned from pricing engine"));
}

void Instrument::checkEngine(const PricingEngine& engine) const {
    requireResultsOf<results>(engine);
}

void Instrument::copyResults(const results& answer) const {
    NPV_ = answer.value;
    // The engine has just written its value and, apart, its error estimate: read as one, the two would wait for both
    // stores to leave the processor's core, where each read apart takes its figure from its own store.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    errorEstimate_ = answer.errorEstimate;
    valuationDate_ = answer.valuationDate;
    // Most engines give none, and the instrument then holds none.
    if (const AdditionalResults* more = answer.additionalResultsGiven(); more && !more->empty())
        additionalResults_ = boost::make_shared<const AdditionalResults>(*more);
    else if (additionalResults_)
        additionalResults_.reset();
}

void Instrument::setupExpired() const {
    NPV_ = 0.0;
    errorEstimate_ = 0.0;
    valuationDate_ = Date();
    additionalResults_.reset();
}

} // namespace Zantor
