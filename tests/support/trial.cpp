// Functions that only the trial add-in holds, beside the product's own: declarations that try what the framework lets a
// declaration say before any function of the product says it, and objects that show from cells what the product keeps
// to itself.

#include "worksheet/declaration.hpp"
#include "zt/instruments/exercise.hpp"
#include "zt/instruments/oneassetoption.hpp"
#include "zt/instruments/option.hpp"
#include "zt/instruments/payoffs.hpp"
#include "zto/instruments.hpp"
#include "zto/optionparts.hpp"

namespace ZantorAddin {
/// A looped number whose every element is converted before the loop, so that one that does not convert fails the
/// whole call.
struct CheckedFirst;
} // namespace ZantorAddin

namespace ZantorTrial {
/// A vanilla option that counts the times it is asked whether an engine can price it.
class CountingOption : public Zantor::VanillaOption {
public:
    using VanillaOption::VanillaOption;

    void checkEngine(const Zantor::PricingEngine& engine) const override {
        ++checks;
        VanillaOption::checkEngine(engine);
    }

    mutable Zantor::Size checks = 0;
};
} // namespace ZantorTrial

template <>
struct Ravlin::ArgumentKind<ZantorAddin::CheckedFirst> : ArgumentKind<double> {
    static constexpr KindTraits traits{.stored = Stored::Real, .checkedBeforeLoop = true};
};

namespace ZantorAddin {

ZT_CATEGORY(trial, math);

class TrialCountingOption : public Holding<ZantorTrial::CountingOption, Instrument> {};
ZT_STORES(TrialCountingOption, ZantorTrial::CountingOption);

namespace {

/// x may not pass the bound on its side: above it for a call, below it for a put. The side is an enumeration and the
/// bound an object, both converted after the looped x.
Ravlin::NumberRule withinBound(const Ravlin::OtherArguments& others) {
    const Zantor::Option::Type side = others.get<Zantor::Option::Type>("Side");
    const Real bound = others.get<Handle<Zantor::Quote>>("Bound")->value();
    return [side, bound](double x) {
        ZT_REQUIRE(side == Zantor::Option::Call ? x <= bound : x >= bound,
                   x << " is " << (side == Zantor::Option::Call ? "above" : "below") << " the bound " << bound);
    };
}

template <class Kind>
Function boundedX() {
    return function("Returns x, where it is within the bound on its side.",
                    looping<Kind>("X", "x value(s).").checkedWithOthersBy(&withinBound),
                    arg<Zantor::Option::Type>("Side", "Call or Put."),
                    arg<Handle<Zantor::Quote>>("Bound", "bound quote."),
                    [](Real x, Zantor::Option::Type, const Handle<Zantor::Quote>&) { return x; });
}

} // namespace

ZT_FUNCTION(ztTrialBoundedXConvertedFirst) = boundedX<CheckedFirst>();

ZT_FUNCTION(ztTrialBoundedX) = boundedX<Real>();

ZT_FUNCTION(ztTrialCountingOption) = constructor<TrialCountingOption>(
    arg<shared_ptr<Zantor::StrikedTypePayoff>>("Payoff", "StrikedTypePayoff object ID."),
    arg<shared_ptr<Zantor::Exercise>>("Exercise", "Exercise object ID."));

ZT_FUNCTION(ztTrialEngineChecks) =
    member<ZantorTrial::CountingOption>("Returns the times the option was asked whether an engine can price it.",
                                        [](const ZantorTrial::CountingOption& option) { return option.checks; });

} // namespace ZantorAddin
