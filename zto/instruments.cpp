#include "zto/instruments.hpp"

#include "rv/objectwrapper.hpp"
#include "zt/errors.hpp"
#include "zt/instruments/instrument.hpp"
#include "zto/arguments.hpp"

#include <typeinfo>

namespace ZantorAddin {

namespace {

constexpr const char* engineProperty = "EngineID";
[[maybe_unused]] const bool enginePropertyDeclared = (Ravlin::declareNamingProperty(engineProperty), true);

/// Stands for an engine that the instrument is set with and that is not stored, so that a valuation says which.
class MissingEngine : public Zantor::PricingEngine {
public:
    explicit MissingEngine(std::string message) : message_(std::move(message)) {}

    arguments* getArguments() const override { ZT_FAIL(message_); }
    const results* getResults() const override { ZT_FAIL(message_); }
    void reset() override { ZT_FAIL(message_); }
    void calculate() const override { ZT_FAIL(message_); }

private:
    std::string message_;
};

} // namespace

void Instrument::setPricingEngine(const shared_ptr<PricingEngine>& engine) {
    // The setter's one argument is the engine.
    if (const std::optional<std::string> refusal = attachOfItsFamily(engine))
        ZT_FAIL("argument 'PricingEngine': " << *refusal);
}

std::optional<std::string> Instrument::attachOfItsFamily(const shared_ptr<PricingEngine>& engine) {
    if (const auto& pricing = engine->library()) {
        const Zantor::PricingEngine& held = *pricing;
        const std::type_info& family = typeid(held);
        if (!family_ || *family_ != family) {
            try {
                library()->checkEngine(held);
            } catch (const std::exception& e) {
                return e.what();
            }
            family_ = &family;
        }
    }
    attach(engine);
    return std::nullopt;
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
    const Ravlin::property_t* recorded = properties()->findUserProperty(engineProperty);
    const std::string* id = recorded ? recorded->getIf<std::string>() : nullptr;
    if (id && !id->empty() && !Ravlin::Repository::instance().objectExists(*id))
        library()->setPricingEngine(boost::make_shared<MissingEngine>(
            "null pricing engine: '" + properties()->storedId() + "' is set with '" +
            std::string(Ravlin::stripIdSuffix(*id)) + "', which is not in the repository"));
    try {
        if (const auto engine = Ravlin::recordedSetting<shared_ptr<PricingEngine>>(*this, engineProperty)) {
            // The name may since hold an engine of another family, which the setter refuses: the instrument is then
            // valued on none, and says so (a cell's question adds what the name holds now), until the name holds an
            // engine of its own family again.
            if (const std::optional<std::string> refusal = attachOfItsFamily(*engine))
                library()->setPricingEngine(boost::make_shared<MissingEngine>(*refusal));
        }
    } catch (const std::exception& e) {
        // An engine stored under the name that cannot be rebuilt on what it was built on.
        const Ravlin::Repository& repository = Ravlin::Repository::instance();
        if (const std::string name(id ? Ravlin::stripIdSuffix(*id) : "");
            repository.objectExists(name) && repository.inspect(name).dirty())
            library()->setPricingEngine(
                boost::make_shared<MissingEngine>("object '" + name + "' cannot be rebuilt: " + e.what()));
        throw;
    }
}

Ravlin::Ties Instrument::ties() const {
    Ravlin::Ties ties = Object::ties();
    if (const Ravlin::property_t* engine = properties()->findUserProperty(engineProperty))
        if (const auto* id = engine->getIf<std::string>())
            ties.push_back({engineProperty, {*id}});
    return ties;
}

} // namespace ZantorAddin
