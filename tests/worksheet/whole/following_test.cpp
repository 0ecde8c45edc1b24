// A book follows its market all day. An engine, a coupon pricer or a handle's link stays tied to the name of the
// object that it was set with, whether a load or a cell set it, as a setter's cell is tied to the cells that it names:
// whatever replaces that object later (a load, a store from any cell, a rebuild) reaches the book.

#include "tests/support/reload.hpp"
#include "tests/support/scratchfolder.hpp"
#include "tests/support/worksheet.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <random>

namespace Testing {

namespace {

using Values = std::vector<Value>;

const int today = serial(2014, 3, 13), spot = serial(2014, 3, 17), maturity = serial(2019, 3, 18);
const Value act365 = "Actual/365 (Fixed)";

/// A way for the market to reach the book, named for a trace.
struct Path {
    const char* path;
    std::function<void()> move;
};

/// A constructor's cell: the object's identifier, the function and every argument after `ObjectId`.
struct Line {
    std::string id;
    std::string function;
    Values arguments;
};

/// Flat curves on the rate quote `q`; a caplet volatility on the quote `vq`, and an Ibor pricer on it.
std::vector<Line> market(double rate, double volatility) {
    return {
        {"q", "ztSimpleQuote", {rate, omitted}},
        {"vq", "ztSimpleQuote", {volatility, omitted}},
        {"c", "ztFlatForward", {0, "TARGET", "q", act365, omitted, omitted}},
        {"g", "ztFlatForward", {0, "TARGET", "q", act365, omitted, omitted}},
        {"eng", "ztDiscountingSwapEngine", {"g", omitted, omitted, omitted}},
        {"vol", "ztConstantOptionletVolatility", {0, "TARGET", "Following", "vq", act365}},
        {"ip", "ztIborCouponPricer", {"vol", "IborByBlack"}},
    };
}

/// What the trades name of the market, they name through a handle or a setting.
std::vector<Line> trades() {
    const auto schedule = [](const char* tenor) -> Values {
        return {spot,    maturity, tenor,   "TARGET", "Modified Following", "Modified Following",
                omitted, omitted,  omitted, omitted};
    };
    return {
        {"h", "ztRelinkableHandleYieldTermStructure", {"c"}},
        {"fs", "ztForwardSpreadedTermStructure", {"h", 0.001}},
        {"ib", "ztEuribor", {"6M", "h"}},
        {"fix", "ztSchedule", schedule("1Y")},
        {"sch", "ztSchedule", schedule("6M")},
        {"swap",
         "ztVanillaSwap",
         {"Payer", 1e6, "fix", 0.025, "30/360 (Bond Basis)", "sch", "ib", 0, "Actual/360", omitted}},
        // Capped at 4 %.
        {"fb",
         "ztFloatingRateBond",
         {omitted, "EUR", 2, "Following", 100, "sch", 2, false, "Actual/360", omitted, 1, "ib", 0, 0.04, 100, spot}},
        // Collared between 3 % and 4 %.
        {"leg", "ztIborLeg", {"Following", 1e6, "sch", 2, false, "Actual/360", 0.03, 1, "ib", 0, 0.04}},
    };
}

std::vector<std::string> idsOf(std::initializer_list<std::vector<Line>> books) {
    std::vector<std::string> ids;
    for (const auto& lines : books)
        for (const Line& line : lines)
            ids.push_back(line.id);
    return ids;
}

class Following : public WorksheetTest {
protected:
    Following() { call("ztSettingsSetEvaluationDate", today); }

    /// A new process, on the same day.
    void reopen() {
        restart();
        call("ztSettingsSetEvaluationDate", today);
    }

    /// Each from its own cell, named by the object's identifier after `cellPrefix`; with `overwrite`, over an object
    /// that another cell or a load has stored.
    void enter(const std::vector<Line>& lines, bool overwrite = false, const std::string& cellPrefix = "") {
        for (const Line& line : lines) {
            Values arguments = line.arguments;
            arguments.insert(arguments.begin(), line.id);
            if (overwrite)
                arguments.insert(arguments.end(), {omitted, omitted, true});
            const Value stored = callFromWith(cellPrefix + line.id, line.function, arguments);
            ASSERT_FALSE(stored.failed()) << line.id << ": " << stored;
        }
    }

    void setEnginesAndPricers() {
        EXPECT_EQ(call("ztInstrumentSetPricingEngine", "swap", "eng"), true);
        EXPECT_EQ(call("ztBondSetCouponPricer", "fb", "ip"), true);
        EXPECT_EQ(call("ztLegSetCouponPricers", "leg", "ip"), true);
    }

    /// The spreaded curve's discount factor at five years, the swap's value, the floater's clean price and the leg's
    /// value.
    Values answers() {
        return {call("ztYieldTSDiscount", "fs", serial(2019, 3, 13)), call("ztInstrumentNPV", "swap"),
                call("ztBondCleanPriceFromYieldTermStructure", "fb", "g"), call("ztLegNPV", "leg", "g")};
    }

    /// Those of the same book entered in cells of a new workbook.
    Values answersOfCells(double rate, double volatility) {
        reopen();
        enter(market(rate, volatility));
        enter(trades());
        setEnginesAndPricers();
        return answers();
    }

    void save(const std::vector<std::string>& ids, const std::string& file) {
        std::vector<Value> column;
        for (const std::string& id : ids)
            column.emplace_back(id);
        ASSERT_EQ(call("rvObjectSave", Host::column(column), folder.file(file), true), static_cast<int>(ids.size()));
    }

    /// Each from a cell of its own that did not store it, with Overwrite.
    void enterElsewhere(const std::vector<Line>& lines) { enter(lines, true, "elsewhere_"); }

    void load(const std::string& pattern, bool overwrite = false) {
        const Value loaded = call("rvObjectLoad", folder.path(), pattern, false, overwrite);
        ASSERT_FALSE(loaded.failed()) << pattern << ": " << loaded;
    }

