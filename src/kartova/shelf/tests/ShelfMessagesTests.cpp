#include "ShelfScreenTest.hpp"

#include "kartova/basket/BasicMessagesManager.hpp"
#include "kartova/basket/SharedBasketPushHandling.hpp"
#include "kartova/basket/ShelfPromotionMessages.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "ui/components/BannerPresenter.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

class ShelfMessagesTest : public test::ShelfScreenTest {
protected:
    void TearDown() override {
        lastMessage().reset();
        test::ShelfScreenTest::TearDown();
    }
};

TEST_F(ShelfMessagesTest, TheShelfHasItsManagerAndPushHandling) {
    const auto shelf = showShelf({"100000", "100001", "100002"});
    ASSERT_TRUE(shelf->messagesManager);
    EXPECT_NE(dynamic_cast<BasicMessagesManager*>(shelf->messagesManager.get()), nullptr);
    EXPECT_TRUE(shelf->sharedBasketPushes);
    // The banners sit inside the shelf screen.
    const auto config = shelf->messagesManager->setupPromoConfig();
    EXPECT_EQ(config.context.controller.lock(), shelf);
}

TEST_F(ShelfMessagesTest, ShowingTimeFollowsThePlatformConfiguration) {
    const auto shelf = showShelf({"100000", "100001"});
    shelf->promoTriggered = true;
    shelf->promoIsShowingDefinition();
    EXPECT_TRUE(shelf->promoIsShowing);
    advance(durationOfPromo - 0.1);
    EXPECT_TRUE(shelf->promoIsShowing);
    advance(0.2);
    EXPECT_FALSE(shelf->promoIsShowing);
    EXPECT_FALSE(shelf->promoTriggered);

    Manager::defaultsSave(Json(8.5), Platform::Config::K_DURATION_OF_SHELF_PROMO, DataStorageIdentificators::platform);
    shelf->promoIsShowingDefinition();
    advance(8.4);
    EXPECT_TRUE(shelf->promoIsShowing);
    advance(0.2);
    EXPECT_FALSE(shelf->promoIsShowing);
}

TEST_F(ShelfMessagesTest, TheLastBannerComesBackOnlyForItsProduct) {
    const auto shelf = showShelf({"100000", "100001", "100002"});
    const auto centred = shelf->getCentralProduct();
    ASSERT_TRUE(centred);
    auto banner = ui::View::make<ui::Label>(ui::Rect{0, 0, 320, 60});
    banner->setText("Last");
    auto config = shelf->messagesManager->setupPromoConfig();
    config.duration = ui::BannerPresenter::Duration::forever();

    // A banner without a product (a shared-basket one) does not come back over a centred product.
    lastMessage() = LastMessage{banner, config, std::nullopt, std::nullopt};
    shelf->showLastMessage();
    settle(1);
    EXPECT_EQ(ui::BannerPresenter::shared().current(), nullptr);

    lastMessage() = LastMessage{banner, config, std::nullopt, *centred};
    shelf->showLastMessage();
    settle(1);
    EXPECT_EQ(ui::BannerPresenter::shared().current(), banner.get());
    EXPECT_TRUE(shelf->promoIsShowing);
    shelf->hidePromotionMessage();
    settle(1);
    EXPECT_EQ(ui::BannerPresenter::shared().current(), nullptr);
}

TEST_F(ShelfMessagesTest, AnAddUpdatesThePromoMoreHintOfItsProduct) {
    const auto shelf = showShelf({"100000", "100001", "100002"});
    const auto product = shelf->getCentralProduct();
    ASSERT_TRUE(product);
    auto banner = ui::View::make<BasicPromoMoreNotificationView>();
    banner->messageLabel->setText("Buy 3 for 10");
    Promotion promo;
    promo.set("promotionType", std::int64_t(2));
    promo.set("promotionLimit", std::int64_t(1));
    promo.set("promotionAttributes", std::string(R"({"units": 3})"));
    promo.parseAttributes();
    lastMessage() = LastMessage{banner, shelf->messagesManager->setupPromoConfig(), promo, *product};
    CartProduct line;
    line.set("quantity", std::int64_t(1));
    shelfPromotionsAfterAdd(*shelf, *product, line);
    EXPECT_EQ(banner->messageLabel->text(), "Buy 3 for 10\nTake 2 more");
}

}  // namespace
}  // namespace kartova
