// A number typed in a cell is checked by its argument's rule where the object is built; a number read from a quote,
// which moves, is checked by the same rule each time it is read. An object on a quote that reads a bad value is stored
// and loads, its questions fail naming the argument and the quote, and it answers again once the quote is back.

#include "tests/support/scratchfolder.hpp"
#include "tests/support/worksheet.hpp"

#include <functional>
#include <string>
#include <vector>

using namespace Testing;

namespace {

class QuotedRules : public WorksheetTest {
protected:
    QuotedRules() {
        run(R"(A1 = ztSettingsSetEvaluationDate(41711)
               A2 = ztFlatForward("curve", 0, "TARGET", 0.04)
               A3 = ztEuribor("euribor", "6M", "curve")
               A4 = ztSimpleQuote("q", 0.2, 0)
               A5 = ztSimpleQuote("f", 0.04, 0)
               A6 = ztRelinkableHandleQuote("h", "q")
               A7 = ztSimpleQuote("r", 0.04, 0))");
    }

    /// An object on a quote, a question that reads it, and the quote's bad and good values: the same for each quote, so
    /// that one book holds them all.
    struct Case {
        const char* function;
        std::vector<Value> arguments; ///< After the identifier; `quoted` is where the quote stands.
        std::size_t quoted;
        const char* quote;
        double bad, good;
        const char* argument;
        const char* refusal; ///< What the rule says of the bad value.
        const char* question;
        std::vector<Value> questionArguments; ///< After the identifier.
        /// For an element of a list or table: the argument with the given value in the quote's place, and the place.
        std::function<Value(Value)> inList = nullptr;
        const char* place = "";
    };

