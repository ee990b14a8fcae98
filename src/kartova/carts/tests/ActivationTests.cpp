#include "CartsManagerTest.hpp"

#include "foundation/Date.hpp"
#include "kartova/carts/ActivationUtility.hpp"
#include "kartova/carts/DefaultActivationService.hpp"
#include "kartova/catalog/UpdateManager.hpp"
#include "kartova/user/UserAddress.hpp"
#include "kartova/user/UserCreditCard.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

using ::testing::_;
using ::testing::Return;

struct Outcome {
    int completed = 0;
    int interrupted = 0;
    std::optional<KovaError> error;
};

class ActivationTest : public test::CartsManagerTest {
protected:
    void SetUp() override {
        CartsManagerTest::SetUp();
        makeManager(std::nullopt, api);
    }

    Outcome run(const rx::SignalProducer<rx::Unit, KovaError>& producer) {
        auto outcome = std::make_shared<Outcome>();
        producer.start(rx::Observer<rx::Unit, KovaError>({
            .failed = [outcome](const KovaError& error) { outcome->error = error; },
            .completed = [outcome] { ++outcome->completed; },
            .interrupted = [outcome] { ++outcome->interrupted; },
        }));
        drain();
        return *outcome;
    }

    static KartovaUser currentUser() { return *Manager::DBGetCurrentUser(false); }
    static std::shared_ptr<ActivationServiceProtocol> service() { return ActivationService::current(); }
};

TEST_F(ActivationTest, UpdateUserStampsAtOnceInISO8601AndSendsOnlyWhenStarted) {
    storeUser();
    const auto producer = ActivationUtility::updateUser(Json{{"cart", "5"}});
    const auto stamp = currentUser().updatedAt();
    ASSERT_TRUE(stamp);
    EXPECT_TRUE(foundation::parseISO8601(*stamp)) << *stamp;
    EXPECT_TRUE(profile->sent.empty());
    EXPECT_EQ(run(producer).completed, 1);
    EXPECT_EQ(profile->sent, std::vector<Json>{Json({{"cart", "5"}})});
}

TEST_F(ActivationTest, UpdateUserWithoutUserFailsWith406AndSendsNothing) {
    const auto outcome = run(ActivationUtility::updateUser(Json{{"cart", "5"}}));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, 406);
    EXPECT_EQ(outcome.error->title, "Cant Find User");
    EXPECT_TRUE(profile->sent.empty());
}

TEST_F(ActivationTest, EachKindIsStoredAndReportedInItsOwnForm) {
    const auto user = storeUser(7, {{"cart", 1}});
    const auto cart = storeCart({{"cartId", 17}});
    ActivationUtility::setActive(cart);
    UserCreditCard card;
    card.set("id", std::int64_t{3});
    write<KartovaUser>(user, [&](KartovaUser& u) { u.creditCards().append(card); });
    ActivationUtility::setActive(card);
    drain();

    EXPECT_EQ(currentUser().active()->cart(), 17);
    EXPECT_TRUE(currentUser().activeCart()->isSameObject(cart));
    EXPECT_EQ(currentUser().active()->creditCard(), 3);
    // Basket and card ids travel as text.
    EXPECT_EQ(profile->sent, (std::vector<Json>{Json({{"cart", "17"}}), Json({{"creditCard", "3"}})}));
}

// A shopper's first card makes the section of active choices, so that it is the active card here
// as on the server.
TEST_F(ActivationTest, WithoutActiveSectionABasketIsStillLinkedAndACardMakesTheSection) {
    localRealmWriterWithRealm([](db::Database& database) {
        database.create("KartovaUser", {{"userID", 7}}, db::UpdatePolicy::all);
    });
    const auto cart = storeCart({{"cartId", 4}});
    ActivationUtility::setActive(cart);
    UserCreditCard card;
    card.set("id", std::int64_t{9});
    ActivationUtility::setActive(card);
    drain();
    ASSERT_TRUE(currentUser().active());
    EXPECT_EQ(currentUser().active()->creditCard(), 9);
    EXPECT_EQ(currentUser().active()->cart(), std::nullopt);
    EXPECT_TRUE(currentUser().activeCart()->isSameObject(cart));
    EXPECT_EQ(profile->sent, (std::vector<Json>{Json({{"cart", "4"}}), Json({{"creditCard", "9"}})}));
}

TEST_F(ActivationTest, WithoutUserActivationsDoNothing) {
    ActivationUtility::setActive(storeCart({{"cartId", 4}}));
    service()->setActive(storeCart({{"cartId", 5}}));
    drain();
    EXPECT_TRUE(profile->sent.empty());
    EXPECT_FALSE(Manager::DBGetCurrentUser(false));
    EXPECT_FALSE(service()->findActive());
}

