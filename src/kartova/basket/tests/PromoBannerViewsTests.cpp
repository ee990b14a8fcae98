#include "kartova/basket/BasicPromoMoreNotificationView.hpp"
#include "kartova/basket/PromoDefaultNotificationView.hpp"
#include "kartova/basket/PromoReplaceNotificationView.hpp"
#include "kartova/common/AppearanceDirections.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/keys/TextKeysOnboardingNotifications.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/catalog/Promotion.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/animation/Animation.hpp"
#include "ui/components/BannerPresenter.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/Image.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextMeasurer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kartova {
namespace {

struct BannerTaps : DidTapNotificationDelegate {
    std::vector<std::map<std::string, std::any>> taps;
    void didTapOnNotification(const std::map<std::string, std::any>& parameters) override { taps.push_back(parameters); }
};

// Every text is 73.2 points wide, whatever its font.
struct FixedWidthMeasurer : ui::TextMeasurer {
    ui::FontMetrics metrics(const ui::Font& font) const override { return ui::FixedMetricsTextMeasurer().metrics(font); }
    std::vector<ui::Float> advances(std::string_view utf8, const ui::Font&, ui::Float) const override {
        return std::vector<ui::Float>(utf8.size(), utf8.empty() ? 0 : ui::Float(73.2) / ui::Float(utf8.size()));
    }
    ui::Float width(std::string_view, const ui::Font&, ui::Float) const override { return ui::Float(73.2); }
};

class PromoBannerViewsTest : public test::BrenmoorScreenTest {
protected:
    void TearDown() override {
        ui::setCurrentTextMeasurer(nullptr);
        test::BrenmoorScreenTest::TearDown();
    }
    static Promotion promotion(const std::string& description, const std::string& icon = "") {
        Promotion promo;
        promo.set("promotionDescription", description);
        promo.set("promotionIcon", icon);
        return promo;
    }
    static std::string T(const char* key) { return ResourceManager::shared().LocalizedStringBy(key); }
    // The banner inside a screen as the shelf shows it, so taps reach it.
    template <typename View>
    void present(const std::shared_ptr<View>& banner) {
        auto screen = std::make_shared<ui::ViewController>();
        show(screen);
        ui::BannerPresenter::Config config;
        config.context = ui::BannerPresenter::Context::viewController(screen);
        config.duration = ui::BannerPresenter::Duration::forever();
        ui::BannerPresenter::shared().show(config, banner);
        settle(1);
    }
    static std::int64_t popupTypeOf(const std::map<std::string, std::any>& tap) {
        return std::any_cast<std::int64_t>(tap.at("promo_popup_type"));
    }
};

TEST_F(PromoBannerViewsTest, EachSubtypeHasItsLook) {
    using K = PromotionPopupSubtype;
    struct Case {
        K kind;
        bool supportShown, iconShown;
        ui::TextAlignment titleAlignment;
        const char* titleKey;
        std::optional<NotificationButtonActionType> action;
    };
    const auto add = NotificationButtonActionType::addToCart;
    const std::vector<Case> cases{
        {K::competitive, false, true, ui::TextAlignment::left, keys::text::Notifications::addToCart, add},
        {K::crossSale, false, false, ui::TextAlignment::center, keys::text::Notifications::checkItOut, std::nullopt},
        {K::upSale, false, true, ui::TextAlignment::left, keys::text::Notifications::addToCart, add},
        {K::lead, false, false, ui::TextAlignment::center, keys::text::Notifications::checkItOut, std::nullopt},
        {K::productRecommendation, false, false, ui::TextAlignment::center, keys::text::Notifications::checkItOut,
         std::nullopt},
        {K::alternativeRecommendation, true, true, ui::TextAlignment::left, keys::text::Notifications::addToCart, add},
    };
    for (const auto& c : cases) {
        const auto banner = PromoDefaultNotificationView::loadFromNib();
        ASSERT_TRUE(banner);
        EXPECT_EQ(banner->buttonViewTitleLabel->text(), "Add to cart");  // until it is filled
        banner->applyDataToUI(promotion("Two for 9.90"), ui::Image::filled({4, 4}, ui::Color::white()), c.kind);
        const int kind = static_cast<int>(c.kind);
        EXPECT_EQ(!banner->supportImageView->isHidden(), c.supportShown) << kind;
        EXPECT_EQ(!banner->buttonViewIcon->isHidden(), c.iconShown) << kind;
        EXPECT_EQ(banner->buttonViewTitleLabel->textAlignment(), c.titleAlignment) << kind;
        EXPECT_EQ(banner->buttonViewTitleLabel->text(), T(c.titleKey)) << kind;
        EXPECT_EQ(banner->actionButtonType(), c.action) << kind;
        EXPECT_EQ(banner->popupType, c.kind);
        EXPECT_EQ(banner->promoTextLabel->text(), "Two for 9.90");
        EXPECT_EQ(banner->promotionMessage(), "Two for 9.90");
    }
    EXPECT_NE(T(keys::text::Notifications::checkItOut), T(keys::text::Notifications::addToCart));
}

TEST_F(PromoBannerViewsTest, ATapSendsTheSubtypeEveryTime) {
    const auto banner = PromoDefaultNotificationView::loadFromNib();
    auto taps = std::make_shared<BannerTaps>();
    banner->delegate = taps;
    // Never filled: no subtype to offer, so nothing goes out.
    banner->didTapOnSuggestPromo();
    EXPECT_TRUE(taps->taps.empty());

    banner->applyDataToUI(promotion("Pairs well"), nullptr, PromotionPopupSubtype::crossSale);
    present(banner);
    touch().tap(*banner);
    touch().tap(*banner);
    ASSERT_EQ(taps->taps.size(), 2u);
    for (const auto& tap : taps->taps) {
        EXPECT_EQ(std::any_cast<std::string>(tap.at("promotionType")), "promo_default");
        EXPECT_EQ(popupTypeOf(tap), 1);
    }
    // The delegate is weak: once it is gone, taps go nowhere.
    taps.reset();
    touch().tap(*banner);
}

TEST_F(PromoBannerViewsTest, ThePillFitsItsTitleAndTheIconSlot) {
    ui::setCurrentTextMeasurer(std::make_shared<FixedWidthMeasurer>());
    for (const auto kind : {PromotionPopupSubtype::competitive, PromotionPopupSubtype::lead}) {
        const auto banner = PromoDefaultNotificationView::loadFromNib();
        banner->applyDataToUI(promotion("x"), nullptr, kind);
        // 74 (73.2 rounded up) + 20 (the icon, hidden or not) + 28.
        EXPECT_DOUBLE_EQ(banner->buttonViewWidth->constant(), 122) << static_cast<int>(kind);
    }
}

// On the narrowest phone the alternative's two pictures leave the pill less room than its title
// asks; the whole title still shows, a little smaller, in both languages.
TEST_F(PromoBannerViewsTest, TheAddTitleShowsWholeBesideTwoPicturesOnANarrowPhone) {
    useDevice(ui::DeviceProfile::compact());
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        const auto banner = PromoDefaultNotificationView::loadFromNib();
        banner->applyDataToUI(promotion("Try the organic one instead, 2 for 18"), nullptr,
                              PromotionPopupSubtype::alternativeRecommendation);
        present(banner);
        auto& title = *banner->buttonViewTitleLabel;
        ASSERT_EQ(title.text(), T(keys::text::Notifications::addToCart));
        ASSERT_GT(title.bounds().width(), 0);
        const auto layout = title.currentLayout();
        ASSERT_EQ(layout.lines().size(), 1u);
        EXPECT_FALSE(layout.lines().front().elided) << layout.lines().front().text;
        EXPECT_LE(layout.usedRect().width(), title.bounds().width() + 0.5);
        EXPECT_GE(title.effectiveFontSize(), 0.75 * title.font().pointSize - 1e-9);
        ui::BannerPresenter::shared().hideAll(false);
        settle(1);
    }
}

