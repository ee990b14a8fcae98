#include "kartova/config/PlatformPreview.hpp"

#include "objectdb/Database.hpp"
#include "objectdb/Results.hpp"
#include "support/KartovaTest.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace kartova::test {
namespace {

class PlatformPreviewRecord : public KartovaTest {};

struct EntryCase {
    const char* name;
    const char* entry;
    std::optional<std::string> platformName, logoUrl, iconUrl;
    std::int64_t platformId;
};

class PlatformPreviewEntries : public KartovaTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(PlatformPreviewEntries, FieldsWithoutAMemberKeepTheirInitialValues) {
    const auto& c = GetParam();
    const auto record = PlatformPreview::fromValue(Json::parse(c.entry));
    EXPECT_EQ(record.platformName(), c.platformName);
    EXPECT_EQ(record.logoUrl(), c.logoUrl);
    EXPECT_EQ(record.iconUrl(), c.iconUrl);
    EXPECT_EQ(record.platformId(), c.platformId);
}

INSTANTIATE_TEST_SUITE_P(
    Config, PlatformPreviewEntries,
    ::testing::Values(
        EntryCase{"complete",
                  R"({"platformName":"Brenmoor","logoUrl":"https://l","iconUrl":"https://i","platformId":10042,"x":1})",
                  "Brenmoor", "https://l", "https://i", 10042},
        EntryCase{"empty", "{}", "", "", "", -999}, EntryCase{"noLogo", R"({"platformName":"B"})", "B", "", "", -999},
        EntryCase{"nullName", R"({"platformName":null,"platformId":55})", std::nullopt, "", "", 55},
        EntryCase{"wrongKinds", R"({"logoUrl":5,"platformId":"55"})", "", "", "", -999},
        EntryCase{"notAnObject", R"([1])", "", "", "", -999}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlatformPreviewRecord, SamePlatformIdIsTheSameRecord) {
    db::Configuration configuration;
    configuration.file = root() / "previews.kdb";
    configuration.objectTypes = db::recordTypes<PlatformPreview>();
    auto database = db::Database::open(configuration);

    auto first = PlatformPreview::fromValue(Json::parse(R"({"platformName":"Old","platformId":55})"));
    auto second = PlatformPreview::fromValue(Json::parse(R"({"platformName":"New","platformId":55})"));
    database->write([&] {
        database->add(first);
        database->add(second, db::UpdatePolicy::all);
    });
    const auto all = database->objects<PlatformPreview>();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].platformName(), "New");
    EXPECT_STREQ(PlatformPreview::primaryKey(), "platformId");
}

}  // namespace
}  // namespace kartova::test
