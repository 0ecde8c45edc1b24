// The tables from which the pages are written hold each subject once: a second row on one subject would otherwise be
// dropped unseen, and its page say only what the first row says.

#include "docs/guide.hpp"
#include "docs/messages.hpp"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

namespace {

TEST(Guide, ATableRefusesASubjectGivenTwice) {
    try {
        Guide::tableOf({{"ztFirst", "one"}, {"ztSecond", "two"}, {"ztFirst", "three"}});
        ADD_FAILURE() << "a subject given twice is taken";
    } catch (const std::logic_error& refusal) {
        EXPECT_NE(std::string(refusal.what()).find("ztFirst twice"), std::string::npos) << refusal.what();
    }
    const Guide::Table table = Guide::tableOf({{"ztFirst", "one"}, {"ztSecond", "two"}});
    EXPECT_EQ(table, (Guide::Table{{"ztFirst", "one"}, {"ztSecond", "two"}}));
}

// Messages are looked up by their text, the first entry that holds it winning: a text given twice hides an entry.
TEST(Guide, EachMessageIsGivenOnce) {
    std::set<std::string> texts;
    for (const Guide::Messages& part : Guide::messages)
        for (const Guide::Message& message : part.messages)
            EXPECT_TRUE(texts.insert(message.text).second) << "\"" << message.text << "\" is given twice";
}

// The note of the mid-point engine is whole: where the default falls, and what it pays.
TEST(Guide, TheMidPointEnginesNoteSaysWhereTheDefaultFallsAndWhatItPays) {
    const std::string& note = Guide::functionNotes.at("ztMidPointCdsEngine");
    for (const char* said : {"on a whole day in its middle", "rounded down", "the premium accrued at default"})
        EXPECT_NE(note.find(said), std::string::npos) << said;
}

} // namespace