    const ScratchFolder folder;
};

/// The same book, saved one evening and loaded in a new process the next morning with a new market in every order,
/// answers as the book entered in cells on that market: also when the quotes move, and when the cell of any object
/// that it is built on, or that its settings name, is calculated again.
TEST_F(Following, ALoadedBookAnswersAsABookOfCellsOnEveryLaterMarket) {
    const Values evening = answersOfCells(0.03, 0.20), morning = answersOfCells(0.05, 0.40);
    const Values later = answersOfCells(0.045, 0.35);
    ASSERT_NE(evening, morning);
    ASSERT_NE(morning, later);

    enter(market(0.05, 0.40), true);
    for (const char* file : {"market.xml", "b-market.xml"})
        save(idsOf({market(0, 0)}), file);
    reopen();
    enter(market(0.03, 0.20));
    enter(trades());
    setEnginesAndPricers();
    save(idsOf({market(0, 0), trades()}), "book.xml");
    for (const char* file : {"trades.xml", "a-trades.xml"})
        save(idsOf({trades()}), file);

    const struct {
        const char* order;
        std::vector<std::pair<const char*, bool>> loads; ///< Patterns, and Overwrite.
    } orders[] = {
        {"the evening's book, then the new market over it", {{"book\\.xml", false}, {"market\\.xml", true}}},
        {"the market first, then the trades", {{"market\\.xml", false}, {"trades\\.xml", false}}},
        {"one folder, the trades in the first file", {{"[ab]-.*\\.xml", false}}},
        {"one folder, the market in the first file", {{"(market|trades)\\.xml", false}}},
    };
    for (const auto& [order, loads] : orders) {
        SCOPED_TRACE(order);
        reopen();
        for (const auto& [pattern, overwrite] : loads)
            load(pattern, overwrite);
        EXPECT_EQ(answers(), morning);

        call("ztSimpleQuoteSetValue", "q", 0.045).number();
        call("ztSimpleQuoteSetValue", "vq", 0.35).number();
        EXPECT_EQ(answers(), later);

        for (const std::vector<Line>& book : {market(0.045, 0.35), trades()}) {
            for (const Line& line : book) {
                if (line.id == "swap" || line.id == "fb" || line.id == "leg" || line.id == "fs")
                    continue;
                SCOPED_TRACE(line.id);
                enter({line}, true);
                EXPECT_EQ(answers(), later);
            }
        }
    }
}

/// Within one load, a recorded call and a recorded pricer alike take the object that the load leaves under the name
/// that they give, wherever that stands in the load.
TEST_F(Following, SettingsTakeTheLastObjectOfTheirNameInALoad) {
    const Values expected = answersOfCells(0.03, 0.40);

    const std::vector<Line> newVolatility = {market(0.03, 0.40)[1], market(0.03, 0.40)[5], market(0.03, 0.40)[6]};
    enter(newVolatility, true);
    save(idsOf({newVolatility}), "b-market.xml");
    reopen();
    enter(market(0.03, 0.20));
    enter(trades());
    setEnginesAndPricers();
    save(idsOf({market(0, 0), trades()}), "a-book.xml");

    reopen();
    load("[ab]-.*\\.xml");
    EXPECT_EQ(answers(), expected);
}

/// Files of objects of the book, changed, with one that cannot be built among them: the market, the trades or both
/// with it last, and then seeded random ones with it anywhere. Each, loaded with Overwrite TRUE over the book entered
/// in cells or loaded, fails and leaves every answer as it was, and the book follows its quotes as before.
TEST_F(Following, AFileThatFailsLeavesEveryAnswer) {
    const Values evening = answersOfCells(0.03, 0.20), later = answersOfCells(0.045, 0.35);
    enter(market(0.05, 0.40), true);
    enter({{"bad", "ztFlatForward", {0, "TARGET", "q", "30/360 (Bond Basis)", omitted, omitted}}});
    std::vector<Line> otherTrades = trades();
    otherTrades[0].arguments = {"g"};
    otherTrades[1].arguments = {"h", 0.002};
    enter(otherTrades, true);
    setEnginesAndPricers();

    std::vector<std::vector<std::string>> lists = {idsOf({market(0, 0)}), idsOf({trades()}),
                                                   idsOf({market(0, 0), trades()})};
    for (auto& ids : lists)
        ids.push_back("bad");
    std::mt19937 random(20140313);
    while (lists.size() < 24) {
        std::vector<std::string>& ids = lists.emplace_back();
        for (const std::string& id : idsOf({market(0, 0), trades()}))
            if (random() % 2 == 0)
                ids.push_back(id);
        ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(random() % (ids.size() + 1)), "bad");
    }
    for (std::size_t file = 0; file < lists.size(); ++file) {
        const std::string name = std::to_string(file) + ".xml";
        save(lists[file], name);
        std::string xml = folder.contents(name);
        const std::string field = "<DayCounter>30/360 (Bond Basis)</DayCounter>";
        xml.replace(xml.find(field, xml.find("<ObjectId>bad</ObjectId>")), field.size(),
                    "<DayCounter>NoSuchDayCounter</DayCounter>");
        folder.write(name, xml);
    }
    reopen();
    enter(market(0.03, 0.20));
    enter(trades());
    setEnginesAndPricers();
    save(idsOf({market(0, 0), trades()}), "book.xml");

    for (std::size_t file = 0; file < lists.size(); ++file) {
        for (const bool loaded : {false, true}) {
            std::string trace = std::to_string(file) + ".xml holds";
            for (const std::string& id : lists[file])
                trace += " " + id;
            SCOPED_TRACE(trace + (loaded ? ", over a loaded book" : ", over a book of cells"));
            reopen();
            if (loaded) {
                load("book\\.xml");
            } else {
                enter(market(0.03, 0.20));
                enter(trades());
                setEnginesAndPricers();
            }
            EXPECT_CELL_FAILS(call("rvObjectLoad", folder.path(), std::to_string(file) + "\\.xml", false, true),
                              "argument 'DayCounter': 'NoSuchDayCounter' is not among the texts of DayCounter");
            EXPECT_EQ(answers(), evening);
            call("ztSimpleQuoteSetValue", "q", 0.045).number();
            call("ztSimpleQuoteSetValue", "vq", 0.35).number();
            EXPECT_EQ(answers(), later);
        }
    }
}

} // namespace

namespace {

/// Protection bought for five years on a flat hazard rate, with its engine set from a cell.
std::vector<Line> credit(double rate, double hazard) {
    return {
        {"q_ois", "ztSimpleQuote", {rate, omitted}},
        {"q_haz", "ztSimpleQuote", {hazard, omitted}},
        {"disc", "ztFlatForward", {0, "TARGET", "q_ois", act365, omitted, omitted}},
        {"hz", "ztFlatHazardRate", {0, "TARGET", "q_haz", act365}},
        {"ceng", "ztMidPointCdsEngine", {"hz", 0.4, "disc"}},
        {"quarters", "ztSchedule", {today, "5Y", "3M", "TARGET", "Following", "Unadjusted", "TwentiethIMM"}},
        {"cds", "ztCreditDefaultSwap", {omitted, 1e6, 0, 0.012, "quarters", omitted, "Actual/360", false}},
    };
}

} // namespace

/// A book built in cells follows its market when no cell of it is calculated again: an engine set from a cell follows
/// the engine that a load, a store from any cell or a rebuild puts under its name.
TEST_F(Following, ASettingMadeInACellFollowsWhatItNames) {
    const auto npvOfCells = [&](double rate, double hazard) {
        reopen();
        enter(credit(rate, hazard));
        EXPECT_EQ(call("ztInstrumentSetPricingEngine", "cds", "ceng"), true);
        return call("ztInstrumentNPV", "cds");
    };
    const Value before = npvOfCells(0.02, 0.01), after = npvOfCells(0.05, 0.04);
    ASSERT_GT(std::abs(after.number() - before.number()), 1000.0);
    const std::vector<Line> quotes = {credit(0.05, 0.04)[0], credit(0.05, 0.04)[1]};
    save({"q_ois", "q_haz"}, "market.xml");

    const Path paths[] = {
        {"a market file loaded over the book", [&] { load("market\\.xml", true); }},
        {"the quotes stored again from other cells", [&] { enterElsewhere(quotes); }},
        {"the quotes' own cells calculated again", [&] { enter(quotes); }},
        {"the engine stored again from another cell, on other curves of the new market",
         [&] {
             enterElsewhere({{"q_ois2", "ztSimpleQuote", {0.05, omitted}},
                             {"q_haz2", "ztSimpleQuote", {0.04, omitted}},
                             {"disc2", "ztFlatForward", {0, "TARGET", "q_ois2", act365, omitted, omitted}},
                             {"hz2", "ztFlatHazardRate", {0, "TARGET", "q_haz2", act365}},
                             {"ceng", "ztMidPointCdsEngine", {"hz2", 0.4, "disc2"}}});
         }},
    };
    for (const auto& [path, move] : paths) {
        SCOPED_TRACE(path);
        EXPECT_EQ(npvOfCells(0.02, 0.01), before);
        move();
        EXPECT_EQ(call("ztInstrumentNPV", "cds"), after);
    }
}

