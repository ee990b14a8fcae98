#include "kartova/config/ConfigValueKinds.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace kartova::config {
namespace {

// Every reader, shown as the stored form it gives (null for missing), over one set of values.
struct KindCase {
    const char* name;
    std::optional<Json> value;  // none: nothing found by the lookup
    Json text, integer, number, boolean, integerList, list, objectList, raw;
};

Json shown(const auto& result) { return result ? Json(*result) : Json(); }

class ValueKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(ValueKinds, EachKindTakesOnlyItsOwnValues) {
    const auto& c = GetParam();
    const Json* value = c.value ? &*c.value : nullptr;
    EXPECT_EQ(shown(textValue(value)), c.text) << "text";
    EXPECT_EQ(shown(integerValue(value)), c.integer) << "integer";
    EXPECT_EQ(shown(numberValue(value)), c.number) << "number";
    EXPECT_EQ(shown(booleanValue(value)), c.boolean) << "boolean";
    EXPECT_EQ(shown(integerListValue(value)), c.integerList) << "integer list";
    EXPECT_EQ(shown(listValue(value)), c.list) << "list";
    EXPECT_EQ(shown(objectListValue(value)), c.objectList) << "object list";
    EXPECT_EQ(shown(rawValue(value)), c.raw) << "raw";
}

const Json null;
const Json objects = Json::parse(R"([{"a":1},{}])");

INSTANTIATE_TEST_SUITE_P(
    Config, ValueKinds,
    ::testing::Values(KindCase{"missing", std::nullopt, null, null, null, null, null, null, null, null},
                      KindCase{"jsonNull", Json(), null, null, null, null, null, null, null, null},
                      KindCase{"text", Json("12"), "12", null, null, null, null, null, null, "12"},
                      KindCase{"emptyText", Json(""), "", null, null, null, null, null, null, ""},
                      KindCase{"textTrue", Json("true"), "true", null, null, null, null, null, null, "true"},
                      KindCase{"integer", Json(12), null, 12, 12.0, null, null, null, null, 12},
                      KindCase{"integralDouble", Json(120.0), null, 120, 120.0, null, null, null, null, 120.0},
                      KindCase{"fraction", Json(12.5), null, null, 12.5, null, null, null, null, 12.5},
                      KindCase{"one", Json(1), null, 1, 1.0, true, null, null, null, 1},
                      KindCase{"zero", Json(0), null, 0, 0.0, false, null, null, null, 0},
                      KindCase{"two", Json(2), null, 2, 2.0, null, null, null, null, 2},
                      KindCase{"negative", Json(-999), null, -999, -999.0, null, null, null, null, -999},
                      KindCase{"hugeUnsigned", Json(18446744073709551615ULL), null, null, 18446744073709551615.0, null,
                               null, null, null, 18446744073709551615ULL},
                      KindCase{"booleanTrue", Json(true), null, null, null, true, null, null, null, true},
                      KindCase{"booleanFalse", Json(false), null, null, null, false, null, null, null, false},
                      KindCase{"integers", Json::parse("[3,4.0]"), null, null, null, null, Json::parse("[3,4]"),
                               Json::parse("[3,4.0]"), null, Json::parse("[3,4.0]")},
                      KindCase{"mixedList", Json::parse(R"([3,"4"])"), null, null, null, null, null,
                               Json::parse(R"([3,"4"])"), null, Json::parse(R"([3,"4"])")},
                      KindCase{"emptyList", Json::array(), null, null, null, null, Json::array(), Json::array(),
                               Json::array(), Json::array()},
                      KindCase{"objects", objects, null, null, null, null, null, objects, objects, objects},
                      KindCase{"object", Json::parse(R"({"a":1})"), null, null, null, null, null, null, null,
                               Json::parse(R"({"a":1})")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kartova::config
