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

}  // namespace
}  // namespace kartova::foundation
