// What a deletion reaches. An object whose cell names, directly or through others, an object that is gone (deleted, or
// stored as another class) fails naming it, whatever else names it; a handle whose setter named what is gone answers
// on its own cell's link, and says so; an object made on itself is a loop like any other. Each answer is that of the
// same book entered afresh from the cells that stand, in a new process.

#include "tests/support/expectations.hpp"
#include "tests/support/scratchfolder.hpp"
#include "tests/support/worksheet.hpp"

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Testing {

namespace {

const int today = serial(2024, 3, 15);

/// A flat curve `c` on `q` at 3 %, a second one `c2` on `q2` at 2 %, a handle `h` built on `c`, and what discounts on
/// it: an engine `deng` and a swap priced by it, forecast on its own curve.
const char* const market = R"~(
q = ztSimpleQuote("q", 0.03)
curve = ztFlatForward("c", 0, "TARGET", q, "Actual/365 (Fixed)", "Continuous", "Annual")
q2 = ztSimpleQuote("q2", 0.02)
curve2 = ztFlatForward("c2", 0, "TARGET", q2, "Actual/365 (Fixed)", "Continuous", "Annual")
h = ztRelinkableHandleYieldTermStructure("h", curve)
)~";

/// On the market: a handle `hq` on `q` and a curve `cq` on it, and a swap that discounts on `h` through `deng`.
const char* const trades = R"~(
hq = ztRelinkableHandleQuote("hq", q)
cq = ztFlatForward("cq", 0, "TARGET", hq, "Actual/365 (Fixed)", "Continuous", "Annual")
g = ztFlatForward("g", 0, "TARGET", 0.025, "Actual/365 (Fixed)", "Continuous", "Annual")
e6 = ztEuribor("e6", "6M", g)
deng = ztDiscountingSwapEngine("deng", h)
swap = ztMakeVanillaSwap("swap", "10Y", e6, 0.035, "0D", , , deng)
)~";

class Gone : public WorksheetTest {
protected:
    Gone() { setDate(); }

    void setDate() { ASSERT_FALSE(call("ztSettingsSetEvaluationDate", today).failed()); }

    /// A new process, on the same day.
    void reopen() {
        restart();
        setDate();
    }

    /// The values of `questions` in a new process that has calculated `lines`.
    std::vector<Value> fresh(const std::string& lines, const std::vector<std::string>& questions) {
        reopen();
        run(lines);
        return answers(questions);
    }

    std::vector<Value> answers(const std::vector<std::string>& questions) {
        std::vector<Value> found;
        for (const std::string& question : questions)
            found.push_back(eval(question));
        return found;
    }

    const ScratchFolder folder;
};

} // namespace

/// Swaps on an engine and an index on a deleted curve fail naming it, whether or not another swap is set with that
/// engine, and follow the quote again once the curve is stored again; so do a curve on a deleted quote, whether or not
/// a handle is linked to it, and a handle whose own cell names a deleted curve, stored again as a quote or not.
TEST_F(Gone, AnObjectOnWhatIsGoneFailsNamingItWhateverElseNamesIt) {
    const std::string swaps = R"~(
e6 = ztEuribor("e6", "6M", curve)
eng = ztDiscountingSwapEngine("eng", curve)
swap1 = ztMakeVanillaSwap("swap1", "10Y", e6, 0.035, "0D", , , eng)
)~";
    const std::string swap2 = R"~(
eng2 = ztDiscountingSwapEngine("eng2", curve2)
swap2 = ztMakeVanillaSwap("swap2", "5Y", e6, 0.03, "0D", , , eng2)
set2 = ztInstrumentSetPricingEngine(swap2, eng)
)~";
    const std::string linked = R"~(
hl = ztRelinkableHandleYieldTermStructure("hl", )
link = ztRelinkableHandleLinkTo(hl, curve2)
)~";
    const std::string hSet = "hset = ztRelinkableHandleLinkTo(h, curve2)\n";
    const char* const curveAgain =
        R"~(ztFlatForward("c", 0, "TARGET", "q", "Actual/365 (Fixed)", "Continuous", "Annual", , , TRUE))~";
    const char* const quoteAgain = "ztSimpleQuote(\"q2\", 0.02, , , , TRUE)";
    const struct {
        const char* path;
        std::string book;
        const char* gone;        ///< Deleted, unless `replacement` stores it as another class.
        const char* again;       ///< Its line, to store it again from another cell.
        const char* replacement; ///< A line that stores it as another class, if any.
        const char* question;
    } cases[] = {
        {"a swap on a deleted curve", swaps, "c", curveAgain, nullptr, "ztInstrumentNPV(\"swap1\")"},
        {"the same with another swap set with its engine", swaps + swap2, "c", curveAgain, nullptr,
         "ztInstrumentNPV(\"swap1\")"},
        {"a curve on a deleted quote", "", "q2", quoteAgain, nullptr, "ztYieldTSDiscount(\"c2\", 46096)"},
        {"the same with a handle linked to it", linked, "q2", quoteAgain, nullptr, "ztYieldTSDiscount(\"c2\", 46096)"},
        {"a handle set to another curve, on a deleted curve", hSet, "c", curveAgain, nullptr,
         "ztYieldTSDiscount(\"h\", 46096)"},
        {"the same with that curve stored as a quote", hSet, "c", curveAgain, "ztSimpleQuote(\"c\", 0.04, , , , TRUE)",
         "ztYieldTSDiscount(\"h\", 46096)"},
    };
    for (const auto& [path, book, gone, again, replacement, question] : cases) {
        SCOPED_TRACE(path);
        const std::string lines = market + book;
        const Value expected = fresh(lines + "moved = ztSimpleQuoteSetValue(q, 0.031)\n"
                                             "moved2 = ztSimpleQuoteSetValue(q2, 0.021)\n",
                                     {question})
                                   .front();
        ASSERT_FALSE(expected.failed()) << expected;
        reopen();
        run(lines);
        const Value before = eval(question);
        ASSERT_FALSE(before.failed()) << before;
        if (replacement) {
            ASSERT_FALSE(enter("elsewhere", replacement).failed());
        } else {
            ASSERT_EQ(call("rvRepositoryDeleteObject", gone), true);
        }
        EXPECT_CELL_FAILS(eval(question), "'" + std::string(gone) + "'");
        // Moving what is left changes nothing of that; stored again, all follow the quotes.
        const bool quoteGone = std::string(gone) == "q2";
        ASSERT_FALSE(call("ztSimpleQuoteSetValue", "q", 0.031).failed());
        if (!quoteGone) {
            ASSERT_FALSE(call("ztSimpleQuoteSetValue", "q2", 0.021).failed());
        }
        EXPECT_CELL_FAILS(eval(question), "'" + std::string(gone) + "'");
        ASSERT_FALSE(enter("elsewhere", again).failed());
        if (quoteGone) {
            ASSERT_FALSE(call("ztSimpleQuoteSetValue", "q2", 0.021).failed());
        }
        EXPECT_EQ(eval(question), expected);
    }
}

