#include "kartova/api/tests/ApiTestSupport.hpp"
#include "kartova/api/tests/SettleRequests.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/basket/BasketView.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/carts/CartAPILayerProtocol.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/shelfparts/ShelfViewControllerDataManager.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/tests/CatalogTest.hpp"

#include "demobackend/TestBackend.hpp"
#include "objectdb/Database.hpp"
#include "security/Keychain.hpp"
#include "ui/components/BannerPresenter.hpp"
#include "ui/components/MessageView.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {
namespace {

// The shelf screen's basket side with a focused basket whose lines live in the user database,
// the real carts manager and the demo backend behind it, and the basket panel's price
// recalculations. What the shopper's other devices see is the server's basket.
class ShelfBasketGestureTest : public test::CatalogTest {
protected:
    void SetUp() override {
        CatalogTest::SetUp();
        layer_ = std::make_shared<apitest::TestCustomizationLayer>();
        CustomizationLayer::set(layer_);
        Constants::setURL_API(backend_->apiURL());
        const auto id = backend_->state().createUser("ann@example.com", "pw", Json{{"firstName", "Ann"}});
        ASSERT_TRUE(id);
        Manager::getKeychain().set(backend_->state().issueToken(*id), "userToken");
        localRealmWriterWithRealm([&](db::Database& database) {
            database.create("KartovaUser", {{"userID", *id}, {"anonymous", false}}, db::UpdatePolicy::all);
        });

        std::vector<Product> products;
        for (int i = 0; i < 3; ++i) products.push_back(product("p" + std::to_string(i), {{"productIsActive", true},
                                                                                          {"productInventoryAvailable", true}},
                                                                  {Json{{"productVariantInventoryPrice", 2.5}}}));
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
        settleTransfers();
        CatalogTest::TearDown();
    }

    /// A focused basket (with a line of `quantity` units of p1 when above 0), made on this
    /// device; `onServer` sends it to the server, which numbers it.
    void focusBasket(const std::string& permission, std::int64_t quantity, bool inStock = true, bool onServer = false) {
        localRealmWriterWithRealm([&](db::Database& database) {
            database.deleteAll("CartProduct");
            database.deleteAll("Cart");
            cart_ = Cart(database.create("Cart", {{"uniqLocalId", 1}, {"permissionId", permission}, {"name", "Week"}},
                                         db::UpdatePolicy::all));
            if (quantity > 0) {
                cart_->products().append(CartProduct(database.create("CartProduct",
                                                                     {{"uniqLocalID", 1},
                                                                      {"productId", "p1"},
                                                                      {"cartUniqId", 1},
                                                                      {"quantity", quantity},
                                                                      {"price", 2.5},
                                                                      {"productInStock", inStock}},
                                                                     db::UpdatePolicy::all)));
            }
        });
        if (onServer) {
            const auto api = layer_->apiCustomizationLayer()->cartAPILayer();
            ASSERT_EQ(apitest::runAndWait(api->create(*cart_)).completed, 1);
            Manager::getLocalDB()->refresh();
            ASSERT_NE(cart_->cartId(), -1);
            requestsBefore_ = backend_->requests().size();
        }
        basket_->setFocusedBasket(cart_);
    }

    /// Lets the requests started so far reach the backend and their answers come back.
    void settleTransfers() { apitest::settleRequests([this] { return drain(); }); }
    /// The basket's line changes the server heard since the basket reached it.
    std::vector<std::string> lineRequests() {
        settleTransfers();
        std::vector<std::string> seen;
        const auto all = backend_->requests();
        for (std::size_t i = requestsBefore_; i < all.size(); ++i) {
            if (all[i].path.find("/products/") != std::string::npos) seen.push_back(all[i].method + " " + all[i].path);
        }
        return seen;
    }
    /// The quantity of p1 in the server's basket (0 when it holds none).
    std::int64_t serverQuantity() {
        const auto api = layer_->apiCustomizationLayer()->cartAPILayer();
        const auto run = apitest::runAndWait(api->getCarts());
        EXPECT_EQ(run.values.size(), 1u);
        if (run.values.empty()) return -1;
        for (const auto& cart : run.values[0]) {
            if (cart.value("cartId", std::int64_t{-2}) != cart_->cartId()) continue;
            for (const auto& line : cart.value("products", Json::array())) {
                if (line.value("productId", "") != "p1") continue;
                const auto& quantity = line.at("quantity");
                return quantity.is_string() ? std::stoll(quantity.get<std::string>()) : quantity.get<std::int64_t>();
            }
            return 0;
        }
        return -1;
    }
    /// The units of p1 the focused basket holds on this device.
    std::int64_t quantity() {
        const auto line = CartsManager::current()->fetchCartProduct(cart_, "p1", false);
        return line ? line->quantity() : 0;
    }
    static std::string bannerText() {
        auto* message = dynamic_cast<ui::MessageView*>(ui::BannerPresenter::shared().current());
        return message ? message->bodyLabel().text() : std::string();
    }

