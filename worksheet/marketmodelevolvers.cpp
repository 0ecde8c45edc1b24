/*
 * Registers the worksheet functions that build forward rate evolvers and drive them along a path.
 * The constructors share one template and differ only in the class they store, while the other
 * functions work on any stored evolver through its base class. The evolver keeps its place in the
 * path between calls, so a path is started first and then advanced step by step.
 */
#include "worksheet/declaration.hpp"
#include "zt/models/marketmodels/browniangenerator.hpp"
#include "zt/models/marketmodels/evolvers/forwardrateevolver.hpp"
#include "zt/models/marketmodels/marketmodel.hpp"
#include "zto/marketmodelparts.hpp"

namespace ZantorAddin {

ZT_CATEGORY(marketmodelevolvers, financial);

// Classes that only their constructor names.
ZT_OBJECT(LogNormalFwdRateIpc, MarketModelEvolver);
ZT_OBJECT(LogNormalFwdRatePc, MarketModelEvolver);
ZT_OBJECT(NormalFwdRatePc, MarketModelEvolver);

namespace {

template <class Evolver>
Function forwardRateEvolver() {
    return constructor<Evolver>(
        arg<shared_ptr<Zantor::MarketModel>>("MarketModel", "MarketModel object ID."),
        arg<shared_ptr<Zantor::BrownianGeneratorFactory>>("BrownianGeneratorFactory", "Brownian generator factory."),
        arg<vector<RateIndex>>("Numeraires", "numeraire vector."),
        [](const auto& model, const auto& factory, const vector<Size>& numeraires) {
            // The model is passed on as a shared pointer but the factory by reference, so each
            // evolver class needs a constructor taking these three parameters in this order.
            return boost::make_shared<typename Evolver::Library>(model, *factory, numeraires);
        });
}

} // namespace

ZT_FUNCTION(ztForwardRateIpc) = forwardRateEvolver<LogNormalFwdRateIpc>();
ZT_FUNCTION(ztForwardRateNormalPc) = forwardRateEvolver<NormalFwdRatePc>();
ZT_FUNCTION(ztForwardRatePc) = forwardRateEvolver<LogNormalFwdRatePc>();

ZT_FUNCTION(ztMarketModelEvolverStartNewPath) = member<Zantor::MarketModelEvolver>(
    "start a new path for the MarketModelEvolver object.",
    &Zantor::MarketModelEvolver::startNewPath);

// Each call changes the stored object, so the current step read afterwards depends on how many
// advances were made since the path was started.
ZT_FUNCTION(ztMarketModelEvolverAdvanceStep) = member<Zantor::MarketModelEvolver>(
    "advance a single step in the current path for the MarketModelEvolver object.",
    &Zantor::MarketModelEvolver::advanceStep);

ZT_FUNCTION(ztMarketModelEvolverCurrentStep) = member<Zantor::MarketModelEvolver>(
    "returns the current step index in the current path for the MarketModelEvolver object.",
    &Zantor::MarketModelEvolver::currentStep);

ZT_FUNCTION(ztMarketModelEvolverNumeraires) = member<Zantor::MarketModelEvolver>(
    "returns the numeraires of the MarketModelEvolver object, one for each step: the position, counted from 0 among "
    "the rate times, of the discount bond that is the numeraire in that step.",
    &Zantor::MarketModelEvolver::numeraires);

} // namespace ZantorAddin