/// A setting changed from a cell after a load follows what it now names, and no longer what the load had it name.
TEST_F(Following, ASettingChangedInACellAfterALoadFollowsWhatItNowNames) {
    const auto second = [](double rate, double volatility) -> std::vector<Line> {
        return {
            {"q2", "ztSimpleQuote", {rate, omitted}},
            {"vq2", "ztSimpleQuote", {volatility, omitted}},
            {"c2", "ztFlatForward", {0, "TARGET", "q2", act365, omitted, omitted}},
            {"deng2", "ztDiscountingSwapEngine", {"c2", omitted, omitted, omitted}},
            {"vol2", "ztConstantOptionletVolatility", {0, "TARGET", "Following", "vq2", act365}},
            {"ip2", "ztIborCouponPricer", {"vol2", "IborByBlack"}},
        };
    };
    const auto changeSettings = [&] {
        EXPECT_EQ(call("ztRelinkableHandleLinkTo", "h", "c2"), true);
        EXPECT_EQ(call("ztInstrumentSetPricingEngine", "swap", "deng2"), true);
        EXPECT_EQ(call("ztBondSetCouponPricers", "fb", column({"ip2"})), true);
        EXPECT_EQ(call("ztLegSetCouponPricers", "leg", "ip2"), true);
    };
    const auto discountTo2016 = [&] { return call("ztYieldTSDiscount", "h", serial(2016, 3, 14)).number(); };
    // From 13 March 2014 to 14 March 2016 are 732 days.
    reopen();
    enter(market(0.03, 0.20));
    enter(second(0.04, 0.30));
    enter(trades());
    setEnginesAndPricers();
    changeSettings();
    const Values expected = answers();
    EXPECT_NEAR(discountTo2016(), std::exp(-0.04 * 732 / 365), 1e-15);
    const std::vector<Line> quotes = {second(0.04, 0.30)[0], second(0.04, 0.30)[1]};
    save(idsOf({quotes}), "market.xml");

    reopen();
    enter(market(0.03, 0.20));
    enter(second(0.02, 0.20));
    enter(trades());
    setEnginesAndPricers();
    save(idsOf({market(0, 0), second(0, 0), trades()}), "book.xml");

    const Path paths[] = {
        {"a market file loaded over the book", [&] { load("market\\.xml", true); }},
        {"the quotes stored again from other cells", [&] { enterElsewhere(quotes); }},
    };
    for (const auto& [path, move] : paths) {
        SCOPED_TRACE(path);
        reopen();
        load("book\\.xml");
        changeSettings();
        EXPECT_NEAR(discountTo2016(), std::exp(-0.02 * 732 / 365), 1e-15);
        move();
        EXPECT_NEAR(discountTo2016(), std::exp(-0.04 * 732 / 365), 1e-15);
        EXPECT_EQ(answers(), expected);
    }
}

} // namespace Testing

namespace Testing {

namespace {

/// A second surface and its pricer, and a group that names one of the two pricers.
std::vector<Line> pricerGroup(const char* member) {
    return {
        {"vq2", "ztSimpleQuote", {0.30, omitted}},
        {"vol2", "ztConstantOptionletVolatility", {0, "TARGET", "Following", "vq2", act365}},
        {"ip2", "ztIborCouponPricer", {"vol2", "IborByBlack"}},
        {"grp", "rvGroup", {Host::column({member})}},
    };
}

} // namespace

/// Pricers set through a group follow the group, on a leg as on a bond: whatever replaces the group later reaches the
/// coupons, as the same book entered afresh with the new group.
TEST_F(Following, PricersSetThroughAGroupFollowTheGroup) {
    const auto setThroughGroup = [&] {
        EXPECT_EQ(call("ztLegSetCouponPricers", "leg", "grp"), true);
        EXPECT_EQ(call("ztBondSetCouponPricers", "fb", "grp"), true);
    };
    const auto valuesOf = [&] {
        return Values{call("ztLegNPV", "leg", "g"), call("ztBondCleanPriceFromYieldTermStructure", "fb", "g")};
    };
    const auto freshWith = [&](const char* member) {
        reopen();
        enter(market(0.03, 0.20));
        enter(pricerGroup(member));
        enter(trades());
        setThroughGroup();
        return valuesOf();
    };
    const Values before = freshWith("ip"), after = freshWith("ip2");
    ASSERT_NE(before[0], after[0]);
    ASSERT_NE(before[1], after[1]);
    // A group is saved with its members.
    const auto saveWhole = [&](const std::vector<std::string>& ids, const std::string& file) {
        std::vector<Value> listed(ids.begin(), ids.end());
        ASSERT_FALSE(call("rvObjectSave", Host::column(listed), folder.file(file), true).failed());
    };
    enter({pricerGroup("ip2").back()}, true);
    saveWhole({"grp"}, "group.xml");
    enter({pricerGroup("ip").back()}, true);
    setThroughGroup();
    saveWhole(idsOf({market(0, 0), pricerGroup("ip"), trades()}), "book.xml");

    const Path paths[] = {
        {"the group stored again from another cell", [&] { enterElsewhere({pricerGroup("ip2").back()}); }},
        {"a file of the group loaded over it", [&] { load("group\\.xml", true); }},
    };
    for (const bool loaded : {false, true}) {
        for (const auto& [path, move] : paths) {
            SCOPED_TRACE(std::string(path) + (loaded ? ", in a loaded book" : ", in a book of cells"));
            if (loaded) {
                reopen();
                load("book\\.xml");
            } else {
                EXPECT_EQ(freshWith("ip"), before);
            }
            EXPECT_EQ(valuesOf(), before);
            move();
            EXPECT_EQ(valuesOf(), after);
        }
    }
}

} // namespace Testing

namespace Testing {

/// An object stored again from another cell, over one that a cell or a load stored and that settings were made on,
/// keeps them, as a rebuild does, and answers as the same book entered afresh; a setting made afterwards replaces them.
/// A handle keeps a link that a setter set on it, and takes its own where the one it replaces was only built with one,
/// or was given it by the load that made it, as a cell's argument gives it.
TEST_F(Following, AnObjectStoredAgainFromAnotherCellKeepsWhatWasSetOnIt) {
    const std::vector<Line> otherCurve = {{"q3", "ztSimpleQuote", {0.07, omitted}},
                                          {"c3", "ztFlatForward", {0, "TARGET", "q3", act365, omitted, omitted}},
                                          {"ceng3", "ztMidPointCdsEngine", {"hz", 0.4, "c3"}}};
    const auto enterBook = [&] {
        enter(credit(0.02, 0.01));
        enter(otherCurve);
        enter({{"h", "ztRelinkableHandleYieldTermStructure", {"disc"}}});
        EXPECT_EQ(call("ztInstrumentSetPricingEngine", "cds", "ceng"), true);
        EXPECT_EQ(call("ztRelinkableHandleLinkTo", "h", "c3"), true);
    };
    const auto discount = [&](const char* curve) { return call("ztYieldTSDiscount", curve, serial(2016, 3, 14)); };
    const auto answersOf = [&] { return Values{call("ztInstrumentNPV", "cds"), discount("h")}; };
    reopen();
    enterBook();
    const Values fresh = answersOf();
    ASSERT_EQ(fresh[1], discount("c3"));
    EXPECT_EQ(call("ztInstrumentSetPricingEngine", "cds", "ceng3"), true);
    const Value afterwards = call("ztInstrumentNPV", "cds");
    ASSERT_NE(afterwards, fresh[0]);
    const std::vector<std::string> ids = idsOf({credit(0, 0), otherCurve, {{"h", "", {}}}});
    reopen();
    enterBook();
    save(ids, "book.xml");
    // Older builds saved such a handle on the setter's link alone, as this build saves one built on it.
    reopen();
    enter(credit(0.02, 0.01));
    enter(otherCurve);
    enter({{"h", "ztRelinkableHandleYieldTermStructure", {"c3"}}});
    EXPECT_EQ(call("ztInstrumentSetPricingEngine", "cds", "ceng"), true);
    save(ids, "older.xml");

    for (const char* road : {"a book of cells", "a loaded book", "a book that an older build saved"}) {
        SCOPED_TRACE(road);
        const bool older = road == std::string("a book that an older build saved");
        reopen();
        if (road == std::string("a book of cells"))
            enterBook();
        else
            load(older ? "older\\.xml" : "book\\.xml");
        Line swap = credit(0.02, 0.01).back();
        swap.arguments.insert(swap.arguments.end(), {omitted, omitted, omitted});
        enterElsewhere({swap, {"h", "ztRelinkableHandleYieldTermStructure", {"disc"}}});
        // The loaded handle keeps the setter's link, which the file holds apart, as the swap keeps its engine. A
        // file of an older build holds that link as the handle's own, with no setter behind it.
        EXPECT_EQ(answersOf(), older ? (Values{fresh[0], discount("disc")}) : fresh);
        EXPECT_EQ(call("ztInstrumentSetPricingEngine", "cds", "ceng3"), true);
        EXPECT_EQ(call("ztInstrumentNPV", "cds"), afterwards);
    }

    // Built with its link and never relinked, a handle stored again takes the link that the new cell gives.
    reopen();
    enter(credit(0.02, 0.01));
    enter(otherCurve);
    enter({{"h", "ztRelinkableHandleYieldTermStructure", {"disc"}}});
    enterElsewhere({{"h", "ztRelinkableHandleYieldTermStructure", {"c3"}}});
    EXPECT_EQ(discount("h"), discount("c3"));
    enterElsewhere({{"h", "ztRelinkableHandleYieldTermStructure", {"disc"}}});
    EXPECT_EQ(discount("h"), discount("disc"));
}

} // namespace Testing

