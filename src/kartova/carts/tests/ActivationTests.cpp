#include "CartsManagerTest.hpp"

#include "demobackend/TestBackend.hpp"
#include "demobackend/UserData.hpp"
#include "foundation/Date.hpp"
#include "kartova/api/DefaultProfileAPILayer.hpp"
#include "kartova/api/tests/SettleRequests.hpp"
#include "kartova/carts/ActivationUtility.hpp"
#include "kartova/carts/DefaultActivationService.hpp"
#include "kartova/carts/DefaultCartAPILayer.hpp"
#include "kartova/catalog/UpdateManager.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/user/UserAddress.hpp"
#include "kartova/user/UserCreditCard.hpp"
#include "security/Keychain.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kartova {
namespace {

struct Outcome {
    int completed = 0;
    int interrupted = 0;
    std::optional<KovaError> error;
};

/// The activations of a signed-in shopper through the real profile and cart API layers, against
/// the demo backend: what they report is what the server heard.
class ActivationTest : public test::CartsManagerTest {
protected:
    void SetUp() override {
        CartsManagerTest::SetUp();
        Constants::setURL_API(backend->apiURL());
        const auto id = backend->state().createUser("ann@example.com", "pw", Json{{"firstName", "Ann"}});
        ASSERT_TRUE(id);
        me = *id;
        Manager::getKeychain().set(backend->state().issueToken(me), "userToken");
        layer->apiCustomizationLayer()->setProfileAPILayer(std::make_shared<DefaultProfileAPILayer>());
        carts = std::make_shared<DefaultCartAPILayer>();
        layer->apiCustomizationLayer()->setCartAPILayer(carts);
        makeManager(std::nullopt, carts);
    }
    void TearDown() override {
        settle();
        CartsManagerTest::TearDown();
    }

    /// The shopper's record on this device, the server's account id.
    KartovaUser storeUser(Json active = Json::object()) { return CartsManagerTest::storeUser(me, std::move(active)); }
    /// Gives the server's account these addresses and cards.
    void serverHas(Json addresses, Json cards = Json::array()) {
        backend->state().updateUser(me, [&](demo::DemoUser& user) {
            demo::userdata::section(user, "addresses") = addresses;
            user.data["creditCards"] = cards;
        });
    }

    /// Lets the requests in flight reach the server and their answers be stored.
    void settle() {
        apitest::settleRequests([this] { return drain(); });
        userDB()->refresh();
    }
    /// The "active" members the server was sent, in the order it heard them.
    std::vector<Json> reported() {
        settle();
        std::vector<Json> sent;
        for (const auto& request : backend->requests("/api/profile")) {
            if (request.method != "PATCH") continue;
            const auto body = Json::parse(request.body, nullptr, false);
            if (body.is_object() && body.contains("active")) sent.push_back(body["active"]);
        }
        return sent;
    }
    /// How often the server was asked for the basket with that id.
    std::size_t basketRefreshes(std::int64_t cartId) {
        settle();
        std::size_t asked = 0;
        for (const auto& request : backend->requests("/api/carts/" + std::to_string(cartId))) {
            if (request.method == "GET") ++asked;
        }
        return asked;
    }

    Outcome run(const rx::SignalProducer<rx::Unit, KovaError>& producer) {
        auto outcome = std::make_shared<Outcome>();
        producer.start(rx::Observer<rx::Unit, KovaError>({
            .failed = [outcome](const KovaError& error) { outcome->error = error; },
            .completed = [outcome] { ++outcome->completed; },
            .interrupted = [outcome] { ++outcome->interrupted; },
        }));
        EXPECT_TRUE(runUntil([outcome] { return outcome->completed || outcome->interrupted || outcome->error; }, 10));
        settle();
        return *outcome;
    }

    static KartovaUser currentUser() { return *Manager::DBGetCurrentUser(false); }
    static std::shared_ptr<ActivationServiceProtocol> service() { return ActivationService::current(); }

