#include "CartsManagerTest.hpp"

#include "foundation/NotificationCenter.hpp"
#include "kartova/customization/DefaultAPICustomizationLayer.hpp"
#include "kartova/carts/TopicManager.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/carts/ManagerUserData.hpp"
#include "kartova/productinfo/MetadataManager.hpp"
#include "services/PushMessagingClient.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace kartova {
namespace {

using ::testing::_;
using ::testing::An;
using ::testing::Invoke;
using ::testing::Return;

using CartsManagerTests = test::CartsManagerTest;

TEST_F(CartsManagerTests, FetchCartsMakesAtMostOneBasketAndOnlyWhenAsked) {
    makeManager();
    auto carts = manager->fetchCarts(false);
    ASSERT_TRUE(carts);
    EXPECT_TRUE(carts->isEmpty());

    EXPECT_CALL(*api, create(_)).Times(1);
    carts = manager->fetchCarts(true);
    ASSERT_TRUE(carts);
    ASSERT_EQ(carts->count(), 1u);
    EXPECT_EQ((*carts)[0].cartId(), -1);
    EXPECT_EQ(manager->fetchCarts(true)->count(), 1u);
}

TEST_F(CartsManagerTests, WithoutTheServiceOrItsBasketsThereIsNoList) {
    makeManager();
    EXPECT_CALL(*service, fetchCarts()).WillRepeatedly(Return(std::nullopt));
    EXPECT_CALL(*service, createCartLocally()).Times(0);
    EXPECT_FALSE(manager->fetchCarts(true));
    EXPECT_FALSE(manager->fetchSharedCarts());

    DefaultCartsManager bare(MetadataManager::productKinds(), std::nullopt, api, nullptr);
    EXPECT_FALSE(bare.fetchCarts(true));
    EXPECT_FALSE(bare.create(std::nullopt, true));
}

TEST_F(CartsManagerTests, WithoutAnAPILayerChangesStayLocal) {
    makeManager(storeUser(), nullptr);
    EXPECT_CALL(*api, create(_)).Times(0);
    EXPECT_CALL(*api, deleteCart(An<const Cart&>())).Times(0);
    const auto made = manager->create(std::nullopt, true);
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->isManaged());
    manager->remove(*made, true, true, {});
    EXPECT_TRUE(made->deleted());
    manager->sendOfflineCarts();
    EXPECT_EQ(manager->fetchCarts(false)->count(), 1u);  // the replacement made by the removal
}

TEST_F(CartsManagerTests, RemoveLeavesTheTopicAndTheServerAsAsked) {
    struct Case {
        std::optional<std::string> topic;
        bool push;
    };
    const std::vector<Case> cases = {{"10042_cart_5", true}, {"10042_cart_6", false}, {std::nullopt, true},
                                     {std::nullopt, false}};
    test::installEmptySettingsBundle(makeTempDir("topics"));
    makeManager();
    const auto client = services::PushMessagingClient::shared();
    std::int64_t serverId = 5;
    for (const auto& c : cases) {
        Json fields{{"cartId", serverId++}};
        if (c.topic) {
            fields["topic"] = *c.topic;
            TopicManager::main().subscribeToTopic(*c.topic).start();
            drain();
        }
        const auto cart = storeCart(fields);
        const auto callsBefore = client->calls().size();
        EXPECT_CALL(*api, deleteCart(An<const Cart&>())).Times(c.push ? 1 : 0);
        manager->remove(cart, false, c.push, {});
        drain();
        ::testing::Mock::VerifyAndClearExpectations(api.get());
        EXPECT_TRUE(cart.deleted());
        if (c.topic) {
            EXPECT_FALSE(client->subscribedTopics().contains(*c.topic));
            EXPECT_FALSE(TopicManager::isSubscribed(*c.topic));
        } else {
            EXPECT_EQ(client->calls().size(), callsBefore);
        }
    }
}

TEST_F(CartsManagerTests, RemovingAnotherBasketKeepsTheActiveOne) {
    makeManager();
    const auto active = storeCart({{"cartId", 1}});
    const auto other = storeCart({{"cartId", 2}});
    manager->setActive(active);
    manager->remove(other, true, true, {});
    EXPECT_TRUE(manager->fetchActiveCart()->isSameObject(active));
    EXPECT_EQ(manager->fetchCarts(false)->count(), 1u);
}

