#include "kartova/basket/BasicMessagesManager.hpp"
#include "kartova/basket/BasicPromoMoreNotificationView.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "dispatch/MainQueue.hpp"
#include "support/KartovaTest.hpp"
#include "ui/components/BannerPresenter.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

Promotion quantityPromotion(std::int64_t type, const std::string& attributes, std::int64_t limit = 1) {
    Promotion promo;
    promo.set("promotionType", type);
    promo.set("promotionLimit", limit);
    promo.set("promotionAttributes", attributes);
    promo.parseAttributes();
    return promo;
}
Promotion buyGet(std::int64_t b, std::int64_t g, std::int64_t limit = 1) {
    return quantityPromotion(3, R"({"buyUnits": )" + std::to_string(b) + R"(, "getUnits": )" + std::to_string(g) + "}",
                             limit);
}
Promotion buyFor(std::int64_t units, std::int64_t limit = 1) {
    return quantityPromotion(2, R"({"units": )" + std::to_string(units) + "}", limit);
}
CartProduct line(std::int64_t quantity, bool deleted = false) {
    CartProduct product;
    product.set("quantity", quantity);
    product.set("deleted", deleted);
    return product;
}

class MessagesManagerTest : public test::KartovaTest {
protected:
    void SetUp() override {
        test::KartovaTest::SetUp();
        lastMessage().reset();
    }
    void TearDown() override {
        lastMessage().reset();
        test::KartovaTest::TearDown();
    }
    BasicMessagesManager manager{nullptr};
};

struct HintCase {
    std::int64_t b, g;
    std::vector<std::string> byCount;  // texts for counts 0, 1, 2, ...
};

TEST_F(MessagesManagerTest, BuyXGetYHintsFollowTheRealisations) {
    const std::vector<HintCase> cases{
        {2, 3,
         {"buy 2 more get 1 free", "buy 1 more get 1 free", "get 1 free", "The offer has been redeemed",
          "buy 1 more get 1 free", "get 1 free", "The offer has been redeemed", "buy 1 more get 1 free"}},
        {3, 5, {"buy 3 more get 2 free", "buy 2 more get 2 free", "buy 1 more get 2 free", "get 2 free", "get 1 free",
                "The offer has been redeemed", "buy 2 more get 2 free"}},
        {1, 1, {"buy 1 more get 1 free", "get 1 free", "get 1 free", "get 1 free"}},
        {2, 2, {"buy 2 more get 2 free", "buy 1 more get 2 free", "get 2 free", "buy 1 more get 2 free", "get 2 free"}},
    };
    for (const auto& c : cases) {
        const auto promo = buyGet(c.b, c.g);
        for (std::size_t count = 0; count < c.byCount.size(); ++count) {
            const auto text = count == 0 ? manager.calculateAdditionalText(std::nullopt, promo, false)
                                         : manager.calculateAdditionalText(line(std::int64_t(count)), promo, false);
            EXPECT_EQ(text, c.byCount[count]) << "buy " << c.b << " get " << c.g << ", count " << count;
        }
    }
}

TEST_F(MessagesManagerTest, BuyXForYHints) {
    const auto promo = buyFor(3);
    EXPECT_EQ(manager.calculateAdditionalText(std::nullopt, promo, false), "Take 3 more");
    const std::vector<std::pair<std::int64_t, std::string>> cases{
        // An empty line has redeemed nothing: it still needs every unit.
        {0, "Take 3 more"},
        {1, "Take 2 more"},
        {3, "The offer has been redeemed"},
        {4, "Take 2 more"},
        {6, "The offer has been redeemed"},
    };
    for (const auto& [quantity, text] : cases)
        EXPECT_EQ(manager.calculateAdditionalText(line(quantity), promo, true), text) << quantity;
    EXPECT_EQ(manager.calculateAdditionalText(line(1), quantityPromotion(5, "{}"), false), "");
}

TEST_F(MessagesManagerTest, BadPromotionNumbersGiveNoHint) {
    EXPECT_EQ(manager.calculateAdditionalText(line(1), buyFor(0), false), "");
    EXPECT_EQ(manager.calculateAdditionalText(line(1), buyGet(3, 2), false), "");
    EXPECT_EQ(manager.calculateAdditionalText(line(-2), buyGet(2, 3), false), "");
}

