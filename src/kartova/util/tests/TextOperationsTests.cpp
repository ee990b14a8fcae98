#include "kartova/util/TextOperations.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kartova {
namespace {

TEST(TextOperations, CamelCasedKeys) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"first_name", "firstName"}, {"ID_number", "IDNumber"}, {"email", "email"},
        {"_a__bC_", "aBc"},          {"last_NAME", "lastName"}, {"", ""},
        {"___", ""},                 {"שם_פרטי", "שםפרטי"},   {"a_élan", "aÉlan"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(camelCased(in, '_'), out) << in;
    EXPECT_EQ(camelCased("first-name", '-'), "firstName");
}

TEST(TextOperations, RandomStringAlphabetAndLength) {
    EXPECT_EQ(randomString(0), "");
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        const auto text = randomString(30);
        ASSERT_EQ(text.size(), 30u);
        for (const char c : text) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 20u);  // 62^30 values: a repeat means the source is not random
}

}  // namespace
}  // namespace kartova
