#pragma once

#include "tests/support/scratchfolder.hpp"
#include "tests/support/worksheet.hpp"

#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

namespace Testing {

/// A value with its message, less what the repository recalls of the class that a handle's setter's link had when the
/// setting was made in this process, which a book that a load brings cannot recall.
inline std::string shownAsALoadRecalls(const Value& value) {
    std::string text = ::testing::PrintToString(value);
    const std::string recalled = "', which is now an object of class ";
    for (std::size_t at = text.find(recalled); at != std::string::npos; at = text.find(recalled)) {
        const std::size_t from = text.rfind("; '", at);
        std::size_t to = at + recalled.size();
        while (to < text.size() && std::isalpha(static_cast<unsigned char>(text[to])))
            ++to;
        text.erase(from, to - from);
    }
    return text;
}

/// How a saved book comes back: in a new process, over the book that stands in cells, or by a load that fails after
/// it.
enum class Road { NewProcess, OverTheBook, AfterALoadThatFailed };

/// What the name of a test on `road` ends with, such as "InANewProcess".
inline const char* roadName(Road road) {
    return road == Road::NewProcess    ? "InANewProcess"
           : road == Road::OverTheBook ? "OverTheBook"
                                       : "AfterALoadThatFailed";
}

/// Every sequence of up to two of `count` steps, by their places: none first, then each step alone and followed by
/// each.
inline std::vector<std::vector<int>> sequencesOfUpToTwo(int count) {
    std::vector<std::vector<int>> sequences = {{}};
    for (int first = 0; first < count; ++first) {
        sequences.push_back({first});
        for (int second = 0; second < count; ++second)
            sequences.push_back({first, second});
    }
    return sequences;
}

/// The steps of `sequence` among `steps` by their names, "delete c1, then c2 again", or "no step".
template <class Steps>
std::string describe(const Steps& steps, const std::vector<int>& sequence) {
    std::string text;
    for (const int step : sequence)
        text += (text.empty() ? "" : ", then ") + steps[step].name;
    return text.empty() ? "no step" : text;
}

/// What a step gave, as a load recalls it, and an identifier without its update suffix, which counts the stores of the
/// whole process.
inline std::string shownAsAStepTook(const Value& took) {
    return took.isText() ? took.text().substr(0, took.text().find('#')) : shownAsALoadRecalls(took);
}

/// Saves the listed objects, deletes all objects, and loads the file. Throws when a step fails.
inline void saveAndReload(WorksheetTest& sheet, const Value& ids) {
    const ScratchFolder folder;
    sheet.call("rvObjectSave", ids, folder.file("book.xml")).number();
    sheet.call("rvRepositoryDeleteAllObjects", true).boolean();
    sheet.call("rvObjectLoad", folder.path()).texts();
}

/// The book `xml` as an older build wrote it, where the last object that records its pricers is a leg whose one call
/// set them: that build recorded the pricers by their identifiers in place of the call. A leg that a load of such a
/// book made records them so already, and is given `pricers` in place of its own.
inline std::string withPricersAsAnOlderBuildRecorded(std::string xml, const std::vector<std::string>& pricers) {
    const std::string calls = "<first>UserCalls</first>", older = "<first>UserLegIDs</first>";
    const std::size_t call = xml.rfind(calls), kept = xml.rfind(older);
    if (call == std::string::npos && kept == std::string::npos)
        throw std::runtime_error("the book records no pricers");
    if (call != std::string::npos && kept != std::string::npos)
        throw std::runtime_error("the book records the pricers twice");
    const std::size_t recorded = call != std::string::npos ? call : kept;
    const std::size_t list = xml.find("<count>", recorded),
                      end = xml.rfind("</value>", xml.find("</second>", recorded));
    std::string ids = "<count>" + std::to_string(pricers.size()) + "</count><item_version>0</item_version>";
    for (const std::string& pricer : pricers)
        ids += "<item><which>2</which><value>" + pricer + "</value></item>";
    xml.replace(list, end - list, ids);
    return xml.replace(recorded, (call != std::string::npos ? calls : older).size(), older);
}

} // namespace Testing
