/*
 * Checks the add-in where it meets Excel: the registrations it makes on opening, what closing
 * removes, how a refused registration ends the start-up, and the answer for the add-in manager.
 * The fixture hands each test an add-in already open, so tests of the start-up close it first.
 */
#include "host/excel.hpp"
#include "tests/support/worksheet.hpp"

#include <gmock/gmock.h>

using namespace Testing;
using ::testing::ElementsAre, ::testing::IsEmpty;

namespace {

using EntryPoints = WorksheetTest;

TEST_F(EntryPoints, RegistrationFollowsFromTheDeclaration) {
    const Host::Registration& group = *excel().findFunction("rvGroup");
    // The first letter is the result's type, then one letter for each of the five arguments: C, P,
    // P, P, L. The closing # gives the function macro-sheet rights.
    EXPECT_EQ(group.typeText, "CCPPPL#");
    EXPECT_EQ(group.argumentText, "ObjectId,ObjectIdList,Permanent,Trigger,Overwrite");
    EXPECT_EQ(group.category, "Ravlin");
    EXPECT_EQ(group.help, "Construct an object of class Group and return its id");
    // Excel's wizard can cut the end of the last argument's help, so that text carries two spaces
    // to lose.
    EXPECT_THAT(group.argumentHelps,
                ElementsAre("id of object to be created", "a list of object IDs.", "object permanent/nonpermanent",
                            "dependency tracking trigger", "overwrite flag  "));

    EXPECT_THAT(excel().findFunction("ztQuoteValue")->argumentHelps,
                ElementsAre("id of existing Zantor::Quote object", "dependency tracking trigger  "));
    // A help longer than the wizard holds goes as its words that fit.
    const Host::Registration& yield = *excel().findFunction("ztLegYield");
    const std::vector<std::string> names = yield.argumentNames();
    const std::string& frequency = yield.argumentHelps.at(std::ranges::find(names, "Frequency") - names.begin());
    EXPECT_TRUE(frequency.ends_with("; Frequency is another name of NoFrequency, and is refused by")) << frequency;
    // R passes a cell reference as it is, where P would pass the cell's value.
    EXPECT_EQ(excel().findFunction("rvRangeRetrieveError")->typeText, "RR");
    // Macro type 0 hides the function from the wizard's lists.
    EXPECT_EQ(excel().findFunction("rvRetrieveErrorImpl")->macroType, "0");
    EXPECT_EQ(excel().registrations().front().name, "rvEnumeratedClass");
    EXPECT_EQ(excel().registrations()[51].name, "rvObjectPropertyValues");
    EXPECT_EQ(call("rvFunctionCount"), 52);
}

TEST_F(EntryPoints, CloseLeavesNothingBehindAndOpenWorksAgain) {
    const std::size_t functions = excel().functionCount();
    const Value types = call("rvListEnumeratedTypes");
    // Stores an object, so that the count of 0 after reopening shows the repository was emptied.
    run(R"(A1 = rvRange("r", 1, TRUE))");

    ASSERT_TRUE(excel().close());
    EXPECT_EQ(excel().functionCount(), 0u);
    EXPECT_THAT(excel().workbook().names(), IsEmpty());

    ASSERT_TRUE(excel().open());
    EXPECT_EQ(excel().functionCount(), functions);
    EXPECT_EQ(call("rvRepositoryObjectCount"), 0);
    EXPECT_EQ(call("rvListEnumeratedTypes"), types);
    EXPECT_EQ(call("ztCalendarName", "target"), "TARGET");
}

TEST_F(EntryPoints, ARefusedRegistrationIsShownAndStopsTheStartUp) {
    ASSERT_TRUE(excel().close());
    // Four registrations pass and the fifth fails, hence the count of 4 below; 149 in the alert is
    // xlfRegister's own number.
    excel().failCallback(xlfRegister, xlretInvXloper, 4);
    EXPECT_FALSE(excel().open());
    EXPECT_EQ(excel().functionCount(), 4u);
    EXPECT_THAT(excel().alerts(),
                ElementsAre("Error loading ZantorXL: Error in call to Excel: (149) callback failed:  Invalid XLOPER "));
}

TEST_F(EntryPoints, ManagerInfoNeverThrows) {
    EXPECT_EQ(excel().managerInfo(1), "ZantorAddin 1.4.0");
    EXPECT_EQ(excel().managerInfo(2), Error::Value);
    EXPECT_EQ(excel().managerInfo("no number"), Error::Value);
}

} // namespace
