#include "ShelfScreenTest.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/analytics/tests/AnalyticsTestSupport.hpp"

#include "kartova/basket/BasicMessagesManager.hpp"
#include "kartova/basket/KovaMessagesManager.hpp"
#include "kartova/basket/SharedBasketPushHandling.hpp"
#include "kartova/basket/PromoDefaultNotificationView.hpp"
#include "kartova/basket/PromoReplaceNotificationView.hpp"
#include "kartova/basket/ShelfPromotionMessages.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/carts/ActivationServiceProtocol.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/shelfparts/tile/ProductView.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "objectdb/Database.hpp"
#include "kartova/util/ApplicationObservers.hpp"
#include "kartova/util/ImageMemoryCache.hpp"
#include "kartova/api/KVImageDownloader.hpp"
#include "ui/app/Application.hpp"
#include "ui/components/BannerPresenter.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/Image.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace kartova {
namespace {

class ShelfMessagesTest : public test::ShelfScreenTest {
protected:
    void TearDown() override {
        lastMessage().reset();
        setStatusBarInCall(false);
        test::ShelfScreenTest::TearDown();
    }
    // Pictures come from the image cache, or fail: the base address leads nowhere.
    void usePictures() {
        Manager::defaultsSave(Json("http://127.0.0.1:9/img"), Platform::Images::K_Base_Url,
                              DataStorageIdentificators::platform);
        Manager::defaultsSave(Json(true), Platform::Modules::K_Images_Support, DataStorageIdentificators::platform);
    }
    std::shared_ptr<const ui::Image> cachePicture(const Product& product, const ui::Color& colour) {
        std::shared_ptr<const ui::Image> image = ui::Image::filled({8, 8}, colour);
        KVImageDownloader::cache().setObject(*product.imageURL(1)->imageURL, image);
        return image;
    }
    static Product catalogueProduct(const std::string& id) { return *Manager::DBGetProductByID(id); }
    static Promotion popupPromotion(std::int64_t messageType, const std::string& promoted) {
        Promotion promo;
        promo.set("promotionId", std::string("popup-") + promoted);
        promo.set("promotionType", std::int64_t(9));
        promo.set("promotionDescription", std::string("Goes well with it"));
        promo.set("promotionAttributes", R"({"message_type": )" + std::to_string(messageType) +
                                             R"(, "promotedProduct": ")" + promoted + R"("})");
        return promo;
    }
    static ui::View* showing() { return ui::BannerPresenter::shared().current(); }
};

// A shelf that writes down when its plus button adds the centred product.
class AddCountingShelf : public ShelfViewController {
public:
    std::vector<double> adds;
    using ShelfViewController::addProduct;  // the add by product id stays as it is
    bool addProduct(const std::optional<CartEvent::Gesture>& gesture) override {
        if (gesture == CartEvent::Gesture::tapButton) adds.push_back(dispatch::MainQueue::shared().now());
        return true;
    }
};

class ShelfPromotionBasketTest : public ShelfMessagesTest {
protected:
    void SetUp() override {
        ShelfMessagesTest::SetUp();
        // A catalogue promotion made "buy 4 for a price", on sale for the products of its variants.
        auto catalogue = db::Database::open();
        ASSERT_TRUE(catalogue);
        for (auto promo : catalogue->objects<Promotion>()) {
            // On sale for at least two products the shopper can buy (in stock and active).
            const auto variants = KovaMessagesManager::promotionVariantsOnSale(promo);
            if (variants.size() < 2) continue;
            for (const auto& variant : variants)
                if (const auto owner = variant.product().first()) onPromotion.push_back(owner->productId());
            if (onPromotion.size() < 2) {
                onPromotion.clear();
                continue;
            }
            promotionId = promo.promotionId();
            catalogue->write([&] {
                promo.set("promotionType", std::int64_t(2));
                promo.set("promotionLimit", std::int64_t(5));
                promo.set("promotionAttributes", std::string(R"({"units": 4})"));
            });
            break;
        }
        ASSERT_FALSE(promotionId.empty());
        // A signed-in shopper whose active basket holds one unit of the first product.
        ASSERT_TRUE(Manager::DBGetCurrentUser(true));
        CartsManager::current()->setUser(Manager::DBGetCurrentUser(false));
        db::Object made;
        localRealmWriterWithRealm([&](db::Database& database) {
            made = database.create("Cart", {{"uniqLocalId", 1}, {"cartId", -1}, {"permissionId", "owner"},
                                            {"status", "cart"}, {"name", "Basket"}},
                                   db::UpdatePolicy::modified);
        });
        basket = Cart(made);
        ActivationService::current()->setActive(basket);
        CartsManager::current()->addCartProduct(onPromotion[0], basket, 1);
    }
    std::shared_ptr<AddCountingShelf> showCountingShelf(const std::vector<std::string>& ids) {
        auto shelf = std::make_shared<AddCountingShelf>();
        shelf->alreadySet = true;
        shelf->dataManager.setProducts(shelf->createShelfProvider(ShelfProviderType::Category, ids), false);
        show(shelf);
        settle();
        return shelf;
    }
    Promotion promotion() const {
        return *db::Database::open()->objects<Promotion>().filter("promotionId == %@", promotionId).first();
    }
    // The add-more banner on record for the first product, showing over the shelf.
    std::shared_ptr<BasicPromoMoreNotificationView> recordBanner(ShelfViewController& shelf) {
        auto banner = ui::View::make<BasicPromoMoreNotificationView>();
        auto config = shelf.messagesManager->setupPromoConfig();
        lastMessage() = LastMessage{banner, config, promotion(), catalogueProduct(onPromotion[0])};
        ui::BannerPresenter::shared().show(config, banner);
        settle(1);
        return banner;
    }
    std::vector<std::string> onPromotion;
    std::string promotionId;
    Cart basket;
};

TEST_F(ShelfPromotionBasketTest, TheMissingUnitsAreAddedAQuarterSecondApart) {
    auto shelf = showCountingShelf({"100190", onPromotion[0], "100191"});
    if (shelf->getCentralProductID() != onPromotion[0]) {
        shelf->shelfView.lock()->scrollToProduct(catalogueProduct(onPromotion[0]), false);
        settle(1);
    }
    ASSERT_EQ(shelf->getCentralProductID(), onPromotion[0]);
    recordBanner(*shelf);
    const double tapped = dispatch::MainQueue::shared().now();
    shelf->messagesManager->didTapOnMorePromo();
    EXPECT_TRUE(shelf->promoTriggered);
    // While it is carried out, another tap is refused.
    shelf->messagesManager->didTapOnMorePromo();
    // The banner starts going 0.3 seconds after the tap.
    advance(0.28);
    EXPECT_EQ(ui::BannerPresenter::shared().state(), ui::BannerPresenter::State::shown);
    advance(0.05);
    EXPECT_EQ(ui::BannerPresenter::shared().state(), ui::BannerPresenter::State::hiding);
    advance(2);
    EXPECT_EQ(showing(), nullptr);
    ASSERT_EQ(shelf->adds.size(), 3u);  // 4 for the price, 1 held
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(shelf->adds[k] - tapped, 0.25 * double(k), 0.02) << k;
}

TEST_F(ShelfPromotionBasketTest, AProductOffTheShelfIsBroughtInFirst) {
    auto shelf = showCountingShelf({"100190", "100191", "100192"});
    recordBanner(*shelf);
    const double tapped = dispatch::MainQueue::shared().now();
    shelf->messagesManager->didTapOnMorePromo();
    advance(3);
    EXPECT_EQ(shelf->getCentralProductID(), onPromotion[0]);
    ASSERT_EQ(shelf->adds.size(), 3u);
    // 0.6 s for the new shelf to slide in (1.6 s when the strip then had to scroll to it).
    const double first = shelf->adds[0] - tapped;
    EXPECT_TRUE(std::abs(first - 0.6) < 0.02 || std::abs(first - 1.6) < 0.02) << first;
    EXPECT_NEAR(shelf->adds[2] - shelf->adds[0], 0.5, 0.02);
}

TEST_F(ShelfPromotionBasketTest, ARefusedTapAddsNothing) {
    struct Case {
        const char* name;
        std::function<void(AddCountingShelf&)> arrange;
    };
    const std::vector<Case> cases{
        {"still carrying out a tap", [](AddCountingShelf& shelf) { shelf.promoTriggered = true; }},
        {"no promotion on record", [](AddCountingShelf&) { lastMessage()->promotion.reset(); }},
        {"no product on record", [](AddCountingShelf&) { lastMessage()->product.reset(); }},
    };
    for (const auto& c : cases) {
        auto shelf = showCountingShelf({onPromotion[0], "100190"});
        recordBanner(*shelf);
        c.arrange(*shelf);
        shelf->messagesManager->didTapOnMorePromo();
        advance(3);
        EXPECT_TRUE(shelf->adds.empty()) << c.name;
        ui::BannerPresenter::shared().hideAll(false);
    }
}

TEST_F(ShelfPromotionBasketTest, ACompetitorOfABasketProductIsOfferedInItsPlace) {
    usePictures();
    auto shelf = showCountingShelf({"100190", onPromotion[0], "100191"});
    if (shelf->getCentralProductID() != onPromotion[0]) {
        shelf->shelfView.lock()->scrollToProduct(catalogueProduct(onPromotion[0]), false);
        settle(1);
    }
    const auto centre = shelf->getCenterShelfView();
    ASSERT_TRUE(centre && centre->cartProduct);  // the basket holds the centred product
    const auto mine = catalogueProduct(onPromotion[0]);
    const auto rival = catalogueProduct("100170");
    cachePicture(mine, ui::Color::white());
    cachePicture(rival, ui::Color::black());
    shelf->messagesManager->handlePromotiom(popupPromotion(0, "100170"), mine, basket, 220,
                                            MessageTriggerType::didEndScrolling);
    advance(1);
    ASSERT_TRUE(runUntil([&] { return showing() != nullptr; }));
    EXPECT_NE(dynamic_cast<PromoReplaceNotificationView*>(showing()), nullptr);
    EXPECT_TRUE(ShelfViewControllerDataManager::shared().productsContaince("100170"));

    // Once the rival is in the basket too, it is not offered again.
    ui::BannerPresenter::shared().hideAll(false);
    lastMessage().reset();
    CartsManager::current()->addCartProduct("100171", basket, 1);
    cachePicture(catalogueProduct("100171"), ui::Color::black());
    shelf->messagesManager->handlePromotiom(popupPromotion(0, "100171"), mine, basket, 220,
                                            MessageTriggerType::didEndScrolling);
    settle(2);
    EXPECT_EQ(showing(), nullptr);
    EXPECT_FALSE(ShelfViewControllerDataManager::shared().productsContaince("100171"));
}

TEST_F(ShelfPromotionBasketTest, TheAddMoreBannerOffersTheShelfForSeveralProductsOnSale) {
    const auto promo = promotion();
    const auto onSale = KovaMessagesManager::promotionVariantsOnSale(promo);
    ASSERT_GE(onSale.size(), 2u);
    auto banner = ui::View::make<BasicPromoMoreNotificationView>();
    auto filled = promo;
    banner->applyDataToUI("Buy 4 for 10", nullptr, filled);
    EXPECT_EQ(std::any_cast<std::string>(banner->parameters.at("promotionType")), "promo_more_multiple");
    EXPECT_EQ(banner->actionButtonType(), NotificationButtonActionType::goToShelf);

    // With one product left on sale the banner adds it instead.
    auto catalogue = db::Database::open();
    catalogue->write([&] {
        for (std::size_t i = 1; i < onSale.size(); ++i)
            for (auto row : onSale[i].inventory()) row.set("inventoryIsAvailable", false);
    });
    EXPECT_EQ(KovaMessagesManager::promotionVariantsOnSale(promo).size(), 1u);
    banner->applyDataToUI("Buy 4 for 10", nullptr, filled);
    EXPECT_EQ(std::any_cast<std::string>(banner->parameters.at("promotionType")), "promo_more");
    EXPECT_EQ(banner->actionButtonType(), NotificationButtonActionType::addToCart);
}

TEST_F(ShelfPromotionBasketTest, TheMultipleTapOpensThePromotionsProductsWithoutAdding) {
    auto shelf = showCountingShelf({"100190", "100191", "100192"});
    recordBanner(*shelf);
    lastMessage()->product = catalogueProduct(onPromotion[1]);
    shelf->messagesManager->didTapOnMoreMultiple();
    EXPECT_FALSE(shelf->promoTriggered);
    advance(3);
    EXPECT_TRUE(shelf->adds.empty());
    EXPECT_EQ(showing(), nullptr);
    auto& data = ShelfViewControllerDataManager::shared();
    ASSERT_TRUE(data.shelfProvider());
    EXPECT_EQ(data.shelfProvider()->type, ShelfProviderType::Promotion);
    for (const auto& id : onPromotion) EXPECT_TRUE(data.productsContaince(id)) << id;
    EXPECT_FALSE(data.productsContaince("100190"));
    EXPECT_EQ(shelf->getCentralProductID(), onPromotion[1]);
    EXPECT_EQ(CartsManager::current()->fetchCartProduct(basket, onPromotion[1], false), std::nullopt);
}

TEST_F(ShelfMessagesTest, BannerHeightReachesBelowThePriceBlock) {
    const auto shelf = showShelf({"100000", "100001", "100002"});
    const auto price = shelf->productPriceContainerView.lock();
    ASSERT_TRUE(price);
    const auto bottom = price->convertPointTo({0, price->bounds().maxY()}, &shelf->view()).y;
    ASSERT_GT(bottom, 100);
    struct Case {
        double statusBar;
        bool inCall;
        double top;
    };
    // The in-call bar counts as the 20-point bar under a 44-point navigation bar.
    for (const auto& c : {Case{20, false, 64}, Case{40, true, 64}, Case{44, false, 88}}) {
        ui::Application::shared().setStatusBarHeight(c.statusBar);
        setStatusBarInCall(c.inCall);
        EXPECT_DOUBLE_EQ(shelf->calculateNotificationViewHeight(), bottom - c.top + 5) << c.statusBar;
    }
}

TEST_F(ShelfMessagesTest, TheDefaultBannerShowsOnceItsPictureIsThere) {
    usePictures();
    const auto shelf = showShelf({"100000", "100001", "100002"});
    const auto promoted = catalogueProduct("100120");
    const auto picture = cachePicture(promoted, ui::Color::black());
    const auto promo = popupPromotion(1, "100120");
    shelf->showPromoDefaultNotification(promo, promoted, 233, PromotionPopupSubtype::crossSale);
    ASSERT_TRUE(runUntil([&] { return showing() != nullptr; }));
    auto* banner = dynamic_cast<PromoDefaultNotificationView*>(showing());
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->promoImageView->image(), picture);
    EXPECT_EQ(banner->popupType, PromotionPopupSubtype::crossSale);
    EXPECT_DOUBLE_EQ(banner->heightConstraint->constant(), 233);
    settle(1);
    EXPECT_DOUBLE_EQ(banner->bounds().size.height, 233);
    EXPECT_EQ(banner->delegate.lock().get(), static_cast<DidTapNotificationDelegate*>(shelf.get()));
    ASSERT_TRUE(lastMessage());
    EXPECT_EQ(lastMessage()->view.get(), banner);
    EXPECT_EQ(lastMessage()->product->productId(), "100120");
    EXPECT_EQ(lastMessage()->promotion->promotionId(), promo.promotionId());
    EXPECT_TRUE(shelf->promoIsShowing);
    png("shelf-promo-default-banner");
}

