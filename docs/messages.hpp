#pragma once

// The messages that a cell in error can give, as `rvRangeRetrieveError` shows them: what each means and what to do.
// The function pages list them, and a test calculates each one's sheet and checks that its last cell fails with it.

#include <string>
#include <vector>

namespace Guide {

struct Message {
    /// The part of the message that is always there, word for word.
    const char* text;
    /// What it means and what to do, in Markdown.
    const char* meaning;
    /// Lines in the notation of the example sheets whose last cell fails with `text`; empty for a family of
    /// sentences, such as "must ", that no one sheet shows.
    const char* sheet;
};

/// The messages of one part of the add-in, under a heading.
struct Messages {
    const char* heading;
    std::vector<Message> messages;
    /// Whether each entry keys a family of sentences on a word or two that they share, such as "must ": each such
    /// sentence names its figure and says its rule, and the entry says only how to read it. Every sentence that the
    /// code raises, the library's as the add-in's, has an entry written for its rule besides.
    bool families = false;
};

extern const std::vector<Messages> messages;

/// The Messages section of the index page.
std::string messagesSection();

} // namespace Guide