TEST_F(MessagesManagerTest, AvailabilityCountsWholeRealisations) {
    struct Case {
        const char* name;
        Promotion promo;
        std::optional<CartProduct> product;
        bool available;
    };
    const std::vector<Case> cases{
        {"no line, limit 1", buyFor(2), std::nullopt, true},
        {"no line, limit 0", buyFor(2, 0), std::nullopt, false},
        {"deleted line", buyFor(2, 1), line(9, true), true},
        {"limit 0 with a line", buyGet(2, 3, 0), line(1), false},
        {"buy 2 for Y, limit 2, quantity 3", buyFor(2, 2), line(3), true},
        {"buy 2 for Y, limit 2, quantity 4", buyFor(2, 2), line(4), false},
        {"buy 2 get 3, limit 1, quantity 2", buyGet(2, 3, 1), line(2), true},
        {"buy 2 get 3, limit 1, quantity 3", buyGet(2, 3, 1), line(3), false},
        // Equal numbers: a realisation is 2 paid and 2 free units.
        {"buy 2 get 2, limit 1, quantity 2", buyGet(2, 2, 1), line(2), true},
        {"buy 2 get 2, limit 1, quantity 3", buyGet(2, 2, 1), line(3), true},
        {"buy 2 get 2, limit 1, quantity 4", buyGet(2, 2, 1), line(4), false},
        {"other kind", quantityPromotion(1, "{}", 5), line(1), false},
    };
    for (const auto& c : cases) EXPECT_EQ(manager.checkPromoAvailability(c.product, c.promo), c.available) << c.name;
}

TEST_F(MessagesManagerTest, HintLineOfTheLastPromoMoreBanner) {
    auto banner = ui::View::make<BasicPromoMoreNotificationView>();
    banner->messageLabel->setText("Buy 2 get 1 free");
    lastMessage() = LastMessage{banner, {}, buyGet(2, 3, 1), std::nullopt};
    manager.updatePromoMoreLabel("get 1 free", line(2));
    EXPECT_EQ(banner->messageLabel->text(), "Buy 2 get 1 free\nget 1 free");
    manager.updatePromoMoreLabel("buy 2 more get 1 free", line(3));
    EXPECT_EQ(banner->messageLabel->text(), "Buy 2 get 1 free\nThe offer has been redeemed");

    // Without a promotion, or with another kind of banner, nothing changes.
    lastMessage()->promotion.reset();
    manager.updatePromoMoreLabel("x", line(1));
    EXPECT_EQ(banner->messageLabel->text(), "Buy 2 get 1 free\nThe offer has been redeemed");
    auto other = ui::View::make<ui::Label>();
    lastMessage() = LastMessage{other, {}, buyGet(2, 3, 1), std::nullopt};
    manager.updatePromoMoreLabel("x", line(1));
    EXPECT_EQ(other->text(), "");
}

TEST_F(MessagesManagerTest, BannerDurationsComeFromThePlatformConfiguration) {
    EXPECT_DOUBLE_EQ(manager.setupPromoConfig().duration.length, durationOfPromo);
    EXPECT_DOUBLE_EQ(manager.setupBasketSharingConfing().duration.length, sharingDuration);
    EXPECT_TRUE(manager.setupPromoConfig().ignoreDuplicates);
    EXPECT_FALSE(manager.setupBasketSharingConfing().ignoreDuplicates);
    EXPECT_EQ(manager.setupPromoConfig().preferredStatusBarStyle, ui::StatusBarStyle::lightContent);

    Manager::defaultsSave(Json(7), "config.duration_of_shelf_promo", DataStorageIdentificators::platform);
    Manager::defaultsSave(Json(2.5), "config.duration_of_sharing_message", DataStorageIdentificators::platform);
    EXPECT_DOUBLE_EQ(manager.setupPromoConfig().duration.length, 7);
    EXPECT_DOUBLE_EQ(manager.setupBasketSharingConfing().duration.length, 2.5);
    Manager::defaultsSave(Json("ten"), "config.duration_of_shelf_promo", DataStorageIdentificators::platform);
    EXPECT_DOUBLE_EQ(manager.setupPromoConfig().duration.length, durationOfPromo);
}

