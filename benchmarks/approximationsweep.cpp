// The two approximations of an American option, Bjerksund-Stensland (BSA) and Barone-Adesi-Whaley (BAWA), over a
// sweep: `zantor_benchmarks --approximation-sweep` prices 25,000 cells (risk-free rate and dividend yield each -5 to
// 8 %, volatility 10 to 40 %, 37 days to 10 years, strikes 80 to 120 on a spot of 100, calls and puts) and 3,500 deep
// in the money under rates below zero (both rates -5 to -0.25 %, volatility 10 to 60 %, 30 days to 10 years, calls
// struck at 50 and 70, puts at 140 and 200), on each engine, and holds each to Black-Scholes plus the premium of
// exercising early on a Cox-Ross-Rubinstein tree of the test support (American less European on the same trees, the
// mean of 2,000 and 2,001 steps) where early exercise can pay (a call with q > min(0, r), a put with r > min(0, q)).
// For each engine it prints how many cells answer and how many are refused, by refusal; of those that answer, how many
// lie within 1 % of the oracle, and how many recover less than a tenth of the premium where it is at least 1e-3, or
// answer the European value there. `--approximation-sweep cells` also prints every cell: engine, sign, r, q,
// volatility, days, strike, the European value, the oracle, and the answer to 17 digits, so that two builds compare to
// the bit, or the refusal. It takes two minutes.

#include "benchmarks/approximationsweep.hpp"

#include "benchmarks/flatmarket.hpp"
#include "tests/support/closedforms.hpp"
#include "zt/instruments/oneassetoption.hpp"
#include "zt/pricingengines/blackformula.hpp"
#include "zt/pricingengines/vanilla/baroneadesiwhaleyengine.hpp"
#include "zt/pricingengines/vanilla/bjerksundstenslandengine.hpp"
#include "zt/settings.hpp"

#include <cmath>
#include <iomanip>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Zantor;
using boost::make_shared;

constexpr Real spot = 100.0;
/// The least premium of exercising early that the sweep counts, well above the trees' error in it.
constexpr Real resolvedPremium = 1e-3;

/// The refusal without the figures that follow "at ", so that refusals of one kind are counted together.
std::string kindOf(const std::string& refusal) {
    return refusal.substr(0, refusal.find(" at "));
}

/// The cells of one block: every rate against every yield, volatility, life and strike, on calls and puts (or on the
/// strikes of each type alone).
struct Block {
    std::vector<Rate> rates;
    std::vector<Volatility> vols;
    std::vector<int> days;
    std::vector<Real> callStrikes, putStrikes;
};

struct Engine {
    const char* name;
    boost::shared_ptr<PricingEngine> (*make)(const boost::shared_ptr<GeneralizedBlackScholesProcess>&);
};

template <class T>
boost::shared_ptr<PricingEngine> engineOn(const boost::shared_ptr<GeneralizedBlackScholesProcess>& process) {
    return make_shared<T>(process);
}

const Engine engines[] = {{"BSA", engineOn<BjerksundStenslandApproximationEngine>},
                          {"BAWA", engineOn<BaroneAdesiWhaleyApproximationEngine>}};

struct Tally {
    int answered = 0, withinOnePercent = 0, underATenth = 0, european = 0, premiums = 0;
    std::map<std::string, int> refusals;
};

void sweep(const Block& block, std::FILE* out, bool everyCell, Tally (&tallies)[std::size(engines)]) {
    const Date today = evaluationDate();
    for (const Rate r : block.rates)
        for (const Rate q : block.rates)
            for (const Volatility vol : block.vols) {
                const auto process = flatBlackScholesProcess(spot, r, q, vol);
                boost::shared_ptr<PricingEngine> onProcess[std::size(engines)];
                for (std::size_t e = 0; e < std::size(engines); ++e)
                    onProcess[e] = engines[e].make(process);
                for (const int d : block.days)
                    for (const Option::Type type : {Option::Call, Option::Put})
                        for (const Real strike : type == Option::Call ? block.callStrikes : block.putStrikes) {
                            const Time t = d / 365.0;
                            const Real blackScholes = blackFormula(type, strike, spot * std::exp((r - q) * t),
                                                                   vol * std::sqrt(t), std::exp(-r * t));
                            const Real tree = blackScholes + (earlyExerciseCannotPay(type, r, q)
                                                                  ? 0.0
                                                                  : Testing::earlyExercisePremiumOnATree(
                                                                        int(type), spot, strike, r, q, vol, t, 2000));
                            VanillaOption option(make_shared<PlainVanillaPayoff>(type, strike),
                                                 make_shared<AmericanExercise>(today, today + d));
                            for (std::size_t e = 0; e < std::size(engines); ++e) {
                                option.setPricingEngine(onProcess[e]);
                                std::string refusal;
                                Real value = 0.0;
                                try {
                                    value = option.NPV();
                                } catch (const std::exception& error) {
                                    refusal = error.what();
                                }
                                if (everyCell)
                                    std::fprintf(
                                        out, "%s %+d %g %g %g %d %g %.12g %.12g %s\n", engines[e].name, int(type), r, q,
                                        vol, d, strike, blackScholes, tree,
                                        refusal.empty()
                                            ? (std::ostringstream() << std::setprecision(17) << value).str().c_str()
                                            : refusal.c_str());
                                Tally& tally = tallies[e];
                                if (!refusal.empty()) {
                                    ++tally.refusals[kindOf(refusal)];
                                    continue;
                                }
                                ++tally.answered;
                                tally.withinOnePercent += std::abs(value - tree) <= 0.01 * tree;
                                const Real premium = tree - blackScholes;
                                if (premium >= resolvedPremium) {
                                    ++tally.premiums;
                                    tally.underATenth += value - blackScholes < 0.1 * premium;
                                    tally.european += std::abs(value - blackScholes) <= 1e-12 * blackScholes;
                                }
                            }
                        }
            }
}

} // namespace

void sweepApproximations(std::FILE* out, bool everyCell) {
    const Block wide{{-0.05, -0.03, -0.01, -0.005, -0.0025, 0.0, 0.01, 0.03, 0.05, 0.08},
                     {0.1, 0.2, 0.25, 0.3, 0.4},
                     {37, 182, 365, 1095, 3650},
                     {80, 90, 100, 110, 120},
                     {80, 90, 100, 110, 120}};
    // Where both rates are below zero, a call far in the money may lie above the band of spots where exercising pays.
    const Block deepInTheMoney{{-0.05, -0.03, -0.02, -0.01, -0.0025},
                               {0.1, 0.15, 0.25, 0.4, 0.6},
                               {30, 182, 365, 730, 1095, 1825, 3650},
                               {50, 70},
                               {140, 200}};
    Tally tallies[std::size(engines)];
    sweep(wide, out, everyCell, tallies);
    sweep(deepInTheMoney, out, everyCell, tallies);
    for (std::size_t e = 0; e < std::size(engines); ++e) {
        const Tally& tally = tallies[e];
        std::fprintf(out,
                     "%s: %d answered, %d of them within 1 %% of the tree; of the %d with a premium of at least %g, "
                     "%d answer less than a tenth of it, %d the European value\n",
                     engines[e].name, tally.answered, tally.withinOnePercent, tally.premiums, resolvedPremium,
                     tally.underATenth, tally.european);
        for (const auto& [refusal, count] : tally.refusals)
            std::fprintf(out, "%s refused %d: %s\n", engines[e].name, count, refusal.c_str());
    }
}