namespace Testing {

/// A trades file loaded before its market: the failure names every engine that is missing, whether its instrument
/// fails a load or not; a file whose only missing engine is one whose instrument loads without it loads, the instrument
/// says which engine it waits for, and answers as a fresh book once the market comes.
TEST_F(Following, TradesBeforeTheirMarketNameWhatIsMissing) {
    const std::vector<Line> book = credit(0.02, 0.01);
    // The credit market with its engine, and the swap's engine on a curve of its own.
    const std::vector<Line> market(book.begin(), book.end() - 2),
        swapMarket = {{"q", "ztSimpleQuote", {0.03, omitted}},
                      {"g", "ztFlatForward", {0, "TARGET", "q", act365, omitted, omitted}},
                      {"eng", "ztDiscountingSwapEngine", {"g", omitted, omitted, omitted}}};
    const std::vector<Line> swapTrades = {trades()[0], trades()[2], trades()[3], trades()[4], trades()[5]};
    reopen();
    enter(book);
    enter({{"c", "ztFlatForward", {0, "TARGET", 0.03, act365, omitted, omitted}}});
    enter(swapMarket);
    enter(swapTrades);
    EXPECT_EQ(call("ztInstrumentSetPricingEngine", "cds", "ceng"), true);
    EXPECT_EQ(call("ztInstrumentSetPricingEngine", "swap", "eng"), true);
    const Value fresh = call("ztInstrumentNPV", "cds");
    ASSERT_FALSE(fresh.failed()) << fresh;
    save(idsOf({market}), "market.xml");
    save({"quarters", "cds"}, "cds.xml");
    save(idsOf({{book[5], book[6], {"c", "", {}}}, swapTrades}), "trades.xml");

    reopen();
    // The cell shows the first 255 characters.
    EXPECT_CELL_FAILS(call("rvObjectLoad", folder.path(), "trades\\.xml", false, false),
                      "object 'swap' is set with 'eng', which is neither in the load nor in the repository; nor is "
                      "'ceng', for 'cds'");

    // A leg whose pricers come through a group that is missing too: the failure lists every name, for every object
    // (of which the cell shows as many as fit).
    reopen();
    enter(book);
    enter({{"c", "ztFlatForward", {0, "TARGET", 0.03, act365, omitted, omitted}}});
    enter(swapMarket);
    enter({trades()[0], trades()[2], trades()[3], trades()[4], trades()[5], trades()[7]});
    enter(pricerGroup("ip2"));
    EXPECT_EQ(call("ztInstrumentSetPricingEngine", "cds", "ceng"), true);
    EXPECT_EQ(call("ztInstrumentSetPricingEngine", "swap", "eng"), true);
    EXPECT_EQ(call("ztLegSetCouponPricers", "leg", "grp"), true);
    save({"h", "ib", "sch", "fix", "swap", "leg"}, "book.xml");
    reopen();
    enter({{"c", "ztFlatForward", {0, "TARGET", 0.03, act365, omitted, omitted}}});
    EXPECT_CELL_FAILS(call("rvObjectLoad", folder.path(), "book\\.xml", false, false),
                      "object 'leg' is set by ztLegSetCouponPricers with 'grp', which is neither in the load nor in "
                      "the repository; nor is 'eng'");

    reopen();
    load("cds\\.xml");
    EXPECT_CELL_FAILS(call("ztInstrumentNPV", "cds"),
                      "null pricing engine: 'cds' is set with 'ceng', which is not in the repository");
    load("market\\.xml");
    EXPECT_EQ(call("ztInstrumentNPV", "cds"), fresh);
}

} // namespace Testing

namespace Testing {

namespace {

/// A SABR cube whose swap indexes forecast on a flat curve on the quote `qz`, a CMS market priced on it whose first
/// bid is the quote `qs`, and a calibration of the two.
std::vector<Line> calibratedCube(double rate, double bid) {
    const Value dates = Host::column({today, serial(2015, 3, 13), serial(2019, 3, 13), serial(2024, 3, 13), 56321});
    const Value guess = Host::row({0.04, 0.5, 0.4, -0.1});
    return {
        {"qz", "ztSimpleQuote", {rate, omitted}},
        {"qs", "ztSimpleQuote", {bid, omitted}},
        {"fwd", "ztFlatForward", {0, "TARGET", "qz", act365, omitted, omitted}},
        {"cmsdisc", "ztDiscountCurve", {dates, Host::column({1, 0.998, 0.965, 0.85, 0.38}), act365}},
        {"flat3m", "ztFlatForward", {0, "TARGET", 0.02, act365, "Compounded", "Annual"}},
        {"eur3m", "ztEuribor", {"3M", "flat3m"}},
        {"swap1y", "ztEuriborSwap", {"IsdaFixA", "1Y", "fwd", "cmsdisc"}},
        {"swap2y", "ztEuriborSwapIsdaFixA", {"2Y", "fwd", "cmsdisc"}},
        {"atm",
         "ztSwaptionVTSMatrix",
         {"TARGET", "Modified Following", Host::column({"1Y", "3Y"}), Host::column({"2Y", "5Y"}),
          Host::table({{0.30, 0.29}, {0.28, 0.27}}), act365}},
        {"criteria", "ztEndCriteria", {200, 20, 1e-8, 1e-8, 1e-8}},
        {"fitter", "ztLevenbergMarquardt", {1e-8, 1e-8, 1e-8}},
        {"cube",
         "ztSwaptionVolCube1",
         {"atm", Host::column({"1Y", "3Y"}), Host::column({"2Y", "5Y"}), Host::column({-0.01, -0.005, 0, 0.01, 0.02}),
          Host::table({{0.085, 0.03, 0, -0.024, -0.027},
                       {0.08, 0.029, 0, -0.023, -0.026},
                       {0.07, 0.026, 0, -0.022, -0.026},
                       {0.07, 0.025, 0, -0.02, -0.025}}),
          "swap2y", "swap1y", true, Host::stack({guess, guess, guess, guess}),
          Host::column({false, true, false, false}), true, "criteria", 0.01, "fitter"}},
        {"cubeh", "ztRelinkableHandleSwaptionVolatilityStructure", {"cube"}},
        {"reversion", "ztSimpleQuote", {0.03, omitted}},
        {"cubepricer", "ztCmsCouponPricer", {"cubeh", "ConundrumByBlack", "ExactYield", "reversion"}},
        {"cmsmarket",
         "ztCmsMarket",
         {Host::column({"1Y", "2Y"}), "swap2y", "eur3m", Host::table({{"qs", 0.0012}, {0.0014, 0.0017}}), "cubepricer",
          "cmsdisc"}},
        {"cmc", "ztCmsMarketCalibration", {"cubeh", "cmsmarket", Host::column({1, 1}), "OnSpread"}},
        {"fewsteps", "ztEndCriteria", {3, 2, 1e-4, 1e-4, 1e-4}},
        {"simplex", "ztSimplex", {0.05}},
    };
}

} // namespace

/// A calibrated cube whose market moves is calibrated again before it next answers, as a book entered afresh on the
/// new market, however many ticks came between: what its smiles are fitted to, or the CMS market's own spreads.
TEST_F(Following, ACalibrationIsMadeAgainWhenItsMarketMoves) {
    const auto calibrate = [&] {
        const Value made =
            call("ztCmsMarketCalibrationCompute", "cmc", "fewsteps", "simplex", Host::column({0.5, 0.03}), true);
        ASSERT_FALSE(made.failed()) << made;
    };
    const auto volatility = [&] { return call("ztSwaptionVTSVolatility2", "cube", "2Y", "3Y", 0.03); };
    const struct {
        const char* quote;
        double before, between, moved;
    } moves[] = {{"qz", 0.02, 0.03, 0.025}, {"qs", 0.001, 0.002, 0.0005}};
    for (const auto& [quote, before, between, moved] : moves) {
        SCOPED_TRACE(quote);
        const auto book = [&](double value) {
            return quote == std::string("qz") ? calibratedCube(value, 0.001) : calibratedCube(0.02, value);
        };
        const auto freshAt = [&](double value, bool calibrated) {
            reopen();
            enter(book(value));
            if (calibrated)
                calibrate();
            return volatility();
        };
        const Value afterwards = freshAt(moved, true), uncalibrated = freshAt(moved, false);
        ASSERT_NE(afterwards, uncalibrated);

        reopen();
        enter(book(before));
        calibrate();
        const Value first = volatility();
        ASSERT_NE(first, afterwards);
        call("ztSimpleQuoteSetValue", quote, between).number();
        call("ztSimpleQuoteSetValue", quote, moved).number();
        EXPECT_EQ(volatility(), afterwards);
        call("ztSimpleQuoteSetValue", quote, before).number();
        EXPECT_EQ(volatility(), first);
    }
}

} // namespace Testing

