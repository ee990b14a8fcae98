#include "foundation/JsonReader.hpp"

#include "foundation/Log.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace kartova::foundation {
namespace {

// One answer holding every kind of member the lenient views must cope with.
const Json& answer() {
    static const Json value = Json::parse(R"({
        "null": null,
        "true": true, "false": false,
        "int": 42, "negative": -7, "zero": 0, "big": 18446744073709551615,
        "float": 2.9, "negativeFloat": -2.9, "whole": 3.0, "huge": 1e300,
        "text": "hello", "empty": "",
        "numericText": "12", "floatText": "12.9", "expText": "1e3", "negativeText": "-5",
        "paddedText": " 7 ", "mixedText": "12abc",
        "trueText": "true", "TrueText": "TRUE", "yesText": "Yes", "oneText": "1", "zeroText": "0",
        "array": [1, "two", null],
        "object": {"inner": {"deep": "value"}}
    })");
    return value;
}

JsonReader member(std::string_view key) { return JsonReader(answer())[key]; }

TEST(JsonReader, SubscriptsNeverThrowAndReadMissingAsNull) {
    const JsonReader root(answer());
    EXPECT_EQ(root["object"]["inner"]["deep"].stringValue(), "value");

    struct Case {
        const char* name;
        JsonReader view;
    };
    const Case missing[] = {
        {"absent key", root["nope"]},
        {"key on an array", root["array"]["x"]},
        {"key on a string", root["text"]["x"]},
        {"index out of range", root["array"][3]},
        {"negative index", root["array"][-1]},
        {"index on an object", root["object"][0]},
        {"chain below missing", root["nope"]["deeper"][2]["x"]},
        {"default view", JsonReader()},
    };
    for (const auto& c : missing) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.view.exists());
        EXPECT_TRUE(c.view.isNull());
        EXPECT_TRUE(c.view.json().is_null());
        EXPECT_EQ(c.view.string(), std::nullopt);
        EXPECT_EQ(c.view.int64(), std::nullopt);
        EXPECT_EQ(c.view.stringValue(), "");
        EXPECT_EQ(c.view.intValue(), 0);
        EXPECT_EQ(c.view.doubleValue(), 0.0);
        EXPECT_FALSE(c.view.boolValue());
        EXPECT_TRUE(c.view.arrayValue().empty());
        EXPECT_TRUE(c.view.dictionaryValue().empty());
    }

    // A present null exists but reads as null.
    EXPECT_TRUE(root["null"].exists());
    EXPECT_TRUE(root["null"].isNull());
    EXPECT_EQ(root["array"][1].stringValue(), "two");
}

TEST(JsonReader, IntegerViews) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    struct Case {
        const char* key;
        std::optional<std::int64_t> optional;
        std::int64_t value;
    };
    const Case cases[] = {
        {"int", 42, 42},
        {"negative", -7, -7},
        {"big", kMax, kMax},
        {"float", 2, 2},
        {"negativeFloat", -2, -2},
        {"huge", kMax, kMax},
        {"true", 1, 1},
        {"false", 0, 0},
        {"numericText", std::nullopt, 12},
        {"floatText", std::nullopt, 12},
        {"expText", std::nullopt, 1000},
        {"negativeText", std::nullopt, -5},
        {"paddedText", std::nullopt, 0},
        {"mixedText", std::nullopt, 0},
        {"text", std::nullopt, 0},
        {"empty", std::nullopt, 0},
        {"null", std::nullopt, 0},
        {"array", std::nullopt, 0},
        {"object", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(member(c.key).int64(), c.optional);
        EXPECT_EQ(member(c.key).intValue(), c.value);
    }
}

