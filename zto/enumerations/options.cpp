/*
 * Turns a text chosen by the user into a payoff or a pricing engine. Tables pair texts with
 * creator functions, and the block at the end registers them in one of three families: payoffs,
 * engines built from a process alone, and engines that also take a number of time steps. The make
 * functions look up the creator in its family and call it, so registration must have run before
 * them. The engine tables also carry descriptions, which the Choices objects hand out for the
 * reference pages.
 */
#include "zto/enumerations/options.hpp"

#include "rv/excel/arguments.hpp"
#include "zt/pricingengines/asian/geometricaverageengines.hpp"
#include "zt/pricingengines/barrier/analyticbarrierengine.hpp"
#include "zt/pricingengines/basket/stulzengine.hpp"
#include "zt/pricingengines/cliquet/analyticcliquetengines.hpp"
#include "zt/pricingengines/vanilla/analyticdigitalamericanengine.hpp"
#include "zt/pricingengines/vanilla/analyticdividendeuropeanengine.hpp"
#include "zt/pricingengines/vanilla/analyticeuropeanengine.hpp"
#include "zt/pricingengines/vanilla/baroneadesiwhaleyengine.hpp"
#include "zt/pricingengines/vanilla/binomialengine.hpp"
#include "zt/pricingengines/vanilla/bjerksundstenslandengine.hpp"
#include "zt/pricingengines/vanilla/fdvanillaengine.hpp"
#include "zt/pricingengines/vanilla/integralengine.hpp"
#include "zto/enumerations.hpp"

