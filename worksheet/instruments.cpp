#include "worksheet/checks.hpp"
#include "worksheet/declaration.hpp"
#include "zt/instruments/instrument.hpp"
#include "zto/instruments.hpp"

namespace ZantorAddin {

ZT_CATEGORY(instruments, financial);

ZT_FUNCTION(ztInstrumentNPV) = member<Zantor::Instrument>("Returns the NPV for the given Instrument object.",
    &Zantor::Instrument::NPV);

ZT_FUNCTION(ztInstrumentErrorEstimate) = member<Zantor::Instrument>(
    "Returns the NPV error estimation (for e.g. Monte Carlo simulation) for the given Instrument object.",
    &Zantor::Instrument::errorEstimate);

ZT_FUNCTION(ztInstrumentValuationDate) = member<Zantor::Instrument>(
    "Returns the valuation date of the given Instrument object.",
    &Zantor::Instrument::valuationDate);

ZT_FUNCTION(ztInstrumentResults) = member<Zantor::Instrument>(
    "Returns the required result (if available) for the given Instrument object.",
    arg<string>("ResultType", "result type (e.g. 'vega').").keptWhole().checkedBy(&Checks::nonEmpty<string>),
    [](const Zantor::Instrument& instrument, const string& type) {
        return Checks::answeredAt("ResultType", type, [&] { return instrument.result<Real>(type); });
    });

ZT_FUNCTION(ztInstrumentIsExpired) = member<Zantor::Instrument>(
    "Returns TRUE if the given Instrument object is expired.",
    &Zantor::Instrument::isExpired);

ZT_FUNCTION(ztInstrumentSetPricingEngine) = member<Instrument>(
    "Sets a new pricing engine to the given Instrument pbject.",
    arg<shared_ptr<PricingEngine>>("PricingEngine", "PricingEngine object ID."),
    &Instrument::setPricingEngine);

} // namespace ZantorAddin
