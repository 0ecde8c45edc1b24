#include "rv/codepage.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace Ravlin;

namespace {

// A text of a book is read as UTF-8 where it is UTF-8 throughout, and otherwise as the Windows-1252 in which the
// Windows add-in once wrote its books; one that is no UTF-8 is never written.
TEST(BookText, IsReadAsUtf8WhereItIsAndAsWindows1252Otherwise) {
    const struct {
        std::string bytes, text;
    } cases[] = {
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x93\x88", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x93\x88"},
        {"caf\xE9 \x80", "caf\xC3\xA9 \xE2\x82\xAC"},
        // "ZÉÉZ" in Windows-1252: a lead byte, then one with the top bit set that is no continuation byte.
        {"Z\xC9\xC9Z", "Z\xC3\x89\xC3\x89Z"},
        // What no UTF-8 writer writes: a longer form than needed, a surrogate, beyond U+10FFFF, a cut character.
        {"\xC0\xAF", "\xC3\x80\xC2\xAF"},
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        {"\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},
        {"caf\xC3", "caf\xC3\x83"},
        // Bytes that Windows-1252 leaves free stand for the same code point.
        {"\x81\x9F", "\xC2\x81\xC5\xB8"},
        {"", ""},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(textFromUtf8(bytes), text) << bytes;
        EXPECT_EQ(utf8FromText(bytes), bytes == text ? std::optional(text) : std::nullopt) << bytes;
    }
}

} // namespace
