#include "kartova/resources/tests/ResourceTestSupport.hpp"

#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultDataCustomizationLayer.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/UserAddress.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kartova {
namespace {

class DataLayerTest : public test::ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        test::writeDocument(ResourceDirectories::languages, "Acme-en", R"({"Profile": {"BottomCardViews": {"Address": {
            "DefaultAddressName": "My address", "Apartment": "Apt.", "Floor": "Floor"}}}})");
        ResourceManager::shared().registerAndAddLanguage("Acme-en", 0);
    }

    static UserAddress address(std::optional<std::string> street, std::optional<std::string> house,
                               std::optional<std::string> city, std::optional<std::string> apartment,
                               std::optional<std::string> floor) {
        UserAddress a;
        a.set("street", street);
        a.set("house", house);
        a.set("city", city);
        a.set("apartment", apartment);
        a.set("floor", floor);
        return a;
    }
};

TEST_F(DataLayerTest, AddressDisplayNames) {
    using S = std::optional<std::string>;
    const S none;
    struct Case {
        S street, house, city, apartment, floor;
        std::string expected;
    };
    const Case cases[] = {
        {"Herzl", "12", "Haifa", none, none, "Herzl 12 Haifa"},
        {"Herzl", "12", "Haifa", "", "", "Herzl 12 Haifa"},
        {"Herzl", "12", "Haifa", "4", none, "Herzl 12 Haifa, Apt. 4"},
        {"Herzl", "12", "Haifa", none, "3", "Herzl 12 Haifa, Floor 3"},
        {"Herzl", "12", "Haifa", "4", "3", "Herzl 12 Haifa, Apt. 4 Floor 3"},
        // A comma already in the text stands for the separator.
        {"Herzl, corner", "12", "Haifa", none, "3", "Herzl, corner 12 Haifa Floor 3"},
        {none, "12", "Haifa", "4", "3", "My address"},
        {"Herzl", none, "Haifa", none, none, "My address"},
        {"Herzl", "12", none, none, none, "My address"},
        {"", "", "", none, none, "  "},
    };
    const auto layer = CustomizationLayer::current()->data();
    for (const auto& c : cases) {
        const auto a = address(c.street, c.house, c.city, c.apartment, c.floor);
        EXPECT_EQ(layer->getCustomNameFromAddress(a), c.expected) << c.expected;
        EXPECT_EQ(a.getAddressName(), c.expected);
    }
}

TEST_F(DataLayerTest, ADeletedAddressHasNoName) {
    auto stored = address("Herzl", "12", "Haifa", std::nullopt, std::nullopt);
    stored.set("addressId", std::int64_t{8});
    ASSERT_TRUE(localRealmWriterWithRealm([&](db::Database& database) { database.add(stored); }));
    EXPECT_EQ(stored.getAddressName(), "Herzl 12 Haifa");
    ASSERT_TRUE(localRealmWriterWithRealm([&](db::Database& database) { database.remove(stored); }));
    EXPECT_EQ(stored.getAddressName(), "");
}

TEST_F(DataLayerTest, DefaultHooks) {
    DefaultDataCustomizationLayer layer;
    EXPECT_FALSE(layer.didChangeStore());
    layer.setDidChangeStore(true);
    EXPECT_TRUE(layer.didChangeStore());
    EXPECT_FALSE(layer.defaultValueForAnonimus());
    EXPECT_EQ(layer.additionalTokenKey(), "not use");
    EXPECT_EQ(&layer.getUserType(), &KartovaUser::schema());

    int reports = 0;
    layer.refreshAditionalToken([&](bool ok, std::optional<KovaError> error) {
        ++reports;
        EXPECT_TRUE(ok);
        EXPECT_FALSE(error);
    });
    EXPECT_EQ(reports, 1);
    layer.refreshAditionalToken(nullptr);  // nobody to tell: nothing happens

    const auto user = layer.parseUser(Json{{"userID", 4}, {"anonymous", true}});
    ASSERT_TRUE(user);
    EXPECT_EQ(user->userID(), 4);
    EXPECT_TRUE(user->anonymous());
    EXPECT_FALSE(layer.parseUser(Json::array({"x"})));

    // The configuration is the user database's default one, built once.
    const auto configuration = layer.getRealmConfig(false);
    ASSERT_TRUE(configuration);
    EXPECT_EQ(configuration->objectTypes, Manager::realmLocalConfigurator(false)->objectTypes);
}

TEST_F(DataLayerTest, DeliveryLevelsPerMethod) {
    const auto methods = DefaultDataCustomizationLayer().getDeliveryMethods();
    ASSERT_EQ(methods.size(), 2u);
    const auto& pickUp = methods.at(DeliveryMethods::pickUpInStore);
    ASSERT_EQ(pickUp.size(), 1u);
    EXPECT_EQ(pickUp[0].getMinimumPrice(), 0);
    EXPECT_EQ(pickUp[0].getDeliveryCost(), 0);
    const auto& home = methods.at(DeliveryMethods::homeDelivery);
    ASSERT_EQ(home.size(), 2u);
    EXPECT_EQ(home[0].getMinimumPrice(), 0);
    EXPECT_EQ(home[0].getDeliveryCost(), 50);
    EXPECT_EQ(home[1].getMinimumPrice(), 50);
    EXPECT_EQ(home[1].getDeliveryCost(), 0);
}

TEST(DeliveryMethodsText, ReadsExactTextsOnly) {
    for (const auto method : {DeliveryMethods::pickUpInStore, DeliveryMethods::homeDelivery,
                              DeliveryMethods::checkOutInStore, DeliveryMethods::none}) {
        EXPECT_EQ(deliveryMethodFromString(toString(method)), method);
    }
    EXPECT_EQ(toString(DeliveryMethods::homeDelivery), "address");
    EXPECT_EQ(deliveryMethodFromString("store"), DeliveryMethods::pickUpInStore);
    for (const auto* text : {"STORE", "Store", " store", "", "homeDelivery"}) {
        EXPECT_FALSE(deliveryMethodFromString(text)) << text;
    }
}

}  // namespace
}  // namespace kartova
