#include "CartsTest.hpp"

#include "foundation/FileLocations.hpp"
#include "kartova/carts/DefaultCartAPILayer.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/util/tests/LogCapture.hpp"
#include "reactive/Scheduler.hpp"

#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace kartova {
namespace {

using cartstest::CartsTest;
using cartstest::RecordingCartAPILayer;

bool logged(const test::LogCapture& log, std::string_view text) {
    for (const auto& line : log.lines()) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

// --- Baskets -------------------------------------------------------------------------------------

TEST_F(CartsTest, BasketsMadeOnTheDeviceTakeTheNextLocalId) {
    const auto first = service->createCartLocally();
    EXPECT_EQ(first.uniqLocalId(), 1);
    EXPECT_TRUE(first.isManaged());
    EXPECT_EQ(first.cartId(), -1);
    EXPECT_EQ(first.userId(), 0);
    EXPECT_EQ(first.permissionId(), "owner");
    EXPECT_EQ(first.status(), "cart");
    EXPECT_TRUE(first.needUpdate());
    EXPECT_EQ(first.name(), Cart::defaultName());
    EXPECT_EQ(first.createdAt(), first.updatedAt());
    EXPECT_TRUE(DefaultCartsService::parseTimestamp(first.createdAt().value_or("")));

    // Baskets flagged deleted still count.
    service->removeLocally(first, {});
    EXPECT_EQ(service->createCartLocally().uniqLocalId(), 2);
    EXPECT_EQ(service->createUnmanagedCart(nullptr).uniqLocalId(), 3);
}

TEST_F(CartsTest, RenameAndRemovalFillTheOfflineQueues) {
    const auto fresh = service->createCartLocally();
    const auto known = storedCart({{"uniqLocalId", 10}, {"cartId", 500}, {"createdAt", "a"}});
    service->change("Weekend", known);
    EXPECT_EQ(known.name(), "Weekend");
    EXPECT_TRUE(known.needUpdate());

    auto queues = service->fetchOfflineCarts();
    ASSERT_TRUE(queues);
    EXPECT_EQ(queues->created.count(), 1u);
    EXPECT_EQ(queues->deleted.count(), 0u);
    EXPECT_EQ(queues->changed.count(), 2u);

    // A removal waits to be sent: a failed server delete is not lost.
    service->removeLocally(known, {});
    EXPECT_TRUE(known.deleted());
    EXPECT_TRUE(known.needUpdate());
    EXPECT_EQ(queues->deleted.count(), 1u);
    EXPECT_EQ(queues->changed.count(), 1u);
    EXPECT_FALSE(service->fetchCart(500));
    EXPECT_EQ(service->fetchCarts()->count(), 1u);
    EXPECT_EQ(service->fetchCarts()->first()->uniqLocalId(), fresh.uniqLocalId());
}

TEST_F(CartsTest, BasketsAreListedByCreationThenLocalId) {
    storedCart({{"uniqLocalId", 3}, {"createdAt", "2026-01-02T00:00:00.000Z"}});
    storedCart({{"uniqLocalId", 2}, {"createdAt", "2026-01-02T00:00:00.000Z"}});
    storedCart({{"uniqLocalId", 9}, {"createdAt", "2026-01-01T00:00:00.000Z"}});
    storedCart({{"uniqLocalId", 4}, {"createdAt", "2026-01-01T00:00:00.000Z"}, {"deleted", true}});
    std::vector<std::int64_t> ids;
    const auto carts = service->fetchCarts();
    for (const auto& cart : *carts) ids.push_back(cart.uniqLocalId());
    EXPECT_EQ(ids, (std::vector<std::int64_t>{9, 2, 3}));
}

// --- The list merge ------------------------------------------------------------------------------

Json serverBasket(std::int64_t cartId, const std::string& name, const std::string& updatedAt) {
    return Json{{"cartId", cartId},
                {"name", name},
                {"topic", "server-topic"},
                {"users", {{{"userId", 77}, {"mobilePhone", "972500000077"}, {"permissionId", "owner"},
                            {"createdAt", "2026-01-01T00:00:00.000Z"}, {"updatedAt", updatedAt}}}}};
}

TEST_F(CartsTest, ListMergeCreatesBasketsWithTheBuiltTopic) {
    test::LogCapture log;
    service->resolve(std::vector<Json>{serverBasket(812, "Party", "2026-01-03T10:00:00.000Z"),
                                       Json{{"name", "no id"}, {"users", Json::array()}}});
    EXPECT_TRUE(logged(log, "Cart to sync 2"));
    EXPECT_TRUE(logged(log, "synced new Cart"));
    const auto party = service->fetchCart(812);
    ASSERT_TRUE(party);
    EXPECT_EQ(party->name(), "Party");
    EXPECT_EQ(party->topic(), "10042_cart_812");
    EXPECT_EQ(party->userId(), 77);
    EXPECT_EQ(party->permissionId(), "owner");
    EXPECT_EQ(party->status(), "cart");
    EXPECT_FALSE(party->needUpdate());
    EXPECT_EQ(party->uniqLocalId(), 1);

    const auto noId = service->fetchCart(-999);
    ASSERT_TRUE(noId);
    EXPECT_EQ(noId->topic(), "10042_cart_-999");
    EXPECT_EQ(noId->userId(), -999);
    EXPECT_EQ(noId->permissionId(), "-999");
    EXPECT_EQ(noId->mobilePhone(), "");
    EXPECT_EQ(noId->usersInCart().count(), 0u);

    // A second merge finds both again.
    service->resolve(std::vector<Json>{serverBasket(812, "Party", "2026-01-03T10:00:00.000Z"), Json{{"name", "no id"}}});
    EXPECT_EQ(allCarts().size(), 2u);
}

TEST_F(CartsTest, ListMergeComparesTimesInAnyISOForm) {
    struct Case {
        const char* local;
        const char* server;
        bool pendingRename;
        const char* name;
        const char* log;
    };
    const std::vector<Case> table{
        {"2026-01-03T10:00:00.000Z", "2026-01-03T10:00:00.001Z", false, "Server", "Cart synced by server"},
        {"2026-01-03T10:00:00.000Z", "2026-01-03T10:00:00Z", false, "Local", "Cart wasn\\'t updated"},
        {"2026-01-03T10:00:00.000Z", "2026-01-03T11:00:00Z", false, "Server", "Cart synced by server"},
        {"2026-01-03T10:00:00.000Z", "2026-01-03T12:00:00+01:00", false, "Server", "Cart synced by server"},
        {"2026-01-03T10:00:00.000Z", "2026-01-03T11:00:00Z", true, "Local", "Cart synced by server"},
        {"2026-01-03T10:00:00.000Z", "not a time", false, "Local", nullptr},
    };
    std::int64_t id = 100;
    for (const auto& c : table) {
        ++id;
        auto local = storedCart({{"uniqLocalId", id}, {"cartId", id}, {"name", "Local"}, {"updatedAt", c.local},
                                 {"needUpdate", c.pendingRename}, {"topic", "old"}});
        test::LogCapture log;
        service->resolve(std::vector<Json>{serverBasket(id, "Server", c.server)});
        EXPECT_EQ(local.name(), c.name) << c.server;
        EXPECT_EQ(local.needUpdate(), c.pendingRename) << c.server;
        if (c.log) {
            EXPECT_TRUE(logged(log, c.log)) << c.server;
            if (std::string_view(c.log) == "Cart synced by server") {
                EXPECT_EQ(local.topic(), "server-topic");
            }
        } else {
            EXPECT_FALSE(logged(log, "Cart synced by server") || logged(log, "Cart wasn\\'t updated"));
        }
    }
}

TEST_F(CartsTest, ListMergeDoesNotReviveOrDuplicateABasketRemovedOffline) {
    const auto removed = storedCart({{"uniqLocalId", 4}, {"cartId", 812}, {"name", "Old"}});
    service->removeLocally(removed, {});
    service->resolve(std::vector<Json>{serverBasket(812, "Old", "2030-01-01T00:00:00.000Z")});
    EXPECT_EQ(allCarts().size(), 1u);
    EXPECT_TRUE(removed.deleted());
    EXPECT_EQ(service->fetchOfflineCarts()->deleted.count(), 1u);
}

TEST_F(CartsTest, ListMergeKeepsMembersWhenTheServerSendsNone) {
    service->resolve(std::vector<Json>{serverBasket(5, "A", "2026-01-01T00:00:00.000Z")});
    const auto cart = *service->fetchCart(5);
    EXPECT_EQ(cart.usersInCart().count(), 1u);
    service->resolve(std::vector<Json>{Json{{"cartId", 5}, {"name", "A"}}});
    EXPECT_EQ(cart.usersInCart().count(), 1u);
    service->resolve(std::vector<Json>{Json{{"cartId", 5}, {"name", "A"}, {"users", Json::array()}}});
    EXPECT_EQ(cart.usersInCart().count(), 0u);
}

// --- One basket ----------------------------------------------------------------------------------

TEST_F(CartsTest, SingleMergeTakesTheNextFreeLocalIdNotTheServerId) {
    const auto other = storedCart({{"uniqLocalId", 42}, {"cartId", -1}, {"name", "Mine"}});
    service->resolve(Json{{"cartId", 42}, {"name", "Shared"}, {"status", "checkout"}}, 42);
    EXPECT_EQ(other.name(), "Mine");
    const auto shared = service->fetchCart(42);
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->uniqLocalId(), 43);
    EXPECT_EQ(shared->status(), "checkout");
    EXPECT_EQ(shared->permissionId(), "owner");
    EXPECT_FALSE(shared->topic());
    EXPECT_FALSE(shared->needUpdate());
}

TEST_F(CartsTest, SingleMergeOverwritesUnlessAChangeIsPending) {
    auto settled = storedCart({{"uniqLocalId", 1}, {"cartId", 7}, {"name", "Local"}, {"needUpdate", false},
                               {"updatedAt", "2030-01-01T00:00:00.000Z"}});
    activation->active = 1;
    service->resolve(Json{{"cartId", 7}, {"name", "Server"}, {"status", "order"}, {"topic", "t7"},
                          {"updatedAt", "2026-01-01T00:00:00.000Z"}},
                     7);
    EXPECT_EQ(settled.name(), "Server");  // no times compared here
    EXPECT_EQ(settled.topic(), "t7");
    EXPECT_EQ(activation->setActiveCalls, 1);  // the active basket stays active

    auto pending = storedCart({{"uniqLocalId", 2}, {"cartId", 8}, {"name", "Renamed offline"}, {"needUpdate", true}});
    service->resolve(Json{{"cartId", 8}, {"name", "Server"}, {"status", "cart"}}, 8);
    EXPECT_EQ(pending.name(), "Renamed offline");
    EXPECT_TRUE(pending.needUpdate());
    EXPECT_EQ(pending.status(), "cart");
    EXPECT_EQ(activation->setActiveCalls, 1);
}

TEST_F(CartsTest, SingleMergeLeavesABasketRemovedOfflineAlone) {
    const auto removed = storedCart({{"uniqLocalId", 3}, {"cartId", 9}});
    service->removeLocally(removed, {});
    service->resolve(Json{{"cartId", 9}, {"name", "Back"}}, 9);
    EXPECT_EQ(allCarts().size(), 1u);
    EXPECT_TRUE(removed.deleted());
}

TEST_F(CartsTest, ServerBasketsNeverLandOnABasketTheServerDoesNotKnow) {
    const auto offline = service->createCartLocally();
    storedLine(offline, {{"uniqLocalID", 1}, {"productId", "A"}, {"quantity", 1}, {"needUpdate", true}});
    const Json stray{{"cartId", -1}, {"name", "Stray"}, {"products", {{{"productId", "A"}, {"quantity", "9"}}}},
                     {"users", Json::array()}};
    service->resolve(stray, -1);
    service->resolve(std::vector<Json>{stray});
    service->resolve(Json{{"cartId", 12}, {"name", "Twelve"}}, -1);
    EXPECT_EQ(offline.name(), Cart::defaultName());
    EXPECT_EQ(offline.products()[0].quantity(), 1);
    EXPECT_EQ(allCarts().size(), 2u);
    ASSERT_TRUE(service->fetchCart(12));
    EXPECT_EQ(service->fetchCart(12)->name(), "Twelve");
}

// --- Members -------------------------------------------------------------------------------------

TEST_F(CartsTest, MembersAreRebuiltPerBasketAndSharedAsRecords) {
    const auto user = *Manager::DBGetCurrentUser(false);
    const auto ownId = user.userID();
    const auto a = storedCart({{"uniqLocalId", 1}, {"cartId", 10}});
    const auto b = storedCart({{"uniqLocalId", 2}, {"cartId", 20}});
    const Json ann{{"userId", 5}, {"mobilePhone", "9725"}, {"firstName", "Ann"}, {"permissionId", "owner"}};
    const Json me{{"userId", ownId}, {"mobilePhone", "9721"}};
    service->resolveUsers(std::vector<Json>{ann, me, Json{{"userId", "bad"}}, Json{{"userId", 6}, {"avatar", 3}}}, 10);
    service->resolveUsers(std::vector<Json>{ann}, 20);
    EXPECT_EQ(a.usersInCart().count(), 2u);  // Ann and member 6; the current user with a phone is left out
    EXPECT_EQ(b.usersInCart().count(), 1u);
    EXPECT_EQ(userDB()->objects<UserInCart>().filter("userId == 5").count(), 1u);

    // Rebuilding one basket leaves the other's list alone, also for id -1.
    service->resolveUsers(std::vector<Json>{}, 20);
    EXPECT_EQ(b.usersInCart().count(), 0u);
    EXPECT_EQ(a.usersInCart().count(), 2u);
    service->resolveUsers(std::vector<Json>{}, -1);
    EXPECT_EQ(a.usersInCart().count(), 2u);

    // Without a phone the current user is listed.
    service->resolveUsers(std::vector<Json>{Json{{"userId", ownId}, {"mobilePhone", ""}}}, 20);
    EXPECT_EQ(b.usersInCart().count(), 1u);
}

// --- Lines ---------------------------------------------------------------------------------------

TEST_F(CartsTest, LinesMadeForProductsAreCappedAndOrdered) {
    const auto capped = pricedProduct("A", 3.5, 10);
    const auto unpriced = product("U");
    auto cart = service->createCartLocally();
    EXPECT_FALSE(service->cartProduct(capped, cart, 0, true));
    EXPECT_FALSE(service->cartProduct(unpriced, cart, 2, true));

    const auto first = service->cartProduct(capped, cart, 15, true);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->quantity(), 10);
    EXPECT_EQ(first->order(), 0);
    EXPECT_EQ(first->price(), 3.5);
    EXPECT_EQ(first->productName(), "Name A");
    EXPECT_EQ(first->cartUniqId(), cart.uniqLocalId());
    EXPECT_TRUE(first->needUpdate());
    EXPECT_EQ(first->uniqLocalID(), 1);
    userDB()->write([&] { CartProduct(*first).set("order", 3.0); });
    const auto second = service->cartProduct(pricedProduct("B", 1), cart, 1, false);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->order(), 3);
    EXPECT_EQ(second->uniqLocalID(), 2);
    EXPECT_EQ(service->productIds(cart), (std::vector<std::string>{"A", "B"}));
}

