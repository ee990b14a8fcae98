#include "kartova/elements/extensions/StringExtensions.hpp"

#include "foundation/Date.hpp"
#include "support/KartovaTest.hpp"

#include <nlohmann/json.hpp>

namespace kartova {
namespace {

namespace S = StringExtensions;

TEST(StringExtensions, SearchTextLosesOnlyItsBackslashes) {
    EXPECT_EQ(S::formattedForSearch("a\\b"), "ab");
    EXPECT_EQ(S::formattedForSearch(" Milk 3% "), " Milk 3% ");
}

TEST(StringExtensions, HasTextAndLetterChecks) {
    EXPECT_FALSE(S::hasText(""));
    EXPECT_FALSE(S::hasText("   "));
    EXPECT_FALSE(S::hasText("\n"));
    EXPECT_FALSE(S::hasText("\u00A0\t"));  // a no-break space is white space too
    EXPECT_TRUE(S::hasText(" a "));

    struct Case {
        const char* text;
        bool letters;
    };
    const Case cases[] = {
        {"", true},
        {" ", true},
        {"Anna Lee", true},
        {"Anna1", false},
        {"O'Neil", false},
        {"Anna\tLee", false},
        {"\u05D2\u05F3\u05D5\u05E8\u05D2\u05F3", true},  // Hebrew with the geresh
        {"Jose\u0301", true},                            // a combining accent
    };
    for (const auto& c : cases) EXPECT_EQ(S::isOnlyLetters(c.text), c.letters) << c.text;
    EXPECT_EQ(S::onlyLetters("a1 b!"), "a b");
    EXPECT_EQ(S::onlyLetters("  Jose\u0301-Mari\u0301a 😀 "), "  Jose\u0301Mari\u0301a  ");
}

TEST(StringExtensions, ChunksAndCharacterRemoval) {
    EXPECT_EQ(S::chunkFormatted("1234567812345678", {4, 4, 4, 4}, U' '), "1234 5678 1234 5678");
    EXPECT_EQ(S::chunkFormatted("1234 5678 9", {4, 4, 4, 4}, U' '), "1234 5678 9");
    EXPECT_EQ(S::chunkFormatted("12345678123456789999", {4, 4, 4, 4}, U' '), "1234 5678 1234 5678");
    EXPECT_EQ(S::chunkFormatted("abcd", {2, 0, 2}, U'-'), "ab--cd");
    EXPECT_EQ(S::chunkFormatted("", {4}, U' '), "");
    EXPECT_EQ(S::removeCharacters("a-b c", "- "), "abc");
    // A character of several scalars can lose some of them.
    EXPECT_EQ(S::removeCharacters("e\u0301", "\u0301"), "e");
}

TEST(StringExtensions, CamelCase) {
    EXPECT_EQ(S::camelCased("first_name", '_'), "firstName");
    EXPECT_EQ(S::camelCased("FIRST_NAME", '_'), "FIRSTName");
    EXPECT_EQ(S::camelCased("a__b_c", '_'), "aBC");
    EXPECT_EQ(S::camelCased("plain", '_'), "plain");
}

TEST(StringExtensions, LinksAndJson) {
    EXPECT_TRUE(S::isValidURL("https://shop.example.com/p?id=1"));
    EXPECT_TRUE(S::isValidURL("www.example.com"));
    EXPECT_FALSE(S::isValidURL(""));
    EXPECT_FALSE(S::isValidURL("https://example.com more"));
    EXPECT_FALSE(S::isValidURL("7290000000015"));  // a barcode
    // A scanned or server link of 100,000 characters (26,000 overflowed the expression's stack).
    EXPECT_FALSE(S::isValidURL("https://shop.example/" + std::string(100000, 'a')));
    EXPECT_TRUE(S::isValidURL("https://shop.example/" + std::string(2000, 'a')));

    EXPECT_FALSE(S::convertToDictionary("[1, 2]"));
    EXPECT_FALSE(S::convertToDictionary("3"));
    EXPECT_FALSE(S::convertToDictionary("{broken"));
    const auto empty = S::convertToDictionary("{}");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    EXPECT_EQ((*S::convertToDictionary(R"({"a": 1})"))["a"], 1);
}

TEST(StringExtensions, SearchingAndPrefixes) {
    EXPECT_EQ(S::indexOf("abc", "c"), 2);
    EXPECT_EQ(S::indexOf("", "a"), -1);
    EXPECT_EQ(S::indexOf("abc", "d"), -1);
    EXPECT_EQ(S::indexOf("\U0001F600x", "x"), 1);       // counted in characters, not bytes
    EXPECT_EQ(S::indexOf("caf\u00E9!", "e\u0301"), 3);  // canonically equivalent
    EXPECT_EQ(S::countSimilarPrefixChars("", ""), 0);
    EXPECT_EQ(S::countSimilarPrefixChars("abcd", "abxd"), 2);
    EXPECT_EQ(S::countSimilarPrefixChars("ab", "abc"), 2);
}

TEST(StringExtensions, NationalIdCheckDigit) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"00018", true},           // padded to 000000018: 1 x 2 + 8 = 10
        {"18", false},             // fewer than five digits
        {"000000019", false},      // sum 11
        {"000000091", true},       // 9 x 2 = 18 counts 9, plus 1
        {" 000-18 \t", true},      // blanks trimmed, the dash dropped
        {"0000000000", false},     // ten digits, whatever the sum
        {"000000018\n", true},     // digits only count
        {"abc", false},
        // Digits of other scripts keep their value: 000000019 in full-width and Arabic-Indic
        // digits is no more valid than in ASCII ones, and 18 is as valid.
        {"\uFF10\uFF10\uFF10\uFF10\uFF10\uFF10\uFF10\uFF11\uFF19", false},
        {"\u0660\u0660\u0660\u0660\u0660\u0660\u0660\u0661\u0669", false},
        {"\uFF10\uFF10\uFF10\uFF11\uFF18", true},
        {"\u0660\u0660\u0660\u0661\u0668", true},
        {"0\u0660\uFF10-1\u0668", true},   // a mix
        {"0\u0660\uFF10-1\u0669", false},
    };
    for (const auto& c : cases) EXPECT_EQ(S::isIsraelIDValid(c.text), c.valid) << c.text;
    EXPECT_EQ(S::decimalDigits("0\u0660\uFF10-1\u0668 \u0967x"), "000181");  // Devanagari one too
    EXPECT_EQ(S::decimalDigits("\u00B2\u2460 abc"), "") << "superscripts and circled numbers are no decimal digits";
}