TEST_F(CartsManagerTests, RemovingTheActiveBasketActivatesTheNextOrAFreshOne) {
    makeManager();
    const auto first = storeCart({{"cartId", 1}, {"createdAt", "2026-01-01T00:00:00.000Z"}});
    const auto second = storeCart({{"cartId", 2}, {"createdAt", "2026-02-01T00:00:00.000Z"}});
    manager->setActive(first);
    manager->remove(first, false, true, {});
    EXPECT_TRUE(Manager::DBGetCurrentUser(false)->activeCart()->isSameObject(second));

    // The last one: a fresh basket only when asked for.
    EXPECT_CALL(*api, create(_)).Times(0);
    manager->remove(second, false, true, {});
    EXPECT_TRUE(manager->fetchCarts(false)->isEmpty());
    ::testing::Mock::VerifyAndClearExpectations(api.get());

    const auto third = storeCart({{"cartId", 3}});
    manager->setActive(third);
    EXPECT_CALL(*api, create(_)).Times(1);
    manager->remove(third, true, true, {});
    const auto fresh = Manager::DBGetCurrentUser(false)->activeCart();
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(fresh->deleted());
    EXPECT_EQ(fresh->cartId(), -1);
}

TEST_F(CartsManagerTests, OfflineSendDropsNeverCreatedRemovalsAndSendsNoUpdateWithoutServerId) {
    makeManager();
    const auto active = storeCart({{"cartId", 1}});
    manager->setActive(active);
    const auto goneLocally = storeCart({{"cartId", -1}, {"deleted", true}});
    storeLine(goneLocally, {{"productId", "p1"}, {"quantity", 1}});
    const auto newOne = storeCart({{"cartId", -1}, {"needUpdate", true}});
    const auto renamed = storeCart({{"cartId", 7}, {"needUpdate", true}});
    const auto removedOnServer = storeCart({{"cartId", 8}, {"deleted", true}, {"needUpdate", true}});

    EXPECT_CALL(*api, create(_)).WillOnce(Invoke([&](const Cart& cart) {
        EXPECT_TRUE(cart.isSameObject(newOne));
        return rx::SignalProducer<rx::Unit, KovaError>::empty();
    }));
    EXPECT_CALL(*api, updateCart(An<const Cart&>())).WillOnce(Invoke([&](const Cart& cart) {
        EXPECT_TRUE(cart.isSameObject(renamed));
        return rx::SignalProducer<rx::Unit, KovaError>::empty();
    }));
    EXPECT_CALL(*api, deleteCart(An<const Cart&>())).WillOnce(Invoke([&](const Cart& cart) {
        EXPECT_TRUE(cart.isSameObject(removedOnServer));
        return rx::SignalProducer<rx::Unit, KovaError>::empty();
    }));
    manager->sendOfflineCarts();

    EXPECT_TRUE(goneLocally.isInvalidated());
    EXPECT_TRUE(userDB()->objects<CartProduct>().isEmpty());
    EXPECT_TRUE(manager->fetchActiveCart()->isSameObject(active));
}

TEST_F(CartsManagerTests, OfflineSendWithoutAnyBasketMakesOneAndCreatesItOnce) {
    makeManager();
    EXPECT_CALL(*api, create(_)).Times(2);  // once when made, once as a basket still unknown to the server
    EXPECT_CALL(*api, updateCart(An<const Cart&>())).Times(0);
    manager->sendOfflineCarts();
    const auto carts = manager->fetchCarts(false);
    ASSERT_EQ(carts->count(), 1u);
    EXPECT_TRUE((*carts)[0].needUpdate());
}

TEST_F(CartsManagerTests, RenameReportsOldAndNewNames) {
    makeManager();
    const auto named = storeCart({{"name", "Weekly"}});
    const auto unnamed = storeCart();
    EXPECT_CALL(*service, change(std::string("Party"), _)).Times(2);
    manager->change(std::string("Party"), named);
    manager->change(std::string("Party"), unnamed);
    const auto& renames = layer->eventLayer->events->renames;
    ASSERT_EQ(renames.size(), 2u);
    EXPECT_EQ(renames[0], Json({{"new_name", "Party"}, {"old_name", "Weekly"}}));
    EXPECT_EQ(renames[1], Json({{"new_name", "Party"}, {"old_name", ""}}));
}