namespace ZantorAddin {

namespace {

using Zantor::BinomialTree, Zantor::Option;

using PayoffPointer = shared_ptr<Zantor::StrikedTypePayoff>;
using EnginePointer = shared_ptr<Zantor::PricingEngine>;
using Process = shared_ptr<Zantor::GeneralizedBlackScholesProcess>;

using PayoffCreator = PayoffPointer (*)(Option::Type, Real strike, Real thirdParameter);
using ProcessEngineCreator = EnginePointer (*)(const Process&);
using ProcessTimeStepsEngineCreator = EnginePointer (*)(const Process&, Integer timeSteps);

// The families are matched by their text: registration, lookup and the Choices objects must use
// the same constant. Each family also has a single creator type, which creator() is asked for.
constexpr const char* payoffFamily = "class Zantor::Payoff";
constexpr const char* processEngineFamily = "ZantorAddin::ProcessEngineCreator";
constexpr const char* steppingEngineFamily = "ZantorAddin::ProcessTimeStepsEngineCreator";

// Passes the value through, so it can wrap the argument where it is used. Zero and negative
// numbers are accepted; nullReal is what counts as missing.
Real required(Real thirdParameter) {
    ZT_REQUIRE(thirdParameter != nullReal,
               "argument 'ThirdParameter': none given: it is omitted or empty, and this PayoffID needs it");
    return thirdParameter;
}

// The third parameter is unnamed and ignored here, yet must stay in the signature: it makes the
// function fit PayoffCreator, so that one call serves the whole family.
template <class Kind>
PayoffPointer withStrike(Option::Type type, Real strike, Real) {
    return boost::make_shared<Kind>(type, strike);
}

// With strike 100 and third parameter 5, "CashOrNothing" builds CashOrNothingPayoff(type, 100, 5);
// with nullReal, required() throws before anything is built.
template <class Kind>
PayoffPointer withThirdParameter(Option::Type type, Real strike, Real thirdParameter) {
    return boost::make_shared<Kind>(type, strike, required(thirdParameter));
}

// The option type is ignored: Call and Put give the same payoff.
PayoffPointer superFund(Option::Type, Real strike, Real secondStrike) {
    // required() runs inside the condition, so a missing value gets its own message instead of
    // being compared as a number. With Strike 100, a second strike of 110 passes, while 100 and 90
    // fail.
    ZT_REQUIRE(required(secondStrike) > strike,
               "argument 'ThirdParameter': " << secondStrike << " is not above Strike, " << strike
                                             << ": a SuperFund PayoffID takes it as its second strike");
    return boost::make_shared<Zantor::SuperFundPayoff>(strike, secondStrike);
}

template <class Engine>
EnginePointer onProcess(const Process& process) {
    return boost::make_shared<Engine>(process);
}

// Registered as a creator like the others, so that "PE" is found where an unknown code fails.
// Callers of makeProcessEngine() must therefore expect an empty pointer.
EnginePointer noEngine(const Process&) {
    return {};
}

// Stulz's formula needs two processes, while this family supplies one. Both assets share the same
// process object, hence the same spot, rates and volatility, and the last argument sets their
// correlation to zero.
EnginePointer twoIndependentCopies(const Process& process) {
    return boost::make_shared<Zantor::StulzEngine>(process, process, 0.0);
}

// Shared by the trees and the grids, so both refuse the same step counts with the same message.
Size stepCount(Integer timeSteps) {
    // The check has to precede the cast: Size is unsigned, so -1 would turn into its largest value
    // and ask for an enormous tree or grid.
    ZT_REQUIRE(timeSteps > 0, "timeSteps must be positive, " << timeSteps << " not allowed");
    return static_cast<Size>(timeSteps);
}

// The kind of tree is a template argument, which leaves the two parameters that
// ProcessTimeStepsEngineCreator allows.
template <BinomialTree::Kind kind>
EnginePointer onTree(const Process& process, Integer timeSteps) {
    return boost::make_shared<Zantor::BinomialVanillaEngine>(kind, process, stepCount(timeSteps));
}

// The step count is the sole setting passed on; the rest of the grid is left to the engine's
// default arguments.
template <class Engine>
EnginePointer onGrid(const Process& process, Integer timeSteps) {
    return boost::make_shared<Engine>(process, stepCount(timeSteps));
}

/// An engine that users choose by its code, and what it builds, for the reference pages.
template <class Creator>
struct EngineCode {
    const char* code;
    Creator create;
    const char* builds;
};

// An entry added here is both registered and described, as enumerateCodes() and whatBuilds() read
// the same table. An engine must be constructible from the process alone to fit onProcess().
const EngineCode<ProcessEngineCreator> processEngines[] = {
    {"AB", onProcess<Zantor::AnalyticBarrierEngine>, "the analytic engine of a barrier option"},
    {"AC", onProcess<Zantor::AnalyticCliquetEngine>,
     "the closed form of a cliquet option, a strip of forward-starting options"},
    {"ACGAPA", onProcess<Zantor::AnalyticContinuousGeometricAveragePriceAsianEngine>,
     "the analytic engine of an Asian option on a continuous geometric average price"},
    {"ADA", onProcess<Zantor::AnalyticDigitalAmericanEngine>,
     "the analytic engine of an American digital option, one-touch or no-touch"},
    {"ADE", onProcess<Zantor::AnalyticDividendEuropeanEngine>,
     "the analytic engine of a European option with discrete dividends"},
    {"ADGAPA", onProcess<Zantor::AnalyticDiscreteGeometricAveragePriceAsianEngine>,
     "the analytic engine of an Asian option on a discrete geometric average price"},
    {"AE", onProcess<Zantor::AnalyticEuropeanEngine>, "the Black-Scholes formula of a European option"},
    {"AP", onProcess<Zantor::AnalyticPerformanceEngine>,
     "the closed form of a performance option, a strip of options on each period's return"},
    {"BAWA", onProcess<Zantor::BaroneAdesiWhaleyApproximationEngine>,
     "the Barone-Adesi and Whaley approximation of an American option"},
    {"BSA", onProcess<Zantor::BjerksundStenslandApproximationEngine>,
     "the Bjerksund and Stensland approximation of an American option"},
    {"I", onProcess<Zantor::IntegralEngine>,
     "a European option with any striked payoff, integrated against the lognormal density"},
    {"PE", noEngine, "none, so that the instrument fails with \"null pricing engine\""},
    {"SE", twoIndependentCopies,
     "Stulz's formula for an option on the larger or smaller of two assets, here two uncorrelated copies of one"},
};

// A family separate from the one above because its creators take a second argument: "CRR" is
// registered here and "AE" there, and neither is in the other table.
const EngineCode<ProcessTimeStepsEngineCreator> steppingEngines[] = {
    {"AEQPB", onTree<BinomialTree::AdditiveEQPBinomialTree>, "an additive equal-probabilities binomial tree"},
    {"CRR", onTree<BinomialTree::CoxRossRubinstein>, "a Cox-Ross-Rubinstein binomial tree"},
    {"FDA", onGrid<Zantor::FDAmericanEngine>, "a finite-difference grid for an American option"},
    {"FDB", onGrid<Zantor::FDBermudanEngine>, "a finite-difference grid for a Bermudan option"},
    {"FDE", onGrid<Zantor::FDEuropeanEngine>, "a finite-difference grid for a European option"},
    {"JOSHI", onTree<BinomialTree::Joshi4>, "Joshi's binomial tree"},
    {"JR", onTree<BinomialTree::JarrowRudd>, "a Jarrow-Rudd binomial tree"},
    {"LR", onTree<BinomialTree::LeisenReimer>, "a Leisen-Reimer binomial tree"},
    {"TIAN", onTree<BinomialTree::Tian>, "Tian's binomial tree"},
    {"TRI", onTree<BinomialTree::Trigeorgis>, "Trigeorgis's binomial tree"},
};

// Taking the array by reference lets the compiler deduce its size, so a longer table needs no
// count to be updated.
template <class Creator, std::size_t size>
void enumerateCodes(const char* family, const EngineCode<Creator> (&codes)[size]) {
    for (const auto& entry : codes)
        Ravlin::EnumClassRegistry::instance().registerType(family, entry.code, entry.create);
}

// Ignores case: "crr" gives "a Cox-Ross-Rubinstein binomial tree". The result points to text in
// the static table, so it stays valid and must not be freed.
template <class Creator, std::size_t size>
const char* whatBuilds(const EngineCode<Creator> (&codes)[size], std::string_view code) {
    for (const auto& entry : codes)
        if (Ravlin::CaseInsensitiveEqual()(entry.code, code))
            return entry.builds;
    // A code without an entry in this table has no description, and callers must allow for the
    // null pointer.
    return nullptr;
}

// Creator must be the type under which the family was registered: PayoffCreator for payoffFamily,
// and so on. The callers below keep each pair together.
template <class Creator>
Creator creator(const char* family, const std::string& id) {
    return Ravlin::EnumClassRegistry::instance().get<Creator>(family, id);
}

} // namespace

// The header's extern declaration gives these constants external linkage, which a namespace-scope
// const would otherwise lack. The family name and the descriptions are produced when asked for,
// through functions without captures.
const Ravlin::Choices processEngineCodes{Ravlin::Choices::Registry::Classes,
                                         [] { return std::string(processEngineFamily); },
                                         [](std::string_view code) { return whatBuilds(processEngines, code); }};
const Ravlin::Choices steppingEngineCodes{Ravlin::Choices::Registry::Classes,
                                          [] { return std::string(steppingEngineFamily); },
                                          [](std::string_view code) { return whatBuilds(steppingEngines, code); }};
// Has no description function, since the payoff entries hold a text and a creator and nothing
// more.
const Ravlin::Choices payoffKinds{Ravlin::Choices::Registry::Classes, [] { return std::string(payoffFamily); }};

// The lookup comes first, so an unknown id is reported before a missing third parameter. "Vanilla"
// and "PlainVanilla" build the same kind of payoff.
PayoffPointer makePayoff(const std::string& id, Option::Type type, Real strike, Real thirdParameter) {
    return creator<PayoffCreator>(payoffFamily, id)(type, strike, thirdParameter);
}

EnginePointer makeProcessEngine(const std::string& id, const Process& process) {
    return creator<ProcessEngineCreator>(processEngineFamily, id)(process);
}

// For "JR" with 100 steps this calls onTree<BinomialTree::JarrowRudd>(process, 100). A step count
// of zero or less throws in stepCount(), before the engine is constructed.
EnginePointer makeSteppingEngine(const std::string& id, const Process& process, Integer timeSteps) {
    return creator<ProcessTimeStepsEngineCreator>(steppingEngineFamily, id)(process, timeSteps);
}

// The constants given to the enumerate calls here must match those used by the make functions
// above: an entry placed in another family would not be found by its own function.
ZT_ENUMERATIONS {
    using Zantor::Average, Zantor::Barrier;

    enumerate<Average::Type>({{"Arithmetic", Average::Arithmetic}, {"Geometric", Average::Geometric}});
    enumerate<Barrier::Type>({
        {"DownIn", Barrier::DownIn},
        {"DownOut", Barrier::DownOut},
        {"UpIn", Barrier::UpIn},
        {"UpOut", Barrier::UpOut},
    });
    enumerate<Option::Type>({{"Call", Option::Call}, {"Put", Option::Put}});

    const Entries<PayoffCreator> payoffs = {
        {"AssetOrNothing", withStrike<Zantor::AssetOrNothingPayoff>},
        {"CashOrNothing", withThirdParameter<Zantor::CashOrNothingPayoff>},
        {"Gap", withThirdParameter<Zantor::GapPayoff>},
        {"PercentageStrike", withStrike<Zantor::PercentageStrikePayoff>},
        {"PlainVanilla", withStrike<Zantor::PlainVanillaPayoff>},
        {"SuperFund", superFund},
        {"Vanilla", withStrike<Zantor::PlainVanillaPayoff>},
    };
    enumerateClasses(payoffFamily, payoffs);

    enumerateCodes(processEngineFamily, processEngines);
    enumerateCodes(steppingEngineFamily, steppingEngines);
}

} // namespace ZantorAddin
