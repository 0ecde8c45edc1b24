#pragma once

// What the reference pages say beside the declarations: the introduction with its paths by task and its messages, what
// each category is for, and the notes on categories, functions and lists of texts that the registrations do not hold.

#include <map>
#include <string>

namespace Guide {

/// The index page above its messages.
extern const std::string introduction;
/// The heading of the index page's table of categories, under its messages.
extern const std::string categoriesHeading;
/// What each category is for, on the index page. A category without a line here fails the build of the pages.
extern const std::map<std::string, std::string> purposes;
/// A paragraph under a category's heading.
extern const std::map<std::string, std::string> categoryNotes;
/// A paragraph under a function's help text.
extern const std::map<std::string, std::string> functionNotes;
/// What a page says of a function in place of its help text, where that says something else than the function does.
extern const std::map<std::string, std::string> functionHelps;
/// What the registry does not show of a list of texts, by the list's key.
extern const std::map<std::string, std::string> textNotes;

} // namespace Guide
