#include "rv/repository.hpp"
#include "rv/valueobject.hpp"

#include <gtest/gtest.h>

namespace Ravlin {
namespace {

const ValueObjectClass thing{"thing", {}, {}};

/// An object whose settings name others, and which counts how often it is asked to make them again.
class Setter : public Object {
public:
    void set(const std::string& setting, const std::vector<std::string>& names) { settingsChanged(setting, names); }
    void restore(Setting setting) override {
        if (setting == Setting::References)
            ++remade;
    }
    int remade = 0;
};

class TieRecords : public ::testing::Test {
protected:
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
    swap->set("EngineID", {"e1"});
    swap->set("Pricers", {"p1", "P1", "p2#0003", "swap", ""});
    EXPECT_EQ(repository.ties("swap"), (Ties{{"EngineID", {"e1"}}, {"Pricers", {"p1", "p2"}}}));

    swap->set("EngineID", {"e2#0001"});
    EXPECT_EQ(repository.ties("swap"), (Ties{{"EngineID", {"e2"}}, {"Pricers", {"p1", "p2"}}}));
    replace("e1");
    EXPECT_EQ(swap->remade, 0) << "the engine named before is no longer followed";
    replace("E2");
    EXPECT_EQ(swap->remade, 1);
    replace("p2");
    EXPECT_EQ(swap->remade, 2);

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
        Repository::Journal journal;
        store("swap")->set("EngineID", {"e2"});
        EXPECT_EQ(repository.ties("swap"), (Ties{{"EngineID", {"e2"}}}));
        journal.undo();
    }
    EXPECT_EQ(repository.ties("swap"), before);
    replace("e2");
    EXPECT_EQ(swap->remade, 0);
    replace("e1");
    EXPECT_EQ(swap->remade, 1);
}

TEST_F(TieRecords, AJournalTurnedOffPutsNothingBack) {
    store("swap");
    int undone = 0;
    const auto replaceAndUndo = [&] {
        Repository::Journal journal;
        const auto replacement = store("swap");
        Repository::Journal::ifUndone([&] { ++undone; });
        journal.undo();
        return repository.retrieveObject("swap") == replacement;
    };
    setenv("ZANTOR_JOURNAL", "off", 1);
    EXPECT_TRUE(replaceAndUndo());
    EXPECT_EQ(undone, 0);
    unsetenv("ZANTOR_JOURNAL");
    EXPECT_FALSE(replaceAndUndo()) << "on again once the variable is gone";
    EXPECT_EQ(undone, 1);
}

TEST_F(TieRecords, AnObjectStoredAnewHasTheTiesOfItsOwnSettings) {
    const auto old = store("swap");
    old->set("EngineID", {"e1"});
    const auto swap = store("swap");
    EXPECT_TRUE(repository.ties("swap").empty());
    old->set("EngineID", {"e2"});
    EXPECT_TRUE(repository.ties("swap").empty()) << "an object no longer stored ties nothing";
    swap->set("EngineID", {"e3"});
    replace("e1");
    EXPECT_EQ(old->remade + swap->remade, 0);
    replace("e3");
    EXPECT_EQ(swap->remade, 1);
}

} // namespace
} // namespace Ravlin
