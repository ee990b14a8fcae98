#include "kartova/api/tests/ApiTestSupport.hpp"
#include "kartova/basket/BasketView.hpp"
#include "kartova/carts/tests/MockCartsManager.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/shelfparts/ShelfViewControllerDataManager.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/tests/CatalogTest.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "reactive/SignalProducer.hpp"

#include <gmock/gmock.h>

namespace kartova {
namespace {

using ::testing::_;
using ::testing::Invoke;
using ::testing::NiceMock;
using ::testing::Return;

// The shelf screen's basket side with a focused basket whose lines live in the user database,
// a carts manager that counts its adds, removals and offline sends, and the basket panel's
// price recalculations.
class ShelfBasketGestureTest : public test::CatalogTest {
protected:
    void SetUp() override {
        CatalogTest::SetUp();
        layer_ = std::make_shared<apitest::TestCustomizationLayer>();
        CustomizationLayer::set(layer_);
        carts_ = std::make_shared<NiceMock<test::MockCartsManager>>();
        layer_->setCartsManager(carts_);
        ON_CALL(*carts_, sendOfflineProducts()).WillByDefault(Invoke([this] {
            return rx::SignalProducer<rx::Unit, KovaError>(
                [this](const rx::Observer<rx::Unit, KovaError>& out, const rx::Lifetime&) {
                    ++sends_;
                    out.sendCompleted();
                });
        }));
        ON_CALL(*carts_, fetchCartProduct(_, _, _))
            .WillByDefault(Invoke([this](const std::optional<Cart>&, const std::string& id, bool) {
                return id == "p1" ? line_ : std::nullopt;
            }));
        ON_CALL(*carts_, removeCartProduct(_, _, _)).WillByDefault(Return(std::nullopt));
        ON_CALL(*carts_, addCartProduct(_, _, _)).WillByDefault(Return(std::nullopt));

        std::vector<Product> products;
        for (int i = 0; i < 3; ++i) products.push_back(product("p" + std::to_string(i), {{"productIsActive", true},
                                                                                          {"productInventoryAvailable", true}}));
        ShelfViewControllerDataManager::shared().setProducts(
            std::make_shared<ShelfProvider>(ShelfProviderType::Category, products, std::string("c"), nullptr,
                                            std::nullopt, "", ""),
            false);
        shelf_ = std::make_shared<ShelfViewController>();
        basket_ = std::make_shared<BasketView>();
        shelf_->cartView = basket_;
        shelf_->onBasketChangesSettled = [this] { ++settled_; };
    }
    void TearDown() override {
        shelf_.reset();
        basket_.reset();
        CatalogTest::TearDown();
    }

    /// A focused basket (with a line of `quantity` units of p1 when above 0).
    void focusBasket(const std::string& permission, std::int64_t quantity, bool inStock = true) {
        localRealmWriterWithRealm([&](db::Database& database) {
            cart_ = Cart(database.create("Cart", {{"uniqLocalId", 1}, {"permissionId", permission}},
                                         db::UpdatePolicy::all));
            if (quantity > 0) {
                line_ = CartProduct(database.create("CartProduct",
                                                    {{"uniqLocalID", 1},
                                                     {"productId", "p1"},
                                                     {"quantity", quantity},
                                                     {"productInStock", inStock}},
                                                    db::UpdatePolicy::all));
            }
        });
        basket_->setFocusedBasket(cart_);
    }

