// The layering of the sources, read from the tree itself: which folder may include which, what the mathematics beneath
// the library may include, and which names a header may share.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// The product's folders, from the top, and the generator of its reference pages; a file belongs to the first whose
/// prefix its path has.
const std::vector<std::string> layers = {"docs/", "worksheet/", "zto/", "rv/excel/", "rv/", "zt/", "common/", "host/"};

struct Source {
    std::string path; ///< Relative to the source folder, with '/'.
    std::vector<std::string> includes;
};

std::string layerOf(std::string_view path) {
    for (const std::string& layer : layers)
        if (path.starts_with(layer))
            return layer;
    return {};
}

bool startsWithAny(std::string_view path, const std::vector<std::string>& prefixes) {
    return std::ranges::any_of(prefixes, [&](const std::string& prefix) { return path.starts_with(prefix); });
}

/// Every header and source of the product, with its includes in quotes.
const std::vector<Source>& sources() {
    static const std::vector<Source> all = [] {
        const fs::path root = ZANTOR_SOURCE_DIR;
        const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
        std::vector<Source> found;
        for (const std::string& layer : layers) {
            if (layer == "rv/excel/")
                continue; // read with rv/
            for (const auto& entry : fs::recursive_directory_iterator(root / layer)) {
                const std::string extension = entry.path().extension().string();
                if (!entry.is_regular_file() || (extension != ".hpp" && extension != ".cpp"))
                    continue;
                Source source{fs::relative(entry.path(), root).generic_string(), {}};
                std::ifstream in(entry.path());
                std::smatch match;
                for (std::string line; std::getline(in, line);)
                    if (std::regex_search(line, match, include))
                        source.includes.push_back(match[1]);
                found.push_back(std::move(source));
            }
        }
        std::ranges::sort(found, {}, &Source::path);
        return found;
    }();
    return all;
}

/// "a/b/c.hpp" includes "d/e.hpp": one line for each include that `allowed` refuses.
template <class Allowed>
std::string violations(const std::vector<std::string>& folders, Allowed allowed) {
    std::string text;
    for (const Source& source : sources())
        if (startsWithAny(source.path, folders))
            for (const std::string& included : source.includes)
                if (!allowed(source.path, included))
                    text += source.path + " includes " + included + "\n";
    return text;
}

TEST(Includes, pointOnlyDownwardsThroughTheLayers) {
    // What each folder may include besides itself. The host takes of the product only Excel's records.
    const std::map<std::string, std::vector<std::string>> below = {
        {"docs/", {"worksheet/", "zto/", "rv/", "zt/", "common/"}},
        {"worksheet/", {"zto/", "rv/", "zt/", "common/"}},
        {"zto/", {"rv/", "zt/", "common/"}},
        {"rv/excel/", {"rv/", "common/"}},
        {"rv/", {"common/"}},
        {"zt/", {"common/"}},
        {"common/", {}},
        {"host/", {"common/", "rv/excel/excelrecords.hpp"}},
    };
    const std::string found = violations(layers, [&](const std::string& path, const std::string& included) {
        const std::string layer = layerOf(path);
        return layerOf(included) == layer || startsWithAny(included, below.at(layer));
    });
    EXPECT_EQ(found, "");
}

/// Allows anything from outside the library, and of the library only what lies under `prefixes`.
auto ofTheLibraryOnly(const std::vector<std::string>& prefixes) {
    return [&prefixes](const std::string&, const std::string& included) {
        return !included.starts_with("zt/") || startsWithAny(included, prefixes);
    };
}

TEST(Includes, keepTheMathematicsFreeOfFinance) {
    // The floor: the mathematics, and the few basics that it shares with the rest of the library, which need nothing
    // else of it either.
    const std::vector<std::string> basics = {"zt/types.hpp", "zt/errors.hpp", "zt/utilities/"};
    std::vector<std::string> floor = basics;
    floor.push_back("zt/math/");
    EXPECT_EQ(violations({"zt/math/"}, ofTheLibraryOnly(floor)), "");
    EXPECT_EQ(violations(basics, ofTheLibraryOnly(basics)), "");

    // A coupon, its pricer or a quote declares what it needs without instruments; a source may still reach the swap
    // that underlies a rate.
    EXPECT_EQ(violations({"zt/cashflows/", "zt/quotes/"},
                         [&](const std::string& path, const std::string& included) {
                             return path.ends_with(".cpp") || !included.starts_with("zt/instruments/");
                         }),
              "");
}

TEST(Includes, giveNoHeaderTheNameOfAnotherLayersSource) {
    // A header without a source of its own beside it would be paired, by name, with a source of another layer that
    // does not implement it.
    std::set<std::string> paired;
    std::multimap<std::string, std::string> sourcesByName;
    for (const Source& source : sources()) {
        const fs::path path = source.path;
        if (path.extension() == ".cpp") {
            paired.insert((path.parent_path() / path.stem()).generic_string());
            sourcesByName.emplace(path.stem().string(), source.path);
        }
    }
    std::string found;
    for (const Source& header : sources()) {
        const fs::path path = header.path;
        if (path.extension() != ".hpp" || paired.contains((path.parent_path() / path.stem()).generic_string()))
            continue;
        const auto [first, last] = sourcesByName.equal_range(path.stem().string());
        for (auto named = first; named != last; ++named)
            if (layerOf(named->second) != layerOf(header.path))
                found += header.path + " and " + named->second + "\n";
    }
    EXPECT_EQ(found, "");
}

} // namespace