/// A handle whose setter's link goes answers on the link of its own cell, and names that link, as the same book entered
/// afresh does, whose setter cell fails: also a handle that a load made, relinked from a cell.
TEST_F(Gone, AHandleWhoseSetLinkGoesAnswersOnAndNamesItsOwnLink) {
    const char* const curveAgain =
        R"~(ztFlatForward("c", 0, "TARGET", "q", "Actual/365 (Fixed)", "Continuous", "Annual", , , TRUE))~";
    const std::vector<std::string> questions = {"ztYieldTSDiscount(\"h\", 46096)", "ztYieldTSDiscount(\"cq\", 46096)",
                                                "ztInstrumentNPV(\"swap\")", "ztHandleCurrentLink(\"h\")",
                                                "ztHandleCurrentLink(\"hq\")"};
    // The setter cells fail in a book entered afresh without q2: the handles keep their own links.
    const std::string lines = std::string(market) + trades;
    const std::vector<Value> expected = fresh(lines, questions);
    ASSERT_EQ(expected[3], "c");
    ASSERT_EQ(expected[4], "q");
    const std::vector<Value> moved = fresh(lines + "moved = ztSimpleQuoteSetValue(q, 0.031)\n", questions);
    ASSERT_NE(moved[1], expected[1]);

    reopen();
    run(lines);
    ASSERT_EQ(call("rvObjectSave", column({"q", "c", "q2", "c2", "h", "hq", "cq", "g", "e6", "deng", "swap"}),
                   folder.file("book.xml"), true),
              11);
    for (const char* road : {"cells", "a loaded book"}) {
        for (const char* gone : {"q2", "c2"}) {
            SCOPED_TRACE(std::string(road) + ", " + gone + " deleted");
            reopen();
            if (road == std::string("cells")) {
                run(lines);
            } else {
                ASSERT_FALSE(call("rvObjectLoad", folder.path(), "book\\.xml", false, false).failed());
            }
            ASSERT_EQ(callFrom("hset", "ztRelinkableHandleLinkTo", "h", "c2"), true);
            if (gone == std::string("q2")) {
                ASSERT_EQ(callFrom("hqset", "ztRelinkableHandleLinkTo", "hq", "q2"), true);
            }
            ASSERT_EQ(call("rvRepositoryDeleteObject", gone), true);
            std::vector<Value> found = answers(questions);
            // Without q2, the handle on quotes was linked to it only where q2 is what goes.
            EXPECT_EQ(found, expected);
            ASSERT_FALSE(call("ztSimpleQuoteSetValue", "q", 0.031).failed());
            EXPECT_EQ(answers(questions), moved);
            // Its own link gone too, it fails naming that, and answers on it again once it is stored again.
            ASSERT_EQ(call("rvRepositoryDeleteObject", "c"), true);
            EXPECT_CELL_FAILS(eval(questions[0]), "no object with ID 'c' is stored");
            ASSERT_FALSE(enter("elsewhere", curveAgain).failed());
            EXPECT_EQ(answers(questions), moved);
        }
    }
}

/// A handle that a load made stands on its link as a cell's handle stands on its cell's link: relinked from a cell to
/// another curve, it fails naming its own link once that is deleted or stored as a quote, and so does what stands on
/// it; a handle whose link is stored as another class fails naming it. The loaded book answers as the book in cells.
TEST_F(Gone, ALoadedHandleStandsOnItsLinkAsACellsHandleDoes) {
    const std::vector<std::string> questions = {"ztYieldTSDiscount(\"h\", 46096)", "ztInstrumentNPV(\"swap\")",
                                                "ztHandleCurrentLink(\"h\")", "ztHandleCurrentLink(\"hq\")",
                                                "ztYieldTSDiscount(\"cq\", 46096)"};
    const std::string lines = std::string(market) + trades;
    reopen();
    run(lines);
    ASSERT_EQ(call("rvObjectSave", column({"q", "c", "q2", "c2", "h", "hq", "cq", "g", "e6", "deng", "swap"}),
                   folder.file("book.xml"), true),
              11);
    const struct {
        const char* path;
        bool relinked;                    ///< Whether h is linked to c2 from a cell first.
        const char* gone;                 ///< Deleted, unless `replacement` stores it as another class.
        const char* replacement;          ///< A line that stores it as another class, if any.
        std::vector<std::size_t> failing; ///< The questions that fail naming it.
    } cases[] = {
        {"h relinked to c2, c deleted", true, "c", nullptr, {0, 1, 2}},
        {"h relinked to c2, c stored as a quote", true, "c", "ztSimpleQuote(\"c\", 0.04, , , , TRUE)", {0, 1, 2}},
        {"q stored as a curve",
         false,
         "q",
         R"~(ztFlatForward("q", 0, "TARGET", 0.01, "Actual/365 (Fixed)", "Continuous", "Annual", , , TRUE))~",
         {3, 4}},
    };
    for (const auto& [path, relinked, gone, replacement, failing] : cases) {
        std::vector<Value> byRoad[2];
        for (const bool loaded : {false, true}) {
            SCOPED_TRACE(std::string(path) + (loaded ? ", a loaded book" : ", cells"));
            reopen();
            if (loaded) {
                ASSERT_FALSE(call("rvObjectLoad", folder.path(), "book\\.xml", false, false).failed());
            } else {
                run(lines);
            }
            if (relinked) {
                ASSERT_EQ(callFrom("hset", "ztRelinkableHandleLinkTo", "h", "c2"), true);
            }
            if (replacement) {
                ASSERT_FALSE(enter("elsewhere", replacement).failed());
            } else {
                ASSERT_EQ(call("rvRepositoryDeleteObject", gone), true);
            }
            byRoad[loaded] = answers(questions);
            for (const std::size_t question : failing)
                EXPECT_CELL_FAILS(byRoad[loaded][question], "'" + std::string(gone) + "'") << questions[question];
        }
        EXPECT_EQ(byRoad[1], byRoad[0]) << path;
    }
}

/// An object made on itself is refused, in a cell, a load and a rebuild, naming it, and changes nothing: it neither
/// moves at each calculation nor leaves what it was built on.
TEST_F(Gone, AnObjectMadeOnItselfIsRefusedOnEveryRoad) {
    run(R"~(
s0 = ztSimpleQuote("s0", 0.01)
k = ztCompositeQuote("k1", s0, 0.001, "+")
k2 = ztCompositeQuote("k2", k, 0.001, "+")
flat = ztFlatForward("flat", 0, "TARGET", 0.02, "Actual/365 (Fixed)", "Continuous", "Annual")
imp = ztImpliedTermStructure("imp", flat, 45366)
)~");
    const std::vector<std::string> questions = {"ztQuoteValue(\"k1\")", "ztQuoteValue(\"k2\")",
                                                "ztYieldTSDiscount(\"imp\", 46096)"};
    const std::vector<Value> before = answers(questions);
    EXPECT_CELLS_NEAR(before[0], {0.011}, 1e-15);
    ASSERT_FALSE(before[2].failed()) << before[2];
    for (int calculation = 0; calculation < 3; ++calculation) {
        SCOPED_TRACE(calculation);
        EXPECT_CELL_FAILS(enter("k", "ztCompositeQuote(\"k1\", \"k1\", 0.001, \"+\")"), "'k1'");
        EXPECT_CELL_FAILS(enter("imp", "ztImpliedTermStructure(\"imp\", \"imp\", 45366)"), "'imp'");
        EXPECT_EQ(answers(questions), before);
    }
    EXPECT_FALSE(call("ztSimpleQuoteSetValue", "s0", 0.02).failed());
    EXPECT_CELLS_NEAR(eval("ztQuoteValue(\"k2\")"), {0.022}, 1e-15);
    EXPECT_FALSE(call("ztSimpleQuoteSetValue", "s0", 0.01).failed());

    // A file that holds an object made on itself: the load fails and changes nothing, as often as it is loaded.
    ASSERT_EQ(call("rvObjectSave", column({"k1"}), folder.file("k1.xml"), true), 1);
    std::string text = folder.contents("k1.xml");
    const std::size_t at = text.find("s0");
    ASSERT_NE(at, std::string::npos);
    folder.write("looped.xml", text.replace(at, 2, "k1"));
    for (int load = 0; load < 2; ++load) {
        EXPECT_CELL_FAILS(call("rvObjectLoad", folder.path(), "looped\\.xml", false, true), "'k1'");
        EXPECT_EQ(answers(questions), before);
    }
    reopen();
    EXPECT_CELL_FAILS(call("rvObjectLoad", folder.path(), "looped\\.xml", false, false), "'k1'");
    EXPECT_EQ(call("rvRepositoryObjectCount"), 0);
}

} // namespace Testing

