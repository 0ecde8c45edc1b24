#pragma once

// The Markdown of the reference pages as HTML, for readers without a Markdown viewer: headings (with the anchors that
// links use), paragraphs, lists and ordered lists (nested by two blanks), tables, fenced code, code spans, bold, links
// and backslash escapes. Nothing else of Markdown is read; raw HTML is shown as text.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Html {

/// What a link's target becomes; nothing makes the link plain text.
using Links = std::function<std::optional<std::string>(const std::string& target)>;

/// A whole page, titled `title`.
std::string page(std::string_view markdown, const std::string& title, const Links& links);

/// The anchor of a heading: its letters and digits in lower case, '-' and '_', and '-' for each blank.
std::string anchor(std::string_view heading);

} // namespace Html
