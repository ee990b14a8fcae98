#include "foundation/TextDirection.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kartova::foundation {
namespace {

// The first letter with a direction of its own decides; what has none is passed over.
TEST(TextDirection, TheFirstStrongLetterDecides) {
    struct Case {
        const char* name;
        std::string text;
        bool rightToLeft;
    };
    const Case cases[] = {
        {"empty", "", false},
        {"Latin", "Milk 3%", false},
        {"Hebrew", "\xD7\x97\xD7\x9C\xD7\x91", true},                        // חלב
        {"Arabic", "\xD8\xAD\xD9\x84\xD9\x8A\xD8\xA8", true},                // حليب
        {"digits and signs before Hebrew", "12.90 \xE2\x82\xAA \xD7\x97", true},
        {"Latin before Hebrew", "Tnuva \xD7\x97\xD7\x9C\xD7\x91", false},
        {"Hebrew before Latin", "\xD7\x97\xD7\x9C\xD7\x91 Tnuva", true},
        {"brackets before Hebrew", "(\xD7\x97)", true},
        {"right-to-left mark before Latin", "\xE2\x80\x8F" "abc", true},
        {"left-to-right mark before Hebrew", "\xE2\x80\x8E\xD7\x97", false},
        {"only digits and signs", "  12 - 3 !", false},
        {"emoji only", "\xF0\x9F\x8D\x8E", false},
        {"ill-formed bytes before Hebrew", "\xFF\xFE\xD7\x97", true},
        {"a cut Hebrew letter before Latin", "\xD7" "abc", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(startsRightToLeft(c.text), c.rightToLeft);
    }
}

}  // namespace
}  // namespace kartova::foundation
