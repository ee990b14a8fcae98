#include "kartova/storage/NavigationApp.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kartova {
namespace {

TEST(UrlQueryUtf8Test, OnlyWellFormedTextIsEncoded) {
    struct Case {
        std::string text;
        bool encoded;
    };
    const std::vector<Case> cases = {
        {"Main St", true},
        {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", true},
        {"\xF0\x9F\x87\xAE\xF0\x9F\x87\xB1", true},
        {"\xC0\xAF", false},
        {"\xED\xA0\x80", false},
        {"\xF4\x90\x80\x80", false},
        {"Store \xE2\x82", false},
        {"\x80", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(percentEncodedForURLQuery(c.text).has_value(), c.encoded) << c.text;
    }
    EXPECT_EQ(percentEncodedForURLQuery("\xD7\xA9"), "%D7%A9");
}

}  // namespace
}  // namespace kartova