    demo::TestBackend backend;
    std::shared_ptr<DefaultCartAPILayer> carts;
    std::int64_t me = 0;
};

TEST_F(ActivationTest, UpdateUserStampsAtOnceInISO8601AndSendsOnlyWhenStarted) {
    storeUser();
    const auto producer = ActivationUtility::updateUser(Json{{"cart", "5"}});
    const auto stamp = currentUser().updatedAt();
    ASSERT_TRUE(stamp);
    EXPECT_TRUE(foundation::parseISO8601(*stamp)) << *stamp;
    EXPECT_TRUE(reported().empty());
    EXPECT_EQ(run(producer).completed, 1);
    EXPECT_EQ(reported(), std::vector<Json>{Json({{"cart", "5"}})});
}

TEST_F(ActivationTest, UpdateUserWithoutUserFailsWith406AndSendsNothing) {
    const auto outcome = run(ActivationUtility::updateUser(Json{{"cart", "5"}}));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, 406);
    EXPECT_EQ(outcome.error->title, "Cant Find User");
    EXPECT_TRUE(reported().empty());
}

TEST_F(ActivationTest, EachKindIsStoredAndReportedInItsOwnForm) {
    serverHas(Json::array(), Json::array({{{"id", 3}}}));
    const auto user = storeUser({{"cart", 1}});
    const auto cart = storeCart({{"cartId", 17}});
    ActivationUtility::setActive(cart);
    EXPECT_EQ(reported(), std::vector<Json>{Json({{"cart", "17"}})});
    UserCreditCard card;
    card.set("id", std::int64_t{3});
    write<KartovaUser>(currentUser(), [&](KartovaUser& u) { u.creditCards().append(card); });
    ActivationUtility::setActive(card);

    // Basket and card ids travel as text; the server's answer is stored.
    EXPECT_EQ(reported(), (std::vector<Json>{Json({{"cart", "17"}}), Json({{"creditCard", "3"}})}));
    EXPECT_EQ(currentUser().active()->cart(), 17);
    EXPECT_TRUE(currentUser().activeCart()->isSameObject(cart));
    EXPECT_EQ(currentUser().active()->creditCard(), 3);
    (void)user;
}

// A shopper's first card makes the section of active choices, so that it is the active card here
// as on the server. The server refuses both reports here: what is seen is the local choice alone.
TEST_F(ActivationTest, WithoutActiveSectionABasketIsStillLinkedAndACardMakesTheSection) {
    localRealmWriterWithRealm([this](db::Database& database) {
        database.create("KartovaUser", {{"userID", me}}, db::UpdatePolicy::all);
    });
    backend->failAnswers("/api/profile", 500);
    const auto cart = storeCart({{"cartId", 4}});
    ActivationUtility::setActive(cart);
    UserCreditCard card;
    card.set("id", std::int64_t{9});
    ActivationUtility::setActive(card);
    EXPECT_EQ(reported(), (std::vector<Json>{Json({{"cart", "4"}}), Json({{"creditCard", "9"}})}));
    ASSERT_TRUE(currentUser().active());
    EXPECT_EQ(currentUser().active()->creditCard(), 9);
    EXPECT_EQ(currentUser().active()->cart(), std::nullopt);
    EXPECT_TRUE(currentUser().activeCart()->isSameObject(cart));
}

TEST_F(ActivationTest, WithoutUserActivationsDoNothing) {
    ActivationUtility::setActive(storeCart({{"cartId", 4}}));
    service()->setActive(storeCart({{"cartId", 5}}));
    EXPECT_TRUE(reported().empty());
    EXPECT_FALSE(Manager::DBGetCurrentUser(false));
    EXPECT_FALSE(service()->findActive());
}

TEST_F(ActivationTest, ABasketWithoutServerIdIsReportedOnlyOnceItHasOne) {
    storeUser({{"cart", 1}});
    auto local = storeCart({{"cartId", -1}});
    service()->setActive(local);
    EXPECT_TRUE(reported().empty());
    EXPECT_TRUE(currentUser().activeCart()->isSameObject(local));

    // Finding it again before the server numbered it reports nothing either.
    EXPECT_TRUE(service()->findActive()->isSameObject(local));
    EXPECT_TRUE(reported().empty());

    write<Cart>(local, [](Cart& c) { c.set("cartId", std::int64_t{55}); });
    EXPECT_TRUE(service()->findActive()->isSameObject(local));
    EXPECT_EQ(reported(), std::vector<Json>{Json({{"cart", "55"}})});
    EXPECT_EQ(currentUser().active()->cart(), 55);
    service()->findActive();
    EXPECT_EQ(reported().size(), 1u);
    EXPECT_EQ(basketRefreshes(-1) + basketRefreshes(55), 0u);
}