TEST_F(ShelfMessagesTest, OnlyBannersThatTellTheirOfferAreReported) {
    usePictures();
    const auto shelf = showShelf({"100000", "100001", "100002"});
    const auto events = KovaEventManager::current();
    ASSERT_TRUE(events);
    auto recorder = std::make_shared<analyticstest::RecordingDelegate>();
    events->setDelegate(recorder);
    const auto reports = [&] {
        std::vector<std::string> found;
        for (const auto& call : recorder->calls())
            if (call.find("promo_message") != std::string::npos) found.push_back(call);
        return found;
    };
    const auto promoted = catalogueProduct("100124");
    cachePicture(promoted, ui::Color::black());
    // A cross-sale banner offers no button action: nothing to report.
    shelf->showPromoDefaultNotification(popupPromotion(1, "100124"), promoted, 200, PromotionPopupSubtype::crossSale);
    ASSERT_TRUE(runUntil([&] { return showing() != nullptr; }));
    EXPECT_TRUE(reports().empty());
    ui::BannerPresenter::shared().hideAll(false);
    settle(1);

    shelf->showPromoDefaultNotification(popupPromotion(0, "100124"), promoted, 200, PromotionPopupSubtype::competitive);
    ASSERT_TRUE(runUntil([&] { return showing() != nullptr; }));
    const auto found = reports();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("typed promo_message_show"), std::string::npos) << found[0];
    EXPECT_NE(found[0].find(R"("promotion_internal_product_id":"100124")"), std::string::npos) << found[0];
    EXPECT_NE(found[0].find(R"("base_internal_product_id":")" + shelf->getCentralProductID() + "\""),
              std::string::npos)
        << found[0];
    EXPECT_NE(found[0].find(R"("promo_button_action_type":"add_to_cart")"), std::string::npos) << found[0];

    // A tap travels from the banner through the shelf to its manager, which reports the click.
    touch().tap(*showing());
    settle(1);
    const auto after = reports();
    EXPECT_EQ(std::count_if(after.begin(), after.end(),
                            [](const std::string& line) { return line.find("typed promo_message_click") == 0; }),
              1);
}