TEST_F(CartsTest, ALineRemovedLocallyStaysAndWaitsToBeSent) {
    auto cart = storedCart({{"uniqLocalId", 1}, {"cartId", 3}});
    const auto line = storedLine(cart, {{"uniqLocalID", 1}, {"productId", "A"}, {"quantity", 4}});
    service->removeLocally(line);
    EXPECT_TRUE(line.deleted());
    EXPECT_TRUE(line.needUpdate());
    EXPECT_EQ(line.quantity(), 0);
    EXPECT_TRUE(DefaultCartsService::parseTimestamp(line.updatedAt().value_or("")));
    EXPECT_TRUE(service->fetchCartProduct(cart, "A", true));
    EXPECT_FALSE(service->fetchCartProduct(cart, "A", false));
}

// A product can stand on a basket twice (a shared basket's members each added it); the line the
// basket shows is its lowest "order", the first in the list among equals.
TEST_F(CartsTest, AProductsLineIsItsLowestOrderFirstInTheListAmongEquals) {
    auto cart = storedCart({{"uniqLocalId", 1}});
    storedLine(cart, {{"uniqLocalID", 1}, {"productId", "A"}, {"order", 2.0}});
    storedLine(cart, {{"uniqLocalID", 2}, {"productId", "A"}, {"order", 1.0}, {"deleted", true}});
    storedLine(cart, {{"uniqLocalID", 3}, {"productId", "B"}, {"order", 0.5}});
    storedLine(cart, {{"uniqLocalID", 4}, {"productId", "A"}, {"order", 1.0}});
    storedLine(cart, {{"uniqLocalID", 5}, {"productId", "A"}, {"order", 1.0}});
    struct Case {
        const char* productId;
        bool withDeleted;
        std::int64_t line;  // 0: none
    };
    for (const auto& c : {Case{"A", true, 2}, Case{"A", false, 4}, Case{"B", false, 3}, Case{"B", true, 3},
                          Case{"C", true, 0}, Case{"", true, 0}}) {
        SCOPED_TRACE(std::string(c.productId) + (c.withDeleted ? " with deleted lines" : ""));
        const auto found = service->fetchCartProduct(cart, c.productId, c.withDeleted);
        ASSERT_EQ(found.has_value(), c.line != 0);
        if (found) {
            EXPECT_EQ(found->uniqLocalID(), c.line);
        }
    }
}

