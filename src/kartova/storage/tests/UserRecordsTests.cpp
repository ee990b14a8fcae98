#include "kartova/storage/tests/StorageTest.hpp"

#include "kartova/user/Contact.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/carts/Order.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/RecordValues.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/UserAddress.hpp"

#include <gtest/gtest.h>

#include <regex>

namespace kartova {
namespace {

class UserRecordsTest : public test::StorageTest {};

TEST_F(UserRecordsTest, AFreshUserHasItsDocumentedDefaults) {
    const KartovaUser user;
    EXPECT_EQ(user.userID(), 1);
    EXPECT_EQ(user.storeID(), "");
    EXPECT_EQ(user.pregnantDate(), -1);
    EXPECT_FALSE(user.isUpdated() || user.anonymous() || user.newsletter() || user.isMomBabyShow());
    EXPECT_FALSE(user.profile());
    EXPECT_FALSE(user.mobilePhoneLocal());
    EXPECT_TRUE(user.creditCards().isEmpty() && user.kartovaUserInterests().isEmpty() &&
                user.kartovaUserChildren().isEmpty() && user.addresses().isEmpty() &&
                user.kartovaUserMemberShips().isEmpty() && user.kartovaUserFavoriteStores().isEmpty() &&
                user.kartovaUserFavoriteContent().isEmpty() && user.userRelatedInfo().isEmpty());
}

TEST_F(UserRecordsTest, AUserParsesFromTheBackendsObjectWithNestedRecords) {
    const auto user = KartovaUser::parse(Json{
        {"userID", 12},
        {"storeID", "7"},
        {"anonymous", false},
        {"unknownMember", "ignored"},
        {"profile", {{"externalId", "e-12"}, {"firstName", "Dana"}, {"userId", 12}}},
        {"addresses", Json::array({{{"addressId", 3}, {"city", "Haifa"}}})},
        {"kartovaUserFavoriteContent", {4, 5}},
    });
    ASSERT_TRUE(user);
    EXPECT_FALSE(user->isManaged());
    EXPECT_EQ(user->userID(), 12);
    EXPECT_EQ(user->storeID(), "7");
    ASSERT_TRUE(user->profile());
    EXPECT_EQ(user->profile()->firstName(), "Dana");
    EXPECT_EQ(user->profile()->userId(), 12);
    ASSERT_EQ(user->addresses().count(), 1u);
    EXPECT_EQ(user->addresses()[0].city(), "Haifa");
    EXPECT_EQ(user->addresses()[0].uid(), -1);
    EXPECT_EQ(user->kartovaUserFavoriteContent().count(), 2u);

    // Stored as parsed, links and lists included.
    ASSERT_TRUE(localRealmWriterWithRealm([&](db::Database& database) {
        auto record = *user;
        database.add(record, db::UpdatePolicy::all);
    }));
    const auto stored = Manager::getLocalDB()->object<KartovaUser>(db::Value(std::int64_t{12}));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->addresses()[0].addressId(), 3);

    EXPECT_FALSE(KartovaUser::parse(Json("not an object")));
    EXPECT_FALSE(KartovaUser::parse(Json{{"userID", "twelve"}}));
    EXPECT_FALSE(KartovaUser::parse(Json{{"profile", 5}}));
}

TEST_F(UserRecordsTest, RecordsMadeFromAListFillPropertiesInOrder) {
    const auto card = makeRecord(CartProduct::schema(), Json::array({"2024-01-01", nullptr, "p-1"}));
    ASSERT_TRUE(card);
    const CartProduct line(*card);
    EXPECT_EQ(line.updatedAt(), "2024-01-01");
    EXPECT_FALSE(line.createdAt());
    EXPECT_EQ(line.productId(), "p-1");
    EXPECT_EQ(line.price(), -1);
    EXPECT_TRUE(line.productInStock());
}

TEST_F(UserRecordsTest, OrderLinesKeepTheirInMemoryFieldsOutOfTheSchema) {
    OrderProduct line;
    line.setProductAgeRestriction(18);
    const OrderProduct copy = line;
    EXPECT_EQ(copy.productAgeRestriction(), 18);
    EXPECT_FALSE(copy.productMeasure());
    EXPECT_EQ(OrderProduct::schema().property("productAgeRestriction"), nullptr);
    EXPECT_EQ(OrderProduct::schema().property("productMeasure"), nullptr);
}

TEST_F(UserRecordsTest, NewContactsGetALightRandomColour) {
    const std::regex hex("#[0-9A-F]{6}");
    for (int i = 0; i < 20; ++i) {
        const Contact contact;
        const auto colour = contact.colorString();
        ASSERT_TRUE(std::regex_match(colour, hex)) << colour;
        // Halfway to light grey: every component is at least a third of full.
        for (int k = 0; k < 3; ++k) EXPECT_GE(std::stoi(colour.substr(1 + 2 * k, 2), nullptr, 16), 0x55) << colour;
    }
    EXPECT_EQ(Contact().userStatus(), 3);
    EXPECT_EQ(Contact().cart2userId(), -1);
}

}  // namespace
}  // namespace kartova
