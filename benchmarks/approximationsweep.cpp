// The Bjerksund-Stensland approximation (BSA) over a sweep of American options: `zantor_benchmarks
// --approximation-sweep` prices 25,000 cells (risk-free rate and dividend yield each -5 to 8 %, volatility 10 to 40 %,
// 37 days to 10 years, strikes 80 to 120 on a spot of 100, calls and puts) and holds each to Black-Scholes plus the
// premium of exercising early on a Cox-Ross-Rubinstein tree of the test support (American less European on the same
// trees, the mean of 2,000 and 2,001 steps) where early exercise can pay (a call with q > min(0, r), a put with
// r > min(0, q)). It prints how many cells answer and how many are refused, by refusal; of those that answer, how many
// lie within 1 % of the oracle, and how many recover less than a tenth of the premium where it is at least 1e-3, or
// answer the European value there. `--approximation-sweep cells` also prints every cell: sign, r, q, volatility, days,
// strike, the European value, the oracle, and the answer or refusal. It takes two minutes.

#include "benchmarks/approximationsweep.hpp"

#include "benchmarks/flatmarket.hpp"
#include "tests/support/closedforms.hpp"
#include "zt/instruments/oneassetoption.hpp"
#include "zt/pricingengines/blackformula.hpp"
#include "zt/pricingengines/vanilla/bjerksundstenslandengine.hpp"
#include "zt/settings.hpp"

#include <cmath>
#include <iomanip>
#include <map>
#include <sstream>
#include <string>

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

} // namespace

void sweepApproximations(std::FILE* out, bool everyCell) {
    const Date today = evaluationDate();
    const Rate rates[] = {-0.05, -0.03, -0.01, -0.005, -0.0025, 0.0, 0.01, 0.03, 0.05, 0.08};
    const Volatility vols[] = {0.1, 0.2, 0.25, 0.3, 0.4};
    const int days[] = {37, 182, 365, 1095, 3650};
    const Real strikes[] = {80, 90, 100, 110, 120};

    int answered = 0, withinOnePercent = 0, underATenth = 0, european = 0, premiums = 0;
    std::map<std::string, int> refusals;
    for (const Rate r : rates)
        for (const Rate q : rates)
            for (const Volatility vol : vols) {
                const auto engine =
                    make_shared<BjerksundStenslandApproximationEngine>(flatBlackScholesProcess(spot, r, q, vol));
                for (const int d : days)
                    for (const Real strike : strikes)
                        for (const Option::Type type : {Option::Call, Option::Put}) {
                            const Time t = d / 365.0;
                            const Real blackScholes = blackFormula(type, strike, spot * std::exp((r - q) * t),
                                                                   vol * std::sqrt(t), std::exp(-r * t));
                            const Real tree = blackScholes + (earlyExerciseCannotPay(type, r, q)
                                                                  ? 0.0
                                                                  : Testing::earlyExercisePremiumOnATree(
                                                                        int(type), spot, strike, r, q, vol, t, 2000));
                            VanillaOption option(make_shared<PlainVanillaPayoff>(type, strike),
                                                 make_shared<AmericanExercise>(today, today + d));
                            option.setPricingEngine(engine);
                            std::string refusal;
                            Real value = 0.0;
                            try {
                                value = option.NPV();
                            } catch (const std::exception& e) {
                                refusal = e.what();
                            }
                            if (everyCell)
                                std::fprintf(
                                    out, "%+d %g %g %g %d %g %.12g %.12g %s\n", int(type), r, q, vol, d, strike,
                                    blackScholes, tree,
                                    refusal.empty()
                                        ? (std::ostringstream() << std::setprecision(12) << value).str().c_str()
                                        : refusal.c_str());
                            if (!refusal.empty()) {
                                ++refusals[kindOf(refusal)];
                                continue;
                            }
                            ++answered;
                            withinOnePercent += std::abs(value - tree) <= 0.01 * tree;
                            const Real premium = tree - blackScholes;
                            if (premium >= resolvedPremium) {
                                ++premiums;
                                underATenth += value - blackScholes < 0.1 * premium;
                                european += std::abs(value - blackScholes) <= 1e-12 * blackScholes;
                            }
                        }
            }
    std::fprintf(out,
                 "BSA: %d answered, %d of them within 1 %% of the tree; of the %d with a premium of at least %g, %d "
                 "answer less than a tenth of it, %d the European value\n",
                 answered, withinOnePercent, premiums, resolvedPremium, underATenth, european);
    for (const auto& [refusal, count] : refusals)
        std::fprintf(out, "refused %d: %s\n", count, refusal.c_str());
}
