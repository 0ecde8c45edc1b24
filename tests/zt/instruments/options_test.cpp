/*
 * Checks payoffs by their values at three prices, and options by what they verify and pass on when
 * priced. The option tests use a stub engine with constant results, so what can fail is the path
 * around it: filling the arguments, validating them and taking the results back. The argument and
 * result types given to the stub decide whether an option can work with it.
 */
#include "tests/support/blackscholes.hpp"
#include "zt/instruments/asianoption.hpp"
#include "zt/instruments/barrieroption.hpp"
#include "zt/instruments/dividendvanillaoption.hpp"
#include "zt/instruments/quantooption.hpp"
#include "zt/instruments/stickyratchet.hpp"

namespace {

using namespace Zantor;
using namespace Testing;
using boost::make_shared;

constexpr Option::Type Call = Option::Call, Put = Option::Put;

TEST(Payoffs, PayAndDescribeThemselves) {
    // The middle price is the strike of several rows and so pins their boundaries: the gap put
    // still pays 96 - 100 = -4 there, the asset-or-nothing call pays nothing, and the super-share
    // pays at its first strike but not at its second. RatchetMin and StickyMax hold the price
    // between 95 and 105, so 90, 100 and 110 give 95, 100 and 105, halved.
    const struct {
        boost::shared_ptr<Payoff> payoff;
        const char* description;
        Real at90, at100, at110;
    } table[] = {
        {make_shared<PlainVanillaPayoff>(Put, 100), "Vanilla Put, 100 strike", 10, 0, 0},
        {make_shared<PercentageStrikePayoff>(Call, 0.5), "PercentageStrike Call, 0.5 strike", 45, 50, 55},
        {make_shared<AssetOrNothingPayoff>(Call, 100), "AssetOrNothing Call, 100 strike", 0, 0, 110},
        {make_shared<CashOrNothingPayoff>(Put, 100, 7), "CashOrNothing Put, 100 strike, 7 cash payoff", 7, 0, 0},
        {make_shared<GapPayoff>(Put, 100, 96), "Gap Put, 100 strike, 96 strike payoff", 6, -4, 0},
        {make_shared<SuperFundPayoff>(100, 110), "SuperFund Call, 100 strike", 0, 1, 0},
        {make_shared<SuperSharePayoff>(100, 110, 3), "SuperShare Call, 100 strike, 110 second strike, 3 amount", 0, 3,
         0},
        {make_shared<ForwardTypePayoff>(Position::Short, 100), "Forward, 100 strike", 10, 0, -10},
        // The first bound is 2·47 + 1 = 95 and the second 3·34 + 3 = 105; the coupon is halved.
        {make_shared<RatchetPayoff>(2, 1, 1, 0, 47, 0.5), "Ratchet", 47.5, 50, 55},
        {make_shared<StickyPayoff>(2, 1, 1, 0, 47, 0.5), "Sticky", 45, 47.5, 47.5},
        {make_shared<RatchetMaxPayoff>(2, 3, 1, 1, 3, 0, 47, 34, 0.5), "RatchetMax", 52.5, 52.5, 55},
        {make_shared<RatchetMinPayoff>(2, 3, 1, 1, 3, 0, 47, 34, 0.5), "RatchetMin", 47.5, 50, 52.5},
        {make_shared<StickyMaxPayoff>(3, 2, 1, 3, 1, 0, 34, 47, 0.5), "StickyMax", 47.5, 50, 52.5},
        {make_shared<StickyMinPayoff>(3, 2, 1, 3, 1, 0, 34, 47, 0.5), "StickyMin", 45, 47.5, 47.5},
    };
    for (const auto& [payoff, description, at90, at100, at110] : table) {
        EXPECT_EQ(payoff->description(), description);
        EXPECT_EQ((std::vector{(*payoff)(90), (*payoff)(100), (*payoff)(110)}), (std::vector{at90, at100, at110}))
            << description;
    }
    // Equal strikes are refused as well as reversed ones, since the range between them would be
    // empty.
    EXPECT_FAILS(SuperFundPayoff(100, 100), "second strike (100) must be higher than first strike (100)");
    EXPECT_FAILS(ForwardTypePayoff(Position::Long, -1), "negative strike given");
}

/// Reports a value and a delta, whatever it is given.
template <class Arguments, class Results = OneAssetOption::results>
struct StubEngine : GenericEngine<Arguments, Results> {
    void calculate() const override {
        // The base class depends on the template parameters, so results_ is found only through
        // this->.
        this->results_.value = 1.0;
        this->results_.delta = 2.0;
    }
};

class Options : public BlackScholesTest {
protected:
    // Takes the option by value, so the engine is set on a copy. The caller names the argument
    // type, which lets a test pick one that does not fit.
    template <class Arguments, class Results = OneAssetOption::results, class Kind>
    static Kind stubbed(Kind option) {
        option.setPricingEngine(make_shared<StubEngine<Arguments, Results>>());
        return option;
    }
    template <class Kind>
    static Real validated(const Kind& option) {
        // Uses the option's own argument type, so only its terms can fail; 1.0 comes back when
        // they pass.
        return stubbed<typename Kind::arguments>(option).NPV();
    }
};

TEST_F(Options, ReportWhatTheEngineGaveUntilTheyExpire) {
    const auto option = stubbed<Option::arguments>(VanillaOption(plain(Call, 100), european(10)));
    EXPECT_EQ(option.delta(), 2.0);
    // A figure that the engine left out is an error while the option lives, but zero once it has
    // expired.
    EXPECT_FAILS(option.thetaPerDay(), "theta per-day not provided");
    moveTo(today + 10);
    EXPECT_EQ(option.NPV(), 0.0);
    EXPECT_EQ(option.thetaPerDay(), 0.0);
}

TEST_F(Options, CheckTheirTermsWhenPriced) {
    const auto call = plain(Call, 100);
    EXPECT_FAILS(validated(VanillaOption(nullptr, european())), "no payoff given");
    EXPECT_FAILS(validated(BarrierOption(Barrier::Type(4), 1, 1, call, european())), "unknown type");
    EXPECT_FAILS(validated(BarrierOption(Barrier::UpIn, 1, nullReal, call, european())), "no rebate given");
    // A running sum of 0 is a valid start for an arithmetic average, while a running product of 0
    // would hold a geometric one at zero.
    EXPECT_EQ(validated(DiscreteAveragingAsianOption(Average::Arithmetic, 0, 0, {today + 30}, call, european())), 1.0);
    EXPECT_FAILS(validated(DiscreteAveragingAsianOption(Average::Geometric, 0, 0, {today + 30}, call, european())),
                 "positive running product required: 0 not allowed");
    EXPECT_FAILS(validated(DividendVanillaOption(call, european(), {today + 360, today + 361}, {1, 1})),
                 "the 2nd dividend date (");
}

TEST_F(Options, NeedAnEngineOfTheirOwnFamily) {
    const auto call = plain(Call, 100);
    EXPECT_FAILS(stubbed<Option::arguments>(DividendVanillaOption(call, european(), {}, {})).NPV(),
                 "wrong engine type");
    EXPECT_FAILS(stubbed<Option::arguments>(ForwardVanillaOption(1.1, today, call, european())).NPV(),
                 "wrong argument type");
    EXPECT_FAILS(stubbed<Option::arguments>(QuantoVanillaOption(call, european())).NPV(),
                 "no quanto results returned from pricing engine");
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ(
        (stubbed<ForwardOptionArguments, QuantoOptionResults>(QuantoForwardVanillaOption(1.1, today, call, european()))
             .delta()),
        2.0);
    // Exercise was yesterday, so the figures are zero although no engine is set.
    EXPECT_EQ(QuantoVanillaOption(call, european(-1)).quantoFigures().foreignRho, 0.0);
}

} // namespace
