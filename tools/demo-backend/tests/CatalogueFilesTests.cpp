// The generated catalogue served for download, and the configuration leading the SDK to it.
#include "HomePagePictures.hpp"
#include "demobackend/TestBackend.hpp"

#include "support/LoopbackClient.hpp"

#include <httplib.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

namespace kartova::demo {
namespace {

class CatalogueFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kartova-catalogue-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        write("catalogue.json", R"({"version": 7, "defaultStoreId": "1"})");
        write("7.zip", "snapshot");
        write("7_8.zip", "delta");
        write("store-2.zip", "inventory of 2");
        write("secret.txt", "not for download");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    void write(const std::string& name, const std::string& bytes) { std::ofstream(folder / name) << bytes; }

    std::filesystem::path folder;
};

TEST_F(CatalogueFilesTest, ServesTheArchivesAndPointsTheConfigurationHere) {
    DemoBackend backend(BackendOptions{.dataFolder = projectFixturesFolder(), .catalogueFolder = folder});
    ASSERT_TRUE(backend.start());
    auto http = test::loopbackClient(backend.baseURL());

    const auto config = http.Get("/api/app-config/10042?applicationId=10042");
    ASSERT_TRUE(config);
    const auto realm = Json::parse(config->body).at("data").at("realm");
    EXPECT_EQ(realm.at("base_url"), backend.baseURL() + "/catalog");
    EXPECT_EQ(realm.at("v3"), 7);
    EXPECT_EQ(realm.at("default_store_id"), "1");
    const auto parts = http.Post("/api/app-config/parts/10042", R"({"applicationId": 10042, "sections": ["realm"]})",
                                 "application/json");
    ASSERT_TRUE(parts);
    EXPECT_EQ(Json::parse(parts->body).at("data").at("realm"), realm);

    struct Case {
        std::string path;
        int status;
        std::string body;
    };
    const Case cases[] = {
        {"/catalog/db/v3/7.zip", 200, "snapshot"},
        {"/catalog/updates/7_8.zip", 200, "delta"},
        {"/catalog/stores/2/7.zip", 200, "inventory of 2"},
        {"/catalog/stores/2/6.zip", 404, ""},  // only the generated version's inventories exist
        {"/catalog/stores/3/7.zip", 404, ""},
        {"/catalog/db/v3/6.zip", 404, ""},
        {"/catalog/db/v3/secret.txt", 404, ""},
        {"/catalog/db/v3/..%2Fsecret.txt", 404, ""},
    };
    for (const auto& c : cases) {
        const auto result = http.Get(c.path.c_str());
        ASSERT_TRUE(result) << c.path;
        EXPECT_EQ(result->status, c.status) << c.path;
        if (c.status == 200) { EXPECT_EQ(result->body, c.body) << c.path; }
    }
}

TEST_F(CatalogueFilesTest, AReturningShopperKeepsTheCataloguesFirstShopsAsFavouriteStores) {
    write("catalogue.json", R"({"version": 7, "defaultStoreId": "1", "storeIds": ["1", "2", "3", "4", "5", "6"]})");
    DemoBackend backend(BackendOptions{.dataFolder = projectFixturesFolder(), .catalogueFolder = folder});
    ASSERT_TRUE(backend.start());
    ASSERT_TRUE(backend.state().catalogue());
    EXPECT_EQ(backend.state().catalogue()->storeIds, (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
    // The home address is served by store 2: the favourites are the other shops, not the online store.
    const auto id = addReturningShopper(backend.state(), "+972521234567", "2");
    ASSERT_TRUE(id);
    auto http = test::loopbackClient(backend.baseURL());
    http.set_basic_auth("DEMO_CLIENT", backend.state().issueToken(*id));
    const auto full = http.Post("/api/profile/full", R"({"dataRequired": ["profile", "active"]})", "application/json");
    ASSERT_TRUE(full);
    ASSERT_EQ(full->status, 200) << full->body;
    const auto record = Json::parse(full->body).at("data");
    EXPECT_EQ(record.at("favoriteStores"), (Json{"3", "4", "5"}));
    EXPECT_EQ(record.at("storeID"), "") << "none of them is the active store";
    // Signing in again keeps the shopper's own list.
    const auto removed = http.Delete("/api/profile/store/4");
    ASSERT_TRUE(removed);
    ASSERT_EQ(addReturningShopper(backend.state(), "+972521234567", "2"), id);
    const auto again = http.Post("/api/profile/full", R"({"dataRequired": ["profile"]})", "application/json");
    ASSERT_TRUE(again);
    EXPECT_EQ(Json::parse(again->body).at("data").at("favoriteStores"), (Json{"3", "5"}));
}

TEST_F(CatalogueFilesTest, WithoutAReadableCatalogueNothingChanges) {
    write("catalogue.json", "not json");
    DemoBackend backend(BackendOptions{.dataFolder = projectFixturesFolder(), .catalogueFolder = folder});
    ASSERT_TRUE(backend.start());
    EXPECT_FALSE(backend.state().catalogue());
    auto http = test::loopbackClient(backend.baseURL());
    EXPECT_EQ(http.Get("/catalog/db/v3/7.zip")->status, 404);
    const auto config = http.Get("/api/app-config/10042?applicationId=10042");
    std::ifstream file(projectFixturesFolder() / "brenmoor-platform-config.json");
    bool picturesHere = false;
    EXPECT_EQ(homePagePicturesAsFiled(Json::parse(config->body).at("data"), backend.baseURL(), picturesHere),
              Json::parse(file));
    EXPECT_TRUE(picturesHere);
}

}  // namespace
}  // namespace kartova::demo