TEST(StringExtensions, RandomStrings) {
    EXPECT_EQ(S::randomString(0), "");
    const auto a = S::randomString(32);
    EXPECT_EQ(a.size(), 32u);
    EXPECT_EQ(a.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"), std::string::npos);
    EXPECT_NE(a, S::randomString(32));
}

TEST(StringExtensions, QuotesAreTheLanguagesOwnMarks) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"en", "\u201CShabbat dinner\u201D"},
        {"he", "\u201D\u05E2\u05E8\u05D1\u201D"},
        {"fr", "\u00ABShabbat dinner\u00BB"},
        {"", "\u201CShabbat dinner\u201D"},  // no language: the marks English writes
    };
    for (const auto& [language, expected] : cases) {
        const std::string name = language == "he" ? "\u05E2\u05E8\u05D1" : "Shabbat dinner";
        EXPECT_EQ(S::quoted(name, language), expected) << language;
    }
}

class StringDatesTest : public test::KartovaTest {
protected:
    void TearDown() override {
        foundation::TimeZone::setCurrent(std::nullopt);
        KartovaTest::TearDown();
    }
};

TEST_F(StringDatesTest, TimeStampIsUtcIso8601WithMillisecondsWhateverTheZone) {
    foundation::TimeZone::setCurrent(foundation::TimeZone::named("Asia/Jerusalem"));
    clock().setWallTime(1766023384.5678);
    EXPECT_EQ(S::getFormatedTimeStamp(), "2025-12-18T02:03:04.567Z");
    const auto earlier = S::getFormatedTimeStamp();
    advance(0.001);
    EXPECT_LT(earlier, S::getFormatedTimeStamp());  // stamps compare as text
}

TEST_F(StringDatesTest, ProfileDatesReformat) {
    EXPECT_EQ(S::formateDate("1990-05-17", "yyyy-MM-dd", "dd.MM.yyyy"), "17.05.1990");
    EXPECT_EQ(S::formateDate("17/05/1990", "yyyy-MM-dd", "dd.MM.yyyy"), "");
    const auto date = S::toDate("1990-05-17 00:00", "yyyy-MM-dd HH:mm", foundation::TimeZone::utc());
    ASSERT_TRUE(date);
    EXPECT_EQ(date->secondsSince1970, 642902400);
    EXPECT_FALSE(S::toDate("nope", "yyyy-MM-dd"));
}

}  // namespace
}  // namespace kartova
