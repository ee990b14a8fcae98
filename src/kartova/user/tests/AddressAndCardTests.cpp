#include "UserTest.hpp"

#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/api/AddressAPILayerProtocol.hpp"
#include "kartova/api/DefaultAddressAPILayer.hpp"
#include "kartova/carts/Order.hpp"
#include "kartova/user/UserAddress.hpp"
#include "kartova/user/UserCreditCard.hpp"

#include <gtest/gtest.h>

namespace kartova::usertest {
namespace {

class AddressTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        user = storeUser(7, {{"active", {{"address", 2}}}});
    }

    UserAddress address(Json fields) {
        std::optional<UserAddress> made;
        localRealmWriterWithRealm([&](db::Database& database) {
            made = UserAddress(database.create("UserAddress", fields, db::UpdatePolicy::all));
            user->addresses().append(*made);
        });
        return *made;
    }

    template <class V, class E>
    static bool waitFor(const rx::SignalProducer<V, E>& producer, std::vector<V>* values = nullptr,
                        std::optional<E>* error = nullptr) {
        struct State {
            std::mutex mutex;
            bool done = false;
            std::vector<V> values;
            std::optional<E> error;
        };
        auto state = std::make_shared<State>();
        producer.start(rx::Observer<V, E>([state](const rx::Event<V, E>& event) {
            std::lock_guard lock(state->mutex);
            if (event.isValue()) state->values.push_back(event.value());
            if (event.isFailed()) state->error = event.error();
            if (event.isTerminating()) state->done = true;
        }));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            {
                std::lock_guard lock(state->mutex);
                if (state->done) {
                    if (values) *values = state->values;
                    if (error) *error = state->error;
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    std::shared_ptr<AddressAPILayerProtocol> api() const {
        return CustomizationLayer::current()->apiCustomizationLayer()->addressAPILayer();
    }

    std::optional<KartovaUser> user;
};

TEST_F(AddressTest, ANewAddressHasItsDefaultsAndItsTwoForms) {
    const UserAddress fresh;
    EXPECT_EQ(fresh.addressId(), -1);
    EXPECT_EQ(fresh.uid(), -1);
    EXPECT_FALSE(fresh.isDeliveryAvailable());
    const auto form = fresh.addressToDictionary();
    EXPECT_EQ(form["user_address_id"], -1);
    EXPECT_EQ(form["is_active"], false);
    EXPECT_EQ(form["place_id"], "");
    EXPECT_EQ(form["user_address_name"], "");
    EXPECT_EQ(form.size(), 11u);
    const auto delivery = fresh.toDeliveryAddress();
    EXPECT_EQ(delivery.uid(), -1);
    EXPECT_FALSE(delivery.city() || delivery.street() || delivery.zip() || delivery.storeId());

    const auto active = address({{"addressId", 2}, {"city", "Haifa"}, {"storeId", "s4"}, {"zip", "31000"}});
    EXPECT_EQ(active.addressToDictionary()["is_active"], true);
    const auto order = active.toDeliveryAddress();
    EXPECT_EQ(order.city(), "Haifa");
    EXPECT_EQ(order.storeId(), "s4");
    EXPECT_FALSE(order.isManaged());
}

TEST_F(AddressTest, AddressTextsFallBackToOneBlank) {
    struct Case {
        Json fields;
        const char* shortText;
        const char* fullText;
    };
    const Case cases[] = {
        {{{"city", "Haifa"}, {"street", "Herzl"}, {"house", "5"}}, " ", "Herzl 5 Haifa, "},
        {{{"city", "Haifa"}, {"street", "Herzl"}, {"house", "5"}, {"apartment", ""}}, "Haifa Herzl 5 ", "Herzl 5 Haifa,   "},
        {{{"city", "Haifa"}, {"street", "Herzl"}, {"house", "5"}, {"floor", "3"}}, " ", "Herzl 5 Haifa,  3"},
        {{{"city", "Haifa"}, {"street", "Herzl"}}, " ", " "},
    };
    for (const auto& c : cases) {
        UserAddress a;
        for (const auto& [key, value] : c.fields.items()) a.set(key, value.get<std::string>());
        EXPECT_EQ(a.getAddressString(), c.shortText) << c.fields.dump();
        EXPECT_EQ(a.textForFullAddress(), c.fullText) << c.fields.dump();
    }
}

TEST_F(AddressTest, TheDuplicateCheckFindsAnyEqualAddressWithAnotherId) {
    const auto own = address({{"addressId", 1}, {"city", "Haifa"}, {"street", "Herzl"}, {"house", "5"}});
    EXPECT_FALSE(own.checkIfAddressExists());
    address({{"addressId", 2}, {"city", "Haifa"}, {"street", "Herzl"}, {"house", "5"}, {"name", "other name"}});
    EXPECT_TRUE(own.checkIfAddressExists());  // a later equal record counts as well

    UserAddress typed;
    typed.set("city", std::string("Haifa"));
    typed.set("street", std::string("Herzl"));
    typed.set("house", std::string("5"));
    typed.set("floor", std::string("2"));
    EXPECT_FALSE(typed.checkIfAddressExists());  // a floor never equals a missing one
}

TEST_F(AddressTest, LookupsOnTheUserSkipRemovedAddresses) {
    address({{"addressId", 4}, {"city", "Haifa"}, {"deleted", true}});
    EXPECT_FALSE(user->getAddress(4));
    EXPECT_TRUE(UserAddress::getAddress(4));
    address({{"addressId", 5}});
    EXPECT_TRUE(user->getAddress(5));
}

TEST_F(AddressTest, SavingJoinsARunningWriteAndEditsAreMarked) {
    UserAddress a;
    a.set("addressId", std::int64_t{9});
    const auto database = Manager::getLocalDB();
    database->beginWrite();
    EXPECT_TRUE(Manager::DBSave(a));
    EXPECT_TRUE(database->isInWriteTransaction());
    database->commitWrite();
    EXPECT_TRUE(UserAddress::getAddress(9));

    a.writeBlock([&] { a.set("city", std::string("Eilat")); });
    EXPECT_EQ(a.city(), "Eilat");
    EXPECT_TRUE(a.needUpdate());
    EXPECT_TRUE(a.updatedAt());
}

TEST_F(AddressTest, TheListFromTheServerReplacesEveryStoredAddress) {
    address({{"addressId", 1}, {"city", "Old"}});
    server.on("GET", "/api/addresses",
              ok(Json::array({{{"addressId", 3}, {"city", "Haifa"}, {"isDeliveryAvailable", true}}, {{"addressId", 4}}})));
    ASSERT_TRUE(waitFor(api()->fetchAllAddresses()));
    Manager::getLocalDB()->refresh();
    EXPECT_FALSE(UserAddress::getAddress(1));
    ASSERT_EQ(user->addresses().count(), 2u);
    EXPECT_EQ(user->addresses()[0].city(), "Haifa");
    EXPECT_EQ(user->addresses()[0].isDeliveryAvailable(), true);

    server.on("GET", "/api/addresses", ok(Json::array()));
    ASSERT_TRUE(waitFor(api()->fetchAllAddresses()));
    Manager::getLocalDB()->refresh();
    EXPECT_TRUE(user->addresses().isEmpty());
}

TEST_F(AddressTest, CreatingUpdatingAndRemovingGoThroughTheServer) {
    server.on("POST", "/api/addresses", ok(Json{{"addressId", 15}, {"city", "Haifa"}}));
    server.on("PUT", "/api/addresses/15", ok());
    server.on("DELETE", "/api/addresses/15", ok());
    UserAddress typed;
    typed.set("city", std::string("Haifa"));
    std::vector<std::int64_t> ids;
    ASSERT_TRUE(waitFor(api()->create(typed), &ids));
    EXPECT_EQ(ids, std::vector<std::int64_t>{15});
    const auto sent = Json::parse(requestsTo("/api/addresses")[0].body);
    EXPECT_EQ(sent["city"], "Haifa");
    EXPECT_EQ(sent["addressId"], -1);
    EXPECT_FALSE(sent.contains("street"));

    auto stored = UserAddress::getAddress(15);
    ASSERT_TRUE(stored);
    stored->writeBlock([&] { stored->set("street", std::string("Herzl")); });
    ASSERT_TRUE(waitFor(api()->update(*stored)));
    EXPECT_EQ(Json::parse(requestsTo("/api/addresses/15")[0].body)["street"], "Herzl");
    EXPECT_FALSE(UserAddress::getAddress(15)->needUpdate());
    EXPECT_EQ(UserAddress::getAddress(15)->street(), "Herzl");

    ASSERT_TRUE(waitFor(api()->removeAddress(15)));
    EXPECT_FALSE(UserAddress::getAddress(15));
    EXPECT_EQ(DefaultAddressRequests::update(Json::object()).path(), "addresses/-1");
}

TEST_F(AddressTest, ARefusedNewAddressTellsWhetherItExists) {
    server.onSequence("POST", "/api/addresses",
                      {test::Reply::json(R"({"message":"exists"})", 409), test::Reply::json(R"({"message":"bad"})", 400)});
    const UserAddress typed;
    std::optional<AddressError> error;
    ASSERT_TRUE(waitFor(api()->create(typed), static_cast<std::vector<std::int64_t>*>(nullptr), &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->status, AddressErrorType::addressExists);
    ASSERT_TRUE(waitFor(api()->create(typed), static_cast<std::vector<std::int64_t>*>(nullptr), &error));
    EXPECT_EQ(error->status, AddressErrorType::unknown);
}

// --- Payment cards --------------------------------------------------------------------------------

TEST_F(AddressTest, TheNewestCardIsChosenByTimeNotByText) {
    localRealmWriterWithRealm([&](db::Database& database) {
        for (const auto& card : {Json{{"id", 1}, {"createdAt", "2024-09-01T10:00:00+0000"}},
                                 Json{{"id", 2}, {"createdAt", "2024-10-01T10:00:00+0000"}},
                                 Json{{"id", 3}}, Json{{"id", 4}, {"createdAt", "not a time"}}}) {
            user->creditCards().append(UserCreditCard(database.create("UserCreditCard", card, db::UpdatePolicy::all)));
        }
        // Another user's newer card does not count.
        database.create("UserCreditCard", Json{{"id", 9}, {"createdAt", "2030-01-01T00:00:00+0000"}},
                        db::UpdatePolicy::all);
    });
    const auto latest = UserCreditCard::fetchLatestCreditCard();
    ASSERT_TRUE(latest);
    EXPECT_EQ(latest->id(), 2);
}

TEST_F(AddressTest, TheActiveCardIsTheOneTheActiveSectionNames) {
    localRealmWriterWithRealm([&](db::Database& database) {
        user->creditCards().append(UserCreditCard(database.create("UserCreditCard", Json{{"id", -1}}, db::UpdatePolicy::all)));
        user->creditCards().append(UserCreditCard(database.create("UserCreditCard", Json{{"id", 8}}, db::UpdatePolicy::all)));
    });
    EXPECT_FALSE(user->getActiveCreditCard());  // unset, although a card with id -1 exists
    localRealmWriter([&] { user->setActive(*user->getCreditCard(8)); });
    ASSERT_TRUE(user->getActiveCreditCard());
    EXPECT_EQ(user->getActiveCreditCard()->id(), 8);
    EXPECT_FALSE(user->getCreditCard(5));

    const KartovaUser noSection;
    UserCreditCard card;
    noSection.setActive(card);
    EXPECT_FALSE(noSection.active());
}

}  // namespace
}  // namespace kartova::usertest
