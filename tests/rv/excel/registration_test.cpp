#include "rv/excel/registration.hpp"

#include <gtest/gtest.h>

namespace Ravlin {
namespace {

// A help longer than the wizard holds keeps every word that fits, a word that ends on the last character among them,
// and no blank after the last; only a word longer than the room is cut.
TEST(WizardHelps, KeepEveryWholeWordThatFits) {
    const struct {
        const char *text, *kept;
    } cases[] = {
        {"fits", "fits"},
        {"abcd fghij", "abcd fghij"},     // the whole, to the last character
        {"abcd fghij klm", "abcd fghij"}, // a word that ends on the last character
        {"abcd fghij  klm", "abcd fghij"},
        {"abcd fghijk lm", "abcd"}, // a word that ends one past it
        {"abcd   fghijk", "abcd"},
        {"abcdefghijklm", "abcdefghij"},
    };
    for (const auto& [text, kept] : cases)
        EXPECT_EQ(inWholeWords(text, 10), kept) << text;

    // At the wizard's own room: a word that ends on the 255th character.
    const std::string words = std::string(250, 'a') + " bcde fg";
    EXPECT_EQ(inWholeWords(words, xlMaxTextLength), words.substr(0, 255));
    EXPECT_EQ(inWholeWords(words.substr(0, 255), xlMaxTextLength), words.substr(0, 255));
}

} // namespace
} // namespace Ravlin
