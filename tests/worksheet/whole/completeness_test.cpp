/*
 * Checks that the catalogue covers the registered functions, and that what the worksheet lists as
 * enumerated can be built. Every test starts from a newly entered book, takes a call from the
 * catalogue, exchanges an argument or two for a listed text and makes the call again. The expected
 * totals are exact, so that an entry that is dropped, added or skipped by a loop shows even where
 * each call made succeeds. A change to the registered functions or enumerations therefore needs
 * the totals changed with it.
 */
#include "tests/worksheet/whole/catalogue.hpp"

#include <algorithm>
#include <map>
#include <set>

namespace Testing {

namespace {

using Completeness = CatalogueTest;

/// The functions that no cell can make succeed, with the failure that says why.
const std::map<std::string, std::string> hopeless = {
    {"ztInstrumentErrorEstimate", "error estimate not provided"}, // No engine is a simulation.
    {"rvObjectLoadString", "argument 'Xml': it is empty"},        // Every archive is longer than a cell's text.
};

bool isEmptyList(const Value& result) {
    return result == Error::NA && result.message().empty();
}

// The two counts by prefix add up to the total, 52 + 964 = 1016. Positions start at 0, so 51 and
// 52 are the last function of the framework and the first of the rest, and 1015 is the last of
// all. A new function moves every landmark behind it.
TEST_F(Completeness, RegistersAllFunctions) {
    EXPECT_EQ(excel().registrations().size(), 1016u);
    EXPECT_EQ(excel().functionCount(), 1016u);
    EXPECT_EQ(call("rvFunctionCount"), 52);
    EXPECT_EQ(call("ztFunctionCount"), 964);

    // The framework comes first; then the categories by name, and in each the functions by name.
    const std::map<std::size_t, std::string> landmarks = {{0, "rvEnumeratedClass"},
                                                          {51, "rvObjectPropertyValues"},
                                                          {52, "ztAbcdCalibration"},
                                                          {79, "ztAccountingEngine"},
                                                          {1015, "ztPiecewiseConstantVarianceVolatility"}};
    for (const auto& [position, name] : landmarks)
        EXPECT_EQ(excel().registrations().at(position).name, name);
}

TEST_F(Completeness, EveryFunctionHasAValidCall) {
    std::set<std::string> classes;
    for (const Call& call : calls(Role::Object))
        classes.insert(call.function->name);
    // Counts distinct constructors, not objects. Their calls need no trial here, since the fixture
    // throws when an object or a setting of the book fails.
    EXPECT_EQ(classes.size(), 240u);

    // Answers go first, because an action may spoil the book that they ask about. The answers
    // include the questions that the reader added for uncalled functions.
    for (const Role role : {Role::Answer, Role::Action}) {
        for (const Call& call : calls(role)) {
            const Value result = make(call);
            // A hopeless function must fail, and with its own message, so an entry that no longer
            // holds is noticed.
            if (const auto excuse = hopeless.find(call.function->name); excuse != hopeless.end())
                EXPECT_CELL_FAILS(result, excuse->second);
            else
                EXPECT_TRUE(!result.failed() || isEmptyList(result)) << call << " = " << result;
        }
    }
}

TEST_F(Completeness, ListsAllEnumerations) {
    const auto count = [this](const std::string& listGroups, const std::string& listEntries) {
        const std::vector<std::string> groups = call(listGroups).texts();
        std::size_t entries = 0;
        for (const std::string& group : groups)
            entries += call(listEntries, group).size();
        // The entries of all groups together come first, then the number of groups. Both become
        // int to compare with the literals.
        return std::pair<int, int>(entries, groups.size());
    };
    // With the nine texts that help texts name for others: a frequency, a convention, a day counter, a currency, two
    // settlements, the zero-rate traits and two interpolators.
    EXPECT_EQ(count("rvListEnumeratedTypes", "rvEnumeratedType"), std::pair(378, 33));
    EXPECT_EQ(count("rvListEnumeratedClasses", "rvEnumeratedClass"), std::pair(53, 7));
    // Four traits, with the zero-rate one, for the 18 interpolators of curves, with which historical analyses build
    // theirs too.
    EXPECT_EQ(count("rvListEnumeratedPairs", "rvEnumeratedPair"), std::pair(144, 2));
}

TEST_F(Completeness, EveryEnumeratedClassBuilds) {
    // Each row gives the end of a group's name, a call that works, and the argument that takes the
    // entries. The payoffs share one call, with a third parameter supplied to all of them.
    const std::tuple<std::string, Call, std::string> uses[] = {
        {"ProcessEngineCreator", find("ztPricingEngine"), "EngineID"},
        {"ProcessTimeStepsEngineCreator", find("ztBinomialPricingEngine"), "EngineID"},
        {"CmsCouponPricer", find("ztCmsCouponPricer"), "CmsCouponPricerType"},
        {"IborCouponPricer", find("ztIborCouponPricer"), "IborCouponPricerType"},
        {"Interpolation", find("ztInterpolation"), "InterpolationType"},
        {"Interpolation2D", find("ztInterpolation2D"), "InterpolationType"},
        {"Payoff", find("call").with("ThirdParameter", 130), "PayoffID"},
    };
    int built = 0;
    for (const std::string& group : call("rvListEnumeratedClasses").texts())
        for (const auto& [name, use, argument] : uses)
            if (group.ends_with("::" + name))
                for (const std::string& entry : call("rvEnumeratedClass", group).texts())
                    built += make(use.with(argument, entry)).isText();
    EXPECT_EQ(built, 53);
    EXPECT_CELL_FAILS(make(find("call").with("PayoffID", "SuperShare")), "argument 'PayoffID'");
}

TEST_F(Completeness, EveryEnumeratedPairBuilds) {
    const std::map<std::string, Call> uses = {
        {"class Zantor::YieldTermStructure", find("ztPiecewiseYieldCurve")},
        {"class Zantor::HistoricalForwardRatesAnalysis", find("ztHistoricalForwardRatesAnalysis")},
    };
    // But for the pairs of forward rates that no quotes can fit, which the piecewise curve refuses by name.
    int refused = 0;
    for (const auto& [group, use] : uses) {
        for (const std::string& entry : call("rvEnumeratedPair", group).texts()) {
            const std::vector<std::string> pair = call("rvStringSplit", entry, ": |", true).texts();
            const Call built = use.with("TraitsID", pair.at(0)).with("InterpolatorID", pair.at(1));
            // The exception is for the piecewise curve alone; the historical analysis must build
            // with the same pairs.
            if (group == "class Zantor::YieldTermStructure" && pair.at(0) == "ForwardRate" &&
                (pair.at(1).find("Log") != std::string::npos || pair.at(1) == "ForwardFlat")) {
                EXPECT_CELL_FAILS(make(built), "argument 'InterpolatorID': a curve of TraitsID ForwardRate cannot be "
                                               "bootstrapped with " +
                                                   pair.at(1));
                ++refused;
            } else {
                // Throws, and so ends the test at the first pair that fails, where the expectation
                // above lets the loop go on.
                require(built);
            }
        }
    }
    // Makes sure that the branch for refusals was taken. Were the traits or interpolators renamed,
    // its condition might match nothing.
    EXPECT_EQ(refused, 9);
}

/// The other enumerated types are plain numbers.
TEST_F(Completeness, EveryCalendarDayCounterAndCurrencyBuilds) {
    const auto realEntries = [this](const std::string& type) {
        std::vector<std::string> entries = call("rvEnumeratedType", "class Zantor::" + type).texts();
        // Drops the placeholders: for Calendar these are "Calendar", "NoCalendar" and
        // "NullCalendar".
        std::erase_if(entries, [&type](const std::string& entry) {
            return entry == type || entry == "No" + type || entry == "Null" + type;
        });
        return entries;
    };
    for (const std::string& calendar : realEntries("Calendar"))
        EXPECT_GT(require(find("ztCalendarBusinessDaysBetween").with("calendar", calendar)).number(), 230) << calendar;
    // The serial dates are 365 days apart. The tolerance leaves room for bases that do not give
    // exactly 1, such as 365 / 360 = 1.0139.
    for (const std::string& basis : realEntries("DayCounter"))
        EXPECT_NEAR(call("ztDayCounterYearFraction", basis, 41715, 42080).number(), 1.0, 0.02) << basis;
    // The index is built anew in the same cell for each currency, then asked for it, so the text
    // must survive the way in and out.
    for (const std::string& currency : realEntries("Currency"))
        EXPECT_EQ(call("ztInterestRateIndexCurrency", require(find("stibor").with("Currency", currency))), currency);
}

} // namespace

} // namespace Testing