namespace Testing {

/// A failed load puts back the curves that it replaced in their places in the order of stores: a helper shared by a
/// curve that fits it and one that cannot answers on the one stored last, as in the same book entered afresh, in both
/// orders and whichever curve the load replaced. The load fails only once it has stored the curve, at an object built
/// on it whose spread names a helper: a file that cannot be read would fail before anything is stored.
TEST_F(Gone, AFailedLoadKeepsTheOrderOfTheCurvesItPutsBack) {
    const std::string helpers = R"~(
today = ztSettingsSetEvaluationDate(41711)
q6m = ztSimpleQuote("qd6m", 0.012)
q1y = ztSimpleQuote("qd1y", 0.015)
q10y = ztSimpleQuote("qd10y", 0.03)
dep6m = ztDepositRateHelper2("dep6m", q6m, "6M", 2, "TARGET", "Modified Following", TRUE, "Actual/360")
dep1y = ztDepositRateHelper2("dep1y", q1y, "1Y", 2, "TARGET", "Modified Following", TRUE, "Actual/360")
dep10y = ztDepositRateHelper2("dep10y", q10y, "10Y", 2, "TARGET", "Modified Following", TRUE, "Actual/360")
)~";
    const std::string fits =
        R"~(fits = ztPiecewiseYieldCurve("fits", 0, "TARGET", {"dep6m"; "dep1y"; "dep10y"}, "Actual/365 (Fixed)"))~"
        "\n";
    const std::string unfit = R"~(unfit = ztPiecewiseYieldCurve("unfit", 0, "TARGET", {"dep6m"; "dep1y"; "dep10y"},
        "Actual/365 (Fixed)", , , , "Discount", "BackwardFlat"))~"
                              "\n";
    const std::string question = "ztRateHelperImpliedQuote(\"dep6m\")";
    for (const bool unfitLast : {true, false}) {
        const std::string book = helpers + (unfitLast ? fits + unfit : unfit + fits);
        const Value expected = fresh(book, {question}).front();
        ASSERT_EQ(expected.failed(), unfitLast) << expected;
        for (const char* replaced : {"fits", "unfit"}) {
            SCOPED_TRACE(std::string(unfitLast ? "unfit" : "fits") + " stored last, " + replaced + " loaded");
            // A file that replaces the curve and the helpers beneath it, and fails at its last object.
            reopen();
            run(book);
            run("spoiled = ztForwardSpreadedTermStructure(\"spoiled\", \"" + std::string(replaced) + "\", q1y)");
            ASSERT_EQ(
                call("rvObjectSave", column({"qd1y", "dep1y", replaced, "spoiled"}), folder.file("partial.xml"), true),
                4);
            std::string text = folder.contents("partial.xml");
            const std::string spread = "<value>qd1y</value>";
            const std::size_t quote = text.rfind(spread);
            ASSERT_NE(quote, std::string::npos);
            folder.write("partial.xml", text.replace(quote, spread.size(), "<value>dep1y</value>"));

            reopen();
            run(book);
            EXPECT_EQ(eval(question), expected);
            EXPECT_CELL_FAILS(call("rvObjectLoad", folder.path(), "partial\\.xml", false, true),
                              "object 'spoiled': argument 'Spread': 'dep1y' is an object of class DepositRateHelper");
            EXPECT_EQ(eval(question), expected);
            EXPECT_CELL_FAILS(call("rvObjectLoad", folder.path(), "partial\\.xml", false, true), "'spoiled'");
            EXPECT_EQ(eval(question), expected);
        }
    }
}

} // namespace Testing

namespace Testing {

/// A group made in a cell names only what a book entered afresh could build: a member on a quote stored since as a
/// curve, or on a deleted one, is refused naming it, directly, through an older group or beside a member that could be
/// built, as a handle on it is; once the quote is stored again the same group is taken. Members on what stands are
/// taken meanwhile.
TEST_F(Gone, AGroupIsRefusedOnAMemberThatCannotBeBuilt) {
    const std::string groups = "g1 = rvGroup(\"g1\", curve)\n";
    const char* const curveOverQ =
        R"~(ztFlatForward("q", 0, "TARGET", 0.01, "Actual/365 (Fixed)", "Continuous", "Annual", , , TRUE))~";
    const char* const group2 = "rvGroup(\"g2\", \"c\")";
    const struct {
        const char* path;
        const char* line; ///< Over `q` from another cell; none to delete it.
        std::string failure;
    } cases[] = {
        {"q stored as a curve", curveOverQ, "'q' is an object of class FlatForward"},
        {"q deleted", nullptr, "cannot be rebuilt: no object with ID 'q' is stored"},
    };
    for (const auto& [path, line, failure] : cases) {
        SCOPED_TRACE(path);
        const auto change = [&] {
            if (line) {
                ASSERT_FALSE(enter("elsewhere", line).failed());
            } else {
                ASSERT_EQ(call("rvRepositoryDeleteObject", "q"), true);
            }
        };
        // The same book entered afresh: the curve's cell fails, and so does the group's.
        reopen();
        run("q = ztSimpleQuote(\"q\", 0.03)");
        change();
        EXPECT_CELL_FAILS(
            enter("curve", R"~(ztFlatForward("c", 0, "TARGET", "q", "Actual/365 (Fixed)", "Continuous", "Annual"))~"),
            "'q'");
        EXPECT_CELL_FAILS(enter("g2", group2), "'c'");

        reopen();
        run(market + groups);
        change();
        EXPECT_CELL_FAILS(eval("rvGroupSize(\"g1\")"), "'q'");
        const std::pair<const char*, const char*> refused[] = {
            {"g2", group2}, {"g3", "rvGroup(\"g3\", {\"c2\"; \"g1\"})"}, {"g4", "rvGroup(\"g4\", {\"c2\"; \"c\"})"}};
        for (const auto& [id, made] : refused) {
            const Value group = enter(id, made);
            EXPECT_CELL_FAILS(group, "argument 'ObjectIdList': ") << made;
            EXPECT_CELL_FAILS(group, failure) << made;
            EXPECT_EQ(call("rvObjectExists", id), column({false})) << id;
        }
        EXPECT_CELL_FAILS(eval("ztRelinkableHandleYieldTermStructure(\"hc\", \"c\")"), failure);
        EXPECT_EQ(enter("g5", "rvGroup(\"g5\", {\"c2\"; \"q2\"})"), "g5#0000");

        ASSERT_FALSE(enter("elsewhere", "ztSimpleQuote(\"q\", 0.03, , , , TRUE)").failed());
        EXPECT_EQ(enter("g2", group2), "g2#0000");
        EXPECT_EQ(eval("rvGroupSize(\"g2\")"), 1);
        EXPECT_EQ(eval("rvGroupSize(\"g1\")"), 1);
    }
}

/// A load builds each object after what it stands on, directly or through objects of the repository that it does not
/// bring: a curve on a composite quote of the repository, saved with a quote beneath that quote that has since been
/// deleted, loads in either order of the file, and answers as the same book entered afresh, as it does when the
/// repository holds that quote. So do two curves that reach the quote through one composite, whichever the load meets
/// first.
TEST_F(Gone, ALoadBuildsWhatStandsOnTheRepositoryAfterWhatTheRepositoryStandsOn) {
    const std::string book = R"~(
q2 = ztSimpleQuote("q2", 0.02)
q3 = ztSimpleQuote("q3", 0.001)
k = ztCompositeQuote("k", q2, q3, "+")
kk = ztCompositeQuote("kk", k, 0, "+")
c2 = ztFlatForward("c2", 0, "TARGET", k, "Actual/365 (Fixed)", "Continuous", "Annual")
c3 = ztFlatForward("c3", 0, "TARGET", kk, "Actual/365 (Fixed)", "Continuous", "Annual")
)~";
    const std::vector<std::string> questions = {"ztYieldTSDiscount(\"c2\", 46096)", "ztYieldTSDiscount(\"c3\", 46096)"};
    const std::vector<Value> expected = fresh(book, questions);
    // 2.1 % continuously over the 730 days from 15 March 2024 to 15 March 2026.
    EXPECT_CELLS_NEAR(expected[0], {std::exp(-0.021 * 730 / 365)}, 1e-15);
    EXPECT_EQ(expected[1], expected[0]);
    const struct {
        const char* path;
        Value saved;
        bool deleted; ///< Whether q3 is deleted before the load.
    } cases[] = {
        {"the curve first", column({"c2", "q3"}), true},
        {"the quote first", column({"q3", "c2"}), true},
        {"two levels between", column({"c3", "c2", "q3"}), true},
        {"two levels between, the nearer first", column({"c2", "c3", "q3"}), true},
        {"the quote standing", column({"c3", "c2", "q3"}), false},
    };
    for (const auto& [path, saved, deleted] : cases) {
        SCOPED_TRACE(path);
        reopen();
        run(book);
        ASSERT_FALSE(call("rvObjectSave", saved, folder.file("book.xml"), true).failed());
        if (deleted) {
            ASSERT_EQ(call("rvRepositoryDeleteObject", "q3"), true);
        }
        const Value loaded = call("rvObjectLoad", folder.path(), "book\\.xml", false, true);
        EXPECT_FALSE(loaded.failed()) << loaded;
        EXPECT_EQ(answers(questions), expected);
    }
}