TEST_F(ShelfMessagesTest, AFailedPictureStillShowsTheBanner) {
    usePictures();
    const auto shelf = showShelf({"100000", "100001", "100002"});
    shelf->showPromoDefaultNotification(popupPromotion(0, "100121"), catalogueProduct("100121"), 200,
                                        PromotionPopupSubtype::competitive);
    ASSERT_TRUE(runUntil([&] { return showing() != nullptr; }));
    auto* banner = dynamic_cast<PromoDefaultNotificationView*>(showing());
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(banner->promoImageView->image());
    EXPECT_LE(banner->promoImageView->image()->size().width, 1);

    // Without a promoted product there is no picture to wait for: nothing is shown.
    ui::BannerPresenter::shared().hideAll(false);
    lastMessage().reset();
    shelf->showPromoDefaultNotification(popupPromotion(0, "x"), std::nullopt, 200, PromotionPopupSubtype::competitive);
    settle(1);
    EXPECT_EQ(showing(), nullptr);
    EXPECT_FALSE(lastMessage());
}

TEST_F(ShelfMessagesTest, TheReplaceBannerWaitsForBothPicturesAndShowsOnce) {
    usePictures();
    const auto shelf = showShelf({"100000", "100001", "100002"});
    const auto mine = catalogueProduct("100001");
    const auto offered = catalogueProduct("100122");
    // Only the offered product's picture can be had; the basket product's fails.
    const auto offeredPicture = cachePicture(offered, ui::Color::white());
    int shown = 0;
    shelf->showPromoReplaceNotification(popupPromotion(0, "100122"), mine, offered, 180);
    ASSERT_TRUE(runUntil([&] { return showing() != nullptr; }));
    auto* banner = dynamic_cast<PromoReplaceNotificationView*>(showing());
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->promoProductImageView->image(), offeredPicture);
    EXPECT_LE(banner->productImageView->image()->size().width, 1);
    EXPECT_EQ(lastMessage()->product->productId(), "100122");
    for (int i = 0; i < 20; ++i) {
        settle(0.1);
        if (showing() == banner) ++shown;
    }
    EXPECT_EQ(shown, 20);
    EXPECT_TRUE(ui::BannerPresenter::shared().queued().empty());
}

