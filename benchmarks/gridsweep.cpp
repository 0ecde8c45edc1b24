// The finite-difference grids over a sweep of ordinary options: `zantor_benchmarks --grid-sweep` prices 36,000 cells
// (volatility 5 to 60 %, risk-free rate -2 to 10 %, dividend yield -2 to 3 %, 37 days to 30 years, 50 to 1,000 time
// steps, strikes 50 to 200 on a spot of 100, calls and puts), and 3,600 more at 80 to 100 % over 30 years, on each of
// the three grids and prints, for each, how many answer, how many answer within their resolution (a quarter of a
// cell's width in the price), the largest error, how many that answer are out by more than half a value above a
// thousandth of the spot, how many American values are above their bound (the share for a call, at most S·e^{−qT}
// where q < 0, the strike for a put, at most K·e^{−rT} where r < 0), how many are refused, how many refusals name no
// time steps, how many answer with the time steps named, and how many of those are refused at a count between the
// named and twice it. `--grid-sweep cells` also prints every cell. A European
// option, and a Bermudan one exercisable at expiry alone, are held to Black-Scholes; an American one to Black-Scholes
// where early exercise cannot pay (a call with q ≤ min(0, r), a put with r ≤ min(0, q)), and elsewhere to a
// Cox-Ross-Rubinstein tree, the mean of 2,000 and 2,001 steps. It takes a few minutes.

#include "benchmarks/gridsweep.hpp"

#include "benchmarks/flatmarket.hpp"
#include "zt/instruments/oneassetoption.hpp"
#include "zt/math/sampledcurve.hpp"
#include "zt/pricingengines/blackformula.hpp"
#include "zt/pricingengines/vanilla/binomialengine.hpp"
#include "zt/pricingengines/vanilla/fdvanillaengine.hpp"
#include "zt/settings.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>

namespace {

using namespace Zantor;
using boost::make_shared;
using Process = boost::shared_ptr<GeneralizedBlackScholesProcess>;

enum class Grid { European, American, Bermudan };

struct Cell {
    Volatility vol;
    Rate r, q;
    int days;
    Size steps;
    Real strike;
    Option::Type type;
};

constexpr Real spot = 100.0;

/// What a grid answers: its value and the width of its cells in the log price, or its refusal.
struct Answer {
    bool refused = false;
    Real value = 0.0, spacing = 0.0;
    std::string refusal;
};

Answer onGrid(Grid grid, const Process& process, const Cell& cell, Size steps) {
    const Date today = evaluationDate(), expiry = today + cell.days;
    boost::shared_ptr<Exercise> exercise;
    boost::shared_ptr<PricingEngine> engine;
    switch (grid) {
    case Grid::European:
        exercise = make_shared<EuropeanExercise>(expiry);
        engine = make_shared<FDEuropeanEngine>(process, steps);
        break;
    case Grid::American:
        exercise = make_shared<AmericanExercise>(today, expiry);
        engine = make_shared<FDAmericanEngine>(process, steps);
        break;
    case Grid::Bermudan:
        exercise = boost::make_shared<BermudanExercise>(std::vector<Date>{expiry});
        engine = make_shared<FDBermudanEngine>(process, steps);
        break;
    }
    VanillaOption option(make_shared<PlainVanillaPayoff>(cell.type, cell.strike), exercise);
    option.setPricingEngine(engine);
    try {
        const Real value = option.NPV();
        const Array nodes = option.result<SampledCurve>("priceCurve").grid();
        return {false, value, std::log(nodes[1] / nodes[0]), {}};
    } catch (const std::exception& e) {
        return {true, 0.0, 0.0, e.what()};
    }
}

/// The time steps that a refusal names, or 0.
Size namedSteps(const std::string& refusal) {
    const char* const lead = "'TimeSteps' answers at ";
    const auto at = refusal.find(lead);
    return at == std::string::npos ? 0 : Size(std::strtoull(refusal.c_str() + at + std::strlen(lead), nullptr, 10));
}

struct Tally {
    int answered = 0, withinResolution = 0, refused = 0, refusedThenAnswered = 0;
    int offByHalf = 0, aboveBound = 0, refusedNamingNoSteps = 0, refusedAboveTheNamed = 0;
    Real largestError = 0.0, largestShareOfResolution = 0.0;
};

/// The most an American option can be worth: what exercise pays is less than the share for a call and the strike for
/// a put, each worth most when paid at the end of the window that discounts it least.
Real americanBound(const Cell& cell) {
    const Time t = cell.days / 365.0;
    return cell.type == Option::Call ? spot * std::max(1.0, std::exp(-cell.q * t))
                                     : cell.strike * std::max(1.0, std::exp(-cell.r * t));
}

} // namespace

