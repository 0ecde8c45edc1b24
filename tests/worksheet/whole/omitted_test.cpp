// An argument whose page says "Omitted: none." stands for nothing when it is left out: the call is refused, naming the
// argument. Where leaving it out does something, the page must say what.

#include "tests/support/functionpages.hpp"
#include "tests/worksheet/whole/catalogue.hpp"

#include <algorithm>
#include <set>

namespace Testing {

namespace {

struct Unsaid {
    std::string function, argument;
};

/// Every argument of the function pages whose meaning says "Omitted: none.".
std::vector<Unsaid> unsaidOmissions() {
    std::vector<Unsaid> found;
    for (const ArgumentRow& row : argumentRows())
        if ((row.takes + " | " + row.meaning).find("Omitted: none.") != std::string::npos)
            found.push_back({row.function, row.argument});
    return found;
}

/// Arguments whose pages say "none" though the call takes them omitted, or refuses them without their name. Each
/// leaves this list when its page says what it does or its refusal names it.
const std::set<std::pair<std::string, std::string>> unsaidYet = {};

using OmittedArguments = CatalogueTest;

TEST_F(OmittedArguments, AnArgumentThatStandsForNothingIsRefusedByItsName) {
    const std::vector<Unsaid> unsaid = unsaidOmissions();
    for (const auto& [function, argument] : unsaidYet)
        EXPECT_TRUE(std::ranges::any_of(
            unsaid, [&](const Unsaid& page) { return page.function == function && page.argument == argument; }))
            << function << " " << argument << ": its page says what omitting it does; take it off the list";
    for (const auto& [function, argument] : unsaid) {
        const Value result = make(find(function).with(argument, omitted));
        const bool named = result.failed() && result.message().find(argument) != std::string::npos;
        EXPECT_NE(named, unsaidYet.contains({function, argument}))
            << function << " " << argument << (named ? ": refused by its name; take it off the list" : "")
            << (result.failed() ? ": " + result.message() : ": taken");
    }
}

TEST_F(OmittedArguments, AnAlphaFormCalibrationWithoutAFormBendsALinearHyperbolicOneOfAlphaZero) {
    const Call calibration = find("CTSMMCapletAlphaFormCalibration");
    const std::string id = calibration.subject();
    const auto pseudoRoots = [&](const Value& form) {
        require(calibration.with("AlphaInitial", column({0.5, 0.5, 0.5, 0.5}))
                    .with("MaximizeHomogeneity", true)
                    .with("AlphaForm", form));
        EXPECT_EQ(call("ztCTSMMCapletCalibrationCalibrate", id, 2, 3, 1e-4, 20, 1e-8), true);
        return std::vector{call("ztCTSMMCapletAlphaFormCalibrationAlpha", id),
                           call("ztCTSMMCapletCalibrationSwapPseudoRoot", id, 1),
                           call("ztCTSMMCapletCalibrationSwapPseudoRoot", id, 2)};
    };
    const Value rateTimes = column({0.5, 1, 1.5, 2, 2.5});
    call("ztAlphaFormLinearHyperbolic", "zeroForm", rateTimes, 0);
    call("ztAlphaFormInverseLinear", "otherForm", rateTimes, 0);
    const auto byDefault = pseudoRoots(omitted);
    EXPECT_EQ(byDefault, pseudoRoots("zeroForm"));
    EXPECT_NE(byDefault, pseudoRoots("otherForm"));
}

} // namespace

} // namespace Testing