namespace Testing {

/// A leg's pricers that a file of an older book records by their identifiers are set again on loading, and follow
/// those pricers; a setter's call afterwards takes their place in what the leg records.
TEST_F(Following, ALegsPricersThatAnOlderFileRecordsComeBack) {
    const Values later = answersOfCells(0.03, 0.35);
    const Values expected = answersOfCells(0.03, 0.20);
    save(idsOf({market(0, 0), trades()}), "book.xml");
    // The leg stands last, and records its one call.
    folder.write("old.xml", withPricersAsAnOlderBuildRecorded(folder.contents("book.xml"), {"ip"}));

    reopen();
    load("old\\.xml");
    EXPECT_EQ(answers(), expected);
    enterElsewhere({market(0.03, 0.35)[1]});
    EXPECT_EQ(answers(), later);

    EXPECT_EQ(call("ztLegSetCouponPricers", "leg", "ip"), true);
    save({"leg"}, "leg.xml");
    EXPECT_EQ(folder.contents("leg.xml").find("UserLegIDs"), std::string::npos);
    EXPECT_NE(folder.contents("leg.xml").find("ztLegSetCouponPricers"), std::string::npos);
}

/// The pricers that an older file records of a leg are set by a load over the leg as into a repository without it,
/// whatever pricers a cell set on the leg it replaces, or the load is refused naming the blank among them and leaves
/// the leg as it was; a rebuild sets them again. Each answer is that of the same book entered afresh.
TEST_F(Following, ALegsPricersThatAnOlderFileRecordsAreSetOverTheLeg) {
    const std::vector<Line> book = {
        {"curve", "ztFlatForward", {0, "TARGET", 0.04, act365, omitted, omitted}},
        {"cms10", "ztEuriborSwapIsdaFixA", {"10Y", "curve", "curve"}},
        {"dates", "ztSchedule", {serial(2016, 1, 15), serial(2017, 1, 15), "6M", "TARGET", "Unadjusted", "Unadjusted"}},
        {"vA", "ztConstantSwaptionVolatility", {0, "TARGET", "Following", 0.2, act365}},
        {"vB", "ztConstantSwaptionVolatility", {0, "TARGET", "Following", 0.6, act365}},
        {"A", "ztCmsCouponPricer", {"vA", "ConundrumByBlack", "Standard", 0.0}},
        {"B", "ztCmsCouponPricer", {"vB", "ConundrumByBlack", "Standard", 0.0}},
        {"leg", "ztCmsLeg", {"Preceding", 1e6, "dates", 3, true, "Actual/360", omitted, 1.5, "cms10", 0.002}},
    };
    const auto valued = [&] { return call("ztLegFlowAnalysis", "leg"); };
    const auto freshWith = [&](const Value& pricers) {
        reopen();
        enter(book);
        EXPECT_EQ(call("ztLegSetCouponPricers", "leg", pricers), true);
        return valued();
    };
    const Value filed = column({"A", "B"}), cells = column({"B", "B"});
    const Value expected = freshWith(filed), ofCells = freshWith(cells);
    ASSERT_NE(expected.at(1, 1), ofCells.at(1, 1));
    save({"leg"}, "leg.xml");
    // An older build recorded the pricers by their identifiers in place of the setter's call.
    const auto olderFile = [&](const std::string& file, std::initializer_list<const char*> pricers) {
        std::string xml = folder.contents("leg.xml");
        const std::size_t from = xml.find("<first>UserCalls</first>"), to = xml.find("</second>", from) + 9;
        ASSERT_NE(from, std::string::npos);
        std::string recorded = "<first>UserLegIDs</first><second><which>5</which><value><count>" +
                               std::to_string(pricers.size()) + "</count><item_version>0</item_version>";
        for (const char* id : pricers)
            recorded += std::string("<item><which>2</which><value>") + id + "</value></item>";
        folder.write(file, xml.replace(from, to - from, recorded + "</value></second>"));
    };
    olderFile("old.xml", {"A", "B"});
    olderFile("gap.xml", {"A", "", "B"});
    const std::string blank = "Unable to restore a setting of object 'leg': argument 'UserLegIDs': blank in element 2";

    for (const bool legStands : {false, true}) {
        SCOPED_TRACE(legStands ? "over the leg set from a cell" : "without the leg");
        freshWith(cells);
        if (!legStands) {
            ASSERT_EQ(call("rvRepositoryDeleteObject", "leg"), true);
        }
        EXPECT_CELL_FAILS(call("rvObjectLoad", folder.path(), "gap\\.xml", false, true), blank);
        if (legStands) {
            EXPECT_EQ(valued(), ofCells);
        }
        load("old\\.xml", true);
        EXPECT_EQ(valued(), expected);
    }
    // Rebuilt on a curve stored again, it keeps them.
    enterElsewhere({book[0]});
    EXPECT_EQ(valued(), expected);
}

} // namespace Testing

namespace Testing {

namespace {

/// A swap forecast on `g` and discounted by the engine `deng` on the curve `c`, and protection discounted on `c` too,
/// both set from cells; a leg and a floater whose pricers come through a group from the volatility quote `vq`.
std::vector<Line> bookOnC(double rate) {
    const Values schedule = {spot,    maturity, "6M",    "TARGET", "Modified Following", "Modified Following",
                             omitted, omitted,  omitted, omitted};
    Values annual = schedule;
    annual[2] = "1Y";
    return {
        {"q", "ztSimpleQuote", {rate, omitted}},
        {"q2", "ztSimpleQuote", {0.04, omitted}},
        {"vq", "ztSimpleQuote", {0.20, omitted}},
        {"qh", "ztSimpleQuote", {0.02, omitted}},
        {"c", "ztFlatForward", {0, "TARGET", "q", act365, omitted, omitted}},
        {"g", "ztFlatForward", {0, "TARGET", 0.03, act365, omitted, omitted}},
        {"hz", "ztFlatHazardRate", {0, "TARGET", "qh", act365}},
        {"deng", "ztDiscountingSwapEngine", {"c", omitted, omitted, omitted}},
        {"ceng", "ztMidPointCdsEngine", {"hz", 0.4, "c"}},
        {"vol", "ztConstantOptionletVolatility", {0, "TARGET", "Following", "vq", act365}},
        {"ip", "ztIborCouponPricer", {"vol", "IborByBlack"}},
        {"grp", "rvGroup", {Host::column({"ip"})}},
        {"ib", "ztEuribor", {"6M", "g"}},
        {"fix", "ztSchedule", annual},
        {"sch", "ztSchedule", schedule},
        {"quarters", "ztSchedule", {today, "5Y", "3M", "TARGET", "Following", "Unadjusted", "TwentiethIMM"}},
        {"swq", "ztVanillaSwap", {"Payer", 1e6, "fix", 0.025, "30/360 (Bond Basis)", "sch", "ib", 0, "Actual/360"}},
        {"cds", "ztCreditDefaultSwap", {omitted, 1e6, 0, 0.012, "quarters", omitted, "Actual/360", false}},
        {"fb",
         "ztFloatingRateBond",
         {omitted, "EUR", 2, "Following", 100, "sch", 2, false, "Actual/360", omitted, 1, "ib", 0, 0.04, 100, spot}},
        {"leg", "ztIborLeg", {"Following", 1e6, "sch", 2, false, "Actual/360", 0.03, 1, "ib", 0, 0.04}},
    };
}

} // namespace

class FollowingABrokenTarget : public Following {
protected:
    void enterBookOnC(double rate) {
        enter(bookOnC(rate));
        EXPECT_EQ(call("ztInstrumentSetPricingEngine", "swq", "deng"), true);
        EXPECT_EQ(call("ztInstrumentSetPricingEngine", "cds", "ceng"), true);
        EXPECT_EQ(call("ztLegSetCouponPricers", "leg", "grp"), true);
        EXPECT_EQ(call("ztBondSetCouponPricers", "fb", "grp"), true);
    }

