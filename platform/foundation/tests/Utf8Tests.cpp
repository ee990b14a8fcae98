#include "foundation/Utf8.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kartova::foundation {
namespace {

// One code point of each length, at the edges where the next length begins.
TEST(Utf8, EachCodePointTakesTheBytesOfItsLength) {
    struct Case {
        char32_t code;
        std::string bytes;
    };
    const Case cases[] = {
        {U'A', "A"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x5D0, "\xD7\x90"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0x20AA, "\xE2\x82\xAA"},
        {0xFFFD, "\xEF\xBF\xBD"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x1F34E, "\xF0\x9F\x8D\x8E"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<unsigned long>(c.code));
        std::string out = "x";
        appendUtf8(out, c.code);
        EXPECT_EQ(out, "x" + c.bytes);
    }
}

// Texts read whole: plain runs passed over a word at a time, with what stands before, across and
// after a word's edge read as ever.
TEST(Utf8, ValidityIsReadWhereverASequenceStands) {
    struct Case {
        std::string text;
        bool valid;
    };
    const std::string eight = "abcdefgh";
    const Case cases[] = {
        {"", true},
        {"abc", true},
        {eight + eight + "\x7F", true},
        {eight + "\xD7\x90" + eight, true},
        {"abcdef\xF0\x9F\x8D\x8E" + eight, true},        // across a word's edge
        {"abcdefg\xE2\x82\xAA" + eight + "ij", true},
        {"\x80" + eight, false},
        {"abcdefg\x80", false},
        {eight + "\x80", false},
        {eight + eight + "abcdefg\xFF", false},
        {eight + "\xD7", false},                             // cut short at the end
        {"abcdef\xF0\x9F\x8D" + eight, false},             // cut short across a word's edge
        {eight + "\xC0\x80" + eight, false},                // an overlong form
        {eight + "\xED\xA0\x80" + eight, false},           // a surrogate
        {eight + "\xD7\x90" + eight + "\xF5\x80\x80\x80", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(isValidUtf8(c.text), c.valid);
    }
}

}  // namespace
}  // namespace kartova::foundation