TEST_F(ActivationTest, LocalBasketsWithoutServerIdCanBeSwitchedBetween) {
    storeUser({{"cart", 1}});
    const auto first = storeCart({{"cartId", -1}});
    const auto second = storeCart({{"cartId", -1}});
    for (const auto& cart : {second, first, second}) {
        service()->setActive(cart);
        EXPECT_TRUE(currentUser().activeCart()->isSameObject(cart));
        EXPECT_TRUE(service()->findActive()->isSameObject(cart));
    }
    EXPECT_TRUE(reported().empty());
}

TEST_F(ActivationTest, TheActiveBasketIsNotActivatedAgainAndAnotherIsRefreshedThenReported) {
    storeUser({{"cart", 10}});
    const auto first = storeCart({{"cartId", 10}});
    const auto second = storeCart({{"cartId", 20}});
    ActivationUtility::setActive(first);
    EXPECT_EQ(reported().size(), 1u);

    service()->setActive(first);
    EXPECT_EQ(reported().size(), 1u);
    EXPECT_EQ(basketRefreshes(10), 0u);

    service()->setActive(second);
    EXPECT_EQ(reported(), (std::vector<Json>{Json({{"cart", "10"}}), Json({{"cart", "20"}})}));
    EXPECT_EQ(basketRefreshes(20), 1u);
    EXPECT_TRUE(currentUser().activeCart()->isSameObject(second));
}

TEST_F(ActivationTest, ADanglingStoredIdIsRepairedOnlyForAnotherBasket) {
    storeUser({{"cart", 99}});
    const auto linked = storeCart({{"cartId", 30}});
    write<KartovaUser>(currentUser(), [&](KartovaUser& u) { u.setLink("activeCart", linked); });
    const auto sameServerId = storeCart({{"cartId", 30}});

    service()->setActive(sameServerId);
    EXPECT_TRUE(reported().empty());

    const auto other = storeCart({{"cartId", 31}});
    service()->setActive(other);
    EXPECT_EQ(reported(), std::vector<Json>{Json({{"cart", "31"}})});
    EXPECT_TRUE(currentUser().activeCart()->isSameObject(other));
    EXPECT_EQ(basketRefreshes(30) + basketRefreshes(31), 0u);
}

TEST_F(ActivationTest, DefaultBasketIsTheOldestNotPendingNotExcludedOne) {
    storeUser();
    const auto pending = storeCart({{"cartId", 1}, {"createdAt", "2026-01-01T00:00:00.000Z"}, {"permissionId", "pending"}});
    const auto later = storeCart({{"cartId", 2}, {"createdAt", "2026-03-01T00:00:00.000Z"}});
    const auto tieLow = storeCart({{"cartId", 3}, {"createdAt", "2026-02-01T00:00:00.000Z"}});
    const auto tieHigh = storeCart({{"cartId", -1}, {"createdAt", "2026-02-01T00:00:00.000Z"}});
    storeCart({{"cartId", 5}, {"createdAt", "2025-01-01T00:00:00.000Z"}, {"deleted", true}});

    EXPECT_TRUE(service()->findDefaultActive(std::nullopt)->isSameObject(tieLow));
    EXPECT_TRUE(service()->findDefaultActive(tieLow)->isSameObject(tieHigh));
    // The exclusion compares server ids only: excluding a local basket leaves out every one.
    write<Cart>(tieLow, [](Cart& c) { c.set("cartId", std::int64_t{-1}); });
    EXPECT_TRUE(service()->findDefaultActive(tieHigh)->isSameObject(later));
    EXPECT_TRUE(reported().empty());

    write<Cart>(later, [](Cart& c) { c.set("permissionId", std::string("pending")); });
    write<Cart>(tieLow, [](Cart& c) { c.set("permissionId", std::string("pending")); });
    write<Cart>(tieHigh, [](Cart& c) { c.set("permissionId", std::string("pending")); });
    EXPECT_FALSE(service()->findDefaultActive(std::nullopt));
    (void)pending;
}