    Values answersOnC() {
        return {call("ztInstrumentNPV", "swq"), call("ztInstrumentNPV", "cds"), call("ztLegNPV", "leg", "g"),
                call("ztBondCleanPriceFromYieldTermStructure", "fb", "g")};
    }

    /// The book entered afresh on the quote `q` at `rate`, with `changed` in place of its lines of the same names.
    Values freshAnswers(double rate, const std::vector<Line>& changed = {}) {
        reopen();
        std::vector<Line> lines = bookOnC(rate);
        for (const Line& line : changed)
            *std::ranges::find(lines, line.id, &Line::id) = line;
        enter(lines);
        EXPECT_EQ(call("ztInstrumentSetPricingEngine", "swq", "deng"), true);
        EXPECT_EQ(call("ztInstrumentSetPricingEngine", "cds", "ceng"), true);
        EXPECT_EQ(call("ztLegSetCouponPricers", "leg", "grp"), true);
        EXPECT_EQ(call("ztBondSetCouponPricers", "fb", "grp"), true);
        return answersOnC();
    }
};

/// While an engine or a pricer that instruments are set with cannot be rebuilt, for what it is built on has become
/// something else or is gone, they fail and name it; once it can be again, they answer as the same book entered afresh,
/// whether a store from a cell, a deletion or a load brought it back.
TEST_F(FollowingABrokenTarget, InstrumentsFailByNameAndComeBack) {
    const Line curveOnQ2 = {"c", "ztFlatForward", {0, "TARGET", "q2", act365, omitted, omitted}};
    const Values before = freshAnswers(0.03), onQ2 = freshAnswers(0.03, {curveOnQ2}), atFive = freshAnswers(0.05);
    for (const Values* answers : {&before, &onQ2, &atFive})
        for (const Value& answer : *answers)
            ASSERT_FALSE(answer.failed()) << answer;
    ASSERT_NE(before[0], onQ2[0]);
    ASSERT_NE(before[0], atFive[0]);

    // Another desk's file with a curve named `q`, and the market's file with the quote.
    reopen();
    enter({{"q", "ztFlatForward", {0, "TARGET", 0.06, act365, omitted, omitted}}});
    save({"q"}, "desk.xml");
    reopen();
    enter({{"q", "ztSimpleQuote", {0.05, omitted}}});
    save({"q"}, "market.xml");

    const struct {
        const char* path;
        std::function<void()> breaks, mends;
        std::vector<std::string> failing; ///< Of the four answers, what they say.
        const Values* after;
    } paths[] = {
        {"c stored as a quote, then as a curve on q2",
         [&] {
             enterElsewhere({{"c", "ztSimpleQuote", {0.04, omitted}}});
         },
         [&] { enterElsewhere({curveOnQ2}); },
         {"'deng' cannot be rebuilt", "'ceng' cannot be rebuilt", "", ""},
         &onQ2},
        {"q stored as a curve, then as a quote again",
         [&] {
             enterElsewhere({{"q", "ztFlatForward", {0, "TARGET", 0.06, act365, omitted, omitted}}});
         },
         [&] {
             enterElsewhere({{"q", "ztSimpleQuote", {0.05, omitted}}});
         },
         {"'deng' cannot be rebuilt", "'ceng' cannot be rebuilt", "", ""},
         &atFive},
        {"c stored as a quote and deleted, then stored again from a new cell",
         [&] {
             enterElsewhere({{"c", "ztSimpleQuote", {0.04, omitted}}});
             EXPECT_EQ(call("rvRepositoryDeleteObject", "c"), true);
         },
         [&] { enterElsewhere({curveOnQ2}); },
         {"'deng' cannot be rebuilt", "'ceng' cannot be rebuilt", "", ""},
         &onQ2},
        {"another desk's file with a curve named q, then the market's file",
         [&] { load("desk\\.xml", true); },
         [&] { load("market\\.xml", true); },
         {"'deng' cannot be rebuilt", "'ceng' cannot be rebuilt", "", ""},
         &atFive},
        {"vq stored as a curve, then as a quote again",
         [&] {
             enterElsewhere({{"vq", "ztFlatForward", {0, "TARGET", 0.06, act365, omitted, omitted}}});
         },
         [&] {
             enterElsewhere({{"vq", "ztSimpleQuote", {0.20, omitted}}});
         },
         {"", "", "'grp' cannot be rebuilt", "'grp' cannot be rebuilt"},
         &before},
        {"the hazard curve stored as a quote, then as a curve again",
         [&] {
             enterElsewhere({{"hz", "ztSimpleQuote", {0.02, omitted}}});
         },
         [&] {
             enterElsewhere({{"hz", "ztFlatHazardRate", {0, "TARGET", "qh", act365}}});
         },
         {"", "'ceng' cannot be rebuilt", "", ""},
         &before},
        // What the engines and pricers are built on, deleted: the objects between stay as they are, and what
        // settings name fails to be rebuilt until it is back.
        {"c deleted, then stored again on q2 from a new cell",
         [&] { EXPECT_EQ(call("rvRepositoryDeleteObject", "c"), true); },
         [&] { enterElsewhere({curveOnQ2}); },
         {"'deng' cannot be rebuilt: no object with ID 'c' is stored",
          "'ceng' cannot be rebuilt: no object with ID 'c' is stored", "", ""},
         &onQ2},
        {"the hazard curve deleted, then stored again",
         [&] { EXPECT_EQ(call("rvRepositoryDeleteObject", "hz"), true); },
         [&] {
             enterElsewhere({{"hz", "ztFlatHazardRate", {0, "TARGET", "qh", act365}}});
         },
         {"", "'ceng' cannot be rebuilt: no object with ID 'hz' is stored", "", ""},
         &before},
        {"the hazard curve's quote deleted, then stored again",
         [&] { EXPECT_EQ(call("rvRepositoryDeleteObject", "qh"), true); },
         [&] {
             enterElsewhere({{"qh", "ztSimpleQuote", {0.02, omitted}}});
         },
         {"", "'ceng' cannot be rebuilt: no object with ID 'qh' is stored", "", ""},
         &before},
        {"the volatility's quote deleted, then stored again",
         [&] { EXPECT_EQ(call("rvRepositoryDeleteObject", "vq"), true); },
         [&] {
             enterElsewhere({{"vq", "ztSimpleQuote", {0.20, omitted}}});
         },
         {"", "", "'grp' cannot be rebuilt: no object with ID 'vq' is stored",
          "'grp' cannot be rebuilt: no object with ID 'vq' is stored"},
         &before},
        {"the pricer in the group deleted, then stored again",
         [&] { EXPECT_EQ(call("rvRepositoryDeleteObject", "ip"), true); },
         [&] {
             enterElsewhere({{"ip", "ztIborCouponPricer", {"vol", "IborByBlack"}}});
         },
         {"", "", "'grp' cannot be rebuilt: no object with ID 'ip' is stored",
          "'grp' cannot be rebuilt: no object with ID 'ip' is stored"},
         &before},
        {"q deleted, then the market's file loaded",
         [&] { EXPECT_EQ(call("rvRepositoryDeleteObject", "q"), true); },
         [&] { load("market\\.xml", true); },
         {"'deng' cannot be rebuilt: no object with ID 'q' is stored",
          "'ceng' cannot be rebuilt: no object with ID 'q' is stored", "", ""},
         &atFive},
        // What the engine or the group itself names holds another class.
        {"deng stored as a quote, then as an engine again",
         [&] {
             enterElsewhere({{"deng", "ztSimpleQuote", {0.04, omitted}}});
         },
         [&] {
             enterElsewhere({{"deng", "ztDiscountingSwapEngine", {"c", omitted, omitted, omitted}}});
         },
         {"'swq' is set with 'deng', which is now an object of class SimpleQuote", "", "", ""},
         &before},
        {"grp stored with a quote, then with the pricer again",
         [&] {
             enterElsewhere({{"grp", "rvGroup", {Host::column({"q2"})}}});
         },
         [&] {
             enterElsewhere({{"grp", "rvGroup", {Host::column({"ip"})}}});
         },
         {"", "", "'leg' is set with 'grp', which now holds 'q2', an object of class SimpleQuote",
          "'fb' is set with 'grp', which now holds 'q2', an object of class SimpleQuote"},
         &before},
        {"grp stored as a quote, then as a group again",
         [&] {
             enterElsewhere({{"grp", "ztSimpleQuote", {0.04, omitted}}});
         },
         [&] {
             enterElsewhere({{"grp", "rvGroup", {Host::column({"ip"})}}});
         },
         {"", "", "'leg' is set with 'grp', which is now an object of class SimpleQuote",
          "'fb' is set with 'grp', which is now an object of class SimpleQuote"},
         &before},
        // What the engine or the group itself names deleted: one sentence names it, whichever was set.
        {"deng deleted, then stored again from a new cell",
         [&] { EXPECT_EQ(call("rvRepositoryDeleteObject", "deng"), true); },
         [&] {
             enterElsewhere({{"deng", "ztDiscountingSwapEngine", {"c", omitted, omitted, omitted}}});
         },
         {"'swq' is set with 'deng', which is not in the repository", "", "", ""},
         &before},
        {"grp deleted, then stored again from a new cell",
         [&] { EXPECT_EQ(call("rvRepositoryDeleteObject", "grp"), true); },
         [&] {
             enterElsewhere({{"grp", "rvGroup", {Host::column({"ip"})}}});
         },
         {"", "", "'leg' is set with 'grp', which is not in the repository",
          "'fb' is set with 'grp', which is not in the repository"},
         &before},
    };
    for (const auto& [path, breaks, mends, failing, after] : paths) {
        SCOPED_TRACE(path);
        reopen();
        enterBookOnC(0.03);
        ASSERT_EQ(answersOnC(), before);
        breaks();
        const Values broken = answersOnC();
        for (std::size_t i = 0; i < broken.size(); ++i) {
            if (failing[i].empty())
                EXPECT_EQ(broken[i], before[i]) << i;
            else
                EXPECT_CELL_FAILS(broken[i], failing[i]);
        }
        mends();
        EXPECT_EQ(answersOnC(), *after);
    }
}

} // namespace Testing