TEST_F(ShelfMessagesTest, ABannerNibOfAnotherClassShowsNothing) {
    usePictures();
    const auto shelf = showShelf({"100000", "100001"});
    const auto promoted = catalogueProduct("100123");
    cachePicture(promoted, ui::Color::black());
    ui::ScreenRegistry::shared().registerNib(PromoDefaultNotificationView::kNibName,
                                             [](std::any&) { return ui::View::make<ui::View>(); });
    shelf->showPromoDefaultNotification(popupPromotion(0, "100123"), promoted, 200, PromotionPopupSubtype::upSale);
    settle(1);
    EXPECT_EQ(showing(), nullptr);
    EXPECT_FALSE(shelf->promoIsShowing);
}

TEST_F(ShelfMessagesTest, APopupPromotionBringsItsProductBesideTheCentre) {
    usePictures();
    const auto shelf = showShelf({"100000", "100001", "100002", "100003"});
    const auto centred = shelf->getCentralProduct();
    ASSERT_TRUE(centred);
    const auto promoted = catalogueProduct("100150");
    cachePicture(promoted, ui::Color::black());
    auto& data = ShelfViewControllerDataManager::shared();
    // Whatever the trigger, a pop-up is announced as after a scroll, half a second later.
    shelf->messagesManager->handlePromotiom(popupPromotion(5, "100150"), *centred, Cart(), 220,
                                            MessageTriggerType::addToCart);
    advance(0.4);
    EXPECT_FALSE(data.productsContaince("100150"));
    // The insertion lands once the strip's 0.3-second slide has made room.
    advance(0.5);
    EXPECT_TRUE(data.productsContaince("100150"));
    EXPECT_EQ(data.indexOfProductWithPrdID("100150"), data.indexOfProductWithPrdID(centred->productId()) + 1);
    ASSERT_TRUE(runUntil([&] { return showing() != nullptr; }));
    auto* banner = dynamic_cast<PromoDefaultNotificationView*>(showing());
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->popupType, PromotionPopupSubtype::alternativeRecommendation);

    // Now that the promoted product is on the shelf, the same pop-up says nothing.
    ui::BannerPresenter::shared().hideAll(false);
    lastMessage().reset();
    shelf->messagesManager->handlePromotiom(popupPromotion(5, "100150"), *centred, Cart(), 220,
                                            MessageTriggerType::didEndScrolling);
    settle(2);
    EXPECT_EQ(showing(), nullptr);
    EXPECT_FALSE(lastMessage());
}

