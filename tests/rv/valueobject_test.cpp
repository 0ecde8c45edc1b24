#include "rv/valueobject.hpp"
#include "tests/support/expectations.hpp"

namespace Ravlin {
namespace {

using List = property_t::List;

const ValueObjectClass curve{"curve",
                             {{"Rate", Stored::Real, 0, Precedent::Never},
                              {"Helpers", Stored::Text, 1, Precedent::UnlessEmpty},
                              {"Quotes", Stored::Cell, 2, Precedent::UnlessNumber}},
                             {}};

ValueObject sample() {
    return {
        curve, "c", {0.5, List{"h", "", "7"}, List{List{"q", 1.0, "1e-3", "-NAN"}, List{"1e", " 1", "", "h"}}}, true};
}

TEST(ValueObject, PrecedentsAreASnapshotOfTheIdentifiers) {
    ValueObject object = sample();
    object.recordPrecedents();
    object.setProperty("Helpers", List{"other"});
    EXPECT_EQ(object.precedentIDs(), (std::vector<std::string>{" 1", "1e", "7", "h", "q"}));
}

TEST(ValueObject, OnlyTheExactNameSetsAField) {
    ValueObject object = sample();
    object.setProperty("rate", 1.5);
    object.setProperty("Rate", 2.5);
    EXPECT_EQ(object.getProperty("rate"), 1.5);
    EXPECT_EQ(object.getProperty("RATE"), 2.5);
    EXPECT_EQ(object.getPropertyNamesVector(),
              (std::vector<std::string>{"Rate", "Helpers", "Quotes", "Permanent", "rate"}));
    EXPECT_FAILS(object.getProperty("Rat"), "Error: attempt to retrieve non-existent Property: 'Rat'");
}

TEST(ValueObject, AFieldKeepsItsType) {
    ValueObject object = sample();
    EXPECT_FAILS(object.setProperty("Rate", 1), "Unable to convert type 'long' to type 'double' - boost::bad_get");
    EXPECT_FAILS(object.setProperty("Helpers", List{1.0}), "vector property: unable to convert parameter 'HELPERS'");
    EXPECT_FAILS(object.setProperty("Quotes", List{1.0}), "property matrix: unable to convert parameter 'QUOTES'");
    EXPECT_TRUE(object.values() == sample().values());
}

} // namespace
} // namespace Ravlin