TEST_F(PromoBannerViewsTest, RecommendationImages) {
    // A product recommendation without an icon shows the support image in place of the product.
    const auto banner = PromoDefaultNotificationView::loadFromNib();
    const std::shared_ptr<const ui::Image> support = ui::Image::filled({3, 3}, ui::Color::black());
    banner->supportImageView->setImage(support);
    banner->applyDataToUI(promotion("Also try"), ui::Image::filled({5, 5}, ui::Color::white()),
                          PromotionPopupSubtype::productRecommendation);
    EXPECT_EQ(banner->promoImageView->image(), support);

    // An invalid icon address leaves the alternative's support image as it was.
    const auto alternative = PromoDefaultNotificationView::loadFromNib();
    alternative->supportImageView->setImage(support);
    alternative->applyDataToUI(promotion("Instead", "not an address"), nullptr,
                               PromotionPopupSubtype::alternativeRecommendation);
    EXPECT_EQ(alternative->supportImageView->image(), support);
    EXPECT_FALSE(alternative->supportImageView->isHidden());
}

TEST_F(PromoBannerViewsTest, TheHeightConstraintSizesTheBanner) {
    const auto banner = PromoDefaultNotificationView::loadFromNib();
    banner->heightConstraint->setConstant(241);
    banner->applyDataToUI(promotion("Tall"), nullptr, PromotionPopupSubtype::upSale);
    present(banner);
    EXPECT_DOUBLE_EQ(banner->bounds().size.height, 241);
    png("promo-default-banner");
}