namespace {

/// Quotes at 3 %, 2 % and 0.1 %, a composite `k` of the last two, a handle `hq` on it and a curve `cq` on the handle;
/// flat curves `c1` on q1 and `c2` on q2, and a handle `h` on c1.
const char* const handles = R"~(
q1 = ztSimpleQuote("q1", 0.03)
q2 = ztSimpleQuote("q2", 0.02)
q3 = ztSimpleQuote("q3", 0.001)
k = ztCompositeQuote("k", q2, q3, "+")
hq = ztRelinkableHandleQuote("hq", k)
cq = ztFlatForward("cq", 0, "TARGET", hq, "Actual/365 (Fixed)", "Continuous", "Annual")
c1 = ztFlatForward("c1", 0, "TARGET", q1, "Actual/365 (Fixed)", "Continuous", "Annual")
c2 = ztFlatForward("c2", 0, "TARGET", q2, "Actual/365 (Fixed)", "Continuous", "Annual")
h = ztRelinkableHandleYieldTermStructure("h", c1)
)~";

/// A continuously compounded rate's discount factor over the two years of Actual/365 to 46096.
double twoYears(double rate) {
    return std::exp(-rate * 730.0 / 365.0);
}

} // namespace

/// A handle that a load made holds the file's link as its own, as its cell's argument: stored again from a new cell, it
/// takes that cell's link, on a handle built on its link and on one built unlinked for its link stands on it, and
/// answers as the same steps in cells and as a fresh book of the cells that stand. A setter cell keeps what it sets.
TEST_F(Gone, ALoadedHandleStoredAgainFromACellTakesThatCellsLink) {
    const std::vector<std::string> questions = {"ztHandleCurrentLink(\"hq\")", "ztQuoteValue(\"hq\")",
                                                "ztYieldTSDiscount(\"cq\", 46096)", "ztHandleCurrentLink(\"h\")"};
    const std::string again = "elsewhere_hq = ztRelinkableHandleQuote(\"hq\", \"q1\", , , TRUE)\n"
                              "elsewhere_h = ztRelinkableHandleYieldTermStructure(\"h\", \"c2\", , , TRUE)\n";
    std::string standing = handles;
    for (const auto& [from, to] : {std::pair{"(\"hq\", k)", "(\"hq\", q1)"}, {"(\"h\", c1)", "(\"h\", c2)"}})
        standing.replace(standing.find(from), std::string(from).size(), to);
    const std::vector<Value> afresh = fresh(standing, questions);
    EXPECT_EQ(afresh[0], "q1");
    EXPECT_CELLS_NEAR(afresh[1], {0.03}, 1e-15);
    EXPECT_CELLS_NEAR(afresh[2], {twoYears(0.03)}, 1e-14);
    EXPECT_EQ(afresh[3], "c2");
    EXPECT_EQ(fresh(handles + again, questions), afresh);

    run(handles);
    ASSERT_EQ(call("rvObjectSave", column({"q1", "q2", "q3", "k", "hq", "cq", "c1", "c2", "h"}),
                   folder.file("book.xml"), true),
              9);
    reopen();
    ASSERT_FALSE(call("rvObjectLoad", folder.path(), "book\\.xml", false, false).failed());
    EXPECT_EQ(answers({questions[0], questions[3]}), (std::vector<Value>{"k", "c1"}));
    run(again);
    EXPECT_EQ(answers(questions), afresh);

    // A link that a setter cell sets stays, over whatever link a cell stores the handle with.
    reopen();
    ASSERT_FALSE(call("rvObjectLoad", folder.path(), "book\\.xml", false, false).failed());
    ASSERT_EQ(callFrom("hqset", "ztRelinkableHandleLinkTo", "hq", "q3"), true);
    run(again);
    EXPECT_EQ(eval(questions[0]), "q3");
    EXPECT_CELLS_NEAR(eval(questions[2]), {twoYears(0.001)}, 1e-14);
}

