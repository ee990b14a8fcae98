#include "CartsManagerTest.hpp"

#include "foundation/Date.hpp"

#include <limits>

#include <gtest/gtest.h>

namespace kartova {
namespace {

using ::testing::_;
using ::testing::Invoke;

class CartLinesTest : public test::CartsManagerTest {
protected:
    void SetUp() override {
        CartsManagerTest::SetUp();
        makeManager();
        cart = storeCart({{"cartId", 5}});
    }

    /// A deletion request that records whether it was started.
    void recordDeletions() {
        ON_CALL(*api, deleteProduct(_, _)).WillByDefault(Invoke([this](const CartProduct& line, const Cart&) {
            const auto id = line.productId();
            return rx::SignalProducer<rx::Unit, KovaError>(
                [this, id](const rx::Observer<rx::Unit, KovaError>& out, const rx::Lifetime&) {
                    deletionsSent.push_back(id);
                    out.sendCompleted();
                });
        }));
    }

    static bool isISO(const std::optional<std::string>& text) { return text && foundation::parseISO8601(*text); }

    std::optional<Cart> cart;
    std::vector<std::string> deletionsSent;
};

TEST_F(CartLinesTest, AddingToALineAddsCapsAndFlags) {
    struct Case {
        const char* name;
        Json line;
        Json product;
        std::int64_t add;
        std::int64_t quantity;
        bool inStock;
    };
    const std::vector<Case> cases = {
        {"capped by the maximum", {{"quantity", 3}}, {{"productMaxQuantity", 4}}, 2, 4, true},
        {"no maximum", {{"quantity", 3}}, Json::object(), 2, 5, true},
        {"enough in store", {{"quantity", 1}, {"availableCount", 3}}, Json::object(), 2, 3, true},
        {"too few in store", {{"quantity", 1}, {"availableCount", 2}}, Json::object(), 2, 3, false},
        {"revived", {{"quantity", 2}, {"deleted", true}, {"order", 1.0}}, Json::object(), 1, 3, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        const auto id = "p" + std::to_string(++n);
        catalogProduct(id, c.product);
        Json fields = c.line;
        fields["productId"] = id;
        const auto stored = storeLine(*cart, fields);
        const auto line = manager->addCartProduct(id, *cart, c.add);
        ASSERT_TRUE(line) << c.name;
        EXPECT_TRUE(line->isSameObject(stored)) << c.name;
        EXPECT_EQ(line->quantity(), c.quantity) << c.name;
        EXPECT_EQ(line->productInStock(), c.inStock) << c.name;
        EXPECT_TRUE(line->needUpdate()) << c.name;
        EXPECT_FALSE(line->deleted()) << c.name;
        EXPECT_EQ(line->price(), 2.5) << c.name;
        EXPECT_EQ(line->cartUniqId(), cart->uniqLocalId()) << c.name;
        EXPECT_TRUE(isISO(line->updatedAt())) << c.name;
    }
    // The revived line moves to the highest place in the basket.
    const auto highest = cart->products().asResults().max("order")->asDouble();
    EXPECT_EQ(manager->fetchCartProduct(cart, "p5", false)->order(), highest);
}

TEST_F(CartLinesTest, AddingANewProductMakesALineAndUnknownOrUnpricedProductsNone) {
    catalogProduct("new");
    catalogProduct("unpriced", Json::object(), {{"productVariantInventoryPrice", nullptr}});
    const auto stored = storeLine(*cart, {{"productId", "unpriced"}, {"quantity", 1}});

    const auto made = manager->addCartProduct("new", *cart, 2);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->quantity(), 2);
    EXPECT_TRUE(made->needUpdate());

    EXPECT_FALSE(manager->addCartProduct("missing", *cart, 1));
    EXPECT_FALSE(manager->addCartProduct("unpriced", *cart, 1));
    EXPECT_EQ(stored.quantity(), 1);
    EXPECT_EQ(cart->products().count(), 2u);
}

TEST_F(CartLinesTest, RemovingLowersTheCountOrDeletesTheWholeLine) {
    recordDeletions();
    catalogProduct("a");
    catalogProduct("b");
    const auto a = storeLine(*cart, {{"productId", "a"}, {"quantity", 3}});
    const auto b = storeLine(*cart, {{"productId", "b"}, {"quantity", 3}});

    EXPECT_TRUE(manager->removeCartProduct("a", *cart, 1)->isSameObject(a));
    EXPECT_EQ(a.quantity(), 2);
    EXPECT_TRUE(a.needUpdate());
    EXPECT_TRUE(isISO(a.updatedAt()));

    EXPECT_TRUE(manager->removeCartProduct("b", *cart, 5)->isSameObject(b));
    drain();
    EXPECT_TRUE(b.deleted());
    EXPECT_EQ(b.quantity(), 0);
    EXPECT_EQ(deletionsSent, std::vector<std::string>{"b"});
    EXPECT_EQ(manager->productsArray(*cart).size(), 1u);

    // The offline sender removes with the largest count.
    EXPECT_TRUE(manager->removeCartProduct("a", *cart, std::numeric_limits<std::int64_t>::max()));
    drain();
    EXPECT_TRUE(a.deleted());
    EXPECT_FALSE(manager->removeCartProduct("missing", *cart, 1));
}

TEST_F(CartLinesTest, DeleteCartProductHandsBackAnUnstartedDeletion) {
    recordDeletions();
    const auto line = storeLine(*cart, {{"productId", "a"}, {"quantity", 3}});
    const auto deletion = manager->deleteCartProduct("a", *cart);
    ASSERT_TRUE(deletion);
    EXPECT_TRUE(line.deleted());
    drain();
    EXPECT_TRUE(deletionsSent.empty());
    deletion->start();
    drain();
    EXPECT_EQ(deletionsSent, std::vector<std::string>{"a"});
    EXPECT_FALSE(manager->deleteCartProduct("none", *cart));
}

TEST_F(CartLinesTest, ChangeProductCountWritesTheCountWithoutMaximum) {
    const auto product = catalogProduct("a", {{"productMaxQuantity", 2}});
    const auto line = storeLine(*cart, {{"productId", "a"}, {"quantity", 1}});
    manager->changeProductCount(*cart, product, 5);
    EXPECT_EQ(line.quantity(), 5);
    EXPECT_TRUE(line.needUpdate());
    manager->changeProductCount(*cart, product, 0);
    EXPECT_TRUE(line.deleted());
    EXPECT_EQ(line.quantity(), 0);
    EXPECT_TRUE(cart->products().indexOf(line));

    const auto fresh = catalogProduct("b", {{"productName", "Milk"}});
    manager->changeProductCount(*cart, catalogProduct("c"), 0);  // nothing to write back
    manager->changeProductCount(*cart, fresh, 3);
    ASSERT_EQ(cart->products().count(), 2u);
    const auto made = cart->products()[1];
    EXPECT_EQ(made.productId(), "b");
    EXPECT_EQ(made.quantity(), 3);
    EXPECT_EQ(made.productName(), "Milk");
    EXPECT_EQ(made.price(), 2.5);
    EXPECT_EQ(made.cartUniqId(), cart->uniqLocalId());
}

TEST_F(CartLinesTest, OfflineUpdatesSetTheQuantityAndTakeRemovedLinesOutOfTheList) {
    const auto a = catalogProduct("a", {{"productMaxQuantity", 4}});
    const auto b = catalogProduct("b");
    const auto missing = catalogProduct("m");
    storeLine(*cart, {{"productId", "x"}, {"quantity", 1}});
    const auto lineA = storeLine(*cart, {{"productId", "a"}, {"quantity", 1}, {"deleted", true}});
    const auto lineB = storeLine(*cart, {{"productId", "b"}, {"quantity", 2}});

    EXPECT_FALSE(manager->updateCartProductOffline(missing, *cart, 0));
    EXPECT_EQ(cart->products().count(), 3u);

    EXPECT_TRUE(manager->updateCartProductOffline(a, *cart, 9)->isSameObject(lineA));
    EXPECT_FALSE(lineA.deleted());
    EXPECT_EQ(lineA.quantity(), 4);
    EXPECT_EQ(lineA.order(), 4.0);  // list count plus one
    EXPECT_TRUE(lineA.needUpdate());

    EXPECT_TRUE(manager->updateCartProductOffline(b, *cart, 0)->isSameObject(lineB));
    EXPECT_TRUE(lineB.deleted());
    EXPECT_FALSE(cart->products().indexOf(lineB));

    const auto made = manager->updateCartProductOffline(missing, *cart, 2);
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->needUpdate());
}

TEST_F(CartLinesTest, ReadingListsLiveLinesByOrder) {
    storeLine(*cart, {{"productId", "late"}, {"order", 3.0}, {"ownerId", 7}});
    storeLine(*cart, {{"productId", "gone"}, {"order", 0.0}, {"deleted", true}});
    storeLine(*cart, {{"productId", "early"}, {"order", 1.0}, {"ownerId", 8}});
    std::vector<std::string> ids;
    for (const auto& line : manager->productsArray(*cart)) ids.push_back(line.productId());
    EXPECT_EQ(ids, (std::vector<std::string>{"early", "late"}));
    EXPECT_EQ(manager->fetchCartProducts(*cart, 8).count(), 1u);

    manager->setActive(*cart);
    EXPECT_TRUE(manager->fetchProductFromActiveCart("late"));
    EXPECT_FALSE(manager->fetchProductFromActiveCart("gone"));

    localRealmWriterWithRealm([&](db::Database& database) { database.remove(*cart); });
    EXPECT_TRUE(manager->productsArray(*cart).empty());
    EXPECT_EQ(manager->fetchCartProducts(*cart).count(), 0u);
}

}  // namespace
}  // namespace kartova
