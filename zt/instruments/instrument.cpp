#include "zt/instruments/instrument.hpp"

#include "zt/settings.hpp"

#include <boost/make_shared.hpp>

#include <atomic>

namespace Zantor {

void Instrument::results::reset() {
    value = nullReal;
    errorEstimate = nullReal;
    valuationDate = Date();
    // Most engines give none, and clearing an empty map takes a call.
    if (!additionalResults.empty())
        additionalResults.clear();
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
    if (!answer.additionalResults.empty())
        additionalResults_ = boost::make_shared<const AdditionalResults>(answer.additionalResults);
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