/// A handle that a setter relinked is saved on the link that it answers on, with its other link apart, and a new
/// process loads it as it stood, whether the setter's link is in the file, was gone when the book was saved, or was
/// left out of it with or without the handle's own link: on the setter's link where it answered on it, else on its own,
/// and on the setter's again once that is stored, also after it was stored as another class; as the same book entered
/// afresh, whose setter cell fails while its link is gone, and as the book in cells. A book saved on the setter's link
/// without it is refused for it, as the handle answered on it. Saved again, a loaded book writes the same file. Books
/// that older builds saved load as they did: on the setter's link alone, or on the handle's own link with the
/// setter's apart.
TEST_F(Gone, AHandleRelinkedByASetterLoadsAsItStood) {
    const std::vector<std::string> questions = {"ztYieldTSDiscount(\"sc\", 46096)", "ztYieldTSDiscount(\"h\", 46096)",
                                                "ztHandleCurrentLink(\"h\")"};
    const std::string lines = handles + std::string("sc = ztForwardSpreadedTermStructure(\"sc\", h, 0.001)\n");
    const auto relink = [&] { return callFrom("hset", "ztRelinkableHandleLinkTo", "h", "c2"); };
    const char* const c2Again =
        R"~(ztFlatForward("c2", 0, "TARGET", "q2", "Actual/365 (Fixed)", "Continuous", "Annual", , , TRUE))~";
    const std::vector<std::string> all = {"q1", "q2", "c1", "c2", "h", "sc"}, withoutC2 = {"q1", "q2", "c1", "h", "sc"},
                                   withoutC1 = {"q2", "c2", "h", "sc"};

    // The same book entered afresh, with c2 and without it.
    reopen();
    run(lines);
    ASSERT_EQ(relink(), true);
    const std::vector<Value> onC2 = answers(questions);
    EXPECT_CELLS_NEAR(onC2[0], {twoYears(0.021)}, 1e-14);
    EXPECT_EQ(onC2[2], "c2");
    std::string linesWithoutC2 = lines;
    const std::size_t c2Line = linesWithoutC2.find("c2 = ");
    linesWithoutC2.erase(c2Line, linesWithoutC2.find('\n', c2Line) + 1 - c2Line);
    reopen();
    run(linesWithoutC2);
    EXPECT_CELL_FAILS(relink(), "'c2'");
    const std::vector<Value> onC1 = answers(questions);
    EXPECT_CELLS_NEAR(onC1[0], {twoYears(0.031)}, 1e-14);
    EXPECT_EQ(onC1[2], "c1");

    reopen();
    run(lines);
    ASSERT_EQ(relink(), true);
    ASSERT_EQ(call("rvObjectSave", column(all), folder.file("standing.xml"), true), 6);
    ASSERT_EQ(call("rvObjectSave", column(withoutC2), folder.file("left out.xml"), true), 5);
    ASSERT_EQ(call("rvObjectSave", column(withoutC1), folder.file("own link left out.xml"), true), 4);
    ASSERT_EQ(call("rvRepositoryDeleteObject", "c2"), true);
    ASSERT_EQ(answers(questions), onC1);
    ASSERT_EQ(call("rvObjectSave", column(withoutC2), folder.file("gone.xml"), true), 5);
    // This build's books until now held the handle's own link as its link, the setter's apart, wherever it answered.
    const auto ownLinkFirst = [&](std::string book) {
        book = replaced(std::move(book), "<CurrentLink>c2</CurrentLink>", "<CurrentLink>c1</CurrentLink>");
        const std::size_t own = book.find("<first>OwnLink</first>");
        book = replaced(std::move(book), "<first>OwnLink</first>", "<first>UserLink</first>", own);
        return replaced(std::move(book), "<value>c1</value>", "<value>c2</value>", own);
    };
    folder.write("standing before.xml", ownLinkFirst(folder.contents("standing.xml")));
    folder.write("left out before.xml", ownLinkFirst(folder.contents("left out.xml")));

    // Left out, what the handle answered on is to be loaded first, as for any object that another is built on.
    reopen();
    EXPECT_CELL_FAILS(
        call("rvObjectLoad", folder.path(), "left out\\.xml"),
        "object 'h' is linked by CurrentLink to 'c2', which is neither in the load nor in the repository");
    EXPECT_EQ(call("rvRepositoryObjectCount"), 0);

    for (const std::string road :
         {"cells", "standing", "left out", "own link left out", "gone", "standing before", "left out before"}) {
        SCOPED_TRACE(road);
        reopen();
        const bool leftOut = road == "left out";
        if (road == "cells") {
            run(lines);
            ASSERT_EQ(relink(), true);
        } else {
            if (leftOut) {
                run("q2 = ztSimpleQuote(\"q2\", 0.02)\n" + std::string("c2 = ") + c2Again + "\n");
            }
            const Value loaded = call("rvObjectLoad", folder.path(), road + "\\.xml", false, leftOut);
            ASSERT_FALSE(loaded.failed()) << loaded;
            if (!road.ends_with("before")) {
                const std::vector<std::string>& saved = road == "standing"            ? all
                                                        : road == "own link left out" ? withoutC1
                                                                                      : withoutC2;
                ASSERT_EQ(call("rvObjectSave", column(saved), folder.file("again.xml"), true), saved.size());
                EXPECT_EQ(folder.contents("again.xml"), folder.contents(road + ".xml"));
            }
        }
        const bool onSetterLink = road != "gone" && road != "left out before";
        EXPECT_EQ(answers(questions), onSetterLink ? onC2 : onC1);
        if (onSetterLink) {
            ASSERT_EQ(call("rvRepositoryDeleteObject", "c2"), true);
            if (road == "own link left out") {
                // Its own link, which the file kept apart, is not stored: it fails naming that, as a handle whose
                // cell names what is not stored, until that is stored.
                for (const std::string& question : questions)
                    EXPECT_CELL_FAILS(eval(question), "'c1'") << question;
                run(R"~(
elsewhere_q1 = ztSimpleQuote("q1", 0.03)
elsewhere_c1 = ztFlatForward("c1", 0, "TARGET", "q1", "Actual/365 (Fixed)", "Continuous", "Annual")
)~");
            }
            EXPECT_EQ(answers(questions), onC1);
        }
        ASSERT_FALSE(enter("elsewhere", c2Again).failed());
        EXPECT_EQ(answers(questions), onC2);
        ASSERT_FALSE(enter("elsewhere", "ztSimpleQuote(\"c2\", 0.04, , , , TRUE)").failed());
        EXPECT_EQ(answers(questions), onC1);
        ASSERT_FALSE(enter("elsewhere", c2Again).failed());
        EXPECT_EQ(answers(questions), onC2);
    }

    // Older builds saved the handle on the setter's link alone, as this build saves one that its cell built on it:
    // loaded, the handle holds that link as its own.
    std::string older = lines;
    older.replace(older.find("(\"h\", c1)"), 9, "(\"h\", c2)");
    reopen();
    run(older);
    ASSERT_EQ(call("rvObjectSave", column(all), folder.file("older.xml"), true), 6);
    reopen();
    ASSERT_FALSE(call("rvObjectLoad", folder.path(), "older\\.xml").failed());
    EXPECT_EQ(answers(questions), onC2);
    ASSERT_EQ(call("rvRepositoryDeleteObject", "c2"), true);
    EXPECT_CELL_FAILS(eval(questions[0]), "'c2'");
}