namespace Testing {

/// A setter whose engine, pricer, group or link is built on an object deleted before: it fails and names what is gone,
/// as in a book entered afresh, which could not build what it names, and changes nothing. Once that is stored again,
/// the setter answers as in the book entered afresh.
TEST_F(FollowingABrokenTarget, ASetterOnWhatIsBuiltOnADeletedObjectFailsByName) {
    const std::vector<Line> lines = bookOnC(0.03);
    const auto line = [&](const char* id) { return *std::ranges::find(lines, id, &Line::id); };
    const Line handle = {"h", "ztRelinkableHandleYieldTermStructure", {"g"}};
    const struct {
        const char* function;
        const char* object;
        Value named;
        const char* gone;
        std::string failure;
        const char* function2; ///< The question, on `object`.
        Values arguments2;
    } setters[] = {
        {"ztInstrumentSetPricingEngine",
         "swq",
         "deng",
         "c",
         "argument 'PricingEngine': object 'deng' cannot be rebuilt: no object with ID 'c' is stored",
         "ztInstrumentNPV",
         {}},
        {"ztInstrumentSetPricingEngine",
         "cds",
         "ceng",
         "qh",
         "argument 'PricingEngine': object 'ceng' cannot be rebuilt: no object with ID 'qh' is stored",
         "ztInstrumentNPV",
         {}},
        {"ztLegSetCouponPricers",
         "leg",
         "ip",
         "vq",
         "argument 'FloatingRateCouponPricer': object 'ip' cannot be rebuilt: no object with ID 'vq' is stored",
         "ztLegNPV",
         {"g"}},
        {"ztLegSetCouponPricers",
         "leg",
         "grp",
         "vq",
         "argument 'FloatingRateCouponPricer': object 'grp' cannot be rebuilt: no object with ID 'vq' is stored",
         "ztLegNPV",
         {"g"}},
        {"ztLegSetCouponPricers",
         "leg",
         "grp",
         "vol",
         "argument 'FloatingRateCouponPricer': object 'grp' cannot be rebuilt: no object with ID 'vol' is stored",
         "ztLegNPV",
         {"g"}},
        {"ztBondSetCouponPricer",
         "fb",
         "ip",
         "vol",
         "argument 'FloatingRateCouponPricer': object 'ip' cannot be rebuilt: no object with ID 'vol' is stored",
         "ztBondCleanPriceFromYieldTermStructure",
         {"g"}},
        {"ztBondSetCouponPricers",
         "fb",
         Host::column({"grp"}),
         "vq",
         "argument 'FloatingRateCouponPricer': object 'grp' cannot be rebuilt: no object with ID 'vq' is stored",
         "ztBondCleanPriceFromYieldTermStructure",
         {"g"}},
        {"ztRelinkableHandleLinkTo",
         "h",
         "c",
         "q",
         "argument 'CurrentLink': object 'c' cannot be rebuilt: no object with ID 'q' is stored",
         "ztYieldTSDiscount",
         {serial(2016, 3, 14)}},
    };
    for (const auto& [function, object, named, gone, failure, question, arguments] : setters) {
        SCOPED_TRACE(std::string(function) + " on " + gone + " deleted");
        Values asked = arguments;
        asked.insert(asked.begin(), object);
        const auto answer = [&] { return callWith(question, asked); };
        reopen();
        enter(lines);
        enter({handle});
        EXPECT_EQ(call(function, object, named), true);
        const Value fresh = answer();
        ASSERT_FALSE(fresh.failed()) << fresh;

        reopen();
        enter(lines);
        enter({handle});
        const Value unset = answer();
        EXPECT_EQ(call("rvRepositoryDeleteObject", gone), true);
        EXPECT_CELL_FAILS(call(function, object, named), failure);
        EXPECT_EQ(answer(), unset);
        enterElsewhere({line(gone)});
        EXPECT_EQ(call(function, object, named), true);
        EXPECT_EQ(answer(), fresh);
    }
}

} // namespace Testing

namespace Testing {

/// A file whose objects carry nothing set on them, loaded with Overwrite over a book whose cells set engines and
/// pricers on those objects, keeps those settings, as the book with its setter cells answers; what a file sets wins.
TEST_F(Following, ALoadKeepsWhatCellsSetUnlessTheFileSetsItself) {
    const std::vector<Line> second = {
        {"q2", "ztSimpleQuote", {0.04, omitted}},
        {"c2", "ztFlatForward", {0, "TARGET", "q2", act365, omitted, omitted}},
        {"deng2", "ztDiscountingSwapEngine", {"c2", omitted, omitted, omitted}},
        {"vq2", "ztSimpleQuote", {0.30, omitted}},
        {"vol2", "ztConstantOptionletVolatility", {0, "TARGET", "Following", "vq2", act365}},
        {"pib2", "ztIborCouponPricer", {"vol2", "IborByBlack"}}};
    const auto setSecond = [&] {
        EXPECT_EQ(call("ztInstrumentSetPricingEngine", "swap", "deng2"), true);
        EXPECT_EQ(call("ztLegSetCouponPricers", "leg", "pib2"), true);
    };
    const auto values = [&] { return Values{call("ztInstrumentNPV", "swap"), call("ztLegNPV", "leg", "g")}; };
    reopen();
    enter(market(0.03, 0.20));
    enter(second);
    enter(trades());
    save({"swap", "leg"}, "bare.xml");
    setEnginesAndPricers();
    save({"swap", "leg"}, "set.xml");
    const Values first = values();
    setSecond();
    const Values withCells = values();
    ASSERT_NE(first, withCells);
    for (const Value& value : withCells)
        ASSERT_FALSE(value.failed()) << value;

    load("bare\\.xml", true);
    EXPECT_EQ(values(), withCells);
    load("set\\.xml", true);
    EXPECT_EQ(values(), first);
}

/// A constructor's cell calculated again after a load or another cell stored over its object stores its object
/// again: the cell stands for what it says.
TEST_F(Following, AConstructorCellCalculatedAgainStoresItsObjectAgain) {
    enter({{"spreadQuote", "ztSimpleQuote", {-1, omitted}}});
    save({"spreadQuote"}, "spread.xml");
    const struct {
        const char* path;
        std::function<void()> replaces;
    } paths[] = {
        {"a load", [&] { load("spread\\.xml", true); }},
        {"another cell",
         [&] {
             enterElsewhere({{"spreadQuote", "ztSimpleQuote", {-1, omitted}}});
         }},
    };
    for (const auto& [path, replaces] : paths) {
        SCOPED_TRACE(path);
        reopen();
        enter({{"spreadQuote", "ztSimpleQuote", {0.001, omitted}}});
        replaces();
        EXPECT_EQ(call("ztQuoteValue", "spreadQuote"), -1);
        enter({{"spreadQuote", "ztSimpleQuote", {0.001, omitted}}});
        EXPECT_EQ(call("ztQuoteValue", "spreadQuote"), 0.001);
    }
}

} // namespace Testing

