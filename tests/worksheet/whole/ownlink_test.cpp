// A handle whose own link a load would rather store after it. A book of cells in which a handle `h`, made on c1 and
// linked by a setter to c2, is saved whole, and loaded on each road: in a new process, over the book that stands in
// cells, and by a load that fails after it. In some books the load must still place c1 after the handle, or store it
// again later: where c1 is built on a handle whose setter linked it to what is built on `h`, a loop of preferences, or
// where a market file beside the book holds c1 again. Then every sequence of up to two steps must answer as the same
// steps in cells, on the book as its cells left it.

#include "tests/support/expectations.hpp"
#include "tests/support/reload.hpp"
#include "tests/support/scratchfolder.hpp"
#include "tests/support/worksheet.hpp"

#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace Testing {

namespace {

const int today = serial(2024, 3, 15);
const std::string twoYears = std::to_string(serial(2026, 3, 16));

/// A formula that stores `id` on a level or on another object, from a cell other than its own.
using Store = std::string (*)(const std::string& id, const std::string& on);

std::string curve(const std::string& id, const std::string& level) {
    return "ztFlatForward(\"" + id + "\", 0, \"TARGET\", " + level +
           ", \"Actual/365 (Fixed)\", \"Continuous\", \"Annual\", , , TRUE)";
}

std::string hazard(const std::string& id, const std::string& level) {
    return "ztFlatHazardRate(\"" + id + "\", 0, \"TARGET\", " + level + ", \"Actual/365 (Fixed)\", , , TRUE)";
}

std::string quote(const std::string& id, const std::string& level) {
    return "ztSimpleQuote(\"" + id + "\", " + level + ", , , , TRUE)";
}

std::string quoteHandle(const std::string& id, const std::string& link) {
    return "ztRelinkableHandleQuote(\"" + id + "\", \"" + link + "\", , , TRUE)";
}

std::string yieldHandle(const std::string& id, const std::string& link) {
    return "ztRelinkableHandleYieldTermStructure(\"" + id + "\", \"" + link + "\", , , TRUE)";
}

std::string hazardHandle(const std::string& id, const std::string& link) {
    return "ztRelinkableHandleDefaultProbabilityTermStructure(\"" + id + "\", \"" + link + "\", , , TRUE)";
}

std::string sum(const std::string& id, const std::string& below) {
    return "ztCompositeQuote(\"" + id + "\", \"" + below + "\", \"k\", \"+\", , , TRUE)";
}

std::string spread(const std::string& id, const std::string& below) {
    return "ztForwardSpreadedTermStructure(\"" + id + "\", \"" + below + "\", 0.001, , , TRUE)";
}

/// What a step enters, and into which cell: one of its own where `cell` is empty.
struct Step {
    std::string name, cell, formula;
};

Step deletion(const std::string& id) {
    return {"delete " + id, "", "rvRepositoryDeleteObject(\"" + id + "\")"};
}

Step setter(const std::string& handle, const std::string& id) {
    return {"the setter of " + handle + " to " + id, handle + "set",
            "ztRelinkableHandleLinkTo(\"" + handle + "\", \"" + id + "\")"};
}

/// A book: its cells, each after those that it names, and what may follow them.
struct Book {
    const char* name;
    std::vector<std::pair<std::string, std::string>> cells;
    /// A cell entered after the save of the book and saved alone beside it, as a market file; none where empty.
    std::string market;
    std::vector<std::string> questions;
    std::vector<Step> steps;
};

void PrintTo(const Book& book, std::ostream* out) {
    *out << book.name;
}

/// The market of every book, k and the curve zc, and `h` on c1 linked by its setter to c2, with what `more` adds.
Book withHandle(const char* name, std::vector<std::pair<std::string, std::string>> more, std::string market,
                std::vector<std::string> questions, std::vector<Step> steps) {
    std::vector<std::pair<std::string, std::string>> cells = {{"k", quote("k", "0.02")}, {"zc", curve("zc", "0.05")}};
    cells.insert(cells.end(), more.begin(), more.end());
    questions.insert(questions.begin(), {"ztHandleCurrentLink(\"h\")", "rvObjectPrecedentIDs(\"h\")"});
    steps.insert(steps.end(), {deletion("c1"), deletion("c2"), setter("h", "c1"), setter("h", "c2")});
    return {name, std::move(cells), std::move(market), std::move(questions), std::move(steps)};
}

/// c1 stands on a handle h2 on b, which its setter links to t, which stands on `h`: the load can place c1 before `h`
/// only where it places h2 before t.
Book loop(const char* name, Store handle, Store on, Store ofTheClass, const std::string& question) {
    const auto ask = [&](const std::string& id) {
        return question + "(\"" + id + "\"" + (question == "ztQuoteValue" ? ")" : ", " + twoYears + ")");
    };
    return withHandle(name,
                      {{"b", ofTheClass("b", "0.01")},
                       {"c2", ofTheClass("c2", "0.03")},
                       {"h2", handle("h2", "b")},
                       {"c1", on("c1", "h2")},
                       {"h", handle("h", "c1")},
                       {"t", on("t", "h")},
                       {"hset", "ztRelinkableHandleLinkTo(\"h\", \"c2\")"},
                       {"h2set", "ztRelinkableHandleLinkTo(\"h2\", \"t\")"}},
                      "", {"ztHandleCurrentLink(\"h2\")", ask("h"), ask("c1"), ask("t")},
                      {{"c1 again", "", on("c1", "h2")},
                       {"c1 as another class", "", hazard("c1", "0.04")},
                       {"c1 on b", "", ofTheClass("c1", "0.04")},
                       {"h again on c1", "", handle("h", "c1")},
                       setter("h2", "b"),
                       setter("h2", "t")});
}

/// A market file beside the book holds c1 again, at another level.
Book market(const char* name, Store handle, Store ofTheClass, Store other,
            std::vector<std::pair<std::string, std::string>> dependents, std::vector<std::string> questions) {
    std::vector<std::pair<std::string, std::string>> cells = {
        {"c1", ofTheClass("c1", "0.03")}, {"c2", ofTheClass("c2", "0.05")}, {"h", handle("h", "c1")}};
    cells.insert(cells.end(), dependents.begin(), dependents.end());
    cells.emplace_back("hset", "ztRelinkableHandleLinkTo(\"h\", \"c2\")");
    return withHandle(name, std::move(cells), ofTheClass("c1", "0.035"), std::move(questions),
                      {{"c1 again", "", ofTheClass("c1", "0.03")},
                       {"c1 as another class", "", other("c1", "0.04")},
                       {"c2 again", "", ofTheClass("c2", "0.05")},
                       {"h again on c1", "", handle("h", "c1")}});
}

const Book books[] = {
    loop("QuotesInALoop", quoteHandle, sum, quote, "ztQuoteValue"),
    loop("CurvesInALoop", yieldHandle, spread, curve, "ztYieldTSDiscount"),
    market("QuoteBesideAMarket", quoteHandle, quote, curve, {{"x", curve("x", "\"h\"")}},
           {"ztQuoteValue(\"h\")", "ztYieldTSDiscount(\"x\", " + twoYears + ")"}),
    market("CurveBesideAMarket", yieldHandle, curve, quote, {{"x", spread("x", "h")}},
           {"ztYieldTSDiscount(\"h\", " + twoYears + ")", "ztYieldTSDiscount(\"x\", " + twoYears + ")"}),
    market("DefaultProbabilityBesideAMarket", hazardHandle, hazard, curve,
           {{"x", "ztMidPointCdsEngine(\"x\", \"h\", 0.35, \"zc\")"},
            {"sch", "ztSchedule(\"sch\", " + std::to_string(today) + ", \"2Y\", \"3M\")"},
            {"cds", "ztCreditDefaultSwap(\"cds\", , 1e6, 0, 0.01, \"sch\", , \"Actual/360\")"},
            {"engine", "ztInstrumentSetPricingEngine(\"cds\", \"x\")"}},
           {"ztInstrumentNPV(\"cds\")"}),
};

class OwnLink : public WorksheetTest, public ::testing::WithParamInterface<std::tuple<Book, Road>> {
protected:
    OwnLink() { EXPECT_FALSE(call("ztSettingsSetEvaluationDate", today).failed()); }

