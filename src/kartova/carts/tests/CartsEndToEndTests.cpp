#include "CartsTest.hpp"

#include "demobackend/TestBackend.hpp"
#include "demobackend/UserData.hpp"
#include "dispatch/DispatchQueue.hpp"
#include "kartova/carts/ActivationUtility.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/UserCreditCard.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "net/TransfersInFlight.hpp"
#include "security/Keychain.hpp"
#include "support/WallTime.hpp"

#include <gmock/gmock.h>

namespace kartova {
namespace {

using apitest::runAndWait;

/// The carts service and the cart layer against the demo backend. Each "device" is the user
/// database of this process, emptied when another account takes over.
class CartsEndToEndTest : public cartstest::CartsTest {
protected:
    void SetUp() override {
        CartsTest::SetUp();
        Constants::setURL_API(backend->apiURL());
        api = layer->apiCustomizationLayer()->cartAPILayer();
        ASSERT_TRUE(api);
        pricedProduct("A", 2.5);
        pricedProduct("B", 4);
    }

    std::int64_t account(const std::string& name, const std::string& phone) {
        const auto id = backend->state().createUser(name + "@example.com", "pw", Json{{"firstName", name}});
        EXPECT_TRUE(id);
        backend->state().updateUser(*id, [&](demo::DemoUser& user) { user.phone = phone; });
        return *id;
    }
    /// This device now belongs to the account: its token, and an empty user database.
    void signInOnNewDevice(std::int64_t userId) {
        Manager::clearLocalRealm();
        ASSERT_TRUE(Manager::DBGetCurrentUser(true));
        Manager::getKeychain().set(backend->state().issueToken(userId), "userToken");
    }
    /// The server's baskets merged as sign-in merges them.
    void sync() {
        const auto run = runAndWait(api->getCarts());
        ASSERT_EQ(run.values.size(), 1u) << (run.error ? run.error->message : "");
        service->resolve(run.values[0]);
        settle();
    }
    /// Lets started sends and merges finish: pumps the main queue and moves its clock, each step
    /// waiting for the answers in flight and the background work they started.
    void settle() {
        for (int i = 0; i < 20; ++i) {
            drain();
            advance(0.2);
            EXPECT_TRUE(net::waitUntilNoTransferInFlight(test::wallTime(10)));
            EXPECT_TRUE(dispatch::waitUntilBackgroundIdle(test::wallTime(10)));
        }
        userDB()->refresh();
        drain();
    }
    Json serverCart(std::int64_t cartId) {
        const auto run = runAndWait(api->getCarts());
        for (const auto& cart : run.values.at(0)) {
            if (cart.value("cartId", std::int64_t{-1}) == cartId) return cart;
        }
        return nullptr;
    }