namespace Testing {

/// A curve fitted to a FRA on an index that forecasts on a handle linked to that very curve: a rebuild inside the loop
/// that fails names itself, and the corrected cell is taken at once, after which the book answers as entered afresh.
/// A handle built with a link of its own answers on it while the link that its setter made cannot be made, as in a
/// book entered afresh, whose setter cell fails.
TEST_F(Following, ACurveLoopIsMendedOnceTheCellThatBrokeItIsCorrected) {
    const auto index = [](const char* tenor) -> Line { return {"euribor", "ztEuribor", {tenor, "forwarding"}}; };
    const int threeMonths = serial(2014, 6, 13);
    const std::string failed = "year 2214 out of bounds. It must be in [1901,2199] - unable to rebuild 'fra'";
    for (const Value& built : Values{omitted, "flat"}) {
        SCOPED_TRACE(built == omitted ? "a handle built linked to nothing" : "a handle built linked to 'flat'");
        const std::vector<Line> loop = {
            {"flat", "ztFlatForward", {0, "TARGET", 0.02, act365, omitted, omitted}},
            {"forwarding", "ztRelinkableHandleYieldTermStructure", {built}},
            index("6M"),
            {"q", "ztSimpleQuote", {0.004, omitted}},
            {"fra", "ztFraRateHelper", {"q", "1M", "euribor"}},
            {"fitted", "ztPiecewiseYieldCurve", {0, "TARGET", Host::column({"fra"}), act365}},
        };
        const auto enterLoop = [&] {
            enter(loop);
            EXPECT_EQ(callFrom("link", "ztRelinkableHandleLinkTo", "forwarding", "fitted"), true);
        };
        const auto discounts = [&] {
            return Values{call("ztYieldTSDiscount", "forwarding", threeMonths),
                          call("ztYieldTSDiscount", "fitted", threeMonths)};
        };
        reopen();
        enterLoop();
        const Values fresh = discounts();
        ASSERT_FALSE(fresh[0].failed()) << fresh[0];
        ASSERT_EQ(fresh[0], fresh[1]);
        // The same cells with the tenor that cannot be fitted: the curve and the setter cell fail.
        reopen();
        enter(loop);
        enter({index("200Y")});
        EXPECT_CELL_FAILS(callFrom("link", "ztRelinkableHandleLinkTo", "forwarding", "fitted"), "year 2214");
        const Value freshlyBroken = call("ztYieldTSDiscount", "forwarding", threeMonths);
        ASSERT_EQ(freshlyBroken.failed(), built == omitted) << freshlyBroken;
        // The handle names what it answers on.
        const Value freshLink = call("ztHandleCurrentLink", "forwarding");
        ASSERT_EQ(freshLink, built == omitted ? Value("") : Value("flat"));

        for (const char* corrected : {"the index", "the helper and then the index", "the curve and then the index",
                                      "the link and then the index"}) {
            SCOPED_TRACE(corrected);
            reopen();
            enterLoop();
            enter({index("200Y")});
            const Values broken = discounts();
            EXPECT_EQ(call("ztHandleCurrentLink", "forwarding"), freshLink);
            if (built == omitted)
                EXPECT_CELL_FAILS(broken[0], failed);
            else
                EXPECT_EQ(broken[0], freshlyBroken);
            EXPECT_CELL_FAILS(broken[1], failed);
            // Built on the index as it stands, they fail as they would in a book entered afresh.
            if (corrected == std::string("the helper and then the index")) {
                EXPECT_CELL_FAILS(callFromWith("fra", "ztFraRateHelper", {"fra", "q", "1M", "euribor"}), "year 2214");
            } else if (corrected == std::string("the curve and then the index")) {
                EXPECT_CELL_FAILS(
                    callFromWith("fitted", "ztPiecewiseYieldCurve", {"fitted", 0, "TARGET", "fra", act365}), failed);
            } else if (corrected == std::string("the link and then the index")) {
                EXPECT_CELL_FAILS(callFrom("link", "ztRelinkableHandleLinkTo", "forwarding", "fitted"), failed);
            }
            enter({index("6M")});
            EXPECT_EQ(discounts(), fresh);
        }

        // The curve deleted while the loop is broken: the index is taken back all the same, and the handle answers as
        // in a book entered afresh without the curve, until it is stored again and the link made.
        reopen();
        enterLoop();
        enter({index("200Y")});
        EXPECT_EQ(call("rvRepositoryDeleteObject", "fitted"), true);
        enter({index("6M")});
        const Value withoutCurve = call("ztYieldTSDiscount", "forwarding", threeMonths);
        if (built == omitted)
            EXPECT_CELL_FAILS(withoutCurve, "unable to retrieve reference contained in handle");
        else
            EXPECT_EQ(withoutCurve, call("ztYieldTSDiscount", "flat", threeMonths));
        enter({loop.back()});
        EXPECT_EQ(callFrom("link", "ztRelinkableHandleLinkTo", "forwarding", "fitted"), true);
        EXPECT_EQ(discounts(), fresh);
    }
}

/// A handle linked by its setter to a curve that is then deleted answers on the curve that it was built linked to, as
/// in a book entered afresh, whose setter cell fails, and follows the curve again once it is stored again.
TEST_F(Following, AHandleWhoseLinkIsDeletedAnswersOnWhatItWasBuiltWith) {
    const std::vector<Line> lines = {
        {"flat", "ztFlatForward", {0, "TARGET", 0.02, act365, omitted, omitted}},
        {"flat2", "ztFlatForward", {0, "TARGET", 0.03, act365, omitted, omitted}},
        {"h", "ztRelinkableHandleYieldTermStructure", {"flat"}},
        {"fs", "ztForwardSpreadedTermStructure", {"h", 0.001}},
    };
    const auto discounts = [&](const char* handle) {
        return Values{call("ztYieldTSDiscount", handle, serial(2016, 3, 14)),
                      call("ztYieldTSDiscount", "fs", serial(2016, 3, 14))};
    };
    const auto freshOn = [&](const char* link) {
        reopen();
        std::vector<Line> book = lines;
        book[2].arguments = {link};
        enter(book);
        return discounts("h");
    };
    const Values onFlat = freshOn("flat"), onFlat2 = freshOn("flat2");
    ASSERT_NE(onFlat, onFlat2);
    reopen();
    enter(lines);
    EXPECT_EQ(call("ztRelinkableHandleLinkTo", "h", "flat2"), true);
    EXPECT_EQ(discounts("h"), onFlat2);
    EXPECT_EQ(call("rvRepositoryDeleteObject", "flat2"), true);
    EXPECT_EQ(discounts("h"), onFlat);
    enterElsewhere({lines[1]});
    EXPECT_EQ(discounts("h"), onFlat2);
}

} // namespace Testing