TEST_F(CartsTest, StockAndIdsIncludeDeletedLines) {
    auto cart = storedCart({{"uniqLocalId", 1}});
    storedLine(cart, {{"uniqLocalID", 1}, {"productId", "A"}});
    EXPECT_FALSE(service->cartContainsNotInStockProducts(cart));
    storedLine(cart, {{"uniqLocalID", 2}, {"productId", "B"}, {"deleted", true}, {"productInStock", false}});
    EXPECT_TRUE(service->cartContainsNotInStockProducts(cart));
    EXPECT_EQ(service->productIds(cart), (std::vector<std::string>{"A", "B"}));
}

Json serverLine(const std::string& productId, Json quantity, double order = 0) {
    return Json{{"productId", productId},
                {"quantity", std::move(quantity)},
                {"cartProductOrder", order},
                {"createdAt", "2026-01-01T00:00:00.000Z"},
                {"updatedAt", "2026-01-02T00:00:00.000Z"}};
}

TEST_F(CartsTest, LineMergeTable) {
    pricedProduct("A", 2);
    pricedProduct("B", 3);
    pricedProduct("C", 4);
    pricedProduct("D", 5);
    pricedProduct("E", 6);
    pricedProduct("F", 7);
    auto cart = storedCart({{"uniqLocalId", 1}, {"cartId", 30}});
    const auto pending = storedLine(cart, {{"uniqLocalID", 1}, {"productId", "A"}, {"quantity", 5}, {"needUpdate", true}});
    const auto settled = storedLine(cart, {{"uniqLocalID", 2}, {"productId", "B"}, {"quantity", 1}});
    const auto goneOnServer = storedLine(cart, {{"uniqLocalID", 3}, {"productId", "C"}, {"quantity", 1}});
    const auto removedOffline =
        storedLine(cart, {{"uniqLocalID", 4}, {"productId", "D"}, {"quantity", 0}, {"deleted", true}, {"needUpdate", false}});
    const auto removedBoth =
        storedLine(cart, {{"uniqLocalID", 5}, {"productId", "E"}, {"quantity", 0}, {"deleted", true}, {"needUpdate", true}});
    const auto localOnly = storedLine(cart, {{"uniqLocalID", 6}, {"productId", "L"}, {"quantity", 2}, {"needUpdate", true}});

    service->resolveCartProducts(
        std::vector<Json>{serverLine("A", "2", 1), serverLine("B", " 9x", 4), serverLine("C", "0"), serverLine("D", "3"),
                          serverLine("E", "0"), serverLine("F", "6", 7), serverLine("G", 3), serverLine("X", "2")},
        30);

    // A pending local quantity is never overwritten: it is sent instead.
    EXPECT_EQ(pending.quantity(), 5);
    EXPECT_TRUE(pending.needUpdate());
    // A settled line takes the server's quantity and order.
    EXPECT_EQ(settled.quantity(), 9);
    EXPECT_EQ(settled.order(), 4);
    EXPECT_FALSE(settled.needUpdate());
    EXPECT_EQ(settled.price(), 3);
    // Quantity 0 from the server deletes a settled line and a line whose removal it took.
    EXPECT_TRUE(goneOnServer.isInvalidated());
    EXPECT_TRUE(removedBoth.isInvalidated());
    // A line removed offline that the server still lists stays removed and is sent again.
    EXPECT_TRUE(removedOffline.deleted());
    EXPECT_TRUE(removedOffline.needUpdate());
    EXPECT_EQ(removedOffline.quantity(), 0);
    // Only on the device: untouched.
    EXPECT_EQ(localOnly.quantity(), 2);
    EXPECT_TRUE(localOnly.needUpdate());

    const auto f = service->fetchCartProduct(cart, "F", true);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->quantity(), 6);
    EXPECT_EQ(f->order(), 0);  // new lines keep order 0
    EXPECT_FALSE(f->needUpdate());
    EXPECT_EQ(f->createdAt(), "2026-01-01T00:00:00.000Z");
    EXPECT_EQ(f->updatedAt(), "2026-01-02T00:00:00.000Z");
    EXPECT_EQ(f->ownerId(), Manager::DBGetCurrentUser(false)->userID());
    EXPECT_EQ(f->cartUniqId(), 1);
    EXPECT_EQ(f->price(), 7);
    EXPECT_FALSE(service->fetchCartProduct(cart, "G", true));  // a JSON number is no quantity text
    const auto unknown = service->fetchCartProduct(cart, "X", true);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->price(), -1);
    EXPECT_EQ(unknown->productName(), "");
}