    std::vector<Case> cases() const {
        const Value strikes = column({0.02, 0.03, 0.04, 0.05, 0.06});
        // Those of α = 0.05, β = 0.6, ν = 0.45, ρ = −0.3 at one year.
        const Value vols = column({0.290508482, 0.222824152, 0.183214615, 0.169628953, 0.172979262});
        const Value smileVols = column({0.3, 0.25, 0.2, 0.19, 0.19});
        const Value spreads = column({0.01, 0.005, 0, -0.01, -0.01});
        const int fiveYears = serial(2019, 3, 13);
        const char* act365 = "Actual/365 (Fixed)";
        const auto volatilityTable = [](Value v) { return table({{0.2, 0.25}, {0.22, v}}); };
        const auto termVolatilities = [](Value v) { return column({0.2, v, 0.22}); };
        const auto fittedVols = [](Value v) { return column({0.290508482, 0.222824152, v, 0.169628953, 0.172979262}); };
        const auto deviations = [](Value v) { return column({0.45, 0.4, 0.35, v, 0.36}); };
        const auto atmVols = [](Value v) { return column({0.2, v, 0.21, 0.19}); };
        const auto abcdVols = [](Value v) { return column({0.2, 0.22, v, 0.21, 0.2}); };
        const auto jumps = [](Value v) { return column({0.99, v}); };
        return {
            {"ztConstantSwaptionVolatility",
             {0, "TARGET", "Following", "q", act365},
             3,
             "q",
             -0.2,
             0.2,
             "Volatility",
             "-0.2 is negative",
             "ztSwaptionVTSVolatility2",
             {"1Y", "2Y", 0.04}},
            {"ztConstantOptionletVolatility",
             {0, "TARGET", "Following", "q", act365},
             3,
             "q",
             -0.2,
             0.2,
             "Volatility",
             "-0.2 is negative",
             "ztOptionletVTSVolatility2",
             {"1Y", 0.04}},
            // Through a relinkable handle, which is named as given.
            {"ztConstantSwaptionVolatility",
             {0, "TARGET", "Following", "h", act365},
             3,
             "h",
             -0.2,
             0.2,
             "Volatility",
             "-0.2 is negative",
             "ztSwaptionVTSVolatility2",
             {"1Y", "2Y", 0.04}},
            {"ztFlatHazardRate",
             {0, "NullCalendar", "q"},
             2,
             "q",
             -0.2,
             0.2,
             "Rate",
             "-0.2 is negative",
             "ztDefaultTSDefaultProbability",
             {41711 + 365}},
            {"ztFuturesConvAdjustmentQuote",
             {"euribor", "Z4", 97, "q", 0.03},
             3,
             "q",
             -0.2,
             0.2,
             "Volatility",
             "-0.2 is negative",
             "ztQuoteValue",
             {}},
            {"ztSABRInterpolation",
             {strikes, vols, 1.0, "f", omitted, 0.6, omitted, omitted, false, true},
             3,
             "f",
             -0.01,
             0.04,
             "Forward",
             "-0.01 is not positive",
             "ztInterpolationInterpolate",
             {0.035}},
            {"ztSabrInterpolatedSmileSection1",
             {fiveYears, "f", strikes, false, 0.2, smileVols, omitted, 0.5, omitted, omitted, false, true},
             1,
             "f",
             -0.01,
             0.04,
             "ForwardRate",
             "-0.01 is not positive",
             "ztSmileSectionVolatility",
             {0.04}},
            {"ztSabrInterpolatedSmileSection1",
             {fiveYears, 0.04, column({-0.02, -0.01, 0, 0.01, 0.02}), true, "q", spreads, omitted, 0.5, omitted,
              omitted, false, true},
             4,
             "q",
             -0.2,
             0.2,
             "AtmVolatility",
             "-0.2 is negative",
             "ztSmileSectionVolatility",
             {0.04}},
            {"ztSwaptionVTSMatrix",
             {"TARGET", "Following", column({"1Y", "2Y"}), row({"1Y", "2Y"}), volatilityTable("q"), act365},
             4,
             "q",
             -0.2,
             0.2,
             "Volatilities",
             "-0.2 is negative",
             "ztSwaptionVTSVolatility2",
             {"2Y", "2Y", 0.04},
             volatilityTable,
             " in row 2, column 2"},
            {"ztCapFloorTermVolCurve",
             {0, "TARGET", "Following", column({"1Y", "2Y", "3Y"}), termVolatilities("q"), act365},
             4,
             "q",
             -0.2,
             0.2,
             "Volatilities",
             "-0.2 is negative",
             "ztCapFloorTermVTSVolatility2",
             {"2Y", 0.04, true},
             termVolatilities,
             " in element 2"},
            {"ztCapFloorTermVolSurface",
             {0, "TARGET", "Following", column({"1Y", "18M"}), row({0.02, 0.03}), volatilityTable("q"), act365},
             5,
             "q",
             -0.2,
             0.2,
             "Volatilities",
             "-0.2 is negative",
             "ztCapFloorTermVTSVolatility2",
             {"18M", 0.03, true},
             volatilityTable,
             " in row 2, column 2"},
            {"ztSABRInterpolation",
             {strikes, fittedVols("q"), 1.0, 0.04, omitted, 0.6, omitted, omitted, false, true},
             1,
             "q",
             -0.2,
             0.2,
             "YArray",
             "-0.2 is negative",
             "ztInterpolationInterpolate",
             {0.035},
             fittedVols,
             " in element 3"},
            {"ztInterpolatedSmileSection",
             {fiveYears, strikes, deviations("q"), 0.04, act365},
             2,
             "q",
             -0.2,
             0.2,
             "StdDevs",
             "-0.2 is negative",
             "ztSmileSectionVolatility",
             {0.05},
             deviations,
             " in element 4"},
            // A curve that is fitted when it is built waits while a quote refuses its value.
            {"ztAbcdAtmVolCurve",
             {0, "TARGET", column({"1Y", "2Y", "3Y", "5Y"}), atmVols("q"), true, "F"},
             3,
             "q",
             -0.2,
             0.2,
             "VolatilitiesQuotes",
             "-0.2 is negative",
             "ztAbcdAtmVolCurveA",
             {},
             atmVols,
             " in element 2"},
            // Rules that another argument decides: how the rate compounds, the scheme, whether spreads float.
            {"ztFlatForward",
             {0, "TARGET", "r", act365, "Compounded", "Annual"},
             2,
             "r",
             -1,
             0.04,
             "Rate",
             "rate (-1) compounded Annual has a growth factor 1 + r/f of 0, which must be positive",
             "ztYieldTSDiscount",
             {fiveYears}},
            {"ztInterpolation",
             {"Abcd", column({1, 2, 3, 4, 5}), abcdVols("q")},
             2,
             "q",
             -0.2,
             0.2,
             "YArray",
             "-0.2 is negative",
             "ztInterpolationInterpolate",
             {2.5},
             abcdVols,
             " in element 3"},
            {"ztSabrInterpolatedSmileSection1",
             {fiveYears, 0.04, strikes, false, 0.2, fittedVols("q"), omitted, 0.5, omitted, omitted, false, true},
             5,
             "q",
             -0.2,
             0.2,
             "VolatilitySpreads",
             "-0.2 is negative",
             "ztSmileSectionVolatility",
             {0.035},
             fittedVols,
             " in element 3"},
            {"ztInterpolatedYieldCurve",
             {column({41711, 42076, 42441}), column({1, 0.98, 0.96}), "TARGET", act365, jumps("q"),
              column({41900, 42200}), "Discount", "LogLinear"},
             4,
             "q",
             -0.2,
             0.2,
             "Jumps",
             "-0.2 is no factor of a discount (above 0, at most 1, and large enough that a discount divided by it is "
             "finite)",
             "ztYieldTSDiscount",
             {42300},
             jumps,
             " in element 2"},
        };
    }