    demo::TestBackend backend;
    std::shared_ptr<CartAPILayerProtocol> api;
};

// The active basket and card chosen on this device reach the server through the profile layer,
// each id written as text in the request's "active" member, and the server's answer is stored
// on the user: an active address only the server knew of becomes this device's too.
TEST_F(CartsEndToEndTest, ActiveChoicesReachTheServerAsTextAndItsAnswerIsStored) {
    const auto me = account("ann", "+31600000001");
    Manager::clearLocalRealm();
    Manager::getKeychain().set(backend->state().issueToken(me), "userToken");
    // The signed-in shopper's record, as loading the profile leaves it.
    userDB()->write([&] { userDB()->create("KartovaUser", {{"userID", me}, {"anonymous", false}}, db::UpdatePolicy::all); });
    ASSERT_EQ(Manager::DBGetCurrentUser(false)->userID(), me);
    // The server also knows an active address this device has not heard of yet.
    backend->state().updateUser(me, [](demo::DemoUser& user) {
        user.data["creditCards"] = Json::array({{{"id", 3}}});
        demo::userdata::section(user, "addresses").push_back({{"addressId", 42}, {"city", "Haifa"}, {"street", "Herzl"}, {"house", "4"}});
        demo::userdata::activeOf(user)["address"] = 42;
    });
    UserCreditCard card;
    userDB()->write([&] {
        auto user = *Manager::DBGetCurrentUser(false, userDB().get());
        user.setLink("active", userDB()->create("ActiveUserSection", {{"cart", 1}}));
        card = UserCreditCard(userDB()->create("UserCreditCard", {{"id", 3}, {"name", "Visa"}}, db::UpdatePolicy::all));
        user.creditCards().append(card);
    });
    const auto cart = storedCart({{"uniqLocalId", 5}, {"cartId", 17}, {"name", "Weekly"}, {"status", "cart"}});
    const auto sentBefore = backend->requests("/api/profile").size();

    ActivationUtility::setActive(cart);
    ActivationUtility::setActive(card);
    const auto serverActive = [&] {
        auto user = *backend->state().user(me);
        return demo::userdata::activeOf(user);
    };
    ASSERT_TRUE(runUntil([&] {
        const auto active = serverActive();
        return active.value("cart", Json()) == Json(17) && active.value("creditCard", Json()) == Json(3);
    }, 10)) << serverActive().dump();

    std::vector<Json> sent;
    const auto requests = backend->requests("/api/profile");
    for (std::size_t i = sentBefore; i < requests.size(); ++i) {
        if (requests[i].method == "PATCH") sent.push_back(Json::parse(requests[i].body, nullptr, false).value("active", Json()));
    }
    // The two are sent at once; either may reach the server first.
    EXPECT_THAT(sent, ::testing::UnorderedElementsAre(Json{{"cart", "17"}}, Json{{"creditCard", "3"}}));
    // The answers are stored: the user's section is the server's.
    ASSERT_TRUE(runUntil([&] {
        userDB()->refresh();
        const auto user = Manager::DBGetCurrentUser(false);
        return user && user->active() && user->active()->address() == 42;
    }, 10)) << "the server's active address, from its answer";
    const auto user = *Manager::DBGetCurrentUser(false);
    ASSERT_TRUE(user.activeCart());
    EXPECT_TRUE(user.activeCart()->isSameObject(cart));
}

TEST_F(CartsEndToEndTest, ABasketMadeOfflineReachesTheServerAndItsChangesFollow) {
    signInOnNewDevice(account("ann", "972500000001"));
    auto cart = service->createCartLocally();
    const auto line = service->cartProduct(*Manager::DBGetProductByID("A"), cart, 2, true);
    ASSERT_TRUE(line);

    // Back online: the basket is created with its line and numbered by the server.
    EXPECT_EQ(runAndWait(api->create(cart)).completed, 1);
    userDB()->refresh();
    ASSERT_NE(cart.cartId(), -1);
    const auto cartId = cart.cartId();
    auto listed = serverCart(cartId);
    ASSERT_TRUE(listed.is_object());
    EXPECT_EQ(listed["name"], *cart.name());
    ASSERT_EQ(listed["products"].size(), 1u);
    EXPECT_EQ(listed["products"][0]["quantity"], "2");

    // A quantity changed offline is sent, and its flag cleared once the server took it.
    userDB()->write([&] {
        CartProduct(*line).set("quantity", std::int64_t{5});
        CartProduct(*line).set("updatedAt", std::string("2026-01-01T00:00:09.000Z"));
    });
    EXPECT_TRUE(line->needUpdate());
    service->sendOfflineProducts().start();
    settle();
    EXPECT_FALSE(line->needUpdate());
    EXPECT_EQ(serverCart(cartId)["products"][0]["quantity"], "5");

    // The sync does not undo a pending change: it is sent instead.
    userDB()->write([&] {
        CartProduct(*line).set("quantity", std::int64_t{8});
        CartProduct(*line).set("needUpdate", true);
        CartProduct(*line).set("updatedAt", std::string("2026-01-01T00:00:10.000Z"));
    });
    sync();
    EXPECT_EQ(line->quantity(), 8);
    EXPECT_EQ(serverCart(cartId)["products"][0]["quantity"], "8");

    // Removed while the server was unreachable: the next sync resends the removal.
    service->removeLocally(*line);
    sync();
    EXPECT_TRUE(serverCart(cartId)["products"].empty());
    EXPECT_TRUE(line->isInvalidated());
    sync();
    EXPECT_TRUE(userDB()->objects<CartProduct>().isEmpty());
    EXPECT_EQ(userDB()->objects<Cart>().count(), 1u);  // the list merge found the basket again
}

TEST_F(CartsEndToEndTest, TwoAccountsShareOneBasket) {
    const auto ann = account("ann", "972500000001");
    const auto ben = account("ben", "972500000002");

    signInOnNewDevice(ann);
    auto cart = service->createCartLocally();
    service->cartProduct(*Manager::DBGetProductByID("A"), cart, 2, true);
    EXPECT_EQ(runAndWait(api->create(cart)).completed, 1);
    userDB()->refresh();
    const auto cartId = cart.cartId();
    ASSERT_NE(cartId, -1);
    EXPECT_EQ(runAndWait(api->share(cart, {std::to_string(ben)}, {})).completed, 1);
    settle();
    EXPECT_EQ(cart.usersInCart().count(), 2u);

    // Ben's device: the invitation is listed as pending, then accepted.
    signInOnNewDevice(ben);
    sync();
    auto invited = service->fetchCart(cartId);
    ASSERT_TRUE(invited);
    EXPECT_EQ(invited->permissionId(), "pending");
    EXPECT_EQ(invited->topic(), DefaultCartsService::cartTopic(cartId));
    EXPECT_EQ(runAndWait(api->acceptCart(cartId)).completed, 1);
    settle();
    invited = service->fetchCart(cartId);
    ASSERT_TRUE(invited);
    EXPECT_EQ(invited->permissionId(), "member");
    EXPECT_EQ(userDB()->objects<Cart>().count(), 1u);

    // Ben changes the line and adds one.
    auto line = service->fetchCartProduct(*invited, "A", true);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->quantity(), 2);
    userDB()->write([&] {
        CartProduct(*line).set("quantity", std::int64_t{7});
        CartProduct(*line).set("needUpdate", true);
    });
    service->cartProduct(*Manager::DBGetProductByID("B"), *invited, 1, true);
    service->sendOfflineProducts().start();
    settle();