    std::shared_ptr<ShelfViewController> shelf_;
    std::shared_ptr<BasketView> basket_;
    std::shared_ptr<NiceMock<test::MockCartsManager>> carts_;
    std::optional<Cart> cart_;
    std::optional<CartProduct> line_;
    int sends_ = 0;
    int settled_ = 0;

private:
    std::shared_ptr<apitest::TestCustomizationLayer> layer_;
};

TEST_F(ShelfBasketGestureTest, ABurstOfMinusTapsSendsOnceAfterTheLastHold) {
    focusBasket("owner", 5);
    EXPECT_CALL(*carts_, removeCartProduct("p1", _, 1)).Times(3);
    for (int tap = 0; tap < 3; ++tap) {
        shelf_->didTapToRemoveButton();
        EXPECT_EQ(shelf_->countOfAnimatedProducts(), tap + 1);
        advance(0.25);
    }
    EXPECT_TRUE(basket_->buyButtonInProgress());
    EXPECT_EQ(sends_, 0);
    advance(0.4);  // the last tap (at 0.5 s) has held for its 0.6 s
    drain();
    EXPECT_EQ(shelf_->countOfAnimatedProducts(), 0);
    EXPECT_EQ(sends_, 1);
    EXPECT_EQ(basket_->priceCalculationCount(), 1);
    EXPECT_EQ(settled_, 1);
}

TEST_F(ShelfBasketGestureTest, AMinusTapThatRemovesNothingIsNotCounted) {
    struct Case {
        bool focused;
        std::int64_t quantity;
    };
    for (const auto& c : {Case{false, 0}, Case{true, 0}}) {
        if (c.focused) focusBasket("owner", c.quantity);
        EXPECT_CALL(*carts_, removeCartProduct(_, _, _)).Times(0);
        shelf_->didTapToRemoveButton();
        EXPECT_EQ(shelf_->countOfAnimatedProducts(), 0);
        advance(1);
        EXPECT_EQ(sends_, 0);
        EXPECT_EQ(settled_, 0);
    }
}

TEST_F(ShelfBasketGestureTest, DropsEndTheDragAndABurstSendsOnce) {
    focusBasket("owner", 1);
    EXPECT_CALL(*carts_, addCartProduct("p1", _, 1)).Times(2);
    for (int drop = 0; drop < 2; ++drop) {
        auto copy = ui::View::make<ui::View>();
        auto parent = ui::View::make<ui::View>();
        parent->addSubview(copy);
        shelf_->didMoveItemWithIndex(1, copy, 0.5);
        EXPECT_TRUE(shelf_->isItemMove);
        shelf_->didEndMoveItemWithIndex(1, copy, drop == 1);
        EXPECT_FALSE(shelf_->isItemMove);
        EXPECT_EQ(copy->superview(), nullptr);
        EXPECT_EQ(shelf_->countOfAnimatedProducts(), drop + 1);
        advance(0.5);
    }
    advance(0.3);
    EXPECT_EQ(shelf_->countOfAnimatedProducts(), 1);
    EXPECT_EQ(sends_, 0);
    advance(0.15);  // 0.9 s after the second drop
    drain();
    EXPECT_EQ(shelf_->countOfAnimatedProducts(), 0);
    EXPECT_EQ(sends_, 1);
    EXPECT_EQ(basket_->priceCalculationCount(), 1);
}

TEST_F(ShelfBasketGestureTest, ADropWithNoBasketLeavesLaterRemovalsFreeToSend) {
    EXPECT_CALL(*carts_, addCartProduct(_, _, _)).Times(0);
    auto copy = ui::View::make<ui::View>();
    auto parent = ui::View::make<ui::View>();
    parent->addSubview(copy);
    shelf_->didMoveItemWithIndex(1, copy, 0.5);
    shelf_->didEndMoveItemWithIndex(1, copy, false);
    EXPECT_FALSE(shelf_->isItemMove);
    EXPECT_EQ(copy->superview(), nullptr);
    EXPECT_EQ(shelf_->countOfAnimatedProducts(), 0);

    focusBasket("owner", 2);
    shelf_->didTapToRemoveButton();
    advance(0.7);
    drain();
    EXPECT_EQ(sends_, 1);
}

TEST_F(ShelfBasketGestureTest, AnInvitedBasketTakesNoRemoval) {
    focusBasket("pending", 2);
    EXPECT_CALL(*carts_, removeCartProduct(_, _, _)).Times(0);
    shelf_->didTapToRemoveButton();
    advance(1);
    EXPECT_EQ(shelf_->countOfAnimatedProducts(), 0);
    EXPECT_EQ(sends_, 0);
}

TEST_F(ShelfBasketGestureTest, TheBasketLinesStockCountsWithOrWithoutAMaximum) {
    struct Case {
        const char* name;
        std::optional<std::int64_t> maximum;
        std::int64_t quantity;
        bool inStock;
        bool available;
        bool canEdit;
    };
    const std::vector<Case> cases = {
        {"no maximum, in stock", std::nullopt, 2, true, true, true},
        {"no maximum, line out of stock", std::nullopt, 2, false, true, false},
        {"at the maximum", 3, 3, true, true, false},
        {"below the maximum", 3, 2, true, true, true},
        {"not in the basket", 3, 0, true, true, true},
        {"unavailable", std::nullopt, 0, true, false, false},
    };
    localRealmWriterWithRealm([](db::Database& database) {
        database.create("KartovaUser", {{"userID", 7}}, db::UpdatePolicy::all);
    });
    auto strip = ui::View::make<ShelfScrollView>(ui::Rect{0, 0, 375, 216});
    shelf_->shelfView = strip;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        line_.reset();
        Json fields = {{"productInventoryAvailable", c.available}, {"productIsActive", true}};
        fields["productMaxQuantity"] = c.maximum ? Json(*c.maximum) : Json(nullptr);
        const Product p1 = product("p1", fields);
        focusBasket("owner", c.quantity, c.inStock);
        strip->canEditItem = !c.canEdit;
        EXPECT_EQ(shelf_->shelfCanDragItem(1), c.canEdit);
        EXPECT_EQ(strip->canEditItem, c.canEdit);
    }
}

}  // namespace
}  // namespace kartova