TEST_F(CartsTest, SendingWithoutBasketsFailsAtOnce) {
    // A folder where the user database's file should be: the carts manager lists no baskets.
    Manager::clearLocalRealm();
    std::filesystem::remove(foundation::FileLocations::documents() / "local.kdb");
    std::filesystem::create_directories(foundation::FileLocations::documents() / "local.kdb");
    ASSERT_FALSE(manager->fetchCarts(true));
    const auto run = apitest::runAndWait(service->sendOfflineProducts(), 1);
    ASSERT_TRUE(run.error);
    EXPECT_EQ(run.error->message, "Failed to fetch carts");
    EXPECT_EQ(run.error->code, 666);
    EXPECT_FALSE(run.error->title);
}

TEST_F(CartsTest, SendingPendingLinesRemovesOrUpdatesThemWithRetries) {
    auto api = std::make_shared<RecordingCartAPILayer>();
    layer->apiCustomizationLayer()->setCartAPILayer(api);
    auto cart = storedCart({{"uniqLocalId", 1}, {"cartId", 30}});
    auto offline = storedCart({{"uniqLocalId", 2}, {"cartId", -1}});
    storedLine(cart, {{"uniqLocalID", 1}, {"productId", "A"}, {"quantity", 5}, {"needUpdate", true}});
    storedLine(cart, {{"uniqLocalID", 2}, {"productId", "B"}, {"quantity", 1}});
    storedLine(cart, {{"uniqLocalID", 3}, {"productId", "D"}, {"deleted", true}, {"needUpdate", true}});
    storedLine(offline, {{"uniqLocalID", 4}, {"productId", "N"}, {"quantity", 1}, {"needUpdate", true}});
    // The removal goes through the carts manager, which asks the server to delete the line of a
    // product it knows.
    pricedProduct("D", 1.5);

    api->failures = 2;
    bool completed = false;
    std::optional<KovaError> error;
    service->sendOfflineProducts().start(rx::Observer<rx::Unit, KovaError>([&](const rx::Event<rx::Unit, KovaError>& e) {
        if (e.isCompleted()) completed = true;
        if (e.kind() == rx::Event<rx::Unit, KovaError>::Kind::failed) error = e.error();
    }));
    drain();
    EXPECT_EQ(api->sent, (std::vector<std::pair<std::string, std::int64_t>>{{"A", 5}, {"A", 5}, {"A", 5}}));
    EXPECT_EQ(api->deleted, std::vector<std::string>{"D"});
    EXPECT_FALSE(completed);  // completion follows 0.17 s later, on the main queue
    advance(0.2);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(error);

    // A request failing three times fails the send.
    api->failures = 3;
    api->sent.clear();
    completed = false;
    service->sendOfflineProducts().start(rx::Observer<rx::Unit, KovaError>([&](const rx::Event<rx::Unit, KovaError>& e) {
        if (e.isCompleted()) completed = true;
        if (e.kind() == rx::Event<rx::Unit, KovaError>::Kind::failed) error = e.error();
    }));
    drain();
    EXPECT_EQ(api->sent.size(), 3u);
    // This server never took the removal: it is asked again.
    EXPECT_EQ(api->deleted, (std::vector<std::string>{"D", "D"}));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, -1009);
    advance(0.2);
    EXPECT_FALSE(completed);
}

