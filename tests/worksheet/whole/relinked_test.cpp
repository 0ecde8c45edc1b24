// Every road of a relinked handle. A handle `h` made by its cell on c1 (or left unlinked) and linked by a setter cell
// to c2, which stands on a quote k, is saved in every selection that a save accepts and loaded on each road: in a new
// process, over the book that stands in cells, and by a load that fails after it. Then every sequence of up to two
// steps (c1, c2 deleted or stored again as what they were or as another class, k stored as a curve, the handle stored
// again from a cell on c1, the setter cell moved to c1 or c2) must answer as the same steps in cells, or, for a
// selection that cells cannot make, the book must answer as it stood when it was saved.

#include "tests/support/expectations.hpp"
#include "tests/support/reload.hpp"
#include "tests/support/scratchfolder.hpp"
#include "tests/support/worksheet.hpp"

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace Testing {

namespace {

const int today = serial(2024, 3, 15);

/// A formula that stores `id`, from its own cell or, with `overwrite`, from another.
using Store = std::string (*)(const std::string& id, const std::string& level, bool overwrite);

std::string tail(bool overwrite, const char* omittedBefore) {
    return overwrite ? std::string(omittedBefore) + "TRUE)" : ")";
}

std::string curve(const std::string& id, const std::string& level, bool overwrite) {
    return "ztFlatForward(\"" + id + "\", 0, \"TARGET\", " + level + ", \"Actual/365 (Fixed)\", \"Continuous\", " +
           "\"Annual\"" + tail(overwrite, ", , , ");
}

/// On a quote, as the level "k" gives it, a composite, so that the quote below it can be stored as another class.
std::string quote(const std::string& id, const std::string& level, bool overwrite) {
    if (level.starts_with('"'))
        return "ztCompositeQuote(\"" + id + "\", " + level + ", 0, \"+\"" + tail(overwrite, ", , , ");
    return "ztSimpleQuote(\"" + id + "\", " + level + tail(overwrite, ", , , , ");
}

std::string hazard(const std::string& id, const std::string& level, bool overwrite) {
    return "ztFlatHazardRate(\"" + id + "\", 0, \"TARGET\", " + level + ", \"Actual/365 (Fixed)\"" +
           tail(overwrite, ", , , ");
}

/// One class of handle, with the classes that c1 and c2 may be stored as in its place.
struct Kind {
    const char* name; ///< The test's.
    const char* constructor;
    Store ofTheClass;
    Store others[2];
    /// Lines on `h`, the objects that they store, and the questions that read through it.
    std::string dependents;
    std::vector<std::string> dependentIds;
    std::vector<std::string> questions;
    /// How many of `questions` ask the handle itself; the others ask the dependents.
    std::size_t onHandle;
    bool unlinked = false;
};

void PrintTo(const Kind& kind, std::ostream* out) {
    *out << kind.name;
}

const std::string twoYears = std::to_string(serial(2026, 3, 16));

const Kind yield{"Yield",
                 "ztRelinkableHandleYieldTermStructure",
                 curve,
                 {quote, hazard},
                 "x = ztForwardSpreadedTermStructure(\"x\", h, 0.001)\n",
                 {"x"},
                 {"ztYieldTSDiscount(\"h\", " + twoYears + ")", "ztYieldTSDiscount(\"x\", " + twoYears + ")"},
                 1};

/// `kind` with a handle that its cell leaves unlinked.
Kind madeUnlinked(Kind kind, const char* name) {
    kind.name = name;
    kind.unlinked = true;
    return kind;
}

const Kind kinds[] = {
    yield,
    {"Quote",
     "ztRelinkableHandleQuote",
     quote,
     {curve, hazard},
     "x = " + curve("x", "h", false) + "\n",
     {"x"},
     {"ztQuoteValue(\"h\")", "ztYieldTSDiscount(\"x\", " + twoYears + ")"},
     1},
    {"DefaultProbability",
     "ztRelinkableHandleDefaultProbabilityTermStructure",
     hazard,
     {curve, quote},
     "x = ztMidPointCdsEngine(\"x\", h, 0.35, zc)\n"
     "sch = ztSchedule(\"sch\", " +
         std::to_string(today) +
         ", \"2Y\", \"3M\")\n"
         "cds = ztCreditDefaultSwap(\"cds\", , 1e6, 0, 0.01, sch, , \"Actual/360\")\n"
         "engine = ztInstrumentSetPricingEngine(cds, x)\n",
     {"x", "sch", "cds"},
     {"ztInstrumentNPV(\"cds\")"},
     0},
    madeUnlinked(yield, "YieldMadeUnlinked"),
};

/// What a selection holds besides `h`. The market, k and the curve zc, goes into every file for a new process.
struct Selection {
    bool c1, c2, dependents;
};

/// A later step: its name, and what it does from the cell `cell`.
struct Step {
    std::string name;
    std::function<Value(WorksheetTest&, const std::string& cell)> take;
};

class Relinked : public WorksheetTest, public ::testing::WithParamInterface<std::tuple<Kind, bool, Road>> {
protected:
    Relinked() { setDate(); }

    void setDate() { ASSERT_FALSE(call("ztSettingsSetEvaluationDate", today).failed()); }

    /// A fresh repository, as in a new process.
    void afresh() {
        ASSERT_FALSE(call("rvRepositoryDeleteAllObjects").failed());
        ASSERT_EQ(call("rvRepositoryObjectCount"), 0);
    }

    /// The book of `kind` in cells, with c1 and the dependents where `selection` holds them, and the setter cell.
    std::string lines(const Kind& kind, const Selection& selection) const {
        std::string book = "k = ztSimpleQuote(\"k\", 0.02)\nzc = " + curve("zc", "0.05", false) + "\n";
        if (selection.c1)
            book += "c1 = " + kind.ofTheClass("c1", "0.03", false) + "\n";
        if (selection.c2)
            book += "c2 = " + kind.ofTheClass("c2", "\"k\"", false) + "\n";
        book += "h = " + std::string(kind.constructor) + "(\"h\", " + (kind.unlinked ? "" : "\"c1\"") + ")\n";
        if (selection.dependents)
            book += kind.dependents;
        return book;
    }

    void enterBook(const Kind& kind, const Selection& selection) {
        run(lines(kind, selection));
        // Without c2, the setter cell fails, as in a book entered afresh.
        callFrom("hset", "ztRelinkableHandleLinkTo", "h", "c2");
    }

    std::vector<std::string> ids(const Kind& kind, const Selection& selection) const {
        std::vector<std::string> listed = {"k", "zc"};
        if (selection.c1)
            listed.push_back("c1");
        if (selection.c2)
            listed.push_back("c2");
        listed.push_back("h");
        if (selection.dependents)
            listed.insert(listed.end(), kind.dependentIds.begin(), kind.dependentIds.end());
        return listed;
    }

    std::vector<Step> steps(const Kind& kind) const {
        std::vector<Step> all;
        const auto store = [&all](const std::string& name, std::string formula) {
            all.push_back(
                {name, [formula](WorksheetTest& test, const std::string& cell) { return test.enter(cell, formula); }});
        };
        for (const char* id : {"c1", "c2"}) {
            const std::string level = id == std::string("c1") ? "0.03" : "\"k\"";
            all.push_back({std::string("delete ") + id, [id](WorksheetTest& test, const std::string&) {
                               return test.call("rvRepositoryDeleteObject", id);
                           }});
            store(std::string(id) + " again", kind.ofTheClass(id, level, true));
            for (const Store other : kind.others)
                store(std::string(id) + " as another class", other(id, "0.04", true));
        }
        store("k as a curve", curve("k", "0.01", true));
        store("h again on c1", std::string(kind.constructor) + "(\"h\", \"c1\", , , TRUE)");
        for (const char* id : {"c1", "c2"})
            all.push_back({std::string("setter to ") + id, [id](WorksheetTest& test, const std::string&) {
                               return test.callFrom("hset", "ztRelinkableHandleLinkTo", "h", id);
                           }});
        return all;
    }

    /// What the book answers, failures with their messages.
    std::vector<std::string> answers(const Kind& kind) {
        std::vector<std::string> found;
        for (const std::string& question :
             std::vector<std::string>{"ztHandleCurrentLink(\"h\")", "ztHandleEmpty(\"h\")"})
            found.push_back(shownAsALoadRecalls(eval(question)));
        for (const std::string& question : kind.questions)
            found.push_back(shownAsALoadRecalls(eval(question)));
        return found;
    }

    /// The answers after each of `sequence`, and what each step gave.
    std::vector<std::string> walk(const Kind& kind, const std::vector<Step>& all, const std::vector<int>& sequence) {
        std::vector<std::string> found = answers(kind);
        for (std::size_t i = 0; i < sequence.size(); ++i) {
            const Value took = all[sequence[i]].take(*this, "step" + std::to_string(i));
            found.push_back(shownAsAStepTook(took));
            const std::vector<std::string> now = answers(kind);
            found.insert(found.end(), now.begin(), now.end());
        }
        return found;
    }

    const ScratchFolder folder;
};

} // namespace

TEST_P(Relinked, EveryRoadOfAHandleAnswersAsTheSameStepsInCells) {
    // Where c2 was deleted before the save, the handle answered on its own link.
    const auto& [kind, c2Gone, road] = GetParam();
    const std::vector<Step> all = steps(kind);
    const std::vector<std::vector<int>> sequences = sequencesOfUpToTwo(static_cast<int>(all.size()));
    // The book in cells, with c1 and the dependents or without, where c2 stands or was deleted before the save.
    const auto enterWhole = [&](bool c1, bool dependents, bool c2Gone) {
        afresh();
        enterBook(kind, {c1, true, dependents});
        if (c2Gone) {
            ASSERT_EQ(call("rvRepositoryDeleteObject", "c2"), true);
        }
    };
    std::map<std::tuple<bool, bool, bool, std::size_t>, std::vector<std::string>> inCells;
    const auto cells = [&](bool c1, bool dependents, bool c2Gone,
                           std::size_t sequence) -> const std::vector<std::string>& {
        const auto key = std::tuple(c1, dependents, c2Gone, sequence);
        if (const auto found = inCells.find(key); found != inCells.end())
            return found->second;
        enterWhole(c1, dependents, c2Gone);
        return inCells[key] = walk(kind, all, sequences[sequence]);
    };

    for (const bool c1 : {false, true})
        for (const bool c2 : {false, true})
            for (const bool dependents : {false, true}) {
                if (c2Gone && c2)
                    continue;
                const std::vector<std::string> saved = ids(kind, {c1, c2, dependents});
                // Over the book, the file holds what was selected alone, so that the load replaces nothing that
                // the handle's links stand on.
                const std::vector<std::string> selected(saved.begin() + 2, saved.end());
                std::vector<std::string> spoiled = selected;
                spoiled.push_back("spoiled");
                SCOPED_TRACE(::testing::PrintToString(saved) + (c2Gone ? ", saved once c2 was deleted" : ""));
                enterWhole(true, true, c2Gone);
                const std::vector<std::string> asSaved = answers(kind);
                ASSERT_EQ(asSaved[0], c2Gone ? (kind.unlinked ? "\"\"" : "\"c1\"") : "\"c2\"");
                ASSERT_EQ(call("rvObjectSave", column(saved), folder.file("book.xml"), true), saved.size());
                ASSERT_EQ(call("rvObjectSave", column(selected), folder.file("over.xml"), true), selected.size());
                run("spoiled = " + curve("spoiled", "\"k\"", false));
                ASSERT_EQ(call("rvObjectSave", column(spoiled), folder.file("spoiled.xml"), true), spoiled.size());
                std::string text = folder.contents("spoiled.xml");
                folder.write("spoiled.xml", text.replace(text.rfind(">k<"), 3, ">zc<"));

                // In a new process, a book that leaves out what the handle answered on is refused for it; one
                // that leaves out its own link while it answered on the setter's answers as it stood, which no
                // cells can make.
                const char* answeredOn = c2Gone ? (kind.unlinked ? nullptr : "c1") : "c2";
                const bool refused = answeredOn && !(answeredOn == std::string("c1") ? c1 : c2);
                const bool makeable = c1 || kind.unlinked;
                afresh();
                const Value loaded = call("rvObjectLoad", folder.path(), "book\\.xml");
                if (refused) {
                    EXPECT_CELL_FAILS(loaded,
                                      "object 'h' is linked by CurrentLink to '" + std::string(answeredOn) + "'");
                    EXPECT_EQ(call("rvRepositoryObjectCount"), 0);
                } else if (!makeable) {
                    ASSERT_FALSE(loaded.failed()) << loaded;
                    std::vector<std::string> expected = asSaved;
                    for (std::size_t i = 2 + kind.onHandle; !dependents && i < expected.size(); ++i)
                        expected[i] = shownAsALoadRecalls(eval(kind.questions[i - 2]));
                    EXPECT_EQ(answers(kind), expected);
                }
                for (std::size_t sequence = 0; sequence < sequences.size(); ++sequence) {
                    SCOPED_TRACE(describe(all, sequences[sequence]));
                    if (road == Road::NewProcess) {
                        if (refused || !makeable)
                            break;
                        const std::vector<std::string>& expected = cells(c1, dependents, c2Gone, sequence);
                        afresh();
                        ASSERT_FALSE(call("rvObjectLoad", folder.path(), "book\\.xml").failed());
                        EXPECT_EQ(walk(kind, all, sequences[sequence]), expected);
                        continue;
                    }
                    const std::vector<std::string>& expected = cells(true, true, c2Gone, sequence);
                    enterWhole(true, true, c2Gone);
                    if (road == Road::OverTheBook) {
                        ASSERT_FALSE(call("rvObjectLoad", folder.path(), "over\\.xml", false, true).failed());
                    } else {
                        // What the load stores under identifiers that held none stays when it fails.
                        ASSERT_EQ(call("rvRepositoryDeleteObject", column(selected)), true);
                        EXPECT_CELL_FAILS(call("rvObjectLoad", folder.path(), "spoiled\\.xml", false, true),
                                          "object 'spoiled'");
                    }
                    EXPECT_EQ(walk(kind, all, sequences[sequence]), expected);
                }
            }
}

std::string nameOf(const ::testing::TestParamInfo<std::tuple<Kind, bool, Road>>& info) {
    const auto& [kind, c2Gone, road] = info.param;
    return std::string(kind.name) + (c2Gone ? "SavedOnceC2WasDeleted" : "SavedWithC2") + roadName(road);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Relinked,
                         ::testing::Combine(::testing::ValuesIn(kinds), ::testing::Bool(),
                                            ::testing::Values(Road::NewProcess, Road::OverTheBook,
                                                              Road::AfterALoadThatFailed)),
                         nameOf);

} // namespace Testing
