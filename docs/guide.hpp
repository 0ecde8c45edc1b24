#pragma once

// What the reference pages say beside the declarations: the introduction with its paths by task and its messages, what
// each category is for, and the notes on categories, functions and lists of texts that the registrations do not hold.

#include <initializer_list>
#include <map>
#include <string>
#include <utility>

namespace Guide {

/// A table of the pages' texts by their subject.
using Table = std::map<std::string, std::string>;

/// The table of `rows`. A subject given twice is refused, naming it: a map built from a list keeps the first of two
/// rows and drops the other unseen.
Table tableOf(std::initializer_list<std::pair<std::string, std::string>> rows);

/// The index page above its messages.
extern const std::string introduction;
/// The heading of the index page's table of categories, under its messages.
extern const std::string categoriesHeading;
/// What each category is for, on the index page. A category without a line here fails the build of the pages.
extern const Table purposes;
/// A paragraph under a category's heading.
extern const Table categoryNotes;
/// A paragraph under a function's help text.
extern const Table functionNotes;
/// What a page says of a function in place of its help text, where the help says less than a sheet needs to know of
/// the figure: its formula, a sum by hand. A help that says something else than the function does is mended where it
/// is declared, for the function wizard shows it.
extern const Table functionHelps;
/// What a page says of an argument in place of its help text, where the help says less than a sheet needs to know, by
/// "function(argument)", as "ztCompositeQuote(Operator)". The function wizard still shows the registered help.
extern const Table argumentHelps;
/// What the registry does not show of a list of texts, by the list's key.
extern const Table textNotes;

} // namespace Guide