TEST_F(CartsManagerTests, SyncMergesOnTheMainThreadThenAnnouncesAndSendsOffline) {
    makeManager();
    const std::vector<Json> answer = {Json{{"cartId", 3}}, Json{{"cartId", 4}}};
    std::thread delivery;
    EXPECT_CALL(*api, getCarts()).WillOnce(Invoke([&] {
        return rx::SignalProducer<std::vector<Json>, KovaError>(
            [&](const rx::Observer<std::vector<Json>, KovaError>& out, const rx::Lifetime&) {
                delivery = std::thread([out, answer] {
                    out.sendValue(answer);
                    out.sendCompleted();
                });
            });
    }));
    std::vector<std::string> events;
    EXPECT_CALL(*service, resolve(An<const std::vector<Json>&>())).WillOnce(Invoke([&](const std::vector<Json>& carts) {
        EXPECT_TRUE(dispatch::isMainThread());
        EXPECT_EQ(carts, answer);
        events.push_back("merge");
    }));
    EXPECT_CALL(*service, fetchOfflineCarts()).WillOnce(Invoke([&] {
        events.push_back("offline");
        return std::optional<OfflineCarts>();
    }));
    auto observer = foundation::NotificationCenter::defaultCenter().addObserver(
        "CartsWereLoaded", [&](const foundation::Notification&) { events.push_back("loaded"); });
    manager->syncCarts();
    EXPECT_TRUE(runUntil([&] { return events.size() == 3; }));
    delivery.join();
    EXPECT_EQ(events, (std::vector<std::string>{"merge", "loaded", "offline"}));
}

TEST_F(CartsManagerTests, AFailedSyncMergesAndAnnouncesNothing) {
    makeManager();
    EXPECT_CALL(*api, getCarts()).WillOnce(Return(rx::SignalProducer<std::vector<Json>, KovaError>::error(
        KovaError(std::nullopt, "offline", -1009))));
    EXPECT_CALL(*service, resolve(An<const std::vector<Json>&>())).Times(0);
    EXPECT_CALL(*service, fetchOfflineCarts()).Times(0);
    bool loaded = false;
    auto observer = foundation::NotificationCenter::defaultCenter().addObserver(
        "CartsWereLoaded", [&](const foundation::Notification&) { loaded = true; });
    manager->syncCarts();
    drain();
    EXPECT_FALSE(loaded);

    makeManager(storeUser(), nullptr);
    manager->syncCarts();  // no API layer: nothing at all
    drain();
    EXPECT_FALSE(loaded);
}

TEST_F(CartsManagerTests, SyncCartMergesOnlyWithAnIntegerServerId) {
    makeManager();
    const Json good{{"cartId", 12}, {"name", "A"}};
    EXPECT_CALL(*service, resolve(good, 12)).Times(1);
    EXPECT_CALL(*service, resolve(Json({{"cartId", "12"}}), _)).Times(0);
    manager->syncCart(good);
    manager->syncCart(Json{{"cartId", "12"}});
    manager->syncCart(Json{{"name", "B"}});
    manager->syncCart(Json::array());
}

TEST_F(CartsManagerTests, TheUserWatchEndsWithTheUserRecord) {
    const auto user = storeUser();
    makeManager(user, api);
    EXPECT_TRUE(manager->isWatchingUser());
    write<KartovaUser>(user, [](KartovaUser& u) { u.set("newsletter", true); });
    drain();
    EXPECT_TRUE(manager->isWatchingUser());
    localRealmWriterWithRealm([&](db::Database& database) { database.remove(user); });
    drain();
    EXPECT_FALSE(manager->isWatchingUser());

    manager->setUser(storeUser(8));
    EXPECT_TRUE(manager->isWatchingUser());
    EXPECT_EQ(manager->user()->userID(), 8);
    manager->setUser(std::nullopt);
    EXPECT_FALSE(manager->isWatchingUser());
    EXPECT_FALSE(DefaultCartsManager(MetadataManager::productKinds(), std::nullopt, nullptr, service).isWatchingUser());
}