TEST_F(ActivationTest, ABasketWithoutServerIdIsReportedOnlyOnceItHasOne) {
    storeUser(7, {{"cart", 1}});
    auto local = storeCart({{"cartId", -1}});
    service()->setActive(local);
    drain();
    EXPECT_TRUE(profile->sent.empty());
    EXPECT_TRUE(currentUser().activeCart()->isSameObject(local));
    EXPECT_CALL(*api, getCart(_)).Times(0);

    // Finding it again before the server numbered it reports nothing either.
    EXPECT_TRUE(service()->findActive()->isSameObject(local));
    drain();
    EXPECT_TRUE(profile->sent.empty());

    write<Cart>(local, [](Cart& c) { c.set("cartId", std::int64_t{55}); });
    EXPECT_TRUE(service()->findActive()->isSameObject(local));
    drain();
    EXPECT_EQ(profile->sent, std::vector<Json>{Json({{"cart", "55"}})});
    EXPECT_EQ(currentUser().active()->cart(), 55);
    service()->findActive();
    drain();
    EXPECT_EQ(profile->sent.size(), 1u);
}

TEST_F(ActivationTest, LocalBasketsWithoutServerIdCanBeSwitchedBetween) {
    storeUser(7, {{"cart", 1}});
    const auto first = storeCart({{"cartId", -1}});
    const auto second = storeCart({{"cartId", -1}});
    for (const auto& cart : {second, first, second}) {
        service()->setActive(cart);
        EXPECT_TRUE(currentUser().activeCart()->isSameObject(cart));
        EXPECT_TRUE(service()->findActive()->isSameObject(cart));
    }
    drain();
    EXPECT_TRUE(profile->sent.empty());
}

TEST_F(ActivationTest, TheActiveBasketIsNotActivatedAgainAndAnotherIsRefreshedThenReported) {
    storeUser(7, {{"cart", 10}});
    const auto first = storeCart({{"cartId", 10}});
    const auto second = storeCart({{"cartId", 20}});
    ActivationUtility::setActive(first);
    drain();
    profile->sent.clear();

    EXPECT_CALL(*api, getCart(10)).Times(0);
    service()->setActive(first);
    drain();
    EXPECT_TRUE(profile->sent.empty());

    EXPECT_CALL(*api, getCart(20)).WillOnce(Return(rx::SignalProducer<rx::Unit, KovaError>::empty()));
    service()->setActive(second);
    drain();
    EXPECT_EQ(profile->sent, std::vector<Json>{Json({{"cart", "20"}})});
    EXPECT_TRUE(currentUser().activeCart()->isSameObject(second));
}

TEST_F(ActivationTest, ADanglingStoredIdIsRepairedOnlyForAnotherBasket) {
    storeUser(7, {{"cart", 99}});
    const auto linked = storeCart({{"cartId", 30}});
    write<KartovaUser>(currentUser(), [&](KartovaUser& u) { u.setLink("activeCart", linked); });
    const auto sameServerId = storeCart({{"cartId", 30}});
    EXPECT_CALL(*api, getCart(_)).Times(0);

    service()->setActive(sameServerId);
    drain();
    EXPECT_TRUE(profile->sent.empty());

    const auto other = storeCart({{"cartId", 31}});
    service()->setActive(other);
    drain();
    EXPECT_EQ(profile->sent, std::vector<Json>{Json({{"cart", "31"}})});
    EXPECT_TRUE(currentUser().activeCart()->isSameObject(other));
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
    EXPECT_TRUE(profile->sent.empty());

    write<Cart>(later, [](Cart& c) { c.set("permissionId", std::string("pending")); });
    write<Cart>(tieLow, [](Cart& c) { c.set("permissionId", std::string("pending")); });
    write<Cart>(tieHigh, [](Cart& c) { c.set("permissionId", std::string("pending")); });
    EXPECT_FALSE(service()->findDefaultActive(std::nullopt));
    (void)pending;
}

TEST_F(ActivationTest, FindActiveReplacesADeletedLinkedBasketWithTheDefaultOne) {
    storeUser(7, {{"cart", 40}});
    const auto removed = storeCart({{"cartId", 40}, {"deleted", true}});
    write<KartovaUser>(currentUser(), [&](KartovaUser& u) { u.setLink("activeCart", removed); });
    storeCart({{"cartId", 41}, {"permissionId", "pending"}, {"createdAt", "2026-01-01T00:00:00.000Z"}});
    const auto fallback = storeCart({{"cartId", 42}, {"createdAt", "2026-02-01T00:00:00.000Z"}});

    const auto found = service()->findActive();
    drain();
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->isSameObject(fallback));
    EXPECT_TRUE(currentUser().activeCart()->isSameObject(fallback));
    EXPECT_EQ(currentUser().active()->cart(), 42);
    EXPECT_EQ(profile->sent, std::vector<Json>{Json({{"cart", "42"}})});
}