TEST_F(ShelfMessagesTest, OfPopupsAskedForWithinHalfASecondOnlyTheLastAppears) {
    usePictures();
    const auto shelf = showShelf({"100000", "100001", "100002"});
    const auto centred = *shelf->getCentralProduct();
    cachePicture(catalogueProduct("100160"), ui::Color::black());
    cachePicture(catalogueProduct("100161"), ui::Color::white());
    auto& manager = *shelf->messagesManager;
    manager.handlePromotiom(popupPromotion(5, "100160"), centred, Cart(), 220, MessageTriggerType::didEndScrolling);
    advance(0.3);
    manager.handlePromotiom(popupPromotion(5, "100161"), centred, Cart(), 220, MessageTriggerType::didEndScrolling);
    // Blank or unknown promoted products, or an unknown kind, replace nothing.
    manager.handlePromotiom(popupPromotion(5, "   "), centred, Cart(), 220, MessageTriggerType::didEndScrolling);
    manager.handlePromotiom(popupPromotion(5, "no-such-product"), centred, Cart(), 220,
                            MessageTriggerType::didEndScrolling);
    advance(1);
    auto& data = ShelfViewControllerDataManager::shared();
    EXPECT_FALSE(data.productsContaince("100160"));
    EXPECT_TRUE(data.productsContaince("100161"));
    ASSERT_TRUE(runUntil([&] { return showing() != nullptr; }));
    EXPECT_EQ(lastMessage()->product->productId(), "100161");

    ui::BannerPresenter::shared().hideAll(false);
    lastMessage().reset();
    cachePicture(catalogueProduct("100162"), ui::Color::black());
    manager.handlePromotiom(popupPromotion(6, "100162"), centred, Cart(), 220, MessageTriggerType::didEndScrolling);
    settle(2);
    EXPECT_FALSE(data.productsContaince("100162"));
    EXPECT_FALSE(lastMessage());
}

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
