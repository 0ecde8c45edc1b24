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

    /// The repository's own order, in which objects often stand before those that they are built on.
    std::vector<std::string> savingOrder() { return call("rvRepositoryListObjectIDs").texts(); }

    /// Every object, each after those that it is built on.
    std::vector<std::string> bookOrder() const {
        std::vector<std::string> ids;
        for (const Call& object : calls(Role::Object))
            ids.push_back(object.subject());
        return ids;
    }

    std::string saveBook(const std::vector<std::string>& ids) {
        call("rvObjectSave", column(ids), "book.xml", true).number();
        return readFile("book.xml");
    }

    /// Into an add-in that has just been opened.
    void loadBook() {
        restart();
        // The settings of the whole process, which files do not keep.
        enter(calls(Role::UnsavedSetting));
        const Value loaded = call("rvObjectLoad", ".", "book\\.xml");
        ASSERT_FALSE(loaded.failed()) << loaded;
    }

    std::set<std::string> precedentsOf(const std::string& id) {
        const Value precedents = call("rvObjectPrecedentIDs", id);
        if (precedents.failed())
            return {};
        const std::vector<std::string> texts = precedents.texts();
        return {texts.begin(), texts.end()};
    }

    /// Recalculates the cells of these objects and then, as Excel would, the lines that set them. The objects built
    /// on them are then rebuilt from what the repository records.
    void recalculate(const std::set<std::string>& ids) {
        for (const Call& line : book())
            if (ids.contains(line.subject()))
                require(line.role == Role::Object ? line.with("Overwrite", true) : line);
    }

    struct Change {
        const char* setting;
        std::set<std::string> shownBy; ///< The objects whose answers show it.
    };

    /// The answers that show each change come back after a load, and after a rebuild of the changed object.
    void expectChangesComeBack(const std::vector<Change>& changes) {
        struct Expected {
            std::string subject;
            std::vector<Call> questions;
            std::vector<Value> answers;
        };
        std::vector<Expected> expected;
        for (const auto& [setting, shownBy] : changes) {
            Expected& entry = expected.emplace_back(Expected{find(setting).subject(), {}, {}});
            for (const Call& question : calls(Role::Answer))
                if (std::ranges::any_of(shownBy, [&](const std::string& id) { return question.mentions(id); }))
                    entry.questions.push_back(question);
            ASSERT_FALSE(entry.questions.empty()) << setting;
            entry.answers = ask(entry.questions);
        }
        saveBook(savingOrder());
        loadBook();
        for (const Expected& entry : expected) {
            SCOPED_TRACE(entry.subject);
            expectAnswers(entry.questions, entry.answers);
            // A rebuild: the first cell on which the object is built recalculates.
            if (const std::set<std::string> precedents = precedentsOf(entry.subject); !precedents.empty()) {
                recalculate({*precedents.begin()});
                expectAnswers(entry.questions, entry.answers);
            }
        }
    }

    /// Those that are built on no other object, so that all others are rebuilt.
    std::set<std::string> foundations() {
        std::set<std::string> ids;
        for (const Call& object : calls(Role::Object))
            if (precedentsOf(object.subject()).empty())
                ids.insert(object.subject());
        return ids;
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

/// Every setting comes back with its object, whether that is loaded or rebuilt.
TEST_F(Persistence, EveryClassComesBackFromAFileAndFromARebuild) {
    const std::vector<Call> questions = calls(Role::Answer);
    const std::vector<Value> answers = ask(questions);
    const std::string file = saveBook(savingOrder());
    // Saving brings up to date what objects record of the session, such as the fixings of an index's name.
    const auto descriptions = describeObjects();

    loadBook();
    expectAnswers(questions, answers);
    const auto loaded = describeObjects();
    for (std::size_t i = 0; i < descriptions.size(); ++i)
        EXPECT_EQ(loaded[i], descriptions[i]);
    EXPECT_EQ(saveBook(savingOrder()), file);

    recalculate(foundations());
    // An Abcd curve refits from its last parameters, which a rebuild does not keep.
    for (std::size_t i = 0; i < questions.size(); ++i) {
        if (questions[i].subject() != "AbcdAtmVolCurve") {
            EXPECT_PRED2(agree, make(questions[i]), answers[i]) << questions[i];
        }
    }
}

/// Each kind of setting that a member call makes, and the objects whose answers show it.
TEST_F(Persistence, EachChangeOfAnObjectComesBack) {
    expectChangesComeBack({
        {"ztLMMCurveStateSetOnForwardRates", {"CurveState", "swapCorrelation"}},
        {"ztCoterminalSwapCurveStateSetOnCoterminalSwapRates", {"coterminalState"}},
        {"ztCMSwapCurveStateSetOnCMSwapRates", {"constantMaturityState"}},
        {"ztMarketModelMultiProductCompositeAdd", {"MarketModelMultiProduct"}},
        {"ztRangeAccrualFloatersCouponSetPricer", {"RangeAccrualFloatersCoupon"}},
        {"ztBondSetCouponPricer", {"floater"}},
        {"ztBondSetCouponPricers", {"cmsBond"}},
        {"ztAlphaFormSetAlpha", {"inverseLinearForm"}},
        {"ztCTSMMCapletCalibrationCalibrate", {"CTSMMCapletCalibration", "calibratedModel", "forwardModel"}},
        {"ztAbcdCalibrationCompute", {"AbcdCalibration"}},
    });
}

/// Engines and pricers wait for the end of a load: with all that is built on them, they may come after the objects
/// that they are set on.
TEST_F(Persistence, EnginesAndPricersMayComeLast) {
    std::set<std::string> late;
    for (const Call& line : calls(Role::Setting))
        if (line.function->name.find("Pricer") != std::string::npos ||
            line.function->name == "ztInstrumentSetPricingEngine")
            for (const Call& object : calls(Role::Object))
                if (object.subject() != line.subject() && line.mentions(object.subject()))
                    late.insert(object.subject());
    std::vector<std::string> ids = bookOrder();
    for (const std::string& id : ids)
        if (std::ranges::any_of(precedentsOf(id),
                                [&](const std::string& precedent) { return late.contains(precedent); }))
            late.insert(id);
    std::ranges::stable_partition(ids, [&](const std::string& id) { return !late.contains(id); });
    for (const char* setOn : {"VanillaSwap", "Swap", "OvernightIndexedSwap", "CapFloor", "Swaption", "cmsLeg",
                              "floater", "RangeAccrualFloatersCoupon"})
        ASSERT_FALSE(late.contains(setOn)) << setOn;

    const std::vector<Call> questions = calls(Role::Answer);
    const std::vector<Value> answers = ask(questions);
    saveBook(ids);
    loadBook();
    expectAnswers(questions, answers);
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
