/*
 * Builds market-model accounting engines as worksheet objects and runs simulations on them. An
 * engine is constructed first from an evolver, a product and a starting numeraire value. A
 * separate call then runs a number of paths through it and gathers the results in a statistics
 * object that the caller supplies.
 */
#include "worksheet/declaration.hpp"
#include "zt/models/marketmodels/accountingengine.hpp"
#include "zt/models/marketmodels/evolver.hpp"
#include "zto/marketmodelparts.hpp"
#include "zto/samplestatistics.hpp"

namespace ZantorAddin {

ZT_CATEGORY(accountingengines, financial);

ZT_ROOT_OBJECT(AccountingEngine);

/// Excel cannot interrupt a call, so a stray count must not hold it for hours. Further calls add further paths.
constexpr Size maxPathsPerCall = 100'000'000;

// The cast matches the exact type, so this check fits only arguments declared as Size. The limit
// itself is accepted: 100,000,000 passes and 100,000,001 is refused.
void requirePathsForOneCall(const std::any& value) {
    const auto paths = std::any_cast<Size>(value);
    ZT_REQUIRE(paths <= maxPathsPerCall, "at most " << maxPathsPerCall << " paths can be run in one call");
}

ZT_FUNCTION(ztAccountingEngine) = constructor<AccountingEngine>(
    arg<shared_ptr<Zantor::MarketModelEvolver>>("MarketModelEvolver", "MarketModelEvolver object ID."),
    arg<shared_ptr<Zantor::MarketModelMultiProduct>>("Product", "MarketModelMultiProduct object ID."),
    arg<Real>("InitialNumeraireValue", "initial numeraire value."),
    [](const auto& evolver, const auto& product, Real initialNumeraireValue) {
        // The engine takes the product by reference to the object, but the evolver as a shared
        // pointer.
        return boost::make_shared<Zantor::AccountingEngine>(evolver, *product, initialNumeraireValue);
    });

ZT_FUNCTION(ztAccountingEngineMultiplePathValues) = member<Zantor::AccountingEngine>("return multiple path values.",
    arg<shared_ptr<Zantor::SequenceStatisticsInc>>("SequenceStats", "Sequence Statistics object ID."),
    arg<Size>("Paths", "number of paths.").checkedBy(&requirePathsForOneCall),
    [](Zantor::AccountingEngine& engine, const auto& statistics, Size paths) {
        engine.multiplePathValues(*statistics, paths);
    });

} // namespace ZantorAddin
