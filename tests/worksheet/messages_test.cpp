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
            const Value failed = enter(last.cell, last.formula);
            EXPECT_CELL_FAILS(failed, message.text) << message.sheet;
            // Where the meaning quotes a whole message, "as in ...", it is the one that the sheet gives.
            const std::string meaning = message.meaning, example = "as in \"";
            if (const std::size_t start = meaning.find(example); start != std::string::npos) {
                const std::size_t from = start + example.size();
                EXPECT_CELL_FAILS(failed, meaning.substr(from, meaning.find('"', from) - from)) << message.sheet;
            }
        }
    // The file that the sheets of the files' messages write, beside the test.
    std::filesystem::remove("message-sample.xml");
}