/// A server whose quantity and removal requests wait until the test answers them, in the order it
/// picks; its basket holds the quantity it took last, and a quantity makes a removed line again, as
/// the demo backend does. An answer runs the layer's own step.
class HeldQuantityAPILayer : public RecordingCartAPILayer {
public:
    struct Request {
        std::int64_t lineId;
        std::string sentAt;
        std::int64_t quantity;  // -1 for a removal
        rx::Observer<rx::Unit, KovaError> out;
    };

    Producer updateQuantity(const CartProduct& line, const Cart&) override {
        return hold(Request{line.uniqLocalID(), line.updatedAt().value_or(""), line.quantity(), {}}, line.productId());
    }

    Producer deleteProduct(const CartProduct& line, const Cart&) override {
        return hold(Request{line.uniqLocalID(), "", -1, {}}, line.productId());
    }

    /// The server takes the newest request on its way, as it may when two overlap.
    void answerNewest() { answer(onItsWay.size() - 1); }

    /// The server takes a removal on its way before anything else.
    void answerRemovalFirst() {
        std::size_t index = onItsWay.size() - 1;
        for (std::size_t i = 0; i < onItsWay.size(); ++i) {
            if (onItsWay[i].quantity < 0) index = i;
        }
        answer(index);
    }

    std::vector<Request> onItsWay;
    std::int64_t held = 0;  // 0 once the server's basket has no line
    std::vector<std::string> log;

private:
    Producer hold(Request request, const std::string& productId) {
        return Producer([this, request, productId](const rx::Observer<rx::Unit, KovaError>& out, const rx::Lifetime&) {
            if (request.quantity < 0) {
                deleted.push_back(productId);
            } else {
                sent.emplace_back(productId, request.quantity);
            }
            log.push_back("sent " + describe(request));
            onItsWay.push_back(request);
            onItsWay.back().out = out;
        });
    }