TEST_F(ActivationTest, FindActiveReplacesADeletedLinkedBasketWithTheDefaultOne) {
    storeUser({{"cart", 40}});
    const auto removed = storeCart({{"cartId", 40}, {"deleted", true}});
    write<KartovaUser>(currentUser(), [&](KartovaUser& u) { u.setLink("activeCart", removed); });
    storeCart({{"cartId", 41}, {"permissionId", "pending"}, {"createdAt", "2026-01-01T00:00:00.000Z"}});
    const auto fallback = storeCart({{"cartId", 42}, {"createdAt", "2026-02-01T00:00:00.000Z"}});

    const auto found = service()->findActive();
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->isSameObject(fallback));
    EXPECT_EQ(reported(), std::vector<Json>{Json({{"cart", "42"}})});
    EXPECT_TRUE(currentUser().activeCart()->isSameObject(fallback));
    EXPECT_EQ(currentUser().active()->cart(), 42);
}

TEST_F(ActivationTest, FindActiveTakesTheBasketTheStoredIdNames) {
    storeUser({{"cart", 50}});
    storeCart({{"cartId", 49}, {"createdAt", "2026-01-01T00:00:00.000Z"}});
    const auto named = storeCart({{"cartId", 50}, {"createdAt", "2026-02-01T00:00:00.000Z"}});
    EXPECT_TRUE(service()->findActive()->isSameObject(named));
    // Already the stored choice: nothing to store or report again.
    EXPECT_TRUE(reported().empty());
}

TEST_F(ActivationTest, IsActiveComparesTheStoredIdsAndCreatesTheAnonymousUser) {
    UserAddress address;
    address.set("addressId", std::int64_t{12});
    UserCreditCard card;
    card.set("id", std::int64_t{3});
    const auto cart = storeCart({{"cartId", 8}});
    EXPECT_FALSE(service()->isActive(cart));
    EXPECT_TRUE(Manager::DBGetCurrentUser(false));  // made by the question

    localRealmWriterWithRealm([](db::Database& database) { database.deleteAll("KartovaUser"); });
    storeUser({{"cart", 8}, {"address", 12}, {"creditCard", 3}});
    EXPECT_TRUE(service()->isActive(cart));
    EXPECT_TRUE(service()->isActive(address));
    EXPECT_TRUE(service()->isActive(card));
    address.set("addressId", std::int64_t{13});
    card.set("id", std::int64_t{4});
    EXPECT_FALSE(service()->isActive(address));
    EXPECT_FALSE(service()->isActive(card));
    EXPECT_TRUE(reported().empty());
}

// The finders look only at the shopper's own lists: an address or card another account left in
// the database is not the active one.
TEST_F(ActivationTest, FindersLookOnlyAtTheUsersOwnAddressesAndCards) {
    localRealmWriterWithRealm([](db::Database& database) {
        database.create("UserAddress", {{"addressId", 12}, {"storeId", "s1"}}, db::UpdatePolicy::all);
        database.create("UserCreditCard", {{"id", 3}}, db::UpdatePolicy::all);
    });
    storeUser({{"address", 12}, {"creditCard", 3}});
    EXPECT_FALSE(ActivationUtility::findActive<UserAddress>());
    EXPECT_FALSE(ActivationUtility::findActive<UserCreditCard>());

    write<KartovaUser>(currentUser(), [](KartovaUser& u) {
        u.addresses().append(*u.database()->object<UserAddress>(db::Value(std::int64_t{12})));
        u.creditCards().append(*u.database()->object<UserCreditCard>(db::Value(std::int64_t{3})));
    });
    EXPECT_EQ(ActivationUtility::findActive<UserAddress>()->addressId(), 12);
    EXPECT_EQ(ActivationUtility::findActive<UserCreditCard>()->id(), 3);
}

