/*
 * Tests how a repository keeps track of which objects depend on which identifiers. Settings that
 * name other objects are recorded as ties, and when a named object is stored anew, the one that
 * names it is asked to make its references again. The journal tests store over an object and undo
 * it, expecting the object and its ties back. The last test makes random changes to a graph of
 * objects and compares the repository's answers with a plain walk of that graph after each step.
 */
#include "rv/repository.hpp"
#include "rv/valueobject.hpp"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace Ravlin {
namespace {

// Without fields it gives its objects no precedents, so in the tie tests only settings connect
// them.
const ValueObjectClass thing{"thing", {}, {}};

/// An object whose settings name others, and which counts how often it is asked to make them again.
class Setter : public Object {
public:
    void set(const std::string& setting, const std::vector<std::string>& names) { settingsChanged(setting, names); }
    // Other settings are not counted, so the number rises only when references are to be made
    // again.
    void restore(Setting setting) override {
        if (setting == Setting::References)
            ++remade;
    }
    int remade = 0;
};

class TieRecords : public ::testing::Test {
protected:
    // Hands back the object so that a test can still watch it after another has been stored under
    // its identifier.
    boost::shared_ptr<Setter> store(const std::string& id) {
        auto object = boost::make_shared<Setter>();
        object->attach(ValueObject::make(thing, id, {}, false));
        repository.storeObject(id, object, true, Origin::Cell);
        return object;
    }

    /// Stores `id` anew, and has what follows it follow before the next retrieval.
    void replace(const std::string& id) {
        store(id);
        repository.retrieveObject(id);
    }