    void afresh() {
        ASSERT_FALSE(call("rvRepositoryDeleteAllObjects").failed());
        ASSERT_EQ(call("rvRepositoryObjectCount"), 0);
    }

    /// The book in cells, with the market's cell after it; false where a cell fails.
    ::testing::AssertionResult enterBook(const Book& book) {
        afresh();
        for (const auto& [cell, formula] : book.cells)
            if (const Value value = enter(cell, formula); value.failed())
                return ::testing::AssertionFailure() << cell << " = " << formula << ": " << value;
        if (!book.market.empty())
            if (const Value value = enter("market", book.market); value.failed())
                return ::testing::AssertionFailure() << "market = " << book.market << ": " << value;
        return ::testing::AssertionSuccess();
    }

    std::vector<std::string> answers(const Book& book) {
        std::vector<std::string> found;
        for (const std::string& question : book.questions)
            found.push_back(shownAsALoadRecalls(eval(question)));
        return found;
    }

    /// The answers after each step of `sequence`, and what each step gave.
    std::vector<std::string> walk(const Book& book, const std::vector<int>& sequence) {
        std::vector<std::string> found = answers(book);
        for (std::size_t i = 0; i < sequence.size(); ++i) {
            const Step& step = book.steps[sequence[i]];
            const Value took = enter(step.cell.empty() ? "step" + std::to_string(i) : step.cell, step.formula);
            found.push_back(shownAsAStepTook(took));
            const std::vector<std::string> now = answers(book);
            found.insert(found.end(), now.begin(), now.end());
        }
        return found;
    }