TEST_F(PromoBannerViewsTest, TheReplaceBannerSwapsOnceOnItsFirstTap) {
    const auto banner = PromoReplaceNotificationView::loadFromNib();
    ASSERT_TRUE(banner);
    auto taps = std::make_shared<BannerTaps>();
    banner->delegate = taps;
    const std::shared_ptr<const ui::Image> mine = ui::Image::filled({4, 4}, ui::Color::white());
    const std::shared_ptr<const ui::Image> offered = ui::Image::filled({4, 4}, ui::Color::black());
    banner->applyDataToUI(promotion("Swap and save"), mine, offered);
    EXPECT_EQ(banner->messageLabel->text(), "Swap and save");
    EXPECT_EQ(banner->productImageView->image(), mine);
    EXPECT_EQ(banner->promoProductImageView->image(), offered);
    present(banner);
    png("promo-replace-banner");
    const auto from = banner->productImageView->center();
    const auto to = banner->promoProductImageView->center();
    ASSERT_NE(from.x, to.x);

    touch().tap(*banner);
    ASSERT_EQ(taps->taps.size(), 1u);
    EXPECT_EQ(std::any_cast<std::string>(taps->taps[0].at("promotionType")), "promo_replace");
    settle(0.6);
    // The pictures stay where the curves ended; their frames do not move.
    const auto productAt = std::get<ui::Point>(banner->productImageView->layer().presentationValue("position"));
    const auto offeredAt = std::get<ui::Point>(banner->promoProductImageView->layer().presentationValue("position"));
    EXPECT_NEAR(productAt.x, to.x, 0.01);
    EXPECT_NEAR(offeredAt.x, from.x, 0.01);
    EXPECT_NEAR(banner->productImageView->center().x, from.x, 0.01);
    const auto turn = banner->replaceImageView->transform();
    EXPECT_NEAR(turn.a, -1, 1e-5);

    touch().tap(*banner);
    EXPECT_EQ(taps->taps.size(), 1u);
    EXPECT_TRUE(banner->wasReplaced());
}

TEST_F(PromoBannerViewsTest, CurvesGoOverTheTopAndUnderTheBottom) {
    const ui::Point a{10, 50}, b{110, 50};
    const auto [t1, t2] = PromoReplaceNotificationView::curveControlPoints(a, b, 80, true);
    EXPECT_EQ(t1, (ui::Point{50, 50}));
    EXPECT_EQ(t2, (ui::Point{110, -30}));
    const auto [b1, b2] = PromoReplaceNotificationView::curveControlPoints(b, a, 80, false);
    EXPECT_EQ(b1, (ui::Point{70, 50}));
    EXPECT_EQ(b2, (ui::Point{10, 130}));
}

TEST_F(PromoBannerViewsTest, RightToLeftMirrorsTheRows) {
    speak("he");
    ASSERT_TRUE(Utilities::isRTL());
    const auto banner = PromoDefaultNotificationView::loadFromNib();
    EXPECT_EQ(banner->promoTextLabel->textAlignment(), ui::TextAlignment::right);
    for (const auto& stack : {banner->notificationStackView, banner->infoStackView, banner->buttonStackView})
        EXPECT_EQ(stack->semanticContentAttribute(), ui::SemanticContentAttribute::forceRightToLeft);
    const auto replace = PromoReplaceNotificationView::loadFromNib();
    EXPECT_EQ(replace->messageLabel->textAlignment(), ui::TextAlignment::center);
    EXPECT_EQ(replace->imagesStackView->semanticContentAttribute(), ui::SemanticContentAttribute::forceRightToLeft);
    EXPECT_NE(replace->semanticContentAttribute(), ui::SemanticContentAttribute::forceRightToLeft);

    // In a left-to-right language nothing is forced.
    speak("en");
    const auto english = PromoDefaultNotificationView::loadFromNib();
    EXPECT_EQ(english->promoTextLabel->textAlignment(), ui::TextAlignment::left);
    EXPECT_NE(english->infoStackView->semanticContentAttribute(), ui::SemanticContentAttribute::forceRightToLeft);
}

