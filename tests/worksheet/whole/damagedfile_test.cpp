// Every object of the catalogue is saved alone, and loaded again from damaged copies of its file.

#include "tests/worksheet/whole/ordeal.hpp"

#include <random>
#include <regex>

namespace Testing {

namespace {

// Replaces `length` bytes at `offset`. A length of 0 inserts, and npos cuts off the rest of the
// file.
struct Damage {
    std::size_t offset, length;
    std::string replacement;
};

/// Each value in the file changed, also to what no cell can hold; each list made empty; lists nested deeply;
/// and a few cuts and stray bytes.
std::vector<Damage> damagesTo(const std::string& xml, std::mt19937& random) {
    // Group 2 is the text of an element without children, whose tag is group 1; group 3 is the
    // number in a class or object id.
    static const std::regex value(R"re(<(\w+)>([^<]*)</|(?:class|object)_id\w*="_?([0-9]+))re");
    static const std::regex number("[-+.0-9e]+");
    static const char* const numbers[] = {"nan", "inf", "-inf", "-1", "0", "5", "2147483647", "18446744073709551615"};

    std::vector<Damage> damages;
    // What comes before the first such tag is spared by the targeted changes, though not by the
    // random ones at the end.
    const std::size_t start = xml.find("<px");
    for (std::sregex_iterator match(xml.begin() + start, xml.end(), value), end; match != end; ++match) {
        const int group = (*match)[2].matched ? 2 : 3;
        const std::size_t offset = (*match)[group].first - xml.begin(), length = match->length(group);
        if ((*match)[1] == "item_version")
            continue;
        // An empty value is no number either, and counts as text. So a value 100 becomes "nan" and
        // then one of `numbers`, a text becomes empty or very long and then a number, and a count
        // gets a number only.
        if (!std::regex_match(match->str(group), number))
            damages.push_back({offset, length, random() % 2 ? "" : std::string(1000, 'x')});
        else if ((*match)[1] != "count" && (*match)[1] != "which")
            damages.push_back({offset, length, "nan"});
        damages.push_back({offset, length, numbers[random() % std::size(numbers)]});
    }
    for (std::size_t offset = start; (offset = xml.find("<count>", offset + 1)) != std::string::npos;) {
        // The list ends at the next tag that is indented less.
        const std::size_t depth = offset - xml.rfind('\n', offset) - 1;
        // At a depth of 3 tabs this looks for a line with 2 tabs and a closing tag, the end of the
        // enclosing element. Closing tags inside the list have more tabs and do not match.
        const std::size_t end = xml.find('\n' + std::string(depth - 1, '\t') + "</", offset);
        damages.push_back({offset, end - offset, "<count>0</count><item_version>0</item_version>"});
    }
    if (const std::size_t property = xml.find("<which>"); property != std::string::npos) {
        std::string nest;
        // The tags are opened and never closed, so a reader goes 20,000 levels down before it
        // meets the original content.
        for (int depth = 0; depth < 20'000; ++depth)
            nest += "<which>5</which><value><count>1</count><item_version>0</item_version><item>";
        damages.push_back({property, 0, nest});
    }
    for (int i = 0; i < 10; ++i) {
        damages.push_back({random() % xml.size(), std::string::npos, ""});
        damages.push_back({random() % xml.size(), 1, std::string(1, static_cast<char>(random()))});
    }
    return damages;
}

class DamagedFile : public Ordeal {
protected:
    void loadDamagedCopiesOf(const Call& object) {
        const std::string id = object.subject();
        announce("saving " + id);
        call("rvObjectSave", id, "object.xml", true).number();
        const std::string xml = readFile("object.xml");
        const Call load = find("rvObjectLoad").with("Pattern", "object.xml");
        const std::vector<Call> uses = usesOf(id);

        // The seed depends only on the object's place in the catalogue, so a failure can be
        // repeated however the objects are shared out.
        std::mt19937 random(object.cell.top);
        for (const auto& [offset, length, replacement] : damagesTo(xml, random)) {
            const std::size_t tag = xml.rfind('<', offset);
            announce("loading " + id + " with \"" + replacement.substr(0, 50) + "\" at byte " + std::to_string(offset) +
                     ", in " + xml.substr(tag, xml.find('\n', tag) - tag));
            // Each copy is made from the intact text, so damages do not add up. The temporary
            // stream closes at the end of the statement, before the file is loaded.
            std::ofstream("object.xml", std::ios::binary) << std::string(xml).replace(offset, length, replacement);
            // A refusal ends the trial. A copy that loads must also stand being used, whatever its
            // answers are.
            if (!survive(load).isError())
                for (const Call& use : uses)
                    survive(use);
        }
    }
};

TEST_P(DamagedFile, IsRefusedOrHarmless) {
    isolate([&] {
        for (const Call& object : myShareOf(calls(Role::Object))) {
            loadDamagedCopiesOf(object);
            // Loaded copies may have taken the place of objects in the book, which the next object
            // should not meet.
            renewBook();
        }
    });
}

// The end of the range is excluded: the shares are numbered from 0 to `shares` - 1.
INSTANTIATE_TEST_SUITE_P(Share, DamagedFile, ::testing::Range(0, Ordeal::shares));

} // namespace

} // namespace Testing