    const ScratchFolder folder;
};

} // namespace

TEST_P(OwnLink, AHandleStandsOnItsOwnLinkWhereverTheLoadStoresIt) {
    const auto& [book, road] = GetParam();
    const std::vector<std::vector<int>> sequences = sequencesOfUpToTwo(static_cast<int>(book.steps.size()));
    // Saved as the repository lists the objects, by name; the market's cell stores c1 again after the save, and its
    // file is read after the book's.
    afresh();
    for (const auto& [cell, formula] : book.cells)
        enter(cell, formula);
    const Value saved = call("rvRepositoryListObjectIDs");
    ASSERT_FALSE(call("rvObjectSave", saved, folder.file("book.xml"), true).failed());
    if (!book.market.empty()) {
        ASSERT_EQ(call("rvObjectSave", enter("market", book.market), folder.file("market.xml"), true), 1);
    }
    run("spoiled = " + curve("spoiled", "\"k\""));
    ASSERT_EQ(call("rvObjectSave", "spoiled", folder.file("spoiled.xml"), true), 1);
    std::string text = folder.contents("spoiled.xml");
    folder.write("spoiled.xml", text.replace(text.rfind(">k<"), 3, ">zc<"));

    for (const std::vector<int>& sequence : sequences) {
        SCOPED_TRACE(describe(book.steps, sequence));
        ASSERT_TRUE(enterBook(book));
        const std::vector<std::string> expected = walk(book, sequence);
        if (road == Road::NewProcess) {
            afresh();
            ASSERT_FALSE(call("rvObjectLoad", folder.path(), "(book|market)\\.xml").failed());
        } else {
            ASSERT_TRUE(enterBook(book));
            if (road == Road::OverTheBook) {
                ASSERT_FALSE(call("rvObjectLoad", folder.path(), "(book|market)\\.xml", false, true).failed());
            } else {
                // What the load stores under identifiers that held none stays when it fails; k and zc come back.
                for (const auto& [cell, formula] : book.cells)
                    if (cell != "k" && cell != "zc")
                        call("rvRepositoryDeleteObject", cell);
                EXPECT_CELL_FAILS(call("rvObjectLoad", folder.path(), ".*\\.xml", false, true), "object 'spoiled'");
            }
        }
        EXPECT_EQ(walk(book, sequence), expected);
    }
}

std::string nameOf(const ::testing::TestParamInfo<std::tuple<Book, Road>>& info) {
    const auto& [book, road] = info.param;
    return std::string(book.name) + roadName(road);
}

INSTANTIATE_TEST_SUITE_P(Books, OwnLink,
                         ::testing::Combine(::testing::ValuesIn(books),
                                            ::testing::Values(Road::NewProcess, Road::OverTheBook,
                                                              Road::AfterALoadThatFailed)),
                         nameOf);

} // namespace Testing