TEST_F(CartsManagerTests, SharedBasketsHaveAnotherMemberAndATopic) {
    makeManager();
    Manager::defaultsSave(Json("+972501234567"), "PhoneNumberWithCodeAndWithoutFormat",
                          DataStorageIdentificators::staticData);
    const auto me = Json{{"userId", 7}, {"mobilePhone", "+972501234567"}};
    const auto friendOf = Json{{"userId", 8}, {"mobilePhone", "+972509999999"}};
    const auto late = storeCart({{"topic", "t1"}, {"updatedAt", "2026-05-01"}, {"usersInCart", {me, friendOf}}});
    const auto early = storeCart({{"topic", "t2"}, {"updatedAt", "2026-04-01"}, {"usersInCart", {friendOf}}});
    storeCart({{"topic", "t3"}, {"usersInCart", {me}}});        // only me
    storeCart({{"topic", ""}, {"usersInCart", {friendOf}}});    // no topic
    storeCart({{"usersInCart", {friendOf}}});                    // topic none
    const auto shared = manager->fetchSharedCarts();
    ASSERT_TRUE(shared);
    EXPECT_EQ(localIds(*shared), (std::vector<std::int64_t>{early.uniqLocalId(), late.uniqLocalId()}));
}

TEST_F(CartsManagerTests, PermissionsAndStatusesReadTheirTexts) {
    makeManager();
    const std::vector<std::pair<std::string, std::optional<Cart::Permission>>> permissions = {
        {"owner", Cart::Permission::owner}, {"pending", Cart::Permission::pending},
        {"editor", Cart::Permission::member}, {"-999", std::nullopt}, {"", std::nullopt}};
    for (const auto& [text, expected] : permissions) {
        Cart cart;
        cart.set("permissionId", text);
        EXPECT_EQ(manager->permission(cart), expected) << text;
        UserInCart member;
        member.set("permissionId", text);
        EXPECT_EQ(manager->status(member).has_value(), expected.has_value()) << text;
    }
    const std::vector<std::pair<std::string, std::optional<Cart::ShareStatus>>> statuses = {
        {"cart", Cart::ShareStatus::cart}, {"checkout", Cart::ShareStatus::checkout},
        {"order", Cart::ShareStatus::order}, {"Checkout", std::nullopt}, {"-999", std::nullopt}};
    for (const auto& [text, expected] : statuses) {
        Cart cart;
        cart.set("status", text);
        EXPECT_EQ(manager->status(cart), expected) << text;
    }
}

TEST_F(CartsManagerTests, CreateAndUpdateSendWhatTheServerNeeds) {
    makeManager();
    EXPECT_CALL(*api, create(_)).Times(1);
    const auto made = manager->create(std::nullopt, true);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->cartId(), -1);
    ::testing::Mock::VerifyAndClearExpectations(api.get());

    // A given basket the server knows is updated, not created again.
    const auto known = storeCart({{"cartId", 9}});
    EXPECT_CALL(*api, create(_)).Times(0);
    EXPECT_CALL(*api, updateCart(An<const Cart&>())).Times(2);
    manager->create(known, true);
    manager->update(known);
    EXPECT_TRUE(known.needUpdate());
    manager->update(*made);  // flagged only: it is sent whole when created
    EXPECT_TRUE(made->needUpdate());
}

TEST_F(CartsManagerTests, TheDefaultLayerHoldsACartsManagerOnItsCartAPILayer) {
    DefaultCustomizationLayer defaults;
    const auto carts = std::dynamic_pointer_cast<DefaultCartsManager>(defaults.cartsManager());
    ASSERT_TRUE(carts);
    EXPECT_EQ(carts->apiUtility(), defaults.apiCustomizationLayer()->cartAPILayer());
    EXPECT_FALSE(carts->user());
    EXPECT_TRUE(carts->activeCartManager());
}

TEST_F(CartsManagerTests, LoadingTheOtherUserDataFetchesTheBaskets) {
    test::LoopbackServer server;  // the member cards request goes here
    Constants::setURL_API(server.url("/api/"));
    layer->apiCustomizationLayer()->setAddressAPILayer(nullptr);
    layer->apiCustomizationLayer()->setRatingAPILayer(nullptr);
    makeManager();
    EXPECT_CALL(*api, getCarts()).Times(1);
    Manager::loadOtherUserData(nullptr);
    drain();
}

}  // namespace
}  // namespace kartova
