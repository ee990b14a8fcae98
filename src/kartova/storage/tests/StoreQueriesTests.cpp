#include "kartova/storage/ManagerStoreQueries.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"

#include "CatalogTest.hpp"

#include <gmock/gmock.h>

namespace kartova {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

class StoreQueriesTest : public test::CatalogTest {
protected:
    void store(const char* id, double latitude, double longitude, Json fields = Json::object()) {
        fields["storeId"] = id;
        fields["storeLatitude"] = latitude;
        fields["storeLongitude"] = longitude;
        create("Store", fields);
    }
    void locateAt(double latitude, double longitude) {
        catalogServices().lastKnownLocation = [=] { return std::optional<maps::LocationCoordinate2D>({latitude, longitude}); };
    }
    static std::vector<std::string> idsOf(const std::vector<Store>& stores) {
        std::vector<std::string> ids;
        for (const auto& s : stores) ids.push_back(s.storeId());
        return ids;
    }
};

TEST_F(StoreQueriesTest, NearestStoreNeedsALocation) {
    store("s", 0.01, 0.01);
    EXPECT_EQ(Manager::DBGetNearestStore(10000), std::nullopt);
}

TEST_F(StoreQueriesTest, NearestWithinRadiusIncludesOnlineAndInactiveStores) {
    store("far", 0.05, 0);
    store("online", 0.02, 0, {{"storeName", "ONLINE"}, {"storeIsActive", false}});
    locateAt(0, 0);
    EXPECT_EQ(Manager::DBGetNearestStore(10000)->storeId(), "online");
}

TEST_F(StoreQueriesTest, FallbackTakesTheNearestStoreNotNamedOnline) {
    store("online", 0.5, 0, {{"storeName", "ONLINE"}});
    store("second", 0.9, 0);
    store("first", 0.6, 0);
    locateAt(0, 0);
    EXPECT_EQ(Manager::DBGetNearestStore(10000)->storeId(), "first");
}

TEST_F(StoreQueriesTest, EqualDistancesKeepDatabaseOrder) {
    store("b", 0.01, 0);
    store("a", -0.01, 0);
    locateAt(0, 0);
    EXPECT_EQ(Manager::DBGetNearestStore(10000)->storeId(), "b");
}

TEST_F(StoreQueriesTest, AllStoresFilterActivityTypeAndProperties) {
    store("a", 0, 0, {{"storeType", 1}, {"storeProperties", {"kosher", "parking"}}});
    store("b", 0, 0, {{"storeType", 2}, {"storeProperties", {"parking"}}});
    store("c", 0, 0, {{"storeType", 1}, {"storeIsActive", false}, {"storeProperties", {"kosher"}}});
    store("d", 0, 5, {{"storeType", 3}, {"storeProperties", {"Kosher"}}});
    EXPECT_THAT(idsOf(Manager::DBGetAllStores({}, PlatformSupportedStoreTypes())), ElementsAre("a", "b", "d"));
    EXPECT_THAT(idsOf(Manager::DBGetAllStores({"kosher"}, PlatformSupportedStoreTypes())), ElementsAre("a"));
    Manager::defaultsSave(Json::array({2, 3}), "supportedStoreTypes", DataStorageIdentificators::platform);
    EXPECT_THAT(idsOf(Manager::DBGetAllStores({}, PlatformSupportedStoreTypes())), ElementsAre("b", "d"));
    EXPECT_THAT(idsOf(Manager::DBGetAllStores({"parking", "x"}, PlatformSupportedStoreTypes())), ElementsAre("b"));
}

TEST_F(StoreQueriesTest, Sources) {
    create("Retailer", {{"retailerId", 3}, {"retailerName", "Šuperpharm Plus"}});
    create("Retailer", {{"retailerId", 1}, {"retailerName", "Green Market"}});
    EXPECT_EQ(Manager::DBGetSourceByID(1)->retailerName(), "Green Market");
    EXPECT_EQ(Manager::DBGetSourceByID(2, &db()), std::nullopt);
    EXPECT_EQ(Manager::DBGetSourceByName("SUPERPH")->retailerId(), 3);
    EXPECT_EQ(Manager::DBGetSourceByName("G"), std::nullopt);
    EXPECT_EQ(Manager::DBGetSourceByName("zz"), std::nullopt);
}

TEST_F(StoreQueriesTest, SourceIdsAreReadOnceUntilCleared) {
    EXPECT_THAT(Manager::DBGetSourcesIDs(), IsEmpty());
    create("Retailer", {{"retailerId", 3}});
    create("Retailer", {{"retailerId", 1}});
    EXPECT_THAT(Manager::DBGetSourcesIDs(), ElementsAre(3, 1));
    create("Retailer", {{"retailerId", 9}});
    EXPECT_THAT(Manager::DBGetSourcesIDs(), ElementsAre(3, 1));
    Manager::clearSourcesIDs();
    EXPECT_THAT(Manager::DBGetSourcesIDs(), ElementsAre(3, 1, 9));
}

TEST_F(StoreQueriesTest, PriceOfTheFirstVariant) {
    product("p", {}, {{{"productVariantInventoryPrice", 7.5}}});
    product("free");
    EXPECT_EQ(Manager::DBGetPrice("p"), 7.5);
    test::LogLines log;
    EXPECT_EQ(Manager::DBGetPrice("free", &db()), 0);
    EXPECT_THAT(log.lines(), ElementsAre(::testing::HasSubstr("Fail get prices for prdocut free")));
}

TEST_F(StoreQueriesTest, EachSourcePricesFromItsOwnStores) {
    product("p", {}, {{{"productVariantInventoryPrice", 10.0}}});
    store("a1", 0, 0, {{"storeIsSelected", true}});
    store("b1", 0, 0);
    store("b2", 0, 0);
    store("c1", 0, 0);
    create("Retailer", {{"retailerId", 1}, {"retailerClubLogo", "logoA"}, {"retailerStores", {{{"storeId", "a1"}}}}});
    create("Retailer", {{"retailerId", 2}, {"retailerClubLogo", "logoB"},
                        {"retailerStores", {{{"storeId", "b1"}}, {{"storeId", "b2"}}}}});
    create("Retailer", {{"retailerId", 3}, {"retailerClubLogo", "logoC"}, {"retailerStores", {{{"storeId", "c1"}}}}});
    auto row = [&](const char* id, const char* storeId, std::optional<double> price) {
        Json r = {{"inventoryId", id}, {"inventoryStore", {{"storeId", storeId}}},
                  {"inventoryProductVariant", {{"productVariantId", "p-v1"}}}};
        if (price) r["inventoryPrice"] = *price;
        create("Inventory", r);
    };
    row("ia", "a1", 10.0);
    row("ib1", "b1", std::nullopt);
    row("ib2", "b2", 12.5);
    row("ic", "c1", 0.0);
    EXPECT_THAT(*Manager::DBGetPricesInSources("p"), ElementsAre(Pair("logoB", 12.5), Pair("logoA", 10.0)));

    // Two sources sharing a logo give one pair.
    create("Retailer", {{"retailerId", 2}, {"retailerClubLogo", "logoA"}});
    EXPECT_THAT(*Manager::DBGetPricesInSources("p"), ElementsAre(Pair("logoA", 12.5)));
    EXPECT_EQ(Manager::DBGetPricesInSources("unknown"), std::nullopt);
}

TEST_F(StoreQueriesTest, PromotionByLinkThenById) {
    create("Promotion", {{"promotionId", "77"}, {"promotionLink", "https://x.test/Summer-Sale"}});
    create("Promotion", {{"promotionId", "5"}, {"promotionLink", "other"}});
    EXPECT_EQ(Manager::DBGetPromotionByLink("summer-sale")->promotionId(), "77");
    EXPECT_EQ(Manager::DBGetPromotionByLink("005")->promotionId(), "5");
    EXPECT_EQ(Manager::DBGetPromotionByLink("+5")->promotionId(), "5");
    EXPECT_EQ(Manager::DBGetPromotionByLink("5x"), std::nullopt);
    EXPECT_EQ(Manager::DBGetPromotionByLink("8"), std::nullopt);
}

TEST_F(StoreQueriesTest, AttributeByExactAlias) {
    create("Attribute", {{"attributeId", "a"}, {"attributeAliasName", "isAverageWeightAvailable"}});
    EXPECT_EQ(Manager::fetchAttributeWithAliasName("isAverageWeightAvailable")->attributeId(), "a");
    EXPECT_EQ(Manager::fetchAttributeWithAliasName("isaverageweightavailable"), std::nullopt);
}

}  // namespace
}  // namespace kartova
