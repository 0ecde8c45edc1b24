#include "docs/messages.hpp"
#include "tests/support/worksheet.hpp"

#include <filesystem>
#include <regex>

using namespace Testing;

namespace {

using MessageCells = WorksheetTest;

/// The sheet up to its last cell, and that cell and its formula on one line.
struct LastCell {
    std::string before, cell, formula;
};

LastCell lastCellOf(const std::string& sheet) {
    const std::regex start(R"((^|\n)\s*([A-Za-z][A-Za-z0-9]*) = )");
    std::smatch match, last;
    for (auto from = sheet.cbegin(); std::regex_search(from, sheet.cend(), match, start); from = match[0].second)
        last = match;
    const std::string formula =
        std::regex_replace(std::string(last[0].second, sheet.cend()), std::regex(R"(\n\s*)"), " ");
    return {std::string(sheet.cbegin(), last[0].first), last[2], formula};
}

} // namespace

TEST_F(MessageCells, EachMessageOfThePagesIsTheOneThatItsSheetGives) {
    for (const Guide::Messages& part : Guide::messages)
        for (const Guide::Message& message : part.messages) {
            SCOPED_TRACE(message.text);
            restart();
            const LastCell last = lastCellOf(message.sheet);
            if (!last.before.empty())
                run(last.before);
            EXPECT_CELL_FAILS(enter(last.cell, last.formula), message.text) << message.sheet;
        }
    // The file that the sheets of the files' messages write, beside the test.
    std::filesystem::remove("message-sample.xml");
}