    void answer(std::size_t index) {
        auto request = std::move(onItsWay[index]);
        onItsWay.erase(onItsWay.begin() + static_cast<std::ptrdiff_t>(index));
        log.push_back("answered " + describe(request));
        if (request.quantity < 0) {
            held = 0;
            DefaultCartAPILayer::productDeleted(request.lineId);
        } else {
            held = request.quantity;
            DefaultCartAPILayer::quantitySent(request.lineId, request.sentAt, request.quantity);
        }
        request.out.sendCompleted();
    }

    static std::string describe(const Request& request) {
        return request.quantity < 0 ? "removal" : std::to_string(request.quantity);
    }
};

TEST_F(CartsTest, ALineRaisedWhileItsQuantityIsOnItsWayReachesTheServerAsTheBasketHoldsIt) {
    auto api = std::make_shared<HeldQuantityAPILayer>();
    layer->apiCustomizationLayer()->setCartAPILayer(api);
    pricedProduct("A", 2);
    auto cart = storedCart({{"uniqLocalId", 1}, {"cartId", 30}});
    const auto line = storedLine(cart, {{"uniqLocalID", 1},
                                        {"productId", "A"},
                                        {"quantity", 2},
                                        {"needUpdate", true},
                                        {"updatedAt", "2026-01-01T10:00:00.000Z"}});
    service->sendOfflineProducts().start();
    // The shopper taps plus before the server has answered, and the shelf sends again.
    ASSERT_TRUE(manager->addCartProduct("A", cart, 1));
    ASSERT_EQ(line.quantity(), 3);
    service->sendOfflineProducts().start();
    for (int answers = 0; !api->onItsWay.empty() && answers < 4; ++answers) {
        api->answerNewest();
        drain();
    }
    EXPECT_TRUE(api->onItsWay.empty());
    EXPECT_EQ(api->sent, (std::vector<std::pair<std::string, std::int64_t>>{{"A", 2}, {"A", 3}}));
    EXPECT_EQ(api->held, 3);
    EXPECT_FALSE(line.needUpdate());
    // The server's basket merged back, as its next fetch does: the shopper's basket keeps its 3.
    service->resolveCartProducts(std::vector<Json>{serverLine("A", std::to_string(api->held))}, 30);
    EXPECT_EQ(line.quantity(), 3);
    advance(0.2);
}