struct TapRouteRecorder : KovaMessagesManager {
    using KovaMessagesManager::KovaMessagesManager;
    std::vector<std::string> calls;
    void didTapOnMorePromo() override { calls.push_back("more"); }
    void didTapOnMoreMultiple() override { calls.push_back("multiple"); }
    void didTapOnOTCNotification() override { calls.push_back("otc"); }
    void didTapOnReplacePromo() override { calls.push_back("replace"); }
    void didTapOnCustomNotification() override { calls.push_back("custom"); }
    void didTapOnDefaultPromo(PromotionPopupSubtype type) override {
        calls.push_back("default " + std::to_string(static_cast<int>(type)));
    }
};

TEST_F(MessagesManagerTest, TapsAreRoutedByTheirPromotionType) {
    using P = KovaMessagesManager::Parameters;
    const auto type = [](const char* t) { return std::any(std::string(t)); };
    struct Case {
        const char* name;
        P parameters;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases{
        {"more", {{"promotionType", type("promo_more")}}, {"more"}},
        {"more multiple", {{"promotionType", type("promo_more_multiple")}}, {"multiple"}},
        {"replace", {{"promotionType", type("promo_replace")}}, {"replace"}},
        {"otc", {{"promotionType", type("otc_type")}}, {"otc"}},
        {"custom", {{"promotionType", type("promo_custom")}}, {"custom"}},
        {"default 4", {{"promotionType", type("promo_default")}, {"promo_popup_type", std::int64_t(4)}}, {"default 4"}},
        {"default 5 as int", {{"promotionType", type("promo_default")}, {"promo_popup_type", 5}}, {"default 5"}},
        // Out of range, a text or nothing at all: competitive.
        {"default 7", {{"promotionType", type("promo_default")}, {"promo_popup_type", std::int64_t(7)}}, {"default 0"}},
        {"default text", {{"promotionType", type("promo_default")}, {"promo_popup_type", type("2")}}, {"default 0"}},
        {"default bare", {{"promotionType", type("promo_default")}}, {"default 0"}},
        {"unknown text", {{"promotionType", type("promo_other")}}, {}},
        {"old spelling", {{"promotionType", type("default")}, {"subtype", std::int64_t(1)}}, {}},
        {"not a text", {{"promotionType", std::any(3)}}, {}},
        {"missing", {}, {}},
    };
    for (const auto& c : cases) {
        TapRouteRecorder recorder{nullptr};
        recorder.didTapOnNotification(c.parameters);
        EXPECT_EQ(recorder.calls, c.calls) << c.name;
    }
}

TEST_F(MessagesManagerTest, BaseBannerSettings) {
    KovaMessagesManager base{nullptr};
    const auto promo = base.setupPromoConfig();
    EXPECT_EQ(promo.duration.kind, ui::BannerPresenter::Duration::Kind::forever);
    EXPECT_EQ(promo.preferredStatusBarStyle, ui::StatusBarStyle::lightContent);
    EXPECT_TRUE(promo.ignoreDuplicates);
    const auto sharing = base.setupBasketSharingConfing();
    EXPECT_EQ(sharing.duration.kind, ui::BannerPresenter::Duration::Kind::seconds);
    EXPECT_DOUBLE_EQ(sharing.duration.length, 10);
    EXPECT_EQ(sharing.context.kind, ui::BannerPresenter::Context::Kind::automatic);

    // A banner shown with the sharing settings goes by itself after 10 s; a promotion one stays.
    auto shared = ui::View::make<ui::Label>(ui::Rect{0, 0, 320, 60});
    ui::BannerPresenter::shared().show(sharing, shared);
    advance(9.9);
    EXPECT_EQ(ui::BannerPresenter::shared().current(), shared.get());
    advance(1);
    EXPECT_EQ(ui::BannerPresenter::shared().current(), nullptr);
    auto promoBanner = ui::View::make<ui::Label>(ui::Rect{0, 0, 320, 60});
    auto staying = promo;
    staying.context = ui::BannerPresenter::Context::automatic();
    ui::BannerPresenter::shared().show(staying, promoBanner);
    advance(60);
    EXPECT_EQ(ui::BannerPresenter::shared().current(), promoBanner.get());
}

TEST_F(MessagesManagerTest, PopupKindsTable) {
    using K = PromotionPopupSubtype;
    using B = KovaMessagesManager::PopupPlan::Banner;
    using Plan = KovaMessagesManager::PopupPlan;
    struct Case {
        K kind;
        bool inBasket, centredLine, richContent;
        Plan plan;
    };
    const std::vector<Case> cases{
        {K::competitive, false, false, false, {true, B::standard}},
        {K::competitive, false, true, false, {true, B::replace}},
        {K::competitive, true, true, false, {}},
        {K::crossSale, false, false, false, {true, B::standard}},
        {K::crossSale, false, true, false, {}},
        {K::crossSale, true, false, false, {}},
        {K::upSale, false, true, false, {true, B::standard}},
        {K::upSale, false, false, false, {}},
        {K::upSale, true, true, false, {}},
        {K::lead, false, true, false, {true, B::standard}},
        {K::lead, false, false, false, {}},
        {K::lead, true, true, false, {}},
        // No basket test, no insert, not over rich content.
        {K::productRecommendation, true, false, false, {false, B::standard}},
        {K::productRecommendation, false, true, false, {}},
        {K::productRecommendation, false, false, true, {}},
        {K::alternativeRecommendation, false, true, false, {true, B::standard}},
        {K::alternativeRecommendation, false, false, true, {true, B::standard}},
        {K::alternativeRecommendation, true, false, false, {}},
    };
    for (const auto& c : cases) {
        const auto plan = KovaMessagesManager::planPopup(c.kind, c.inBasket, c.centredLine, c.richContent);
        EXPECT_EQ(plan, c.plan) << "kind " << static_cast<int>(c.kind) << " basket " << c.inBasket << " line "
                                << c.centredLine << " rich " << c.richContent;
    }
}

struct TapRecorder : DidTapNotificationDelegate {
    std::vector<std::string> types;
    void didTapOnNotification(const std::map<std::string, std::any>& parameters) override {
        types.push_back(std::any_cast<std::string>(parameters.at("promotionType")));
    }
};

TEST_F(MessagesManagerTest, PromoMoreBannerLabelAndTap) {
    auto banner = ui::View::make<BasicPromoMoreNotificationView>();
    EXPECT_FALSE(banner->actionButtonType());
    EXPECT_FALSE(banner->promotionMessage());
    banner->didTapOnMorePromo();  // no delegate: nothing

    banner->updateLabel("get 1 free");
    EXPECT_EQ(banner->messageLabel->text(), "\nget 1 free");
    banner->messageLabel->setText("Offer line\nold second\nthird");
    banner->updateLabel("H");
    EXPECT_EQ(banner->messageLabel->text(), "Offer line\nH");

    auto recorder = std::make_shared<TapRecorder>();
    banner->delegate = recorder;
    banner->didTapOnMorePromo();
    // A promotion with no variant on sale offers the shelf of its products.
    auto promo = buyGet(2, 3);
    banner->applyDataToUI("Buy 2 get 1 free", nullptr, promo);
    banner->didTapOnMorePromo();
    EXPECT_EQ(recorder->types, (std::vector<std::string>{"promo_more", "promo_more_multiple"}));
    EXPECT_EQ(banner->actionButtonType(), NotificationButtonActionType::goToShelf);
    EXPECT_EQ(banner->promotionMessage(), "Buy 2 get 1 free");
    EXPECT_TRUE(banner->buttonViewIcon->isHidden());
}

// The shelf makes the banner as high as its name and price block: a taller banner keeps the
// picture and the text column it has at its default height, so the action's title still fits.
TEST_F(MessagesManagerTest, ATallerPromoMoreBannerKeepsItsTextColumn) {
    for (const ui::Float width : {320.0f, 375.0f}) {
        SCOPED_TRACE(width);
        const auto laidOut = [width](ui::Float height) {
            auto banner = ui::View::make<BasicPromoMoreNotificationView>(ui::Rect{0, 0, width, height});
            banner->buttonViewTitleLabel->setText("See the products");
            banner->layoutIfNeeded();
            banner->layoutSubviews();
            return banner;
        };
        const auto usual = laidOut(BasicPromoMoreNotificationView::kDefaultHeight);
        const auto tall = laidOut(150);
        EXPECT_EQ(tall->productImageView->frame().size, usual->productImageView->frame().size);
        EXPECT_EQ(tall->messageLabel->frame().size.width, usual->messageLabel->frame().size.width);
        EXPECT_EQ(tall->buttonViewTitleLabel->frame().size.width, usual->buttonViewTitleLabel->frame().size.width);
        // The picture stands in the middle of the banner's height, the button at its foot.
        const auto picture = tall->imagesView->convertRectTo(tall->imagesView->bounds(), tall.get());
        EXPECT_NEAR(picture.midY(), 75, 0.5);
        const auto button = tall->buttonView->convertRectTo(tall->buttonView->bounds(), tall.get());
        EXPECT_NEAR(button.maxY(), 150 - 4 - 8, 0.5);
    }
}

TEST_F(MessagesManagerTest, AddMoreTextAndItsSilentCases) {
    struct Redeeming : BasicMessagesManager {
        using BasicMessagesManager::BasicMessagesManager;
        std::string offer = "Add 2 more";
        std::string generateTextForFixedPrice(const Promotion&, std::int64_t) override { return offer; }
    } manager{nullptr};
    auto promo = buyFor(3);
    promo.set("promotionDescription", std::string("3 for 10"));
    EXPECT_EQ(manager.message(promo, 2), "3 for 10\nAdd 2 more");
    manager.offer = BasicMessagesManager::redeemedText;
    EXPECT_EQ(manager.message(promo, 0), "");

    // No picture, no banner: the completion never runs.
    bool prepared = false;
    manager.getNotificationForFixedPricePromotion(promo, Product(), Cart(), 120, [&](auto) { prepared = true; });
    drain();
    EXPECT_FALSE(prepared);
}

struct ScheduleRecorder : BasicMessagesManager {
    using BasicMessagesManager::BasicMessagesManager;
    std::vector<Promotion> candidates;
    std::vector<std::pair<double, std::string>> shown;
    std::function<double()> now;
    std::vector<Promotion> filterPromotions(const Product&, const Cart&) override { return candidates; }
    void handlePromotiom(Promotion promo, const Product&, const Cart&, ui::Float, MessageTriggerType) override {
        shown.emplace_back(now(), promo.promotionId());
    }
};

Product onSale(const std::string& id) {
    Product product;
    product.set("productId", id);
    product.set("productInventoryAvailable", true);
    product.set("productIsActive", true);
    return product;
}

TEST_F(MessagesManagerTest, CandidatesAreShownAfterTwoNineAndTwelveSeconds) {
    ScheduleRecorder recorder{nullptr};
    recorder.now = [] { return dispatch::MainQueue::shared().now(); };
    for (const char* id : {"a", "b", "c"}) {
        Promotion promo;
        promo.set("promotionId", std::string(id));
        recorder.candidates.push_back(promo);
    }
    const double start = dispatch::MainQueue::shared().now();
    recorder.showPromotions(onSale("p1"), 200, MessageTriggerType::addToCart, Cart());
    advance(1);
    // The same product within 12 seconds of its analysis is not analysed again (nor restarted).
    recorder.showPromotions(onSale("p1"), 200, MessageTriggerType::addToCart, Cart());
    advance(12);
    ASSERT_EQ(recorder.shown.size(), 3u);
    EXPECT_NEAR(recorder.shown[0].first - start, 2, 1e-6);
    EXPECT_NEAR(recorder.shown[1].first - start, 9, 1e-6);
    EXPECT_NEAR(recorder.shown[2].first - start, 12, 1e-6);
    recorder.shown.clear();

    // A new analysis drops what an earlier one still had pending.
    recorder.showPromotions(onSale("p2"), 200, MessageTriggerType::didEndScrolling, Cart());
    advance(4);
    recorder.candidates.resize(1);
    recorder.showPromotions(onSale("p3"), 200, MessageTriggerType::didEndScrolling, Cart());
    advance(20);
    ASSERT_EQ(recorder.shown.size(), 2u);  // p2's first, then p3's only one
    EXPECT_EQ(recorder.shown[1].second, "a");

    // A product not on sale is never analysed.
    recorder.shown.clear();
    auto off = onSale("p4");
    off.set("productIsActive", false);
    recorder.showPromotions(off, 200, MessageTriggerType::addToCart, Cart());
    advance(20);
    EXPECT_TRUE(recorder.shown.empty());
}

}  // namespace
}  // namespace kartova