TEST(JsonReader, FloatingViews) {
    struct Case {
        const char* key;
        std::optional<double> optional;
        double value;
    };
    const Case cases[] = {
        {"float", 2.9, 2.9},
        {"int", 42.0, 42.0},
        {"true", 1.0, 1.0},
        {"false", 0.0, 0.0},
        {"floatText", std::nullopt, 12.9},
        {"expText", std::nullopt, 1000.0},
        {"mixedText", std::nullopt, 0.0},
        {"null", std::nullopt, 0.0},
        {"object", std::nullopt, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(member(c.key).double_(), c.optional);
        EXPECT_DOUBLE_EQ(member(c.key).doubleValue(), c.value);
    }
}

TEST(JsonReader, TextViews) {
    struct Case {
        const char* key;
        std::optional<std::string> optional;
        std::string value;
    };
    const Case cases[] = {
        {"text", "hello", "hello"},
        {"empty", "", ""},
        {"numericText", "12", "12"},
        {"int", std::nullopt, "42"},
        {"negative", std::nullopt, "-7"},
        {"big", std::nullopt, "18446744073709551615"},
        {"float", std::nullopt, "2.9"},
        {"whole", std::nullopt, "3"},
        {"true", std::nullopt, "true"},
        {"false", std::nullopt, "false"},
        {"null", std::nullopt, ""},
        {"array", std::nullopt, ""},
        {"object", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(member(c.key).string(), c.optional);
        EXPECT_EQ(member(c.key).stringValue(), c.value);
    }
}

TEST(JsonReader, BooleanViews) {
    struct Case {
        const char* key;
        std::optional<bool> optional;
        bool value;
    };
    const Case cases[] = {
        {"true", true, true},
        {"false", false, false},
        {"int", true, true},
        {"zero", false, false},
        {"float", true, true},
        {"trueText", std::nullopt, true},
        {"TrueText", std::nullopt, true},
        {"yesText", std::nullopt, true},
        {"oneText", std::nullopt, true},
        {"zeroText", std::nullopt, false},
        {"text", std::nullopt, false},
        {"empty", std::nullopt, false},
        {"null", std::nullopt, false},
        {"array", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(member(c.key).boolean(), c.optional);
        EXPECT_EQ(member(c.key).boolValue(), c.value);
    }
}

TEST(JsonReader, ArrayAndDictionaryViews) {
    const auto items = member("array").array();
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 3u);
    EXPECT_EQ((*items)[0].intValue(), 1);
    EXPECT_EQ((*items)[1].stringValue(), "two");
    EXPECT_TRUE((*items)[2].isNull());
    EXPECT_EQ(member("array").size(), 3u);

    const auto members = member("object").dictionary();
    ASSERT_TRUE(members);
    ASSERT_EQ(members->size(), 1u);
    EXPECT_EQ(members->at("inner")["deep"].stringValue(), "value");

    EXPECT_EQ(member("object").array(), std::nullopt);
    EXPECT_EQ(member("array").dictionary(), std::nullopt);
    EXPECT_EQ(member("text").array(), std::nullopt);
    EXPECT_EQ(member("text").size(), 0u);
}

TEST(ParseJson, AcceptsFragmentsAndRejectsMalformedText) {
    struct Case {
        const char* text;
        std::optional<Json> expected;
    };
    const Case cases[] = {
        {"3", Json(3)},
        {"\"text\"", Json("text")},
        {"null", Json(nullptr)},
        {"true", Json(true)},
        {R"({"a":[1,2]})", Json::parse(R"({"a":[1,2]})")},
        {"", std::nullopt},
        {"{", std::nullopt},
        {"[1,]", std::nullopt},
        {"{} trailing", std::nullopt},
        {"\xff\xfe", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseJson(c.text), c.expected);
    }
}

// Every walker above the reader (printing, copying, decoding) recurses per level; the reader
// refuses what would take them past the limit.
TEST(ParseJson, RefusesDocumentsNestedPastTheLimit) {
    const auto nested = [](std::size_t depth, std::string_view open = "[", std::string_view close = "]") {
        std::string text;
        for (std::size_t i = 0; i < depth; ++i) text += open;
        for (std::size_t i = 0; i < depth; ++i) text += close;
        return text;
    };
    std::vector<std::string> logged;
    const auto previous = setLogSink([&logged](LogLevel, std::string_view line) { logged.emplace_back(line); });

    EXPECT_TRUE(parseJson(nested(kMaxJsonDepth)));
    EXPECT_FALSE(parseJson(nested(kMaxJsonDepth + 1)));
    // A home page with 52,000 brackets in a member nobody reads.
    EXPECT_FALSE(parseJson(R"({"homepage": [], "ignored": )" + nested(52000) + "}"));
    std::string objects;
    for (std::size_t i = 0; i <= kMaxJsonDepth; ++i) objects += R"({"k":)";
    objects += "1" + std::string(kMaxJsonDepth + 1, '}');
    EXPECT_FALSE(parseJson(objects));
    setLogSink(previous);
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_EQ(logged[0], "JSON refused: nested deeper than 256 levels");

    // Brackets inside texts, escaped quotes included, are no nesting.
    const std::string inText = "[\"" + nested(1000) + "\\\"[[[\"]";
    const auto parsed = parseJson(inText);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(jsonNestingDepth(inText), 1u);
    EXPECT_EQ((*parsed)[0].get<std::string>().size(), 2000u + 4);
}

TEST(FormatJsonNumber, IntegralValuesHaveNoFraction) {
    EXPECT_EQ(formatJsonNumber(3.0), "3");
    EXPECT_EQ(formatJsonNumber(-0.5), "-0.5");
    EXPECT_EQ(formatJsonNumber(0.1), "0.1");
    EXPECT_EQ(formatJsonNumber(1e300), "1e+300");
}

}  // namespace
}  // namespace kartova::foundation
