#include "zto/instruments.hpp"

#include "zt/instruments/instrument.hpp"
#include "zto/arguments.hpp"

namespace ZantorAddin {

namespace {

constexpr const char* engineProperty = "EngineID";

} // namespace

void Instrument::setPricingEngine(const shared_ptr<PricingEngine>& engine) {
    if (const auto& pricing = engine->library())
        library()->checkEngine(*pricing);
    attach(engine);
}

void Instrument::attach(const shared_ptr<PricingEngine>& engine) {
    library()->setPricingEngine(engine->library());
    const std::string& id = engine->properties()->storedId();
    properties()->setProperty(engineProperty, id);
    settingsChanged(engineProperty, {&id, 1});
}

void Instrument::restore(Setting setting) {
    if (setting != Setting::References)
        return;
    if (const auto engine = Ravlin::recordedSetting<shared_ptr<PricingEngine>>(*this, engineProperty))
        attach(*engine);
}

Ravlin::Ties Instrument::ties() const {
    Ravlin::Ties ties = Object::ties();
    if (const Ravlin::property_t* engine = properties()->findUserProperty(engineProperty))
        if (const auto* id = engine->getIf<std::string>())
            ties.push_back({engineProperty, {*id}});
    return ties;
}

} // namespace ZantorAddin