/// A handle that its cell left unlinked and that a setter linked is saved as it stood, and loads so in a new process:
/// linked to nothing, as the cells' handle is, where the setter's link was gone at the save, and taking that link up
/// once it is stored; on the setter's link where that stood, kept as a setter cell's link over a cell that stores the
/// handle again on another link, and let go of where it is deleted, as the cells' book does.
TEST_F(Gone, AHandleThatItsCellLeftUnlinkedLoadsAsItStood) {
    const std::vector<std::string> questions = {"ztHandleCurrentLink(\"h\")", "ztHandleEmpty(\"h\")",
                                                "ztYieldTSDiscount(\"sc\", 46096)"};
    std::string lines = handles + std::string("sc = ztForwardSpreadedTermStructure(\"sc\", h, 0.001)\n");
    lines.replace(lines.find("(\"h\", c1)"), 9, "(\"h\", )");
    const auto relink = [&] { return callFrom("hset", "ztRelinkableHandleLinkTo", "h", "c2"); };
    const char* const c2Again =
        R"~(ztFlatForward("c2", 0, "TARGET", "q2", "Actual/365 (Fixed)", "Continuous", "Annual", , , TRUE))~";
    const char* const onC1Again = R"~(ztRelinkableHandleYieldTermStructure("h", "c1", , , TRUE))~";
    const std::vector<std::string> saved = {"q1", "c1", "h", "sc"};
    const std::vector<Value> unlinked = {"", true};
    const double onC1 = twoYears(0.031), onC2 = twoYears(0.021);

    reopen();
    run(lines);
    ASSERT_EQ(relink(), true);
    ASSERT_EQ(call("rvObjectSave", column(saved), folder.file("standing.xml"), true), 4);
    ASSERT_EQ(call("rvRepositoryDeleteObject", "c2"), true);
    ASSERT_EQ(call("rvObjectSave", column(saved), folder.file("gone.xml"), true), 4);
    EXPECT_NE(folder.contents("gone.xml").find("<CurrentLink></CurrentLink>"), std::string::npos);

    for (const std::string road : {"cells", "standing", "gone"}) {
        SCOPED_TRACE(road);
        reopen();
        if (road == "cells") {
            run(lines);
            ASSERT_EQ(relink(), true);
        } else {
            ASSERT_FALSE(enter("elsewhere_q2", "ztSimpleQuote(\"q2\", 0.02)").failed());
            if (road == "standing") {
                ASSERT_FALSE(enter("elsewhere", c2Again).failed());
            }
            const Value loaded = call("rvObjectLoad", folder.path(), road + "\\.xml");
            ASSERT_FALSE(loaded.failed()) << loaded;
            ASSERT_EQ(call("rvObjectSave", column(saved), folder.file("again.xml"), true), saved.size());
            EXPECT_EQ(folder.contents("again.xml"), folder.contents(road + ".xml"));
        }
        if (road == "gone") {
            EXPECT_EQ(answers({questions[0], questions[1]}), unlinked);
            EXPECT_CELL_FAILS(eval(questions[2]), "empty Handle cannot be dereferenced");
            ASSERT_FALSE(enter("elsewhere", c2Again).failed());
        }
        EXPECT_EQ(answers({questions[0], questions[1]}), (std::vector<Value>{"c2", false}));
        EXPECT_CELLS_NEAR(eval(questions[2]), {onC2}, 1e-14);
        ASSERT_EQ(call("rvRepositoryDeleteObject", "c2"), true);
        EXPECT_EQ(answers({questions[0], questions[1]}), unlinked);
        EXPECT_CELL_FAILS(eval(questions[2]), "empty Handle cannot be dereferenced");
        ASSERT_FALSE(enter("elsewhere", c2Again).failed());
        EXPECT_EQ(eval(questions[0]), "c2");
        // Stored again from a cell on c1, the handle keeps the setter's link, and answers on its new cell's link once
        // that is gone.
        ASSERT_FALSE(enter("elsewhere_h", onC1Again).failed());
        EXPECT_EQ(eval(questions[0]), "c2");
        EXPECT_CELLS_NEAR(eval(questions[2]), {onC2}, 1e-14);
        ASSERT_EQ(call("rvRepositoryDeleteObject", "c2"), true);
        EXPECT_EQ(eval(questions[0]), "c1");
        EXPECT_CELLS_NEAR(eval(questions[2]), {onC1}, 1e-14);
    }
}

/// A handle that a load builds while its link cannot be built, for what that stands on is gone, stands on its link as
/// a cell's handle does: it and all on it fail naming what is gone, whether the load fails or another item of the load
/// brings it back, and answer as a fresh book once it is stored again; a link stored as another class is refused by
/// name, and so is an engine on what stands on the handle, also where the load built the handle unlinked, for its link
/// came again later in the load.
TEST_F(Gone, AHandleALoadBuildsOnALinkThatCannotBeBuiltStandsOnIt) {
    const std::vector<std::string> questions = {"ztHandleCurrentLink(\"h\")", "ztYieldTSDiscount(\"h\", 46096)",
                                                "ztInstrumentNPV(\"swap\")"};
    const std::string lines = std::string(market) + trades;
    const std::vector<Value> expected = fresh(lines, questions);
    ASSERT_EQ(expected[0], "c");
    ASSERT_FALSE(expected[2].failed()) << expected[2];
    ASSERT_EQ(call("rvObjectSave", column({"h"}), folder.file("h.xml"), true), 1);
    // The load fails, and keeps the handle that it stored under a name that held none.
    reopen();
    run(lines);
    ASSERT_EQ(call("rvRepositoryDeleteObject", column({"q", "h"})), true);
    EXPECT_CELL_FAILS(call("rvObjectLoad", folder.path(), "h\\.xml", false, false),
                      "Unable to link handle 'h' to 'c': no object with ID 'q' is stored");
    for (const std::string& question : questions)
        EXPECT_CELL_FAILS(eval(question), "no object with ID 'q' is stored") << question;
    ASSERT_FALSE(enter("elsewhere", "ztSimpleQuote(\"q\", 0.03, , , , TRUE)").failed());
    EXPECT_EQ(answers(questions), expected);

    // The load holds, as it brings back what the link stands on, wherever that stands in the file.
    const std::vector<std::string> onK = {"ztHandleCurrentLink(\"hq\")", "ztQuoteValue(\"hq\")",
                                          "ztYieldTSDiscount(\"cq\", 46096)"};
    reopen();
    run(handles);
    ASSERT_EQ(call("rvObjectSave", column({"hq", "q2"}), folder.file("hq first.xml"), true), 2);
    ASSERT_EQ(call("rvObjectSave", column({"q2", "hq"}), folder.file("q2 first.xml"), true), 2);
    // Or, in a new process, the link stands in two files of one load, the handle's file the later one.
    ASSERT_EQ(call("rvObjectSave", column({"q2", "q3", "k"}), folder.file("market.xml"), true), 3);
    ASSERT_EQ(call("rvObjectSave", column({"hq", "k", "cq"}), folder.file("trades.xml"), true), 3);
    for (const char* road : {"cells", "hq first", "q2 first", "k in both files"}) {
        SCOPED_TRACE(road);
        reopen();
        if (road == std::string("k in both files")) {
            ASSERT_FALSE(call("rvObjectLoad", folder.path(), "(market|trades)\\.xml", false, false).failed());
        } else {
            run(handles);
            ASSERT_EQ(call("rvRepositoryDeleteObject", "q2"), true);
        }
        if (road == std::string("cells")) {
            ASSERT_FALSE(enter("elsewhere_q2", "ztSimpleQuote(\"q2\", 0.02, , , , TRUE)").failed());
        } else if (road != std::string("k in both files")) {
            const Value loaded = call("rvObjectLoad", folder.path(), std::string(road) + "\\.xml", false, true);
            ASSERT_EQ(loaded.rows(), 2) << loaded;
        }
        const std::vector<Value> before = answers(onK);
        EXPECT_EQ(before[0], "k");
        EXPECT_CELLS_NEAR(before[1], {0.021}, 1e-15);
        EXPECT_CELLS_NEAR(before[2], {twoYears(0.021)}, 1e-14);
        ASSERT_FALSE(enter("elsewhere_k", R"~(ztFlatForward("k", 0, "TARGET", 0.02, "Actual/365 (Fixed)",
            "Continuous", "Annual", , , TRUE))~")
                         .failed());
        for (const std::string& question : onK)
            EXPECT_CELL_FAILS(eval(question), "'k' is an object of class FlatForward") << question;
        EXPECT_CELL_FAILS(call("ztDiscountingSwapEngine", "ecq", "cq"), "'k' is an object of class FlatForward");
        EXPECT_EQ(call("rvObjectExists", "ecq"), false);
        ASSERT_FALSE(enter("elsewhere_k", "ztCompositeQuote(\"k\", \"q2\", \"q3\", \"+\", , , TRUE)").failed());
        EXPECT_EQ(answers(onK), before);
    }
}

} // namespace Testing