    static std::vector<Value> withId(const std::string& id, std::vector<Value> arguments) {
        arguments.insert(arguments.begin(), id);
        return arguments;
    }

    /// The arguments with `value` in the quote's place.
    static std::vector<Value> given(const Case& c, Value value) {
        std::vector<Value> arguments = c.arguments;
        arguments[c.quoted] = c.inList ? c.inList(value) : value;
        return arguments;
    }

    Value ask(const Case& c, const std::string& id) { return callWith(c.question, withId(id, c.questionArguments)); }

    /// The question's answer on an object built afresh with the quote's good value typed in its place.
    Value freshAnswer(const Case& c) {
        EXPECT_FALSE(callWith(c.function, withId("fresh", given(c, c.good))).failed());
        const Value answer = ask(c, "fresh");
        call("rvRepositoryDeleteObject", "fresh");
        return answer;
    }

    static std::string refusal(const Case& c) {
        return std::string("argument '") + c.argument + "', read from quote '" + c.quote + "'" + c.place + ": " +
               c.refusal;
    }

    void setQuote(const Case& c, double value) {
        // A handle is moved through the quote that it is linked to.
        EXPECT_FALSE(call("ztSimpleQuoteSetValue", std::string(c.quote) == "h" ? "q" : c.quote, value).failed());
    }

    ScratchFolder folder;
};

TEST_F(QuotedRules, AnObjectOnABadQuoteIsStoredFailsItsQuestionsByNameAndAnswersWhenTheQuoteMovesBack) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(std::string(c.function) + " with " + c.argument);
        const Value fresh = freshAnswer(c);
        ASSERT_TRUE(fresh.isNumber()) << fresh;

        // A typed number is refused where the object is built.
        EXPECT_CELL_FAILS(callWith(c.function, withId("typed", given(c, c.bad))),
                          std::string("argument '") + c.argument + "': " + c.refusal + c.place);

        setQuote(c, c.bad);
        const Value built = callWith(c.function, withId("o", c.arguments));
        ASSERT_FALSE(built.failed()) << built;
        EXPECT_CELL_FAILS(ask(c, "o"), refusal(c));

