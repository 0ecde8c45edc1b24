#include "rv/objectwrapper.hpp"
#include "rv/tieindex.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace Ravlin {
namespace {

/// A change of what an object's settings name: `set` of one setting (`adding` or not), `setAll`, or `drop`.
struct Step {
    enum Kind { Set, Add, SetAll, Drop } kind;
    std::string follower;
    std::string setting;
    std::vector<std::string> names;
};

struct Case {
    const char* what;
    std::vector<Step> steps;
    std::map<std::string, Ties> records;                  ///< By follower, those it has; none for the others.
    std::map<std::string, std::set<std::string>> follows; ///< By name, its followers; none for the others.
};

const std::vector<Case> cases = {
    {"a record holds each name once, without its suffix, and neither an empty one nor the object's own",
     {{Step::Set, "swap", "Pricers", {"p1", "P1", "p2#0003", "swap", "SWAP#0001", ""}}},
     {{"swap", {{"Pricers", {"p1", "p2"}}}}},
     {{"p1", {"swap"}}, {"p2", {"swap"}}}},
    {"a setting made again names what it names now",
     {{Step::Set, "swap", "EngineID", {"e1"}}, {Step::Set, "swap", "EngineID", {"e2#0001"}}},
     {{"swap", {{"EngineID", {"e2"}}}}},
     {{"e2", {"swap"}}}},
    {"an engine in place of another leaves followed what another setting names",
     {{Step::Set, "swap", "Pricers", {"p", "q"}},
      {Step::Set, "swap", "EngineID", {"P"}},
      {Step::Set, "swap", "EngineID", {"e"}}},
     {{"swap", {{"Pricers", {"p", "q"}}, {"EngineID", {"e"}}}}},
     {{"p", {"swap"}}, {"q", {"swap"}}, {"e", {"swap"}}}},
    {"names in place of others, or none, leave followed what another setting names",
     {{Step::Set, "swap", "EngineID", {"p"}},
      {Step::Set, "swap", "Pricers", {"p", "q"}},
      {Step::Set, "swap", "Pricers", {"r", "q"}},
      {Step::Set, "swap", "Fixings", {"q"}},
      {Step::Set, "swap", "Fixings", {}}},
     {{"swap", {{"EngineID", {"p"}}, {"Pricers", {"r", "q"}}}}},
     {{"p", {"swap"}}, {"q", {"swap"}}, {"r", {"swap"}}}},
    {"a setting that names nothing drops its record, and the last record its object",
     {{Step::Set, "swap", "EngineID", {"e"}},
      {Step::Set, "swap", "Pricers", {"p"}},
      {Step::Set, "swap", "EngineID", {}},
      {Step::Set, "swap", "Pricers", {"swap", ""}}},
     {},
     {}},
    {"adding keeps what the setting named",
     {{Step::Add, "cube", "rvCalibrate", {"a"}}, {Step::Add, "cube", "rvCalibrate", {"b", "A", "cube"}}},
     {{"cube", {{"rvCalibrate", {"a", "b"}}}}},
     {{"a", {"cube"}}, {"b", {"cube"}}}},
    {"objects follow a name in any case, and each keeps its own records",
     {{Step::Set, "swap", "EngineID", {"e"}}, {Step::Set, "cap", "EngineID", {"E"}}, {Step::Drop, "swap", "", {}}},
     {{"cap", {{"EngineID", {"E"}}}}},
     {{"e", {"cap"}}}},
    {"records given whole replace all that the object had",
     {{Step::Set, "swap", "EngineID", {"e"}},
      {Step::SetAll, "swap", "", {"p", "P#0002", "q"}},
      {Step::SetAll, "cap", "", {"cap", ""}}},
     {{"swap", {{"Pricers", {"p", "q"}}}}},
     {{"p", {"swap"}}, {"q", {"swap"}}}},
};

TEST(TieIndex, KeepsBothDirectionsInStep) {
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        std::map<std::string, std::unique_ptr<ObjectWrapper>> wrappers;
        const auto wrapper = [&](const std::string& id) {
            auto& made = wrappers[id];
            if (!made)
                made = std::make_unique<ObjectWrapper>(id);
            return made.get();
        };
        std::set<std::string, CaseInsensitiveLess> named;
        TieIndex index;
        for (const Step& step : test.steps) {
            named.insert(step.names.begin(), step.names.end());
            ObjectWrapper* follower = wrapper(step.follower);
            switch (step.kind) {
            case Step::Set:
            case Step::Add: index.set(follower, step.setting, step.names, step.kind == Step::Add); break;
            case Step::SetAll: index.setAll(follower, {{"Pricers", step.names}}); break;
            case Step::Drop: index.drop(follower); break;
            }
        }
        for (const auto& [id, follower] : wrappers) {
            const auto expected = test.records.find(id);
            EXPECT_EQ(index.recordsOf(follower.get()), expected == test.records.end() ? Ties() : expected->second)
                << id;
        }
        for (std::string name : named) {
            name = std::string(stripIdSuffix(name));
            std::set<std::string> followers;
            if (const TieIndex::Followers* found = index.followersOf(name))
                for (const ObjectWrapper* follower : *found)
                    followers.insert(follower->id());
            const auto expected = std::ranges::find_if(
                test.follows, [&](const auto& entry) { return CaseInsensitiveEqual()(entry.first, name); });
            EXPECT_EQ(followers, expected == test.follows.end() ? std::set<std::string>() : expected->second) << name;
            EXPECT_EQ(index.isFollowed(name), !followers.empty()) << name;
        }
    }
}

} // namespace
} // namespace Ravlin