namespace Testing {

/// A curve fitted to a FRA on an index that forecasts on a handle linked to that very curve. A file of the handle
/// loaded beside the loop builds the handle unlinked, as it would otherwise be built on itself, so that the loop
/// follows its quote as a fresh book of it does, also once the quote is stored again; a file of the whole loop makes a
/// handle that a new cell stores again on another curve, and that keeps the link that its setter gave it, as in a
/// fresh book with that cell.
TEST_F(Gone, AHandleLoadedBesideTheCurveBuiltOnItStaysOutOfTheLoop) {
    const std::string loop = R"~(
qf = ztSimpleQuote("qf", 0.004)
g = ztFlatForward("g", 0, "TARGET", 0.025, "Actual/365 (Fixed)", "Continuous", "Annual")
fh = ztRelinkableHandleYieldTermStructure("fh", )
ib = ztEuribor("ib", "6M", fh)
fra = ztFraRateHelper("fra", qf, "1M", ib)
fc = ztPiecewiseYieldCurve("fc", 0, "TARGET", {"fra"}, "Actual/365 (Fixed)")
)~";
    const std::string linked = loop + "link = ztRelinkableHandleLinkTo(fh, fc)\n";
    const std::vector<std::string> questions = {"ztYieldTSDiscount(\"fc\", 45550)", "ztRateHelperImpliedQuote(\"fra\")",
                                                "ztYieldTSDiscount(\"fh\", 45550)", "ztHandleCurrentLink(\"fh\")"};
    const std::vector<Value> expected = fresh(linked + "moved = ztSimpleQuoteSetValue(qf, 0.006)\n", questions);
    EXPECT_CELLS_NEAR(expected[1], {0.006}, 1e-12);
    EXPECT_EQ(expected[3], "fc");

    run(linked);
    ASSERT_EQ(call("rvObjectSave", column({"fh"}), folder.file("fh.xml"), true), 1);
    ASSERT_EQ(call("rvObjectSave", column({"qf", "g", "fh", "ib", "fra", "fc"}), folder.file("loop.xml"), true), 6);
    ASSERT_EQ(call("rvObjectLoad", folder.path(), "fh\\.xml", false, true), "fh");
    ASSERT_FALSE(call("ztSimpleQuoteSetValue", "qf", 0.006).failed());
    const std::vector<Value> found = answers(questions);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_CELLS_NEAR(found[i], {expected[i].number()}, 1e-12) << questions[i];
    EXPECT_EQ(found[3], "fc");
    ASSERT_FALSE(enter("elsewhere", "ztSimpleQuote(\"qf\", 0.006, , , , TRUE)").failed());
    EXPECT_EQ(answers(questions), found);

    const char* const onG = "ztRelinkableHandleYieldTermStructure(\"fh\", \"g\", , , TRUE)";
    const std::vector<Value> afresh = fresh(linked + "elsewhere = " + onG + "\n", questions);
    EXPECT_EQ(afresh[3], "fc");
    reopen();
    ASSERT_FALSE(call("rvObjectLoad", folder.path(), "loop\\.xml", false, false).failed());
    EXPECT_EQ(eval(questions[3]), "fc");
    ASSERT_FALSE(enter("elsewhere", onG).failed());
    EXPECT_EQ(answers(questions), afresh);
}

} // namespace Testing

namespace Testing {

/// A helper whose only curve is deleted, or stored as another class, is in no curve, as in a book entered afresh, even
/// while an engine that is not yet rebuilt still holds that curve; stored again, the curve fits it again.
TEST_F(Gone, AHelperWhoseCurveIsGoneIsInNoCurve) {
    run(R"~(
q6m = ztSimpleQuote("q6m", 0.012)
dep6m = ztDepositRateHelper2("dep6m", q6m, "6M", 2, "TARGET", "Modified Following", TRUE, "Actual/360")
disc = ztPiecewiseYieldCurve("disc", 0, "TARGET", {"dep6m"}, "Actual/365 (Fixed)")
eng = ztDiscountingSwapEngine("eng", disc)
)~");
    const std::string question = "ztRateHelperImpliedQuote(\"dep6m\")";
    const char* const curveAgain =
        R"~(ztPiecewiseYieldCurve("disc", 0, "TARGET", {"dep6m"}, "Actual/365 (Fixed)", , , , , , TRUE))~";
    EXPECT_CELLS_NEAR(eval(question), {0.012}, 1e-10);
    for (const char* replacement : {"", "ztSimpleQuote(\"disc\", 0.01, , , , TRUE)"}) {
        SCOPED_TRACE(*replacement ? replacement : "deleted");
        if (*replacement) {
            ASSERT_FALSE(enter("elsewhere", replacement).failed());
        } else {
            ASSERT_EQ(call("rvRepositoryDeleteObject", "disc"), true);
        }
        EXPECT_CELL_FAILS(eval(question), "the helper is in no curve");
        ASSERT_FALSE(enter("elsewhere", curveAgain).failed());
        EXPECT_CELLS_NEAR(eval(question), {0.012}, 1e-10);
    }
}

} // namespace Testing

namespace Testing {

/// A helper answers on the latest of its curves that stand, as in the book entered afresh from the cells that stand:
/// a curve that fails naming a helper deleted beneath it holds the helper in no curve, whichever order the curves were
/// stored in, in a book of cells and in a loaded one; with no curve left that stands the helper is in no curve, and
/// once what went is stored again it answers on the curve stored last. A curve that stands but cannot fit the helper
/// answers with its failure.
TEST_F(Gone, AHelperAnswersOnTheLatestOfItsCurvesThatStand) {
    const std::string helpers = R"~(
q1 = ztSimpleQuote("q1", 0.03)
index5y = ztEuriborSwapIsdaFixA("index5Y", "5Y")
sh = ztSwapRateHelper("sh", q1, index5y, 0)
)~";
    const std::string deposit =
        R"~(ztDepositRateHelper2("dh", 0.0022, "6M", 2, "TARGET", "Modified Following", TRUE, "Actual/360"))~";
    const std::map<std::string, std::string> curves = {
        {"pc", R"~(ztPiecewiseYieldCurve("pc", 0, "TARGET", {"dh"; "sh"}, , , , , "Discount", "LogLinear"))~"},
        {"pp", R"~(ztPiecewiseYieldCurve("pp", 0, "TARGET", {"sh"}, , , , , "Discount", "LogLinear"))~"},
        {"unfit", R"~(ztPiecewiseYieldCurve("unfit", 0, "TARGET", {"sh"}, , , , , "Discount", "BackwardFlat"))~"},
    };
    const std::vector<std::string> questions = {"ztRateHelperImpliedQuote(\"sh\")", "ztRateHelperQuoteError(\"sh\")"};
    // The book entered afresh: the helpers that stand, then the curves whose cells stand, in the order of their stores.
    const auto book = [&](bool withDeposit, const std::vector<std::string>& order) {
        std::string lines = helpers + (withDeposit ? "dh = " + deposit + "\n" : "");
        for (const std::string& curve : order)
            if (withDeposit || curve != "pc")
                lines += curve + " = " + curves.at(curve) + "\n";
        return lines;
    };
    const std::vector<std::string> orders[] = {
        {"pc", "pp"}, {"pp", "pc"}, {"unfit", "pp", "pc"}, {"pp", "unfit", "pc"}};
    for (const std::vector<std::string>& order : orders) {
        SCOPED_TRACE(testing::PrintToString(order));
        // What the book entered afresh answers after each step.
        const struct {
            const char* step;
            std::vector<Value> answers;
        } steps[] = {
            {"dh deleted", fresh(book(false, order), questions)},
            {"every curve that stands deleted", fresh(book(false, {"pc"}), questions)},
            {"dh stored again", fresh(book(true, {"pc"}), questions)},
            {"pp stored again", fresh(book(true, {"pc", "pp"}), questions)},
        };
        // The latest curve that stands fits the helper's quote, unless it is the one that cannot fit.
        std::string latestStanding;
        for (const std::string& curve : order)
            if (curve != "pc")
                latestStanding = curve;
        if (latestStanding == "pp") {
            EXPECT_CELLS_NEAR(steps[0].answers[0], {0.03}, 1e-9);
        } else {
            EXPECT_CELL_FAILS(steps[0].answers[0], "root not bracketed");
        }
        EXPECT_CELL_FAILS(steps[1].answers[0], "term structure not set: the helper is in no curve");
        EXPECT_CELLS_NEAR(steps[2].answers[0], {0.03}, 1e-9);

        for (const bool loaded : {false, true}) {
            SCOPED_TRACE(loaded ? "loaded" : "in cells");
            reopen();
            run(book(true, order));
            if (loaded) {
                std::vector<Value> ids = {"q1", "index5Y", "sh", "dh"};
                ids.insert(ids.end(), order.begin(), order.end());
                ASSERT_EQ(call("rvObjectSave", column(ids), folder.file("helpers.xml"), true),
                          static_cast<int>(ids.size()));
                reopen();
                ASSERT_FALSE(call("rvObjectLoad", folder.path(), "helpers\\.xml").failed());
            }
            ASSERT_EQ(call("rvRepositoryDeleteObject", "dh"), true);
            EXPECT_CELL_FAILS(eval("ztYieldTSDiscount(\"pc\", 46096)"), "no object with ID 'dh' is stored");
            EXPECT_EQ(answers(questions), steps[0].answers) << steps[0].step;
            for (const std::string& curve : order) {
                if (curve != "pc") {
                    ASSERT_EQ(call("rvRepositoryDeleteObject", curve), true);
                }
            }
            EXPECT_EQ(answers(questions), steps[1].answers) << steps[1].step;
            ASSERT_FALSE(enter("elsewhere", deposit).failed());
            EXPECT_EQ(answers(questions), steps[2].answers) << steps[2].step;
            ASSERT_FALSE(enter("again", curves.at("pp")).failed());
            EXPECT_EQ(answers(questions), steps[3].answers) << steps[3].step;
        }
    }
}

} // namespace Testing

