#include "zto/enumerations/options.hpp"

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

constexpr const char* payoffFamily = "class Zantor::Payoff";
constexpr const char* processEngineFamily = "ZantorAddin::ProcessEngineCreator";
constexpr const char* steppingEngineFamily = "ZantorAddin::ProcessTimeStepsEngineCreator";

Real required(Real thirdParameter) {
    ZT_REQUIRE(thirdParameter != nullReal, "ThirdParameter is required for this payoff");
    return thirdParameter;
}

template <class Kind>
PayoffPointer withStrike(Option::Type type, Real strike, Real) {
    return boost::make_shared<Kind>(type, strike);
}

template <class Kind>
PayoffPointer withThirdParameter(Option::Type type, Real strike, Real thirdParameter) {
    return boost::make_shared<Kind>(type, strike, required(thirdParameter));
}

PayoffPointer superFund(Option::Type, Real strike, Real secondStrike) {
    return boost::make_shared<Zantor::SuperFundPayoff>(strike, required(secondStrike));
}

PayoffPointer superShare(Option::Type, Real, Real) {
    ZT_FAIL("a SuperShare payoff needs a cash amount besides its two strikes, and there is no argument for it");
}

template <class Engine>
EnginePointer onProcess(const Process& process) {
    return boost::make_shared<Engine>(process);
}

EnginePointer noEngine(const Process&) {
    return {};
}

EnginePointer twoIndependentCopies(const Process& process) {
    return boost::make_shared<Zantor::StulzEngine>(process, process, 0.0);
}

Size stepCount(Integer timeSteps) {
    ZT_REQUIRE(timeSteps > 0, "timeSteps must be positive, " << timeSteps << " not allowed");
    return static_cast<Size>(timeSteps);
}

template <BinomialTree::Kind kind>
EnginePointer onTree(const Process& process, Integer timeSteps) {
    return boost::make_shared<Zantor::BinomialVanillaEngine>(kind, process, stepCount(timeSteps));
}

template <class Engine>
EnginePointer onGrid(const Process& process, Integer timeSteps) {
    const Size steps = stepCount(timeSteps);
    return boost::make_shared<Engine>(process, steps, steps - 1);
}

template <class Creator>
Creator creator(const char* family, const std::string& id) {
    return Ravlin::EnumClassRegistry::instance().get<Creator>(family, id);
}

} // namespace

PayoffPointer makePayoff(const std::string& id, Option::Type type, Real strike, Real thirdParameter) {
    return creator<PayoffCreator>(payoffFamily, id)(type, strike, thirdParameter);
}

EnginePointer makeProcessEngine(const std::string& id, const Process& process) {
    return creator<ProcessEngineCreator>(processEngineFamily, id)(process);
}

EnginePointer makeSteppingEngine(const std::string& id, const Process& process, Integer timeSteps) {
    return creator<ProcessTimeStepsEngineCreator>(steppingEngineFamily, id)(process, timeSteps);
}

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
        {"SuperShare", superShare},
        {"Vanilla", withStrike<Zantor::PlainVanillaPayoff>},
    };
    enumerateClasses(payoffFamily, payoffs);

    const Entries<ProcessEngineCreator> processEngines = {
        {"AB", onProcess<Zantor::AnalyticBarrierEngine>},
        {"AC", onProcess<Zantor::AnalyticCliquetEngine>},
        {"ACGAPA", onProcess<Zantor::AnalyticContinuousGeometricAveragePriceAsianEngine>},
        {"ADA", onProcess<Zantor::AnalyticDigitalAmericanEngine>},
        {"ADE", onProcess<Zantor::AnalyticDividendEuropeanEngine>},
        {"ADGAPA", onProcess<Zantor::AnalyticDiscreteGeometricAveragePriceAsianEngine>},
        {"AE", onProcess<Zantor::AnalyticEuropeanEngine>},
        {"AP", onProcess<Zantor::AnalyticPerformanceEngine>},
        {"BAWA", onProcess<Zantor::BaroneAdesiWhaleyApproximationEngine>},
        {"BSA", onProcess<Zantor::BjerksundStenslandApproximationEngine>},
        {"I", onProcess<Zantor::IntegralEngine>},
        {"PE", noEngine},
        {"SE", twoIndependentCopies},
    };
    enumerateClasses(processEngineFamily, processEngines);

    const Entries<ProcessTimeStepsEngineCreator> steppingEngines = {
        {"AEQPB", onTree<BinomialTree::AdditiveEQPBinomialTree>},
        {"CRR", onTree<BinomialTree::CoxRossRubinstein>},
        {"FDA", onGrid<Zantor::FDAmericanEngine>},
        {"FDB", onGrid<Zantor::FDBermudanEngine>},
        {"FDE", onGrid<Zantor::FDEuropeanEngine>},
        {"JOSHI", onTree<BinomialTree::Joshi4>},
        {"JR", onTree<BinomialTree::JarrowRudd>},
        {"LR", onTree<BinomialTree::LeisenReimer>},
        {"TIAN", onTree<BinomialTree::Tian>},
        {"TRI", onTree<BinomialTree::Trigeorgis>},
    };
    enumerateClasses(steppingEngineFamily, steppingEngines);
}

} // namespace ZantorAddin
