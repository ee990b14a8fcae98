#include "kartova/util/JsonParser.hpp"
#include "kartova/backend/KovaError.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace kartova {
namespace {

struct ErrorCase {
    const char* name;
    const char* dictionary;
    std::int64_t code;
    const char* message;
};

class KovaErrorFromDictionary : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(KovaErrorFromDictionary, ReadsOnlyAnIntegerCodeAndATextMessage) {
    const auto& c = GetParam();
    const auto error = KovaError::fromDictionary(Json::parse(c.dictionary));
    EXPECT_EQ(error.code, c.code);
    EXPECT_EQ(error.message, c.message);
    EXPECT_FALSE(error.title.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KovaErrorFromDictionary,
    ::testing::Values(ErrorCase{"empty", "{}", -1, "Unknown message"},
                      ErrorCase{"both", R"({"code": 404, "message": "Not here"})", 404, "Not here"},
                      ErrorCase{"codeAsText", R"({"code": "12", "message": "x"})", -1, "x"},
                      ErrorCase{"codeAsFraction", R"({"code": 12.5})", -1, "Unknown message"},
                      ErrorCase{"messageAsNumber", R"({"code": 7, "message": 3})", 7, "Unknown message"},
                      ErrorCase{"negativeCode", R"({"code": -1009})", -1009, "Unknown message"},
                      ErrorCase{"notAnObject", R"([1, 2])", -1, "Unknown message"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KovaError, BadServerResponseIsTheAgreedValue) {
    const auto error = KovaError::badServerResponse();
    EXPECT_EQ(error.title, "Bad server response");
    EXPECT_EQ(error.message, "The JSON response was corrupted");
    EXPECT_EQ(error.code, 100500);
}

TEST(JsonParser, AcceptsFragmentsAndRejectsBrokenText) {
    EXPECT_EQ(JsonParser::parse("3"), Json(3));
    EXPECT_EQ(JsonParser::parse("\"text\""), Json("text"));
    EXPECT_EQ(JsonParser::parse("null"), Json(nullptr));
    EXPECT_EQ(JsonParser::parse(R"({"a": [1, true]})"), Json::parse(R"({"a": [1, true]})"));
    EXPECT_FALSE(JsonParser::parse("").has_value());
    EXPECT_FALSE(JsonParser::parse("{").has_value());
    EXPECT_FALSE(JsonParser::parse("\"\xff\xfe\"").has_value());  // not UTF-8
}

}  // namespace
}  // namespace kartova