    demo::TestBackend backend_;
    std::shared_ptr<ShelfViewController> shelf_;
    std::shared_ptr<BasketView> basket_;
    std::optional<Cart> cart_;
    int settled_ = 0;

private:
    std::shared_ptr<apitest::TestCustomizationLayer> layer_;
    std::size_t requestsBefore_ = 0;
};

TEST_F(ShelfBasketGestureTest, ABurstOfMinusTapsSendsOnceAfterTheLastHold) {
    focusBasket("owner", 5, true, true);
    for (int tap = 0; tap < 3; ++tap) {
        shelf_->didTapToRemoveButton();
        EXPECT_EQ(shelf_->countOfAnimatedProducts(), tap + 1);
        EXPECT_EQ(quantity(), 4 - tap);
        advance(0.25);
    }
    EXPECT_TRUE(basket_->buyButtonInProgress());
    EXPECT_TRUE(lineRequests().empty());
    advance(0.4);  // the last tap (at 0.5 s) has held for its 0.6 s
    drain();
    EXPECT_EQ(shelf_->countOfAnimatedProducts(), 0);
    EXPECT_EQ(lineRequests().size(), 1u);
    EXPECT_EQ(serverQuantity(), 2);
    EXPECT_EQ(basket_->priceCalculationCount(), 1);
    EXPECT_EQ(settled_, 1);
}

TEST_F(ShelfBasketGestureTest, AMinusTapThatRemovesNothingIsNotCounted) {
    struct Case {
        bool focused;
        std::int64_t quantity;
    };
    for (const auto& c : {Case{false, 0}, Case{true, 0}}) {
        if (c.focused) focusBasket("owner", c.quantity, true, true);
        shelf_->didTapToRemoveButton();
        EXPECT_EQ(shelf_->countOfAnimatedProducts(), 0);
        advance(1);
        EXPECT_TRUE(lineRequests().empty());
        EXPECT_EQ(settled_, 0);
        EXPECT_EQ(basket_->priceCalculationCount(), 0);
    }
}

TEST_F(ShelfBasketGestureTest, DropsEndTheDragAndABurstSendsOnce) {
    focusBasket("owner", 1, true, true);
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
        EXPECT_EQ(quantity(), 2 + drop);
        advance(0.5);
    }
    advance(0.3);
    EXPECT_EQ(shelf_->countOfAnimatedProducts(), 1);
    EXPECT_TRUE(lineRequests().empty());
    advance(0.15);  // 0.9 s after the second drop
    drain();
    EXPECT_EQ(shelf_->countOfAnimatedProducts(), 0);
    EXPECT_EQ(lineRequests().size(), 1u);
    EXPECT_EQ(serverQuantity(), 3);
    EXPECT_EQ(basket_->priceCalculationCount(), 1);
}

TEST_F(ShelfBasketGestureTest, ADropWithNoBasketLeavesLaterRemovalsFreeToSend) {
    auto copy = ui::View::make<ui::View>();
    auto parent = ui::View::make<ui::View>();
    parent->addSubview(copy);
    shelf_->didMoveItemWithIndex(1, copy, 0.5);
    shelf_->didEndMoveItemWithIndex(1, copy, false);
    EXPECT_FALSE(shelf_->isItemMove);
    EXPECT_EQ(copy->superview(), nullptr);
    EXPECT_EQ(shelf_->countOfAnimatedProducts(), 0);

    focusBasket("owner", 2, true, true);
    shelf_->didTapToRemoveButton();
    advance(0.7);
    drain();
    EXPECT_EQ(lineRequests().size(), 1u);
    EXPECT_EQ(serverQuantity(), 1);
    EXPECT_EQ(settled_, 1);
}

TEST_F(ShelfBasketGestureTest, AnInvitedBasketTakesNoRemoval) {
    focusBasket("pending", 2);
    shelf_->didTapToRemoveButton();
    EXPECT_EQ(bannerText(), "You can't remove product from invited basket");
    advance(1);
    EXPECT_EQ(shelf_->countOfAnimatedProducts(), 0);
    EXPECT_EQ(quantity(), 2);
    EXPECT_TRUE(lineRequests().empty());
    EXPECT_EQ(settled_, 0);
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
    auto strip = ui::View::make<ShelfScrollView>(ui::Rect{0, 0, 375, 216});
    shelf_->shelfView = strip;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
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