        setQuote(c, c.good);
        EXPECT_EQ(ask(c, "o"), fresh);
        // It follows the quote as it moves, each time.
        setQuote(c, c.bad);
        EXPECT_CELL_FAILS(ask(c, "o"), refusal(c));
        setQuote(c, c.good);
        EXPECT_EQ(ask(c, "o"), fresh);
        call("rvRepositoryDeleteObject", "o");
    }
}

TEST_F(QuotedRules, ABookSavedWhileAQuoteIsBadLoadsWhole) {
    // Engines on the same quote, beside the objects that are asked.
    run(R"(B1 = ztBlackSwaptionEngine2("swaptionEngine", "curve", "q")
           B2 = ztBlackCapFloorEngine2("capEngine", "curve", "q"))");
    std::vector<Value> ids = {"curve", "euribor", "q", "f", "h", "r", "swaptionEngine", "capEngine"};
    std::vector<Value> fresh;
    const std::vector<Case> all = cases();
    for (std::size_t i = 0; i < all.size(); ++i) {
        fresh.push_back(freshAnswer(all[i]));
        const std::string id = "o" + std::to_string(i);
        ASSERT_FALSE(callWith(all[i].function, withId(id, all[i].arguments)).failed()) << all[i].function;
        ids.push_back(id);
    }
    for (const Case& c : all)
        setQuote(c, c.bad);
    ASSERT_FALSE(call("rvObjectSave", column(ids), folder.file("book.xml"), true).failed());

    call("rvRepositoryDeleteAllObjects", true);
    const Value loaded = call("rvObjectLoad", folder.path(), "book\\.xml");
    ASSERT_FALSE(loaded.failed()) << loaded;
    EXPECT_EQ(loaded, column(ids));

    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(std::string(all[i].function) + " with " + all[i].argument);
        const std::string id = "o" + std::to_string(i);
        EXPECT_CELL_FAILS(ask(all[i], id), refusal(all[i]));
    }
    for (const Case& c : all)
        setQuote(c, c.good);
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(std::string(all[i].function) + " with " + all[i].argument);
        EXPECT_EQ(ask(all[i], "o" + std::to_string(i)), fresh[i]);
    }
}

// Entered again at a bad value, the quote's readers are built again on it, and fail only where they read it.
TEST_F(QuotedRules, AQuoteEnteredAgainAtABadValueLeavesItsReadersStored) {
    create("ztConstantSwaptionVolatility", "sv", 0, "TARGET", "Following", "q", "Actual/365 (Fixed)");
    callFrom("A4", "ztSimpleQuote", "q", -0.2, 0);
    EXPECT_CELL_FAILS(call("ztSwaptionVTSVolatility2", "sv", "1Y", "2Y", 0.04),
                      "argument 'Volatility', read from quote 'q': -0.2 is negative");
    callFrom("A4", "ztSimpleQuote", "q", 0.25, 0);
    EXPECT_EQ(call("ztSwaptionVTSVolatility2", "sv", "1Y", "2Y", 0.04), 0.25);
}

// A handle that is linked to nothing when the object is built is checked once it is linked.
TEST_F(QuotedRules, AHandleLinkedLaterIsCheckedWhenItIsRead) {
    create("ztRelinkableHandleQuote", "later");
    create("ztBlackCapFloorEngine2", "engine", "curve", "later");
    create("ztMakeCapFloor", "cap", "Cap", "6M", "euribor", 0.01, "1Y", "engine");
    create("ztSimpleQuote", "bad", -0.2, 0);
    call("ztRelinkableHandleLinkTo", "later", "bad");
    EXPECT_CELL_FAILS(call("ztInstrumentNPV", "cap"), "argument 'Vol', read from quote 'later': -0.2 is negative");
    call("ztRelinkableHandleLinkTo", "later", "q");
    create("ztBlackCapFloorEngine2", "typed", "curve", 0.2);
    const double typed =
        call("ztInstrumentNPV", create("ztMakeCapFloor", "other", "Cap", "6M", "euribor", 0.01, "1Y", "typed"))
            .number();
    EXPECT_EQ(call("ztInstrumentNPV", "cap"), typed);
}

} // namespace
