#include "rv/valueobject.hpp"
#include "tests/support/expectations.hpp"

#include <algorithm>

namespace Ravlin {
namespace {

using List = property_t::List;

const ValueObjectClass curve{"curve",
                             {{"Rate", Stored::Real, 0, Precedent::Never},
                              {"Helpers", Stored::Text, 1, Precedent::UnlessEmpty},
                              {"Quotes", Stored::Cell, 2, Precedent::UnlessNumber}},
                             {}};

boost::shared_ptr<ValueObject> sample() {
    List values{0.5, List{"h", "", "7"}, List{List{"q", 1.0, "1e-3", "-NAN"}, List{"1e", " 1", "", "h"}}};
    return ValueObject::make(curve, "c", values, true);
}

std::vector<std::string> precedentsOf(const ValueObject& object) {
    return {object.precedentIDs().begin(), object.precedentIDs().end()};
}

TEST(ValueObject, PrecedentsAreASnapshotOfTheIdentifiers) {
    const auto object = sample();
    EXPECT_TRUE(object->precedentIDs().empty());
    object->recordPrecedents();
    object->setProperty("Helpers", List{"other"});
    EXPECT_EQ(precedentsOf(*object), (std::vector<std::string>{" 1", "1e", "7", "h", "q"}));
}

TEST(ValueObject, RecordingWhenMadeCopiesTheIdentifiersAndKeepsTheValues) {
    const std::string longId(40, 'x');
    List values{0.5, List{longId, "h"}, List{List{"q", longId}}};
    const List kept = values;
    const auto object = ValueObject::make(curve, "c", values, true, true);
    EXPECT_EQ(precedentsOf(*object), (std::vector<std::string>{"h", "q", longId}));
    EXPECT_TRUE(std::ranges::equal(object->values(), kept));
    object->setProperty("Helpers", List{"a", "b", "c"});
    object->recordPrecedents();
    EXPECT_EQ(precedentsOf(*object), (std::vector<std::string>{"a", "b", "c", "q", longId}));
}

TEST(ValueObject, RecordingAgainFollowsTheValues) {
    const std::string longId(40, 'x');
    const struct {
        List helpers;
        std::vector<std::string> expected;
    } cases[] = {
        {List{"other"}, {" 1", "1e", "h", "other", "q"}},
        {List{}, {" 1", "1e", "h", "q"}},
        {List{"a", "b", "c", "d", "e", longId}, {" 1", "1e", "a", "b", "c", "d", "e", "h", "q", longId}},
        {List{longId, "7"}, {" 1", "1e", "7", "h", "q", longId}},
    };
    const auto object = sample();
    object->recordPrecedents();
    for (const auto& [helpers, expected] : cases) {
        object->setProperty("Helpers", helpers);
        object->recordPrecedents();
        EXPECT_EQ(precedentsOf(*object), expected);
    }
}

TEST(ValueObject, OnlyTheExactNameSetsAField) {
    const auto sampled = sample();
    ValueObject& object = *sampled;
    object.setProperty("rate", 1.5);
    object.setProperty("Rate", 2.5);
    EXPECT_EQ(object.getProperty("rate"), 1.5);
    EXPECT_EQ(object.getProperty("RATE"), 2.5);
    EXPECT_EQ(object.getPropertyNamesVector(),
              (std::vector<std::string>{"Rate", "Helpers", "Quotes", "Permanent", "rate"}));
    EXPECT_FAILS(object.getProperty("Rat"), "Error: attempt to retrieve non-existent Property: 'Rat'");
}

TEST(ValueObject, AFieldKeepsItsType) {
    const auto sampled = sample();
    ValueObject& object = *sampled;
    EXPECT_FAILS(object.setProperty("Rate", 1), "argument 'Rate': cannot read a whole number as a number");
    EXPECT_FAILS(object.setProperty("Helpers", List{1.0}), "argument 'Helpers': cannot read a number as a text");
    EXPECT_FAILS(object.setProperty("Quotes", List{1.0}), "argument 'Quotes': cannot read a number as a list");
    EXPECT_TRUE(std::ranges::equal(object.values(), sample()->values()));
}

} // namespace
} // namespace Ravlin
