/*
 * Runs small Markdown samples through Html::page and compares the HTML between the body tags with
 * the exact text expected. The link resolver is passed in as a callback, so the samples settle
 * both the markup and what becomes of each kind of link.
 */
#include "docs/html.hpp"

#include <gtest/gtest.h>

namespace {

/// Links to pages that are shipped become links to their HTML; others become plain text.
std::optional<std::string> links(const std::string& target) {
    // The prefix is ten characters long, so substr(10) keeps any anchor: "shipped.md#part" gives
    // "shipped.html#part".
    if (target.starts_with("shipped.md"))
        return "shipped.html" + target.substr(10);
    if (target.starts_with('#'))
        return target;
    // With no target the link's words stay without a tag: "[there](other.sheet)" gives "there".
    return std::nullopt;
}

std::string body(const std::string& markdown) {
    const std::string page = Html::page(markdown, "t", links);
    // 7 is the length of "<body>\n"; the line break that ends the last block is kept, so expected
    // texts end in one.
    const std::size_t start = page.find("<body>\n") + 7;
    return page.substr(start, page.find("</body>") - start);
}

TEST(HtmlPages, WriteTheMarkdownOfThePages) {
    const std::pair<const char*, const char*> cases[] = {
        {"<!-- notice -->\n# A title\n\n## ztFlatForward\n", "<h1 id=\"a-title\">A title</h1>\n"
                                                             "<h2 id=\"ztflatforward\">ztFlatForward</h2>\n"},
        {"One line\nand the next.\n\nAnother.", "<p>One line and the next.</p>\n<p>Another.</p>\n"},
        {"#VALUE! and #NUM!\nin a paragraph", "<p>#VALUE! and #NUM! in a paragraph</p>\n"},
        {"`a<b` and **bold `c`**, \\_not\\_ \\<html>",
         "<p><code>a&lt;b</code> and <strong>bold <code>c</code></strong>, "
         "_not_ &lt;html&gt;</p>\n"},
        {"[here](shipped.md#part), [there](other.sheet) and [`x`](#x)",
         "<p><a href=\"shipped.html#part\">here</a>, there and <a href=\"#x\"><code>x</code></a></p>\n"},
        {"| a | b |\n|---|---|\n| `x\\|y` | 1 \\| 2 |\n",
         "<table>\n<tr><th>a</th><th>b</th></tr>\n<tr><td><code>x|y</code></td><td>1 | 2</td></tr>\n</table>\n"},
        {"- one\n  more\n  - inner\n    too\n  - second\n- two\n",
         "<ul>\n<li>one more\n<ul>\n<li>inner too</li>\n<li>second</li>\n</ul>\n</li>\n<li>two</li>\n</ul>\n"},
        {"1. first\n   line\n2. second\n\nafter", "<ol>\n<li>first line</li>\n<li>second</li>\n</ol>\n<p>after</p>\n"},
        {"```sh\na < b\n```\n", "<pre>a &lt; b\n</pre>\n"},
    };
    for (const auto& [markdown, html] : cases)
        EXPECT_EQ(body(markdown), html) << markdown;
    // A fence left open must throw from Html::page itself, before body searches the result.
    EXPECT_THROW(body("```\nopen"), std::runtime_error);
}

} // namespace
