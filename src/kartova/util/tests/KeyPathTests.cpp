#include "kartova/util/Utilities.hpp"

#include "LogCapture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kartova {
namespace {

using test::LogCapture;

struct WalkCase {
    const char* name;
    const char* dictionary;
    std::vector<std::string> keys;
    std::optional<const char*> expected;  // JSON text; none when nothing is found
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class DictionaryWalkTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(DictionaryWalkTest, FindsTheValueTheLenientWalkGives) {
    const auto& param = GetParam();
    const Json dictionary = Json::parse(param.dictionary);
    LogCapture capture;
    const Json* found = Utilities::getValue(dictionary, param.keys);
    if (param.expected) {
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(*found, Json::parse(*param.expected));
    } else {
        EXPECT_EQ(found, nullptr);
    }
    EXPECT_TRUE(capture.lines().empty()) << "nothing is logged without debugPrint";
}

INSTANTIATE_TEST_SUITE_P(
    Table, DictionaryWalkTest,
    ::testing::Values(
        WalkCase{"Nested", R"({"config":{"a":1}})", {"config", "a"}, "1"},
        WalkCase{"FailedStepStaysAtTheTop", R"({"config":5,"a":2})", {"config", "a"}, "2"},
        WalkCase{"MissingStepStaysAtTheTop", R"({"a":2})", {"config", "a"}, "2"},
        WalkCase{"OnlyTheLastKeyCounts", R"({"a":1,"b":{"c":3}})", {"a", "x"}, std::nullopt},
        WalkCase{"FirstElementOfAnArrayIsEntered", R"({"list":[{"name":"x"},{"name":"y"}]})", {"list", "name"},
                 R"("x")"},
        WalkCase{"ArrayOfDictionariesAtTheEnd", R"({"list":[{"name":"x"}]})", {"list"}, R"([{"name":"x"}])"},
        WalkCase{"EmptyArrayAtTheEnd", R"({"list":[]})", {"list"}, "[]"},
        WalkCase{"EmptyArrayInTheMiddleIsNotEntered", R"({"list":[],"name":"top"})", {"list", "name"}, R"("top")"},
        WalkCase{"ArrayOfScalarsInTheMiddleIsNotEntered", R"({"list":[1,2],"n":7})", {"list", "n"}, "7"},
        WalkCase{"ArrayOfScalarsAtTheEnd", R"({"list":[1,2]})", {"list"}, "[1,2]"},
        WalkCase{"DictionaryAtTheEnd", R"({"section":{"k":1}})", {"section"}, R"({"k":1})"},
        WalkCase{"DeepPath", R"({"a":{"b":{"c":{"d":false}}}})", {"a", "b", "c", "d"}, "false"},
        WalkCase{"NullIsAValue", R"({"a":null})", {"a"}, "null"},
        WalkCase{"EmptyKeyList", R"({"a":1})", {}, std::nullopt},
        WalkCase{"NotADictionary", R"([1,2])", {"a"}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DictionaryWalk, DebugPrintLogsTheJoinedKeys) {
    const Json dictionary = {{"a", 1}};
    LogCapture capture;
    EXPECT_EQ(Utilities::getValue(dictionary, {"x", "y"}, true), nullptr);
    EXPECT_EQ(Utilities::getValue(dictionary, {}, true), nullptr);
    EXPECT_NE(Utilities::getValue(dictionary, {"a"}, true), nullptr);
    EXPECT_THAT(capture.lines(), ::testing::ElementsAre(R"([Core] [["Couldn\'t find element with keys x.y"]])",
                                                        R"([Core] [["Couldn\'t find element with keys "]])"));
}

TEST(DictionaryWalk, ReturnsAPointerIntoTheDictionary) {
    const Json dictionary = {{"theme", {{"font", "Serif"}}}};
    EXPECT_EQ(Utilities::getValue(dictionary, {"theme", "font"}), &dictionary["theme"]["font"]);
}

TEST(JsonWalk, EntersObjectsButNotArrays) {
    const Json json = Json::parse(R"({"a":{"b":[1,2]},"list":[{"name":"x"}]})");
    LogCapture capture;
    const Json* array = Utilities::getValueInJson(json, {"a", "b"});
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(*array, Json::parse("[1,2]"));
    EXPECT_EQ(Utilities::getValueInJson(json, {"list", "name"}), nullptr);
    const Json* object = Utilities::getValueInJson(json, {"a"});
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->is_object());
    EXPECT_THAT(capture.lines(), ::testing::ElementsAre(R"([Core] [["Couldn\'t find element with keys list.name"]])"));
}

TEST(JsonWalk, AMissStepKeepsTheCurrentObjectAndAlwaysLogs) {
    const Json json = Json::parse(R"({"a":{"b":1},"c":2})");
    LogCapture capture;
    EXPECT_EQ(Utilities::getValueInJson(json, {"a", "c"}), nullptr);  // c is looked up inside a
    const Json* top = Utilities::getValueInJson(json, {"x", "c"});
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(*top, 2);
    EXPECT_EQ(Utilities::getValueInJson(Json(5), {"a"}), nullptr);
    EXPECT_EQ(capture.lines().size(), 2u);
}

}  // namespace
}  // namespace kartova
