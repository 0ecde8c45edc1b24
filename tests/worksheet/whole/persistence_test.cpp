// Nothing is lost: neither by saving and loading, nor by answering from what was calculated before a change.

#include "tests/worksheet/whole/catalogue.hpp"

#include <algorithm>
#include <cmath>
#include <set>

namespace Testing {

namespace {

/// Equal to the accuracy of a fit, which may start from its last result.
bool agree(const Value& left, const Value& right) {
    if (left.isArray() && right.isArray())
        return left.columns() == right.columns() && std::ranges::equal(left.elements(), right.elements(), agree);
    if (left.isNumber() && right.isNumber())
        return std::abs(left.number() - right.number()) <= 1e-9 + 1e-8 * std::abs(right.number());
    return left == right;
}

class Persistence : public CatalogueTest {
protected:
    std::vector<Value> ask(const std::vector<Call>& questions) {
        std::vector<Value> answers;
        for (const Call& question : questions)
            answers.push_back(make(question));
        return answers;
    }

    void expectAnswers(const std::vector<Call>& questions, const std::vector<Value>& expected) {
        const std::vector<Value> found = ask(questions);
        for (std::size_t i = 0; i < questions.size(); ++i)
            EXPECT_PRED2(agree, found[i], expected[i]) << questions[i];
    }

    /// The class, property names, precedents and property values of every object.
    std::vector<std::vector<Value>> describeObjects() {
        std::vector<std::vector<Value>> descriptions;
        for (const Call& object : calls(Role::Object)) {
            const std::string id = object.subject();
            const Value names = call("rvObjectPropertyNames", id);
            descriptions.push_back({id, call("rvObjectClassName", id), names});
            // A handle is loaded empty and then linked, which makes no precedent.
            if (!object.function->name.starts_with("ztRelinkableHandle"))
                descriptions.back().push_back(call("rvObjectPrecedentIDs", id));
            for (const std::string& name : names.texts())
                descriptions.back().push_back(call("rvObjectPropertyValues", id, name));
        }
        return descriptions;
    }

    /// Later objects may need a setting that files do not keep, so the book is stored in chapters that end at those.
    struct Chapter {
        std::string file;
        std::vector<std::string> ids;
        std::vector<Call> unsavedSettings;
    };

    std::vector<Chapter> chapters() const {
        std::vector<Chapter> all(1);
        for (const Call& line : book()) {
            if (line.role == Role::UnsavedSetting)
                all.back().unsavedSettings.push_back(line);
            if (line.role != Role::Object)
                continue;
            if (!all.back().unsavedSettings.empty())
                all.push_back({"chapter" + std::to_string(all.size()), {}, {}});
            all.back().ids.push_back(line.subject());
        }
        return all;
    }

    std::vector<std::string> saveBook() {
        std::vector<std::string> contents;
        for (const Chapter& chapter : chapters()) {
            if (!chapter.ids.empty()) {
                call("rvObjectSave", column(chapter.ids), chapter.file, true).number();
                contents.push_back(readFile(chapter.file));
            }
        }
        return contents;
    }

    void loadBook() {
        for (const Chapter& chapter : chapters()) {
            if (!chapter.ids.empty())
                call("rvObjectLoad", ".", chapter.file).texts();
            enter(chapter.unsavedSettings);
        }
    }

    /// Asks, recalculates the one cell of `change`, and expects the answers of a book that was entered with it.
    void expectFreshAnswers(const Call& change, const std::vector<Call>& questions) {
        SCOPED_TRACE(change);
        const std::vector<Value> before = ask(questions);
        require(change);
        const std::vector<Value> after = ask(questions);
        EXPECT_FALSE(std::ranges::equal(before, after, agree)) << "the change has no effect";

        std::vector<Call> changedBook = book();
        *std::ranges::find(changedBook, change.cell, &Call::cell) = change;
        restart();
        enter(changedBook);
        expectAnswers(questions, after);
    }

    std::vector<Call> questionsExceptAbout(const std::set<std::string>& ids) const {
        std::vector<Call> questions = calls(Role::Answer);
        std::erase_if(questions, [&](const Call& question) { return ids.contains(question.subject()); });
        return questions;
    }
};

TEST_F(Persistence, EveryClassComesBackFromAFile) {
    const std::vector<Call> questions = calls(Role::Answer);
    const std::vector<Value> answers = ask(questions);
    const auto descriptions = describeObjects();
    const std::vector<std::string> files = saveBook();

    restart();
    loadBook();

    expectAnswers(questions, answers);
    const auto loaded = describeObjects();
    for (std::size_t i = 0; i < descriptions.size(); ++i)
        EXPECT_EQ(loaded[i], descriptions[i]);
    EXPECT_EQ(saveBook(), files);
}

TEST_F(Persistence, AnswersFollowARateQuote) {
    expectFreshAnswers(find("ztSimpleQuoteSetValue", "swapQuote").with("Value", 0.0125), calls(Role::Answer));
}

TEST_F(Persistence, AnswersFollowAVolatilityQuote) {
    expectFreshAnswers(find("ztSimpleQuoteSetValue", "volQuote").with("Value", 0.305), calls(Role::Answer));
}

/// Trades made "from today" keep their dates, an interpolated smile its volatilities, and an Abcd curve refits from its
/// last parameters.
TEST_F(Persistence, AnswersFollowTheEvaluationDate) {
    expectFreshAnswers(find("ztSettingsSetEvaluationDate").with("EvalDate", 41712),
                       questionsExceptAbout({"floor", "modelCap", "atmSwaption", "cmsSwap", "AssetSwap",
                                             "marketAssetSwap", "RangeAccrualFloatersCoupon", "AbcdAtmVolCurve"}));
}

TEST_F(Persistence, AnswersFollowAReplacedPrecedent) {
    const auto valueOf = [this](const char* id) { return find("ztInstrumentNPV").with("ObjectId", id); };
    const std::pair<Call, Call> cases[] = {
        {find("deposit").with("Rate", 0.005), find("ztPiecewiseYieldCurveData", "fittedCurve")},
        {find("forwardStarting").with("Tenor", "6M"), valueOf("VanillaSwap")},
        {find("seasoned").with("Tenor", "6M"), valueOf("Bond")},
        {find("semiannual").with("Tenor", "1Y"), valueOf("CapFloor")},
        {find("forwardStarting").with("Tenor", "6M"), valueOf("Swaption")},
        {find("call").with("Strike", 95), valueOf("OneAssetOption")},
        {find("zeroCurve").with("DayCounter", "Actual/360"), find("ztLegNPV", "cmsLeg")},
    };
    for (const auto& [change, question] : cases) {
        expectFreshAnswers(change, {question});
        require(question);
        enter(book());
    }
}

} // namespace

} // namespace Testing