// The pill's basket leads its title: at the left in English, at the right in Hebrew, under the
// direction defaults the app shows its screens with.
TEST_F(PromoBannerViewsTest, ThePillsIconLeadsItsTitleInTheReadingWay) {
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        resetAppearanceDirections();
        const auto banner = PromoDefaultNotificationView::loadFromNib();
        banner->applyDataToUI(promotion("Try the organic one instead"), nullptr,
                              PromotionPopupSubtype::alternativeRecommendation);
        present(banner);
        const auto& icon = *banner->buttonViewIcon;
        const auto& title = *banner->buttonViewTitleLabel;
        ASSERT_FALSE(icon.isHidden());
        const auto iconFrame = icon.convertRectTo(icon.bounds(), nullptr);
        const auto titleFrame = title.convertRectTo(title.bounds(), nullptr);
        const auto pill = banner->buttonView->convertRectTo(banner->buttonView->bounds(), nullptr);
        if (std::string(language) == "he") {
            EXPECT_GE(iconFrame.minX(), titleFrame.maxX()) << iconFrame << " " << titleFrame;
            EXPECT_NEAR(pill.maxX() - iconFrame.maxX(), 8, 0.5);
        } else {
            EXPECT_LE(iconFrame.maxX(), titleFrame.minX()) << iconFrame << " " << titleFrame;
            EXPECT_NEAR(iconFrame.minX() - pill.minX(), 8, 0.5);
        }
        ui::BannerPresenter::shared().hideAll(false);
        settle(1);
    }
    speak("en");
    resetAppearanceDirections();
}

// The add-more banner's arrow points the reading way, mirrored once in Hebrew, whatever the
// direction of the screen it is shown over.
TEST_F(PromoBannerViewsTest, TheAddMoreArrowPointsTheReadingWay) {
    struct Case {
        const char* language;
        ui::SemanticContentAttribute screen;
        bool mirrored;
    };
    for (const auto& c : {Case{"en", ui::SemanticContentAttribute::unspecified, false},
                          Case{"en", ui::SemanticContentAttribute::forceLeftToRight, false},
                          Case{"he", ui::SemanticContentAttribute::unspecified, true},
                          Case{"he", ui::SemanticContentAttribute::forceLeftToRight, true},
                          Case{"he", ui::SemanticContentAttribute::forceRightToLeft, true}}) {
        SCOPED_TRACE(testing::Message() << c.language << " " << static_cast<int>(c.screen));
        speak(c.language);
        auto screen = ui::View::make<ui::View>(ui::Rect{0, 0, 375, 200});
        screen->setSemanticContentAttribute(c.screen);
        auto banner = ui::View::make<BasicPromoMoreNotificationView>(ui::Rect{0, 0, 375, 120});
        screen->addSubview(banner);
        banner->layoutIfNeeded();
        const auto& arrow = *banner->arrowImageView;
        ASSERT_TRUE(arrow.image());
        // Drawn mirrored: by its own picture's flip or by a flipping transform, not by both.
        const bool shownMirrored = arrow.showsImageMirrored() != (arrow.transform().a < 0);
        EXPECT_EQ(shownMirrored, c.mirrored);
    }
    speak("en");
}

// The add-more banner lays the promotion's icon over its product's picture as a shelf tile does:
// a 3.5th of the picture's side in its top outer corner (left in English, right in Hebrew), the
// corner a product's picture keeps clear, away from the message beside it.
TEST_F(PromoBannerViewsTest, TheAddMoreStickerTakesThePicturesTopOuterCorner) {
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        auto banner = ui::View::make<BasicPromoMoreNotificationView>(ui::Rect{0, 0, 375, 120});
        banner->layoutIfNeeded();
        const auto picture = banner->productImageView->frame();
        const auto icon = banner->promoImageView->frame();
        ASSERT_GT(picture.size.width, 0);
        EXPECT_EQ(banner->promoImageView->superview(), banner->productImageView->superview());
        EXPECT_NEAR(icon.size.width, picture.size.width / 3.5, 0.01);
        EXPECT_NEAR(icon.size.height, picture.size.height / 3.5, 0.01);
        EXPECT_NEAR(icon.minY(), picture.minY(), 0.01);
        if (std::string(language) == "he") {
            EXPECT_NEAR(icon.maxX(), picture.maxX(), 0.01) << icon << " " << picture;
        } else {
            EXPECT_NEAR(icon.minX(), picture.minX(), 0.01) << icon << " " << picture;
        }
        // The message keeps its column beside the picture, clear of the sticker.
        const auto message = banner->messageLabel->convertRectTo(banner->messageLabel->bounds(), banner.get());
        const auto sticker = banner->promoImageView->convertRectTo(banner->promoImageView->bounds(), banner.get());
        EXPECT_FALSE(message.intersects(sticker)) << message << " " << sticker;
    }
    speak("en");
}

TEST_F(PromoBannerViewsTest, ANibOfAnotherClassGivesNoBanner) {
    ui::ScreenRegistry::shared().registerNib(PromoDefaultNotificationView::kNibName,
                                             [](std::any&) { return ui::View::make<ui::View>(); });
    EXPECT_EQ(PromoDefaultNotificationView::loadFromNib(), nullptr);
}

}  // namespace
}  // namespace kartova
