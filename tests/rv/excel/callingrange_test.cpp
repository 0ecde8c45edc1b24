#include "rv/excel/callingrange.hpp"
#include "tests/support/expectations.hpp"

namespace Ravlin {
namespace {

TEST(CallingRangeKeys, AKeyHoldsOneRangeUntilItIsErased) {
    CallingRanges::Keys keys;
    for (const char* key : {"_00001", "_fffff", "VBA"}) {
        SCOPED_TRACE(key);
        CallingRange& range = keys.emplace(key, true);
        range.nextUpdate();
        range.nextUpdate();
        const std::string count = range.updateCountText();

        // A second range in its place would leave the hints to the first one leading to a range that has changed.
        EXPECT_FAILS(keys.emplace(key, false), std::string("A calling range has the key '") + key + "' already");
        EXPECT_EQ(keys.find(key), &range);
        EXPECT_EQ(range.key(), key);
        EXPECT_EQ(range.updateCountText(), count);

        keys.erase(key);
        EXPECT_EQ(keys.find(key), nullptr);
        EXPECT_EQ(keys.emplace(key, false).updateCountText(), "0000");
    }
    for (const char* text : {"Rate", "_0000g", "_000001", ""})
        EXPECT_FAILS(keys.emplace(text, false), "is no key of a calling range");
}

} // namespace
} // namespace Ravlin