void sweepGrids(std::FILE* out, bool everyCell) {
    const Date today = evaluationDate();
    // The last three at the longest life alone.
    const Volatility vols[] = {0.05, 0.1, 0.2, 0.3, 0.45, 0.6, 0.8, 0.9, 1.0};
    const Rate rates[] = {-0.02, 0.0, 0.02, 0.05, 0.1};
    const Rate yields[] = {-0.02, 0.0, 0.01, 0.03};
    const int days[] = {37, 365, 1826, 3652, 10957};
    const Size stepCounts[] = {50, 100, 200, 500, 1000};
    const Real strikes[] = {50, 80, 100, 120, 150, 200};

    const char* const names[] = {"FDE", "FDA", "FDB"};
    std::map<Grid, Tally> tallies;
    for (const Volatility vol : vols)
        for (const Rate r : rates)
            for (const Rate q : yields) {
                const Process process = flatBlackScholesProcess(spot, r, q, vol);
                for (const int d : days)
                    for (const Real strike : strikes) {
                        if (vol > 0.6 && d != days[std::size(days) - 1])
                            continue;
                        for (const Option::Type type : {Option::Call, Option::Put}) {
                            const Time t = d / 365.0;
                            const Real european = blackFormula(type, strike, spot * std::exp((r - q) * t),
                                                               vol * std::sqrt(t), std::exp(-r * t));
                            Real american = european;
                            if (!earlyExerciseCannotPay(type, r, q)) {
                                const auto onTree = [&](Size steps) {
                                    VanillaOption option(make_shared<PlainVanillaPayoff>(type, strike),
                                                         make_shared<AmericanExercise>(today, today + d));
                                    option.setPricingEngine(make_shared<BinomialVanillaEngine>(
                                        BinomialTree::CoxRossRubinstein, process, steps));
                                    return option.NPV();
                                };
                                american = 0.5 * (onTree(2000) + onTree(2001));
                            }
                            for (const Size steps : stepCounts)
                                for (const Grid grid : {Grid::European, Grid::American, Grid::Bermudan}) {
                                    const Cell cell{vol, r, q, d, steps, strike, type};
                                    const Real expected = grid == Grid::American ? american : european;
                                    Tally& tally = tallies[grid];
                                    Answer answer = onGrid(grid, process, cell, steps);
                                    if (answer.refused) {
                                        ++tally.refused;
                                        if (everyCell)
                                            std::fprintf(out, "%s %g %g %g %d %zu %g %+d refused: %s\n",
                                                         names[int(grid)], vol, r, q, d, steps, strike, int(type),
                                                         answer.refusal.c_str());
                                        const Size named = namedSteps(answer.refusal);
                                        tally.refusedNamingNoSteps += named == 0;
                                        if (named == 0 || (answer = onGrid(grid, process, cell, named)).refused)
                                            continue;
                                        ++tally.refusedThenAnswered;
                                        Size above = named + 1;
                                        while (above <= 2 * named && !onGrid(grid, process, cell, above).refused)
                                            ++above;
                                        if (above <= 2 * named) {
                                            ++tally.refusedAboveTheNamed;
                                            std::fprintf(
                                                out, "%s %g %g %g %d %zu %g %+d refused at %zu, above the %zu named\n",
                                                names[int(grid)], vol, r, q, d, steps, strike, int(type), above, named);
                                        }
                                    } else {
                                        ++tally.answered;
                                    }
                                    const Real error = std::abs(answer.value - expected);
                                    const bool offByHalf = expected > 1e-3 * spot && error > 0.5 * expected;
                                    const bool aboveBound =
                                        grid == Grid::American && answer.value > americanBound(cell);
                                    tally.offByHalf += offByHalf;
                                    tally.aboveBound += aboveBound;
                                    if (offByHalf || aboveBound)
                                        std::fprintf(out, "%s %g %g %g %d %zu %g %+d %s: %.10f for %.10f\n",
                                                     names[int(grid)], vol, r, q, d, steps, strike, int(type),
                                                     aboveBound ? "above its bound" : "off by half its value",
                                                     answer.value, expected);
                                    const Real share = error / (0.25 * spot * answer.spacing);
                                    tally.withinResolution += share <= 1.0;
                                    tally.largestError = std::max(tally.largestError, error);
                                    tally.largestShareOfResolution = std::max(tally.largestShareOfResolution, share);
                                    if (everyCell || share > 1.0)
                                        std::fprintf(out, "%s %g %g %g %d %zu %g %+d %.10f %.10f %.3g\n",
                                                     names[int(grid)], vol, r, q, d, steps, strike, int(type),
                                                     answer.value, expected, share);
                                }
                        }
                    }
            }
    for (const auto& [grid, tally] : tallies)
        std::fprintf(out,
                     "%s: %d answered and %d refused (%d naming no time steps), of which %d answer with the time "
                     "steps named and %d are refused at a count between those and twice them; of all that answer, "
                     "%d within their resolution (the largest error %.3g of it), the largest error %.6g, %d out by "
                     "more than half their value, %d above their bound\n",
                     names[int(grid)], tally.answered, tally.refused, tally.refusedNamingNoSteps,
                     tally.refusedThenAnswered, tally.refusedAboveTheNamed, tally.withinResolution,
                     tally.largestShareOfResolution, tally.largestError, tally.offByHalf, tally.aboveBound);
}