    Repository repository;
};

TEST_F(TieRecords, ASettingReplacesItsOwnRecordInPlace) {
    const auto swap = store("swap");
    // Nothing is stored as e1 yet: a tie is to an identifier, whether or not it holds an object.
    swap->set("EngineID", {"e1"});
    // Two names remain of five: P1 repeats p1, as case does not matter, p2#0003 loses its suffix,
    // and the object's own identifier and the empty name are dropped.
    swap->set("Pricers", {"p1", "P1", "p2#0003", "swap", ""});
    EXPECT_EQ(repository.ties("swap"), (Ties{{"EngineID", {"e1"}}, {"Pricers", {"p1", "p2"}}}));

    // The new record keeps its place before Pricers, whose record is untouched.
    swap->set("EngineID", {"e2#0001"});
    EXPECT_EQ(repository.ties("swap"), (Ties{{"EngineID", {"e2"}}, {"Pricers", {"p1", "p2"}}}));
    replace("e1");
    EXPECT_EQ(swap->remade, 0) << "the engine named before is no longer followed";
    replace("E2");
    EXPECT_EQ(swap->remade, 1);
    replace("p2");
    EXPECT_EQ(swap->remade, 2);

    // A setting that names nothing loses its record altogether, so storing p1 below leaves the
    // count at 2.
    swap->set("Pricers", {});
    EXPECT_EQ(repository.ties("swap"), (Ties{{"EngineID", {"e2"}}}));
    replace("p1");
    EXPECT_EQ(swap->remade, 2);
}

TEST_F(TieRecords, RecordsThatAJournalPutsBackAreFollowedAgain) {
    const auto swap = store("swap");
    swap->set("EngineID", {"e1"});
    const Ties before = repository.ties("swap");
    {
        // Has to be open before the store, which it takes note of without being handed over.
        Repository::Journal journal;
        store("swap")->set("EngineID", {"e2"});
        EXPECT_EQ(repository.ties("swap"), (Ties{{"EngineID", {"e2"}}}));
        journal.undo();
    }
    EXPECT_EQ(repository.ties("swap"), before);
    // Only the undone replacement named e2. The object put back is the first one, so its own count
    // shows which ties are followed.
    replace("e2");
    EXPECT_EQ(swap->remade, 0);
    replace("e1");
    EXPECT_EQ(swap->remade, 1);
}

TEST_F(TieRecords, AJournalTurnedOffPutsNothingBack) {
    store("swap");
    int undone = 0;
    // True means that the replacement is still stored after the undo, so the undo did nothing.
    const auto replaceAndUndo = [&] {
        Repository::Journal journal;
        const auto replacement = store("swap");
        Repository::Journal::ifUndone([&] { ++undone; });
        journal.undo();
        return repository.retrieveObject("swap") == replacement;
    };
    // The variable has to count for each new journal, not just the first in the process, since
    // both answers are expected within one test.
    setenv("ZANTOR_JOURNAL", "off", 1);
    EXPECT_TRUE(replaceAndUndo());
    EXPECT_EQ(undone, 0);
    // Also keeps the setting from reaching later tests in this process.
    unsetenv("ZANTOR_JOURNAL");
    EXPECT_FALSE(replaceAndUndo()) << "on again once the variable is gone";
    EXPECT_EQ(undone, 1);
}

TEST_F(TieRecords, AnObjectStoredAnewHasTheTiesOfItsOwnSettings) {
    const auto old = store("swap");
    old->set("EngineID", {"e1"});
    const auto swap = store("swap");
    EXPECT_TRUE(repository.ties("swap").empty());
    // The old object still has its identifier, but its settings may no longer write ties under it.
    old->set("EngineID", {"e2"});
    EXPECT_TRUE(repository.ties("swap").empty()) << "an object no longer stored ties nothing";
    swap->set("EngineID", {"e3"});
    replace("e1");
    // The tie to e1 went with the old object, so neither of the two is asked.
    EXPECT_EQ(old->remade + swap->remade, 0);
    replace("e3");
    EXPECT_EQ(swap->remade, 1);
}

/// Objects built on others, stored, deleted and put back at random, against a walk of what each is built on: an
/// object stands on something gone while an identifier below it, directly or not, holds no object.
TEST(GoneBelow, EachObjectKnowsWhetherItStandsOnSomethingGone) {
    // The one field lists the identifiers that an object is built on, which lets the test draw any
    // graph.
    static const ValueObjectClass built{"built", {{"Precedents", Stored::Text, 1, Precedent::UnlessEmpty}}, {}};
    Repository repository;
    // A fixed seed makes a failing step repeatable. The remainder is used below because the
    // standard library's distributions may give different numbers on different platforms.
    std::mt19937 random(20270102);
    // The count must be above zero, or the remainder divides by zero.
    const auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
    constexpr int ids = 12;
    const auto idOf = [](int i) { return "n" + std::to_string(i); };
    const auto stored = [&] {
        std::vector<std::string> found;
        for (int i = 0; i < ids; ++i)
            if (repository.objectExists(idOf(i)))
                found.push_back(idOf(i));
        return found;
    };
    // Whether `top`, or an object that it is built on through objects that are stored, is `bottom`.
    const auto reaches = [&](const std::string& top, const std::string& bottom) {
        std::vector<std::string> pending{top};
        std::set<std::string> seen{top};
        while (!pending.empty()) {
            const std::string next = pending.back();
            pending.pop_back();
            // Compared before asking whether it is stored: a deleted identifier that others still
            // name can close a loop too.
            if (next == bottom)
                return true;
            if (repository.objectExists(next))
                for (const std::string& below : repository.precedentIDs(next))
                    if (seen.insert(below).second)
                        pending.push_back(below);
        }
        return false;
    };
    // On any of those stored: one that stands on the identifier, directly or not, closes a loop, which is refused and
    // changes nothing.
    const auto store = [&](const std::string& id) {
        property_t::List precedents;
        bool loop = false;
        for (const std::string& below : stored())
            if (below != id && pick(4) == 0) {
                precedents.emplace_back(below);
                // If n1 is built on n2, storing n2 anew on n1 would close a loop, as n1 already
                // reaches n2.
                loop = loop || reaches(below, id);
            }
        // The whole list is one value, for the one field of the class.
        std::vector<property_t> values{property_t(precedents)};
        auto object = boost::make_shared<Setter>();
        object->attach(ValueObject::make(built, id, values, false, true));
        if (!loop) {
            repository.storeObject(id, object, true, Origin::Cell);
            return;
        }
        // Noted before the attempt, as a refused store must leave the old object and its
        // precedents, or the absence of one, as they were.
        const bool existed = repository.objectExists(id);
        const std::vector<std::string> before = existed ? repository.precedentIDs(id) : std::vector<std::string>();
        EXPECT_THROW(repository.storeObject(id, object, true, Origin::Cell), std::exception) << id;
        ASSERT_EQ(repository.objectExists(id), existed) << id;
        if (existed) {
            ASSERT_EQ(repository.precedentIDs(id), before) << id;
        }
    };
    const auto change = [&] {
        const std::vector<std::string> present = stored();
        // Deletes about one time in three, and stores whenever nothing is there to delete.
        if (!present.empty() && pick(3) == 0)
            repository.deleteObject(present[pick(static_cast<int>(present.size()))]);
        else
            store(idOf(pick(ids)));
    };
    // Expects a stored identifier. It returns at the first one gone, so precedents are asked only
    // of objects that exist.
    const auto standsOnGone = [&](const std::string& top) {
        std::vector<std::string> pending{top};
        std::set<std::string> seen;
        while (!pending.empty()) {
            const std::string next = pending.back();
            pending.pop_back();
            for (const std::string& below : repository.precedentIDs(next)) {
                if (!repository.objectExists(below))
                    return true;
                if (seen.insert(below).second)
                    pending.push_back(below);
            }
        }
        return false;
    };
    for (int step = 0; step < 3000; ++step) {
        if (pick(10) == 0) {
            // A load that fails: what it changed comes back.
            Repository::Journal journal;
            // One to four changes are undone together, so an identifier may be stored and deleted
            // several times within one journal.
            for (int changes = 1 + pick(4); changes > 0; --changes)
                change();
            journal.undo();
        } else {
            change();
        }
        // Every stored object is checked, not just the changed one, because a deletion or a store
        // also affects those built on it at any distance.
        for (const std::string& id : stored()) {
            const bool expected = standsOnGone(id);
            ASSERT_EQ(repository.standsOnGone(id), expected) << id << " at step " << step;
            ASSERT_EQ(repository.deletedPrecedent(id).empty(), !expected) << id << " at step " << step;
        }
    }
}

} // namespace
} // namespace Ravlin