TEST_F(CartsTest, ALineRemovedWhileItsRaiseIsOnItsWayStaysRemovedOnTheServer) {
    auto api = std::make_shared<HeldQuantityAPILayer>();
    api->held = 2;
    layer->apiCustomizationLayer()->setCartAPILayer(api);
    pricedProduct("A", 2);
    auto cart = storedCart({{"uniqLocalId", 1}, {"cartId", 30}});
    const auto line = storedLine(cart, {{"uniqLocalID", 1},
                                        {"productId", "A"},
                                        {"quantity", 2},
                                        {"updatedAt", "2026-01-01T10:00:00.000Z"}});
    // The shopper taps plus, the shelf sends the 3, and the shopper removes the line before the
    // server has answered.
    ASSERT_TRUE(manager->addCartProduct("A", cart, 1));
    service->sendOfflineProducts().start();
    ASSERT_TRUE(manager->removeCartProduct("A", cart, 3));
    ASSERT_TRUE(line.deleted());
    for (int answers = 0; !api->onItsWay.empty() && answers < 4; ++answers) {
        api->answerRemovalFirst();
        drain();
    }
    EXPECT_TRUE(api->onItsWay.empty());
    EXPECT_EQ(api->log, (std::vector<std::string>{"sent 3", "answered 3", "sent removal", "answered removal"}));
    EXPECT_EQ(api->held, 0);
    EXPECT_FALSE(service->fetchCartProduct(cart, "A", true));
    // The server's basket merged back, as its next fetch does: the removed line stays out.
    std::vector<Json> serverBasket;
    if (api->held > 0) serverBasket.push_back(serverLine("A", std::to_string(api->held)));
    service->resolveCartProducts(serverBasket, 30);
    EXPECT_TRUE(manager->productsArray(cart).empty());
    EXPECT_FALSE(service->fetchCartProduct(cart, "A", true));
    advance(0.2);
}

}  // namespace
}  // namespace kartova