TEST_F(ActivationTest, FindActiveTakesTheBasketTheStoredIdNames) {
    storeUser(7, {{"cart", 50}});
    storeCart({{"cartId", 49}, {"createdAt", "2026-01-01T00:00:00.000Z"}});
    const auto named = storeCart({{"cartId", 50}, {"createdAt", "2026-02-01T00:00:00.000Z"}});
    EXPECT_TRUE(service()->findActive()->isSameObject(named));
    drain();
    // Already the stored choice: nothing to store or report again.
    EXPECT_TRUE(profile->sent.empty());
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
    storeUser(7, {{"cart", 8}, {"address", 12}, {"creditCard", 3}});
    EXPECT_TRUE(service()->isActive(cart));
    EXPECT_TRUE(service()->isActive(address));
    EXPECT_TRUE(service()->isActive(card));
    address.set("addressId", std::int64_t{13});
    card.set("id", std::int64_t{4});
    EXPECT_FALSE(service()->isActive(address));
    EXPECT_FALSE(service()->isActive(card));
}

TEST_F(ActivationTest, FindersLookOnlyAtTheUsersOwnAddressesAndCards) {
    localRealmWriterWithRealm([](db::Database& database) {
        database.create("UserAddress", {{"addressId", 12}, {"storeId", "s1"}}, db::UpdatePolicy::all);
        database.create("UserCreditCard", {{"id", 3}}, db::UpdatePolicy::all);
    });
    storeUser(7, {{"address", 12}, {"creditCard", 3}});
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
/// so switching to it completes and switching to "s2" (catalogue not prepared) fails.
class AddressActivationTest : public ActivationTest {
protected:
    void SetUp() override {
        ActivationTest::SetUp();
        create("Store", {{"storeId", "s1"}, {"storeIsSelected", true}});
        create("Store", {{"storeId", "s2"}});
        localRealmWriterWithRealm([](db::Database& database) {
            database.create("KartovaUser",
                            {{"userID", 7},
                             {"active", {{"address", 1}}},
                             {"addresses",
                              {{{"addressId", 1}, {"storeId", "s1"}},
                               {{"addressId", 2}, {"storeId", "s1"}},
                               {{"addressId", 3}, {"storeId", "s2"}},
                               {{"addressId", 4}}}}},
                            db::UpdatePolicy::all);
        });
    }
    static UserAddress address(std::int64_t id) { return *Manager::getLocalDB()->object<UserAddress>(db::Value(id)); }
};

TEST_F(AddressActivationTest, ASwitchThatCompletesReportsTheNewAddressOnly) {
    const auto outcome = run(ActivationUtility::setActive(address(2)));
    EXPECT_EQ(outcome.completed, 1);
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(profile->sent, std::vector<Json>{Json({{"address", 2}})});
}

TEST_F(AddressActivationTest, AFailedSwitchPutsThePreviousAddressBackAndReportsTheSwitchError) {
    const auto outcome = run(ActivationUtility::setActive(address(3)));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, -2);
    EXPECT_EQ(profile->sent, (std::vector<Json>{Json({{"address", 3}}), Json({{"address", 1}})}));
}

TEST_F(AddressActivationTest, FailuresOfTheReportsArePassedOn) {
    const KovaError first(std::nullopt, "offline", -1009);
    profile->failures = {first};
    auto outcome = run(ActivationUtility::setActive(address(3)));
    EXPECT_EQ(outcome.error, first);
    EXPECT_EQ(profile->sent.size(), 1u);  // nothing to undo

    profile->sent.clear();
    const KovaError rollback(std::nullopt, "rollback refused", 500);
    profile->failures = {std::nullopt, rollback};
    outcome = run(ActivationUtility::setActive(address(3)));
    EXPECT_EQ(outcome.error, rollback);
    EXPECT_EQ(profile->sent.size(), 2u);
}

TEST_F(AddressActivationTest, AnAddressWithoutStoreFailsWith407BeforeSendingAnything) {
    const auto outcome = run(ActivationUtility::setActive(address(4)));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, 407);
    EXPECT_EQ(outcome.error->message, "Cant find needed data to make the Address change");
    EXPECT_TRUE(profile->sent.empty());
}

// A new shopper's first address, or the one chosen after the active address was deleted, has
// nothing active before it: it is activated, and a failed switch takes the choice back to none.
TEST_F(AddressActivationTest, WithNoActiveAddressTheFirstOneIsActivatedAndRolledBackToNone) {
    write<ActiveUserSection>(*currentUser().active(), [](ActiveUserSection& a) { a.set("address", db::Value()); });
    auto outcome = run(ActivationUtility::setActive(address(2)));
    EXPECT_EQ(outcome.completed, 1);
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(profile->sent, std::vector<Json>{Json({{"address", 2}})});

    profile->sent.clear();
    outcome = run(ActivationUtility::setActive(address(3)));  // its store's catalogue is not prepared
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, -2);
    EXPECT_EQ(profile->sent, (std::vector<Json>{Json({{"address", 3}}), Json({{"address", nullptr}})}));
}

}  // namespace
}  // namespace kartova