namespace Testing {

/// A quote stored on what stands on it, two or three levels up, from a cell or a file, is refused naming it and changes
/// nothing: the old quote and all built on it answer as the book of the cells that stood before, entered afresh, where
/// the new quote would have been made from the old one. A handle's link set afterwards is no precedent: an index on a
/// handle linked to the curve that fits a helper on that index is entered again and stands.
TEST_F(Gone, AStoreOnWhatStandsOnItIsRefusedAndChangesNothing) {
    const std::string book = R"~(
q2 = ztSimpleQuote("q2", 0.02)
q3 = ztSimpleQuote("q3", 0.001)
k = ztCompositeQuote("k", q2, q3, "+")
kk = ztCompositeQuote("kk", k, 0.001, "+")
cq = ztFlatForward("cq", 0, "TARGET", kk, "Actual/365 (Fixed)", "Continuous", "Annual")
qf = ztSimpleQuote("qf", 0.004)
fh = ztRelinkableHandleYieldTermStructure("fh", )
ib = ztEuribor("ib", "6M", fh)
fra = ztFraRateHelper("fra", qf, "1M", ib)
fc = ztPiecewiseYieldCurve("fc", 0, "TARGET", {"fra"}, "Actual/365 (Fixed)")
link = ztRelinkableHandleLinkTo(fh, fc)
)~";
    const std::vector<std::string> questions = {"ztQuoteValue(\"q3\")",
                                                "ztQuoteValue(\"k\")",
                                                "ztQuoteValue(\"kk\")",
                                                "ztYieldTSDiscount(\"cq\", 46096)",
                                                "ztRateHelperImpliedQuote(\"fra\")",
                                                "ztYieldTSDiscount(\"fh\", 45550)",
                                                "rvRepositoryObjectCount()"};
    const std::vector<Value> expected = fresh(book, questions);
    EXPECT_CELLS_NEAR(expected[2], {0.022}, 1e-15);
    EXPECT_CELLS_NEAR(expected[3], {std::exp(-0.022 * 2)}, 1e-12);
    EXPECT_CELLS_NEAR(expected[4], {0.004}, 1e-12);

    // Files of q3 on k and on kk, written where those stand on something else.
    ASSERT_FALSE(enter("q3", R"~(ztCompositeQuote("q3", "q2", 0.001, "+"))~").failed());
    ASSERT_EQ(call("rvObjectSave", column({"q3"}), folder.file("onk.xml"), true), 1);
    ASSERT_EQ(call("rvObjectSave", column({"q3", "k", "kk"}), folder.file("loop.xml"), true), 3);
    const std::string onK = folder.contents("onk.xml");
    std::string onKk = onK;
    ASSERT_NE(onK.find(">q2<"), std::string::npos) << onK;
    folder.write("onk.xml", std::string(onK).replace(onK.find(">q2<"), 4, ">k<"));
    folder.write("onkk.xml", onKk.replace(onKk.find(">q2<"), 4, ">kk<"));
    std::string loop = folder.contents("loop.xml");
    folder.write("loop.xml", loop.replace(loop.find(">q2<"), 4, ">kk<"));

    reopen();
    run(book);
    ASSERT_EQ(answers(questions), expected);
    const struct {
        const char* what;
        const char* cell;
        const char* formula;
    } cells[] = {
        {"q3 on k, from its own cell", "q3", R"~(ztCompositeQuote("q3", "k", 0.001, "+"))~"},
        {"q3 on kk, from its own cell", "q3", R"~(ztCompositeQuote("q3", "kk", 0.001, "+"))~"},
        {"q3 on kk, from another cell", "elsewhere", R"~(ztCompositeQuote("q3", "kk", 0.001, "+", , , TRUE))~"},
        {"q3 as a curve on cq", "elsewhere", R"~(ztForwardSpreadedTermStructure("q3", "cq", 0.001, , , TRUE))~"},
    };
    for (const auto& [what, cell, formula] : cells) {
        SCOPED_TRACE(what);
        EXPECT_CELL_FAILS(enter(cell, formula), "object 'q3' depends on itself");
        EXPECT_EQ(answers(questions), expected);
    }
    for (const char* const file : {"onk\\.xml", "onkk\\.xml", "loop\\.xml"}) {
        SCOPED_TRACE(file);
        EXPECT_CELL_FAILS(call("rvObjectLoad", folder.path(), file, false, true), "'q3'");
        EXPECT_EQ(answers(questions), expected);
    }
    // The refusals left nothing to follow: a move reaches all as in a fresh book.
    ASSERT_FALSE(call("ztSimpleQuoteSetValue", "q3", 0.002).failed());
    EXPECT_CELLS_NEAR(eval(questions[3]), {std::exp(-0.023 * 2)}, 1e-12);

    // The index entered again on the handle stands; the handle's own cell naming the curve built on that index would
    // be a loop, which its setter's link is not.
    ASSERT_FALSE(enter("ib", R"~(ztEuribor("ib", "6M", "fh"))~").failed());
    EXPECT_CELL_FAILS(enter("fh", R"~(ztRelinkableHandleYieldTermStructure("fh", "fc"))~"),
                      "object 'fh' depends on itself");
    ASSERT_FALSE(call("ztSimpleQuoteSetValue", "qf", 0.006).failed());
    EXPECT_CELLS_NEAR(eval(questions[4]), {0.006}, 1e-12);
    EXPECT_EQ(eval("ztHandleCurrentLink(\"fh\")"), "fc");
}

} // namespace Testing
