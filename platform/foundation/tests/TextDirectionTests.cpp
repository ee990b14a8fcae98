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

// A text of digits and signs alone has no direction of its own: a phone number, a house number.
TEST(TextDirection, DigitsAndSignsAloneHaveNoDirection) {
    struct Case {
        const char* name;
        std::string text;
        bool strong;
    };
    const Case cases[] = {
        {"empty", "", false},
        {"a phone number with its gap", "052 8463172", false},
        {"an international number", "+972 52-846-3172", false},
        {"a price", "12.90 \xE2\x82\xAA", false},
        {"ill-formed bytes", "\xFF\xFE", false},
        {"Latin", "Dizengoff 50", true},
        {"Hebrew after digits", "50 \xD7\x97", true},
        {"a left-to-right mark before digits", "\xE2\x80\x8E" "50", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hasStrongDirection(c.text), c.strong);
    }
}

}  // namespace
}  // namespace kartova::foundation