    // Back on Ann's device she sees Ben as a member and his lines.
    signInOnNewDevice(ann);
    sync();
    const auto shared = service->fetchCart(cartId);
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->permissionId(), "owner");
    const auto a = service->fetchCartProduct(*shared, "A", true);
    const auto b = service->fetchCartProduct(*shared, "B", true);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->quantity(), 7);
    EXPECT_EQ(b->quantity(), 1);
    EXPECT_EQ(b->price(), 4);
    bool benListed = false;
    for (const auto& member : shared->usersInCart()) {
        if (member.userId() == ben) {
            benListed = true;
            EXPECT_EQ(member.permissionId(), "member");
            EXPECT_EQ(member.firstName(), "ben");
        }
    }
    EXPECT_TRUE(benListed);
}

TEST_F(CartsEndToEndTest, AnInvitationByPhoneWaitsForTheAccount) {
    const auto ann = account("ann", "972500000001");
    signInOnNewDevice(ann);
    auto cart = service->createCartLocally();
    EXPECT_EQ(runAndWait(api->create(cart)).completed, 1);
    userDB()->refresh();
    const auto cartId = cart.cartId();
    EXPECT_EQ(runAndWait(api->share(cart, {}, {"+972 50-000-0009"})).completed, 1);
    settle();

    const auto later = account("cy", "972500000009");
    signInOnNewDevice(later);
    sync();
    const auto invited = service->fetchCart(cartId);
    ASSERT_TRUE(invited);
    EXPECT_EQ(invited->permissionId(), "pending");

    // Declining deletes the membership on the server; the owner's basket stays.
    EXPECT_EQ(runAndWait(api->deleteCart(cartId)).completed, 1);
    EXPECT_TRUE(serverCart(cartId).is_null());
    signInOnNewDevice(ann);
    EXPECT_TRUE(serverCart(cartId).is_object());
}

}  // namespace
}  // namespace kartova