/// The address activation against the catalogue's store switch: store "s1" is the selected one,
/// so switching to it completes and switching to "s2" (catalogue not prepared) fails. The server
/// knows the addresses given to serverKnows(), address 1 its active one.
class AddressActivationTest : public ActivationTest {
protected:
    void SetUp() override {
        ActivationTest::SetUp();
        create("Store", {{"storeId", "s1"}, {"storeIsSelected", true}});
        create("Store", {{"storeId", "s2"}});
        localRealmWriterWithRealm([this](db::Database& database) {
            database.create("KartovaUser",
                            {{"userID", me},
                             {"active", {{"address", 1}}},
                             {"addresses",
                              {{{"addressId", 1}, {"storeId", "s1"}},
                               {{"addressId", 2}, {"storeId", "s1"}},
                               {{"addressId", 3}, {"storeId", "s2"}},
                               {{"addressId", 4}}}}},
                            db::UpdatePolicy::all);
        });
        serverKnows({1, 2, 3}, 1);
    }
    void serverKnows(const std::vector<std::int64_t>& ids, std::optional<std::int64_t> active) {
        Json addresses = Json::array();
        for (const auto id : ids) {
            addresses.push_back({{"addressId", id}, {"storeId", id == 3 ? "s2" : "s1"}, {"city", "Haifa"},
                                 {"street", "Herzl"}, {"house", std::to_string(id)}});
        }
        serverHas(addresses);
        backend->state().updateUser(me, [&](demo::DemoUser& user) {
            demo::userdata::activeOf(user)["address"] = active ? Json(*active) : Json();
        });
    }
    static UserAddress address(std::int64_t id) { return *Manager::getLocalDB()->object<UserAddress>(db::Value(id)); }
    std::optional<std::int64_t> serverActive() {
        auto user = *backend->state().user(me);
        const auto value = demo::userdata::activeOf(user).value("address", Json());
        return value.is_number_integer() ? std::optional(value.get<std::int64_t>()) : std::nullopt;
    }
};

TEST_F(AddressActivationTest, ASwitchThatCompletesReportsTheNewAddressOnly) {
    const auto outcome = run(ActivationUtility::setActive(address(2)));
    EXPECT_EQ(outcome.completed, 1);
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(reported(), std::vector<Json>{Json({{"address", 2}})});
    EXPECT_EQ(serverActive(), 2);
    EXPECT_EQ(currentUser().active()->address(), 2);  // from the server's answer
}

TEST_F(AddressActivationTest, AFailedSwitchPutsThePreviousAddressBackAndReportsTheSwitchError) {
    const auto outcome = run(ActivationUtility::setActive(address(3)));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, -2);
    EXPECT_EQ(reported(), (std::vector<Json>{Json({{"address", 3}}), Json({{"address", 1}})}));
    EXPECT_EQ(serverActive(), 1);
    EXPECT_EQ(currentUser().active()->address(), 1);
}

TEST_F(AddressActivationTest, FailuresOfTheReportsArePassedOn) {
    // The server refuses an address it does not know: nothing to undo.
    serverKnows({1, 2}, 1);
    auto outcome = run(ActivationUtility::setActive(address(3)));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, 404);
    EXPECT_EQ(reported().size(), 1u);
    EXPECT_EQ(serverActive(), 1);

    // It takes the new one, the switch fails and the server refuses the way back.
    serverKnows({2, 3}, 2);
    outcome = run(ActivationUtility::setActive(address(3)));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, 404);  // the rollback's error, not the switch's
    const auto sent = reported();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent.back(), Json({{"address", 1}}));
    EXPECT_EQ(serverActive(), 3);
}

TEST_F(AddressActivationTest, AnAddressWithoutStoreFailsWith407BeforeSendingAnything) {
    const auto outcome = run(ActivationUtility::setActive(address(4)));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, 407);
    EXPECT_EQ(outcome.error->message, "Cant find needed data to make the Address change");
    EXPECT_TRUE(reported().empty());
}

// A new shopper's first address, or the one chosen after the active address was deleted, has
// nothing active before it: it is activated, and a failed switch takes the choice back to none.
TEST_F(AddressActivationTest, WithNoActiveAddressTheFirstOneIsActivatedAndRolledBackToNone) {
    serverKnows({1, 2, 3}, std::nullopt);
    write<ActiveUserSection>(*currentUser().active(), [](ActiveUserSection& a) { a.set("address", db::Value()); });
    auto outcome = run(ActivationUtility::setActive(address(3)));  // its store's catalogue is not prepared
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, -2);
    EXPECT_EQ(reported(), (std::vector<Json>{Json({{"address", 3}}), Json({{"address", nullptr}})}));
    EXPECT_EQ(serverActive(), std::nullopt);

    outcome = run(ActivationUtility::setActive(address(2)));
    EXPECT_EQ(outcome.completed, 1);
    EXPECT_FALSE(outcome.error);
    const auto sent = reported();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent.back(), Json({{"address", 2}}));
    EXPECT_EQ(serverActive(), 2);
}

}  // namespace
}  // namespace kartova
